#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace network {

class WebSocketConnection;
struct WebSocketEvent;

// A WebSocket client for "ws://" and "wss://" addresses. The network work runs on a thread of
// the socket's own; every delegate call is made on the main thread, from the Director's
// scheduler, and none is made once the socket is destroyed. TLS peers and host names are always
// verified: against the CA file given to init, else the bundle the HTTP client uses.
//
// A connection that cannot start or that fails later tells the delegate onError and then
// onClose, so a caller always hears the end of every socket it initialised.
//
// No peer can make the client's memory grow without end: a message (all its frames) longer than
// kMaxMessageSize fails the connection as soon as a frame announces it, a binary message longer
// than the socket's own bound (setMaxBinaryMessageSize) fails it as soon as that much of it is
// read, and once kMaxQueuedBytes of received messages wait for the main thread the socket reads
// no more until their delegate calls have been made. Nor can many peers together: all sockets'
// received bytes, messages still being read and messages waiting for the main thread alike,
// share one budget (getMaxReceivedBytesInFlight); once it is spent, every socket reads no more
// (its peer waits, held back by TCP) until messages have been delivered, and none is dropped.
// When every byte of the budget is held by sockets waiting for room, each in the middle of a
// message, none could go on: the one holding most is then let past the budget to finish its
// message (one socket at a time, so the budget is passed by at most one message). Nor a
// peer that reads too slowly: a send that would leave more than kMaxUnsentBytes waiting to go
// out fails the connection instead (the state becomes CLOSING at once; onError and onClose
// follow).
//
// However a connection fails, the delegate's onError sees the state CLOSING, and onClose CLOSED.
//
// All operations are for the main thread.
class WebSocket {
public:
    static constexpr size_t kMaxMessageSize = 16u << 20;
    static constexpr size_t kMaxQueuedBytes = 16u << 20;
    static constexpr size_t kMaxUnsentBytes = 16u << 20;
    // Room for sixteen messages of the longest kind at once.
    static constexpr size_t kMaxReceivedBytesInFlight = 256u << 20;

    enum class State { CONNECTING, OPEN, CLOSING, CLOSED };
    enum class ErrorCode { TIME_OUT, CONNECTION_FAILURE, UNKNOWN };

    // One received message. The bytes belong to the socket and live only during onMessage.
    struct Data {
        char* bytes = nullptr;
        ssize_t len = 0;
        bool isBinary = false;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Data& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, const ErrorCode& error) = 0;
    };

    WebSocket();
    // Drops the connection at once (no closing handshake) and calls the delegate no more.
    virtual ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting, offering `protocols` (null or empty: none). False when the connection
    // cannot even start (a malformed address or protocol name); the delegate still hears
    // onError and onClose then, on a later frame. A second init is refused, with no event.
    bool init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols = nullptr,
              const std::string& caFilePath = "");

    // For a delegate to whom binary messages cost more than their bytes: the longest one it takes
    // (at most kMaxMessageSize, the default). For the connection init starts.
    void setMaxBinaryMessageSize(size_t bytes);

    // Queue one message; ignored unless the socket is open.
    void send(const std::string& message);
    void send(const unsigned char* binaryMsg, unsigned int len);

    // Starts the closing handshake after the queued messages; onClose follows. Before the
    // connection is open it gives the attempt up, and onClose follows too.
    void close();

    // The budget that all sockets' received bytes share, and what they hold of it now.
    static void setMaxReceivedBytesInFlight(size_t bytes);
    static size_t getMaxReceivedBytesInFlight();
    static size_t getReceivedBytesInFlight();

    State getReadyState() const { return _readyState; }
    const std::string& getUrl() const { return _url; }
    // The protocol the server chose; empty before the socket opens or when it chose none.
    const std::string& getProtocol() const { return _protocol; }

private:
    std::function<void(WebSocketEvent&&)> mainThreadSink();
    // Main thread: one event that the network thread reported.
    void deliver(WebSocketEvent& event);
    void reportStartFailure();
    void queue(const char* bytes, size_t length, bool binary);

    Delegate* _delegate = nullptr;
    State _readyState = State::CONNECTING;
    std::string _url;
    std::string _protocol;
    size_t _maxBinaryMessageSize = kMaxMessageSize;
    // Functions posted to the main thread hold a weak copy, so none runs once the socket is gone.
    std::shared_ptr<int> _alive;
    std::unique_ptr<WebSocketConnection> _connection;
};

} // namespace network
} // namespace cocos2d
