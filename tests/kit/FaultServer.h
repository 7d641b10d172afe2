#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the failures nginx will not make: a body cut halfway,
// headers and then silence, endless bodies, headers or interim answers, a connection accepted and
// never answered (a TLS
// client then stalls in its handshake), chosen statuses, Range ignored, slow answers. Each path
// has its own behaviour; every connection gets one answer and is closed. Stops (and releases every stalled connection)
// when the object goes.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

struct FaultReply {
    enum class Kind {
        Body,             // status, then the body (206 with Content-Range when a Range is honoured)
        CutHalf,          // announces the whole body, sends half of it, closes
        HeadersThenStall, // status line and headers, then nothing until the server stops
        Silence,          // reads the request, never answers
        Endless,          // a body without a length that goes on until the client leaves (206 for a
                          // Range, claiming a huge file), bounded only by a large cap
        EndlessChunked,   // the same as chunks of a chunked body
        EndlessHeaders,   // a status line, then header lines without end
        EndlessInterim,   // "100 Continue" answers without end, never the final one
    };

    Kind kind = Kind::Body;
    int status = 200;
    std::string body;
    bool honourRange = true;
    std::chrono::milliseconds delay{0}; // before anything is sent
    std::string location;               // sent as a Location header when not empty

    static FaultReply ok(const std::string& body);
    static FaultReply withStatus(int code, const std::string& body = std::string());
    static FaultReply ignoringRange(const std::string& body);
    static FaultReply cutHalf(const std::string& body);
    static FaultReply headersThenStall(const std::string& body);
    static FaultReply redirect(const std::string& url);
    static FaultReply endless(Kind kind = Kind::Endless);
    // The same reply, sent after a pause.
    FaultReply after(std::chrono::milliseconds pause) const;
};

class FaultServer {
public:
    // Binds a free port of 127.0.0.1 and starts accepting.
    FaultServer();
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // What requests for path get; unknown paths get 404.
    void route(const std::string& path, const FaultReply& reply);
    // Every connection, whatever it sends, gets Silence (for TLS clients, which send no path).
    void silenceEveryConnection();

    int port() const { return _port; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;

    // One line per request: "<path>" or "<path> range=<first byte>".
    std::vector<std::string> requests() const;
    // The most requests that were waiting for their answer at one time (from the request until
    // its answer starts, after any delay).
    int maxConcurrent() const;
    // Bytes sent so far by the endless replies (everything after any head of theirs).
    long long endlessBytesSent() const { return _endlessSent; }

    void stop();

private:
    void acceptLoop();
    void serve(int fd);
    FaultReply replyFor(const std::string& path) const;
    void stall();
    void sendEndless(int fd, FaultReply::Kind kind, long long first);

    int _listenFd = -1;
    int _port = 0;
    std::thread _acceptThread;
    std::atomic<bool> _stopping{false};
    std::atomic<long long> _endlessSent{0};

    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    std::map<std::string, FaultReply> _routes;
    bool _silenceAll = false;
    std::vector<std::string> _requests;
    std::vector<std::thread> _connections;
    std::vector<int> _openFds;
    int _waiting = 0;
    int _maxWaiting = 0;
};

} // namespace testkit
