#include "engine/network/WebSocket.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/network/WebSocketConnection.h"

#include <algorithm>
#include <utility>

namespace cocos2d {
namespace network {

namespace {

// A protocol name travels inside one header line: only a non-empty token of visible
// characters, without the list separator, is offered.
bool isProtocolToken(const std::string& name) {
    if (name.empty())
        return false;
    for (unsigned char c : name) {
        if (c <= 0x20 || c >= 0x7f || c == ',')
            return false;
    }
    return true;
}

bool areProtocolTokens(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!isProtocolToken(name))
            return false;
    }
    return true;
}

} // namespace

const std::shared_ptr<ByteBudget>& receivedBytesBudget() {
    // Never destroyed: sockets and events still in flight at exit give their bytes back to it.
    static auto* budget =
        new std::shared_ptr<ByteBudget>(std::make_shared<ByteBudget>(WebSocket::kMaxReceivedBytesInFlight));
    return *budget;
}

void WebSocket::setMaxReceivedBytesInFlight(size_t bytes) {
    receivedBytesBudget()->setLimit(bytes);
}

size_t WebSocket::getMaxReceivedBytesInFlight() {
    return receivedBytesBudget()->limit();
}

size_t WebSocket::getReceivedBytesInFlight() {
    return receivedBytesBudget()->used();
}

WebSocket::WebSocket() : _alive(std::make_shared<int>(0)) {}

WebSocket::~WebSocket() {
    _alive.reset();
    _connection.reset();
}

bool WebSocket::init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols,
                     const std::string& caFilePath) {
    if (_delegate)
        return false;
    _delegate = &delegate;
    _url = url;
    _readyState = State::CONNECTING;
    // The Director must exist before the network thread asks it for the scheduler.
    Director::getInstance();

    WebSocketAddress address;
    const std::vector<std::string> offered = protocols ? *protocols : std::vector<std::string>();
    if (!parseWebSocketAddress(url, address) || !areProtocolTokens(offered)) {
        reportStartFailure();
        return false;
    }
    const std::string caFile = caFilePath.empty() ? HttpClient::getInstance()->caBundleForRequests() : caFilePath;
    _connection = WebSocketConnection::start(address, offered, caFile, _maxBinaryMessageSize, mainThreadSink());
    if (!_connection) {
        reportStartFailure();
        return false;
    }
    return true;
}

// Callable on any thread: hands each event to the main thread, where it reaches the socket
// unless the socket is gone by then.
std::function<void(WebSocketEvent&&)> WebSocket::mainThreadSink() {
    std::weak_ptr<int> alive = _alive;
    return [this, alive](WebSocketEvent&& event) {
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        if (!scheduler)
            return;
        scheduler->performFunctionInCocosThread([this, alive, event = std::move(event)]() mutable {
            if (alive.lock())
                deliver(event);
        });
    };
}

void WebSocket::reportStartFailure() {
    const auto sink = mainThreadSink();
    WebSocketEvent error;
    error.kind = WebSocketEvent::Kind::Error;
    error.error = ErrorCode::CONNECTION_FAILURE;
    sink(std::move(error));
    WebSocketEvent closed;
    closed.kind = WebSocketEvent::Kind::Close;
    sink(std::move(closed));
}

void WebSocket::setMaxBinaryMessageSize(size_t bytes) {
    _maxBinaryMessageSize = std::min(bytes, kMaxMessageSize);
}

void WebSocket::send(const std::string& message) {
    queue(message.data(), message.size(), false);
}

void WebSocket::send(const unsigned char* binaryMsg, unsigned int len) {
    if (binaryMsg || len == 0)
        queue(reinterpret_cast<const char*>(binaryMsg), len, true);
}

// A peer that takes less than the caller sends would hold the difference in memory without end:
// the connection ends instead, as one that failed.
void WebSocket::queue(const char* bytes, size_t length, bool binary) {
    if (_readyState != State::OPEN || !_connection)
        return;
    if (!_connection->send(bytes, length, binary)) {
        _readyState = State::CLOSING;
        _connection->fail();
    }
}

void WebSocket::close() {
    if (!_connection || _readyState == State::CLOSING || _readyState == State::CLOSED)
        return;
    _readyState = State::CLOSING;
    _connection->close();
}

// The delegate may destroy the socket from inside its call, so nothing here touches a member
// after calling it.
void WebSocket::deliver(WebSocketEvent& event) {
    switch (event.kind) {
    case WebSocketEvent::Kind::Open:
        _protocol = event.bytes;
        if (_readyState != State::CONNECTING)
            return; // closed by the caller while the upgrade was on its way
        _readyState = State::OPEN;
        _delegate->onOpen(this);
        return;
    case WebSocketEvent::Kind::Message: {
        if (_connection)
            _connection->messageTaken(event.bytes.size());
        Data data;
        data.bytes = event.bytes.data();
        data.len = static_cast<ssize_t>(event.bytes.size());
        data.isBinary = event.binary;
        _delegate->onMessage(this, data);
        return;
    }
    case WebSocketEvent::Kind::Error:
        // Whichever bound or fault ended it, the connection is going: nothing more can be sent.
        _readyState = State::CLOSING;
        _delegate->onError(this, event.error);
        return;
    case WebSocketEvent::Kind::Close:
        _readyState = State::CLOSED;
        _delegate->onClose(this);
        return;
    }
}

} // namespace network
} // namespace cocos2d
