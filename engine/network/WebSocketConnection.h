#pragma once

// Internal to WebSocket: the address form it accepts, the events that cross from the network
// thread to the main thread, and one connection running on a network thread of its own. The
// connection's library (Boost.Beast) stays inside WebSocketConnection.cpp.

#include "engine/network/ByteBudget.h"
#include "engine/network/WebSocket.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace network {

struct WebSocketAddress {
    bool secure = false;
    std::string host; // without the brackets of an IPv6 literal
    std::string port;
    std::string target; // path and query, at least "/"
    // The Host header: host, and ":port" when the port is not the scheme's default.
    std::string hostHeader;
};

// False for anything but "ws://host[:port][/path][?query]" and the same with "wss://".
bool parseWebSocketAddress(const std::string& url, WebSocketAddress& out);

struct WebSocketEvent {
    enum class Kind { Open, Message, Error, Close };
    Kind kind = Kind::Close;
    std::string bytes;   // Message: the payload; Open: the protocol the server chose
    bool binary = false; // Message
    WebSocket::ErrorCode error = WebSocket::ErrorCode::UNKNOWN; // Error
    // Message: its bytes in the budget of received bytes, given back once the event is gone.
    std::shared_ptr<ByteCharge> charge;
};

// What all sockets hold of received messages, whole or in part, until their events are gone.
const std::shared_ptr<ByteBudget>& receivedBytesBudget();

class WebSocketConnection {
public:
    // Called on the network thread, in order: Open, Messages, then Close (after an Error when
    // the connection failed). Close is always the last event.
    using EventSink = std::function<void(WebSocketEvent&&)>;

    // Starts connecting on a new network thread. `caFile` empty: the system's store. A binary
    // message longer than `maxBinaryMessage` fails the connection.
    static std::unique_ptr<WebSocketConnection> start(const WebSocketAddress& address,
                                                      const std::vector<std::string>& protocols,
                                                      const std::string& caFile, size_t maxBinaryMessage,
                                                      EventSink sink);

    // Stops the network thread; the sink is not called once this returns.
    virtual ~WebSocketConnection() = default;

    // False, and nothing queued, when the message would leave more than
    // WebSocket::kMaxUnsentBytes waiting to be sent.
    virtual bool send(const char* bytes, size_t length, bool binary) = 0;
    virtual void close() = 0;
    // Ends the connection as failed: Error, then Close.
    virtual void fail() = 0;
    // A Message event of that many bytes has left the queue to the main thread.
    virtual void messageTaken(size_t bytes) = 0;
};

} // namespace network
} // namespace cocos2d
