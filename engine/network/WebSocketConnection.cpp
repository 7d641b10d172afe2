// The WebSocket client's network side, over Boost.Beast and Boost.Asio (OpenSSL for "wss").
// One io_context and one thread per connection: every handler below runs on that thread, so the
// session needs no locking; the main thread only posts commands into the io_context.

#include "engine/network/WebSocketConnection.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace cocos2d {
namespace network {

namespace {

const auto kConnectTimeout = std::chrono::seconds(15);
const auto kHandshakeTimeout = std::chrono::seconds(15);
// What a message costs in a queue besides its bytes (the event or the outbox entry, and the
// posted function), so that a flood of empty messages is bounded too.
const size_t kQueuedMessageOverhead = 256;
// The most payload one read takes in: what a socket may hold past the shared budget before it
// sees that the budget is spent.
const size_t kReadChunk = 64u << 10;

using PlainStream = websocket::stream<beast::tcp_stream>;
using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

std::string joinProtocols(const std::vector<std::string>& protocols) {
    std::string joined;
    for (const std::string& protocol : protocols)
        joined += (joined.empty() ? "" : ", ") + protocol;
    return joined;
}

class SessionBase {
public:
    virtual ~SessionBase() = default;
    virtual void run() = 0;
    // `cost` is what the message counts in the unsent bytes until it is written or dropped.
    virtual void send(std::string bytes, bool binary, size_t cost) = 0;
    virtual void requestClose() = 0;
    virtual void messageTaken(size_t bytes) = 0;
    virtual void fail(WebSocket::ErrorCode code) = 0;
    // Once the network thread is gone: the shared budget calls the session no more.
    virtual void stopWaitingForRoom() = 0;
};

struct Outgoing {
    std::string bytes;
    bool binary;
    size_t cost;
};

// One connection's life: resolve, connect, TLS, upgrade, then reads and queued writes until
// the close. Touched only on the network thread; pending handlers keep it alive.
template <class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
public:
    static constexpr bool kSecure = std::is_same_v<Stream, SecureStream>;

    // `unsent` outlives the session.
    template <class... StreamArgs>
    Session(asio::io_context& io, WebSocketAddress address, std::vector<std::string> protocols, size_t maxBinaryMessage,
            std::atomic<size_t>& unsent, WebSocketConnection::EventSink sink, StreamArgs&&... streamArgs)
        : _ws(std::forward<StreamArgs>(streamArgs)...), _resolver(io), _address(std::move(address)),
          _protocols(std::move(protocols)), _maxBinaryMessage(maxBinaryMessage), _unsent(unsent),
          _sink(std::move(sink)), _received(receivedBytesBudget()) {
        _messageBuffer.emplace(_message, WebSocket::kMaxMessageSize);
    }

    ~Session() override { _received->giveBack(_held); }

    void run() override {
        auto self = this->shared_from_this();
        _resolver.async_resolve(_address.host, _address.port,
                                [self](const beast::error_code& ec, const tcp::resolver::results_type& results) {
                                    self->onResolve(ec, results);
                                });
    }

    void send(std::string bytes, bool binary, size_t cost) override {
        if (_finished || _closeRequested) {
            _unsent -= cost;
            return;
        }
        _outbox.push_back({std::move(bytes), binary, cost});
        writeNext();
    }

    // Open: close after the queued messages. Still connecting: give the attempt up.
    void requestClose() override {
        if (_finished || _closeRequested)
            return;
        _closeRequested = true;
        if (_open) {
            writeNext();
            return;
        }
        _resolver.cancel();
        beast::get_lowest_layer(_ws).close();
    }

    void fail(WebSocket::ErrorCode code) override { finish(true, code); }

    void stopWaitingForRoom() override { _received->stopWaiting(this); }

    void messageTaken(size_t bytes) override {
        _queuedBytes -= std::min(_queuedBytes, bytes + kQueuedMessageOverhead);
        if (_readPaused && _queuedBytes < WebSocket::kMaxQueuedBytes && !_closing && !_finished) {
            _readPaused = false;
            read();
        }
    }

private:
    void onResolve(const beast::error_code& ec, const tcp::resolver::results_type& results) {
        if (failed(ec))
            return;
        auto& tcpLayer = beast::get_lowest_layer(_ws);
        tcpLayer.expires_after(kConnectTimeout);
        auto self = this->shared_from_this();
        tcpLayer.async_connect(
            results, [self](const beast::error_code& error, const tcp::endpoint&) { self->onConnect(error); });
    }

    void onConnect(const beast::error_code& ec) {
        if (failed(ec))
            return;
        if constexpr (kSecure) {
            if (!expectPeerName()) {
                finish(true, WebSocket::ErrorCode::CONNECTION_FAILURE);
                return;
            }
            beast::get_lowest_layer(_ws).expires_after(kHandshakeTimeout);
            auto self = this->shared_from_this();
            _ws.next_layer().async_handshake(asio::ssl::stream_base::client, [self](const beast::error_code& error) {
                if (!self->failed(error))
                    self->upgrade();
            });
        } else {
            upgrade();
        }
    }

    // OpenSSL checks the certificate's name (or IP address) during the handshake itself; SNI is
    // sent for names only.
    bool expectPeerName() {
        SSL* ssl = _ws.next_layer().native_handle();
        const char* host = _address.host.c_str();
        boost::system::error_code notAnAddress;
        asio::ip::make_address(_address.host, notAnAddress);
        if (!notAnAddress)
            return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host) == 1;
        return SSL_set_tlsext_host_name(ssl, host) == 1 && SSL_set1_host(ssl, host) == 1;
    }

    void upgrade() {
        beast::get_lowest_layer(_ws).expires_never();
        _ws.read_message_max(WebSocket::kMaxMessageSize);
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        timeouts.handshake_timeout = kHandshakeTimeout;
        _ws.set_option(timeouts);
        const std::string offered = joinProtocols(_protocols);
        _ws.set_option(websocket::stream_base::decorator([offered](websocket::request_type& request) {
            if (!offered.empty())
                request.set(http::field::sec_websocket_protocol, offered);
        }));
        auto self = this->shared_from_this();
        _ws.async_handshake(_response, _address.hostHeader, _address.target,
                            [self](const beast::error_code& ec) { self->onUpgrade(ec); });
    }

    void onUpgrade(const beast::error_code& ec) {
        if (failed(ec))
            return;
        _open = true;
        WebSocketEvent event;
        event.kind = WebSocketEvent::Kind::Open;
        event.bytes = std::string(_response[http::field::sec_websocket_protocol]);
        _sink(std::move(event));
        read();
        writeNext();
    }

    // A message is read a chunk at a time, each counted in the budget that all sockets share as
    // soon as it is held; once the budget is spent, the socket reads no more (the peer is held
    // back by TCP) until some socket's bytes have been handed over or given up.
    void read() {
        if (!_overdrawing && !_received->room()) {
            waitForRoom();
            return;
        }
        auto self = this->shared_from_this();
        _reading = true;
        _ws.async_read_some(*_messageBuffer, kReadChunk,
                            [self](const beast::error_code& ec, std::size_t bytes) { self->onRead(ec, bytes); });
    }

    void waitForRoom() {
        std::weak_ptr<Session> weak = this->shared_from_this();
        auto executor = _ws.get_executor();
        auto resume = [weak, executor](bool pastLimit) {
            asio::post(executor, [weak, pastLimit] {
                if (auto self = weak.lock())
                    self->roomAgain(pastLimit);
            });
        };
        _waitingForRoom = _received->waitForRoom(this, _held, resume);
        if (!_waitingForRoom)
            read();
    }

    void roomAgain(bool pastLimit) {
        if (!_waitingForRoom)
            return;
        _waitingForRoom = false;
        if (_finished) {
            if (pastLimit)
                _received->endOverdraft(this);
            return;
        }
        _overdrawing = pastLimit;
        if (!_closing)
            read();
    }

    void onRead(const beast::error_code& ec, std::size_t bytes) {
        _reading = false;
        // A read that completes after the connection finished counts nothing and reads no more:
        // its bytes were given back with the rest.
        if (_finished || failed(ec)) {
            dropMessage();
            return;
        }
        _received->add(bytes);
        _held += bytes;
        // A binary message the delegate would refuse ends the connection before it is all held.
        if (_ws.got_binary() && _message.size() > _maxBinaryMessage) {
            finish(true, WebSocket::ErrorCode::CONNECTION_FAILURE);
            return;
        }
        if (!_ws.is_message_done()) {
            read();
            return;
        }
        // The message's bytes stay counted until the main thread is done with its event.
        _received->add(kQueuedMessageOverhead);
        WebSocketEvent event;
        event.kind = WebSocketEvent::Kind::Message;
        event.charge = std::make_shared<ByteCharge>(_received, _held + kQueuedMessageOverhead);
        _held = 0;
        event.binary = _ws.got_binary();
        event.bytes = std::move(_message);
        dropMessage();
        _queuedBytes += event.bytes.size() + kQueuedMessageOverhead;
        _sink(std::move(event));
        if (_overdrawing) {
            _overdrawing = false;
            _received->endOverdraft(this);
        }
        // A peer that sends faster than the main thread takes its messages waits in the socket
        // (TCP holds it back) rather than in memory.
        if (_queuedBytes < WebSocket::kMaxQueuedBytes)
            read();
        else
            _readPaused = true;
    }

    // One write at a time; the close handshake starts once a requested close finds the
    // outbox empty.
    void writeNext() {
        if (!_open || _writing || _closing || _finished)
            return;
        if (_outbox.empty()) {
            if (_closeRequested)
                startClose();
            return;
        }
        _writing = true;
        _ws.binary(_outbox.front().binary);
        auto self = this->shared_from_this();
        _ws.async_write(asio::buffer(_outbox.front().bytes),
                        [self](const beast::error_code& ec, std::size_t) { self->onWrite(ec); });
    }

    void onWrite(const beast::error_code& ec) {
        _writing = false;
        if (failed(ec))
            return;
        _unsent -= _outbox.front().cost;
        _outbox.pop_front();
        writeNext();
    }

    void startClose() {
        _closing = true;
        auto self = this->shared_from_this();
        _ws.async_close(websocket::close_code::normal, [self](const beast::error_code& ec) {
            self->failed(ec ? ec : beast::error_code(websocket::error::closed));
        });
    }

    // Ends the session on any error; an end the script asked for, or a close frame from the
    // peer, is a clean close, anything else a failure.
    bool failed(const beast::error_code& ec) {
        if (!ec)
            return false;
        const bool clean = _closeRequested || ec == websocket::error::closed;
        const auto code =
            ec == beast::error::timeout ? WebSocket::ErrorCode::TIME_OUT : WebSocket::ErrorCode::CONNECTION_FAILURE;
        finish(!clean, code);
        return true;
    }

    void finish(bool withError, WebSocket::ErrorCode code) {
        if (_finished)
            return;
        _finished = true;
        dropOutbox();
        _received->stopWaiting(this);
        _waitingForRoom = false;
        _overdrawing = false;
        _received->giveBack(_held);
        _held = 0;
        // A read under way still writes into the message until its handler runs.
        if (!_reading)
            dropMessage();
        if (withError) {
            WebSocketEvent error;
            error.kind = WebSocketEvent::Kind::Error;
            error.error = code;
            _sink(std::move(error));
        }
        WebSocketEvent closed;
        closed.kind = WebSocketEvent::Kind::Close;
        _sink(std::move(closed));
        // Whatever is still pending ends with an error that finds the session finished.
        _resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

    // Starts the next message afresh.
    void dropMessage() {
        std::string().swap(_message);
        _messageBuffer.emplace(_message, WebSocket::kMaxMessageSize);
    }

    void dropOutbox() {
        for (Outgoing& message : _outbox) {
            _unsent -= message.cost;
            message.cost = 0;
        }
        // A write in progress still reads the first message until its handler runs.
        _outbox.resize(_writing && !_outbox.empty() ? 1 : 0);
    }

    Stream _ws;
    tcp::resolver _resolver;
    WebSocketAddress _address;
    std::vector<std::string> _protocols;
    size_t _maxBinaryMessage;
    std::atomic<size_t>& _unsent; // bytes given to send and not yet written or dropped
    WebSocketConnection::EventSink _sink;
    websocket::response_type _response;
    std::shared_ptr<ByteBudget> _received;
    std::string _message; // the message being read
    std::optional<asio::dynamic_string_buffer<char, std::char_traits<char>, std::allocator<char>>> _messageBuffer;
    size_t _held = 0; // of _message, counted in _received
    bool _waitingForRoom = false;
    bool _overdrawing = false; // let past the budget to finish the message it holds
    bool _reading = false;
    std::deque<Outgoing> _outbox;
    size_t _queuedBytes = 0; // of Message events handed to the sink and not yet taken
    bool _readPaused = false;
    bool _open = false;
    bool _writing = false;
    bool _closeRequested = false;
    bool _closing = false;
    bool _finished = false;
};

class BeastConnection : public WebSocketConnection {
public:
    BeastConnection(const WebSocketAddress& address, const std::vector<std::string>& protocols,
                    const std::string& caFile, size_t maxBinaryMessage, EventSink sink) {
        if (address.secure) {
            trustOnly(caFile);
            _session = std::make_shared<Session<SecureStream>>(_io, address, protocols, maxBinaryMessage, _unsent,
                                                               std::move(sink), _io, _tls);
        } else {
            _session = std::make_shared<Session<PlainStream>>(_io, address, protocols, maxBinaryMessage, _unsent,
                                                              std::move(sink), _io);
        }
        asio::post(_io, [session = _session] { session->run(); });
        _thread = std::thread([this] { runNetworkThread(); });
    }

    ~BeastConnection() override {
        _io.stop();
        if (_thread.joinable())
            _thread.join();
        _session->stopWaitingForRoom();
        _session.reset();
    }

    // Only the main thread adds to the unsent bytes, so the check cannot be overtaken.
    bool send(const char* bytes, size_t length, bool binary) override {
        const size_t unsent = _unsent.load();
        const size_t room = WebSocket::kMaxUnsentBytes - std::min(unsent, WebSocket::kMaxUnsentBytes);
        if (length > room || kQueuedMessageOverhead > room - length)
            return false;
        const size_t cost = length + kQueuedMessageOverhead;
        _unsent += cost;
        asio::post(_io, [session = _session, message = std::string(bytes, length), binary, cost]() mutable {
            session->send(std::move(message), binary, cost);
        });
        return true;
    }

    void close() override {
        asio::post(_io, [session = _session] { session->requestClose(); });
    }

    void fail() override {
        asio::post(_io, [session = _session] { session->fail(WebSocket::ErrorCode::CONNECTION_FAILURE); });
    }

    void messageTaken(size_t bytes) override {
        asio::post(_io, [session = _session, bytes] { session->messageTaken(bytes); });
    }

private:
    // Peers must chain to the given CA file (else the system's store) and present a TLS 1.2 or
    // later handshake; an unusable CA file leaves nothing trusted, so the handshake fails.
    void trustOnly(const std::string& caFile) {
        boost::system::error_code ignored;
        _tls.set_verify_mode(asio::ssl::verify_peer | asio::ssl::verify_fail_if_no_peer_cert, ignored);
        SSL_CTX_set_min_proto_version(_tls.native_handle(), TLS1_2_VERSION);
        if (caFile.empty())
            _tls.set_default_verify_paths(ignored);
        else
            _tls.load_verify_file(caFile, ignored);
    }

    void runNetworkThread() {
        try {
            _io.run();
        } catch (const std::exception&) {
            _session->fail(WebSocket::ErrorCode::UNKNOWN);
        }
    }

    // Declared first so they outlive the io_context, whose pending handlers hold the session.
    asio::ssl::context _tls{asio::ssl::context::tls_client};
    std::atomic<size_t> _unsent{0};
    asio::io_context _io;
    // A session that stopped reading (its queue to the main thread is full) has nothing pending;
    // the io_context must still wait for the main thread's word to read on.
    asio::executor_work_guard<asio::io_context::executor_type> _keepRunning{_io.get_executor()};
    std::shared_ptr<SessionBase> _session;
    std::thread _thread;
};

} // namespace

std::unique_ptr<WebSocketConnection> WebSocketConnection::start(const WebSocketAddress& address,
                                                                const std::vector<std::string>& protocols,
                                                                const std::string& caFile, size_t maxBinaryMessage,
                                                                EventSink sink) {
    try {
        return std::make_unique<BeastConnection>(address, protocols, caFile, maxBinaryMessage, std::move(sink));
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace network
} // namespace cocos2d
