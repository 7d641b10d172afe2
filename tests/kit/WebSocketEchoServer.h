#pragma once

// The WebSocket echo server of tests/fixtures/websocket_echo.py (Debian's python3-websockets,
// run by /usr/bin/python3) on a free port of 127.0.0.1, for one test. Echoes every message with
// its type; "close-me" makes it close, "drop-me" makes it drop the connection without a close
// frame, "protocol?" makes it name the subprotocol it chose ("chat" and "superchat" offered),
// "flood" makes it send 64 KiB text messages without end, "huge-frame" makes it start a frame
// that announces 1 GiB, "send <count> <binary|text> <size>" makes it send count messages of size
// bytes, "start <binary|text> <size>" makes it send the first size bytes of a message it never
// finishes, "stop-reading" makes it read nothing more. Stopped by its pid when the object goes.

#include <memory>
#include <string>

namespace testkit {

class ChildProcess;

class WebSocketEchoServer {
public:
    enum class Transport { Plain, Tls };

    // Tls serves the TestCA server certificate. Returns once the server listens; throws
    // std::runtime_error (with the server's output) when it does not within a few seconds.
    explicit WebSocketEchoServer(Transport transport = Transport::Plain);
    ~WebSocketEchoServer();
    WebSocketEchoServer(const WebSocketEchoServer&) = delete;
    WebSocketEchoServer& operator=(const WebSocketEchoServer&) = delete;

    int port() const { return _port; }
    // "ws://127.0.0.1:<port>" + path, or "wss://<host>:<port>" + path for Tls.
    std::string url(const std::string& path = "/", const std::string& host = "127.0.0.1") const;

    void stop();

private:
    bool _tls;
    std::string _folder;
    int _port = 0;
    std::unique_ptr<ChildProcess> _process;
};

} // namespace testkit
