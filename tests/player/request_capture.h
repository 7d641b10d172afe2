/*
 * A small HTTP server for tests: it binds a loopback socket when constructed, listens with a
 * backlog of 8 and serves on its own thread until it is destroyed. The thread handles one
 * connection at a time. It accepts, reads until the headers have ended and the announced body has
 * arrived (or five seconds pass, or the peer stops), stores the raw text under the mutex, then
 * replies 200 "ok" and closes. Each request is stored before its reply is sent, so once a client
 * has its answer, requests() on the test thread already holds that request.
 */
#pragma once

// An HTTP server on 127.0.0.1 that keeps every request it gets (request line, headers and the
// body as announced by Content-Length) and answers each with 200 "ok". For checking what a
// client posted, which nginx does not show.

#include "tests/player/loopback_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace playertest {

class RequestCapture {
public:
    RequestCapture() {
        _fd = bindLoopback(_port);
        ::listen(_fd, 8);
        // The thread starts last, so _fd is bound and listening before serve() first polls it.
        _thread = std::thread([this] { serve(); });
    }
    ~RequestCapture() {
        // serve() re-reads the flag after each 50 ms poll, so join returns soon after, unless a
        // connection is still being read, which can take up to its five-second limit.
        _stopping = true;
        _thread.join();
        ::close(_fd);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(_mutex);
        // Returns a copy, so the caller holds no lock while looking through it.
        return _requests;
    }

    // The body of the n-th request (after the blank line).
    std::string body(size_t index) const {
        // at() throws std::out_of_range when fewer than index + 1 requests have arrived.
        const std::string request = requests().at(index);
        return request.substr(request.find("\r\n\r\n") + 4);
    }

private:
    void serve() {
        while (!_stopping) {
            pollfd entry{_fd, POLLIN, 0};
            // A timeout or poll error just goes round again; the short wait is what lets a stop
            // request be seen.
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            const int client = ::accept(_fd, nullptr, nullptr);
            if (client >= 0)
                answer(client);
        }
    }

    void answer(int client) {
        std::string request;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!complete(request) && std::chrono::steady_clock::now() < end) {
            pollfd entry{client, POLLIN, 0};
            char buffer[65536];
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            // n == 0 means the peer closed and n < 0 is an error; either way, whatever text has
            // arrived is stored as the request.
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _requests.push_back(request);
        }
        // A fixed two-byte body with Connection: close, so the client reads to the end;
        // MSG_NOSIGNAL keeps a client that has already gone from raising SIGPIPE here.
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
    }

    // Example: headers ending at offset 40 with "Content-Length: 5" among them make the request
    // complete at 49 bytes. A Content-Length found only after the blank line, or none at all,
    // counts as an empty body, and the match is exact, including its case.
    static bool complete(const std::string& request) {
        const size_t headerEnd = request.find("\r\n\r\n");
        if (headerEnd == std::string::npos)
            return false;
        const size_t length = request.find("Content-Length: ");
        const size_t expected = length == std::string::npos || length > headerEnd
                                    ? 0
                                    : std::strtoul(request.c_str() + length + 16, nullptr, 10);
        return request.size() >= headerEnd + 4 + expected;
    }

    int _fd = -1;
    int _port = 0;
    // Atomic because the destructor writes it on one thread while serve() reads it on another.
    std::atomic<bool> _stopping{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<std::string> _requests;
};

} // namespace playertest
