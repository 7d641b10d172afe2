/*
 * Serves scripted HTTP/1.1 faults on a loopback port. The constructor binds and starts an accept
 * thread, which starts one thread per connection. Each connection thread reads the request head,
 * looks up the reply routed to the path, sends it the way the reply's kind says, and then closes
 * the socket. One mutex guards the routes, the request log, the thread and descriptor lists and
 * the waiting counters. The condition variable wakes delayed and stalled connections once stop
 * sets the stopping flag.
 */
#include "tests/kit/FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace testkit {

namespace {

// readHead stops reading at this many bytes even without a blank line, and returns what it has.
const size_t kMaxRequestHeader = 64 * 1024;
// An endless body stops here at the latest, so a client that never stops cannot fill the disk.
const long long kEndlessCap = 1LL << 30;

// Codes not listed still get a valid status line, e.g. withStatus(503) sends "HTTP/1.1 503
// Status".
const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Loops because send may take only part of the buffer. MSG_NOSIGNAL turns a closed peer into a
// failed send instead of a SIGPIPE that would kill the test process. A false result lets callers
// stop sending once the client has left.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// The request head, up to the blank line; empty when the peer closed first.
std::string readHead(int fd, const std::atomic<bool>& stopping) {
    std::string head;
    char buffer[4096];
    // Polls for 50 ms at a time so that a stop is noticed between waits. When stopping, it returns
    // whatever arrived so far, possibly nothing.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHeader && !stopping) {
        pollfd waiting = {fd, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        // Zero means the peer closed and a negative value is an error; both drop any partial head,
        // so serve sends nothing.
        if (got <= 0)
            return std::string();
        head.append(buffer, static_cast<size_t>(got));
    }
    return head;
}

std::string requestPath(const std::string& head) {
    const size_t start = head.find(' ');
    const size_t end = start == std::string::npos ? std::string::npos : head.find(' ', start + 1);
    return end == std::string::npos ? std::string() : head.substr(start + 1, end - start - 1);
}

// The first byte of a "Range: bytes=N-" header; -1 without one.
long long rangeStart(const std::string& head) {
    // The copy is lowercased so the header name matches in any case. The search starts with CRLF,
    // so only a header at the start of a line counts. The 15 skips the searched text, and atoll
    // reads the digits after it: "bytes=1000-" gives 1000, while a suffix range "bytes=-500" gives
    // -500 and is treated as no range.
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    const size_t found = lower.find("\r\nrange: bytes=");
    return found == std::string::npos ? -1 : std::atoll(lower.c_str() + found + 15);
}

std::string repeated(const std::string& piece, size_t times) {
    std::string all;
    for (size_t i = 0; i < times; ++i)
        all += piece;
    return all;
}

// The four kinds that sendEndless streams instead of a reply with a length.
bool isEndless(FaultReply::Kind kind) {
    return kind == FaultReply::Kind::Endless || kind == FaultReply::Kind::EndlessChunked ||
           kind == FaultReply::Kind::EndlessHeaders || kind == FaultReply::Kind::EndlessInterim;
}

// What an endless reply sends once, and the block it then sends again and again.
struct EndlessShape {
    std::string head;
    std::string block;
};

// Each block is 64 KiB. For chunked replies the hex size 10000 equals that 65536, so every block
// is one complete chunk, and the closing zero chunk never comes. EndlessHeaders never sends the
// blank line that ends a head. EndlessInterim has no head at all. With a Range the 206 claims a
// total of kEndlessCap * 1024 bytes, e.g. first 100 gives "bytes 100-1099511627775/1099511627776",
// and there is no Content-Length.
EndlessShape endlessShape(FaultReply::Kind kind, long long first) {
    const std::string bytes(64 * 1024, 'E');
    switch (kind) {
    case FaultReply::Kind::EndlessChunked:
        return {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n",
                "10000\r\n" + bytes + "\r\n"};
    case FaultReply::Kind::EndlessHeaders:
        return {"HTTP/1.1 200 OK\r\n", repeated("X-Filler: " + std::string(1000, 'h') + "\r\n", 64)};
    case FaultReply::Kind::EndlessInterim:
        return {"", repeated("HTTP/1.1 100 Continue\r\n\r\n", 2048)};
    default:
        break;
    }
    if (first < 0)
        return {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", bytes};
    return {"HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(first) + "-" +
                std::to_string(kEndlessCap * 1024 - 1) + "/" + std::to_string(kEndlessCap * 1024) +
                "\r\nConnection: close\r\n\r\n",
            bytes};
}

// extra must end each of its lines with CRLF; Content-Length and Connection: close are always
// present.
std::string statusLine(int status, size_t contentLength, const std::string& extra) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
           "\r\nContent-Length: " + std::to_string(contentLength) + "\r\n" + extra + "Connection: close\r\n\r\n";
}

} // namespace

// Status 200, kind Body, with Range honoured.
FaultReply FaultReply::ok(const std::string& body) {
    FaultReply reply;
    reply.body = body;
    return reply;
}

// Turns off Range handling, so even a 200 made here ignores a Range header.
FaultReply FaultReply::withStatus(int code, const std::string& body) {
    FaultReply reply;
    reply.status = code;
    reply.body = body;
    reply.honourRange = false;
    return reply;
}

FaultReply FaultReply::ignoringRange(const std::string& body) {
    FaultReply reply = ok(body);
    reply.honourRange = false;
    return reply;
}

FaultReply FaultReply::cutHalf(const std::string& body) {
    FaultReply reply = ok(body);
    reply.kind = Kind::CutHalf;
    return reply;
}

FaultReply FaultReply::headersThenStall(const std::string& body) {
    FaultReply reply = ok(body);
    reply.kind = Kind::HeadersThenStall;
    return reply;
}

// A 302 with an empty body; serve adds the Location header because location is not empty.
FaultReply FaultReply::redirect(const std::string& url) {
    FaultReply reply = withStatus(302);
    reply.location = url;
    return reply;
}

// honourRange stays true, but serve picks the endless path before it looks at Range handling, so
// an endless reply answers any Range with its 206 shape.
FaultReply FaultReply::endless(Kind kind) {
    FaultReply reply;
    reply.kind = kind;
    return reply;
}

// Copies every field and changes only the pause that serve waits before its answer.
FaultReply FaultReply::after(std::chrono::milliseconds pause) const {
    FaultReply reply = *this;
    reply.delay = pause;
    return reply;
}

// Port 0 in the zeroed address lets the kernel pick a free port, and getsockname reads it back.
// The accept thread starts last, after _port is set.
FaultServer::FaultServer() {
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const int yes = 1;
    ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    if (_listenFd < 0 || ::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(_listenFd, 64) != 0 || ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (_listenFd >= 0)
            ::close(_listenFd);
        throw std::runtime_error("fault server: cannot listen on 127.0.0.1");
    }
    _port = ntohs(address.sin_port);
    _acceptThread = std::thread([this] { acceptLoop(); });
}

FaultServer::~FaultServer() {
    stop();
}

// exchange makes any later call return at once. Shutting sockets down unblocks threads stuck in
// send or recv. The mutex is taken between setting the flag and notify_all, so a waiter that
// tested the flag cannot miss the wake-up. The accept thread is joined before _connections is
// walked because it is the thread that appends to that list.
void FaultServer::stop() {
    if (_stopping.exchange(true))
        return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (int fd : _openFds)
            ::shutdown(fd, SHUT_RDWR);
    }
    _stopped.notify_all();
    _acceptThread.join();
    for (std::thread& connection : _connections)
        connection.join();
    ::close(_listenFd);
}

// Replaces any earlier reply for the same path. replyFor reads it when each request arrives, so a
// change affects later requests only.
void FaultServer::route(const std::string& path, const FaultReply& reply) {
    std::lock_guard<std::mutex> lock(_mutex);
    _routes[path] = reply;
}

// serve reads the flag once when a connection starts, so connections already being served keep
// their behaviour.
void FaultServer::silenceEveryConnection() {
    std::lock_guard<std::mutex> lock(_mutex);
    _silenceAll = true;
}

std::string FaultServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<std::string> FaultServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

int FaultServer::maxConcurrent() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _maxWaiting;
}

// Returns a copy, so serve can use the reply without holding the lock.
FaultReply FaultServer::replyFor(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _routes.find(path);
    return found == _routes.end() ? FaultReply::withStatus(404, "not found") : found->second;
}

// The 50 ms poll lets the loop see a stop quickly. The descriptor is recorded under the same lock
// that starts its thread, so a stop always finds it for shutdown.
void FaultServer::acceptLoop() {
    while (!_stopping) {
        pollfd waiting = {_listenFd, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(_mutex);
        _openFds.push_back(fd);
        _connections.emplace_back([this, fd] { serve(fd); });
    }
}

// Only block bytes that went out count, never the head. The loop ends when the client leaves, when
// the server stops, or after kEndlessCap bytes, e.g. 16384 blocks of 64 KiB.
void FaultServer::sendEndless(int fd, FaultReply::Kind kind, long long first) {
    const EndlessShape shape = endlessShape(kind, first);
    const std::string& block = shape.block;
    bool open = sendAll(fd, shape.head.data(), shape.head.size());
    for (long long sent = 0; open && sent < kEndlessCap && !_stopping; sent += static_cast<long long>(block.size())) {
        open = sendAll(fd, block.data(), block.size());
        if (open)
            _endlessSent += static_cast<long long>(block.size());
    }
}

// Returns only once stop has set the stopping flag.
void FaultServer::stall() {
    std::unique_lock<std::mutex> lock(_mutex);
    _stopped.wait(lock, [this] { return _stopping.load(); });
}

// A silent connection reads nothing and just waits. An empty head, from a peer that closed or a
// stop, gets no answer.
void FaultServer::serve(int fd) {
    bool silence;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        silence = _silenceAll;
    }
    const std::string head = silence ? std::string() : readHead(fd, _stopping);
    if (silence) {
        stall();
    } else if (!head.empty()) {
        const std::string path = requestPath(head);
        const long long first = rangeStart(head);
        const FaultReply reply = replyFor(path);
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // The request is logged, and counted as waiting, before its delay. A stop ends the
            // delay early through the predicate.
            _requests.push_back(first < 0 ? path : path + " range=" + std::to_string(first));
            _maxWaiting = std::max(_maxWaiting, ++_waiting);
            _stopped.wait_for(lock, reply.delay, [this] { return _stopping.load(); });
            --_waiting;
        }
        const bool partial = reply.honourRange && first >= 0 && reply.status == 200;
        if (reply.kind == FaultReply::Kind::Silence) {
            stall();
        } else if (isEndless(reply.kind)) {
            sendEndless(fd, reply.kind, first);
        } else if (partial && static_cast<size_t>(first) >= reply.body.size()) {
            const std::string answer =
                statusLine(416, 0, "Content-Range: bytes */" + std::to_string(reply.body.size()) + "\r\n");
            sendAll(fd, answer.data(), answer.size());
        } else {
            // E.g. body "abcdef" with first 2 sends "cdef" as a 206 with "Content-Range: bytes
            // 2-5/6".
            const std::string body = partial ? reply.body.substr(static_cast<size_t>(first)) : reply.body;
            std::string extra = reply.location.empty() ? std::string() : "Location: " + reply.location + "\r\n";
            if (partial)
                extra += "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(reply.body.size() - 1) +
                         "/" + std::to_string(reply.body.size()) + "\r\n";
            const std::string answer = statusLine(partial ? 206 : reply.status, body.size(), extra);
            sendAll(fd, answer.data(), answer.size());
            // CutHalf announces the full length but sends the rounded-down half, e.g. 3 of 7
            // bytes.
            if (reply.kind == FaultReply::Kind::HeadersThenStall)
                stall();
            else
                sendAll(fd, body.data(), reply.kind == FaultReply::Kind::CutHalf ? body.size() / 2 : body.size());
        }
    }
    // The descriptor is removed from the list before it is closed, under the lock, so stop never
    // shuts down a number the system may already have reused.
    std::lock_guard<std::mutex> lock(_mutex);
    _openFds.erase(std::find(_openFds.begin(), _openFds.end(), fd));
    ::close(fd);
}

} // namespace testkit
