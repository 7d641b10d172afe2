#pragma once

// A blocking TCP client for the development servers' tests: connects to 127.0.0.1, sends
// bytes, and reads with a time limit so no test waits for ever.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace playertest {

class LoopbackClient {
public:
    explicit LoopbackClient(int port) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_fd < 0 || ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    ~LoopbackClient() { ::close(_fd); }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    void send(const std::string& bytes) const {
        if (::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("short send");
    }

    // Whatever arrives within the wait (may be empty); sets closed when the server closed.
    std::string receiveSome(std::chrono::milliseconds wait, bool* closed = nullptr) const {
        pollfd entry{_fd, POLLIN, 0};
        if (closed)
            *closed = false;
        if (::poll(&entry, 1, static_cast<int>(wait.count())) <= 0)
            return std::string();
        char buffer[65536];
        const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        if (n <= 0 && closed)
            *closed = true;
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

    // Exactly count bytes (bytes beyond them are kept for the next call), or throws after the
    // time limit.
    std::string receiveExactly(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (_pending.size() < count) {
            if (std::chrono::steady_clock::now() > end)
                throw std::runtime_error("timed out after " + std::to_string(_pending.size()) + " bytes");
            bool closed = false;
            _pending += receiveSome(std::chrono::milliseconds(50), &closed);
            if (closed)
                throw std::runtime_error("closed after " + std::to_string(_pending.size()) + " bytes");
        }
        const std::string out = _pending.substr(0, count);
        _pending.erase(0, count);
        return out;
    }

    // True when the server closes the connection within the limit.
    bool closedWithin(std::chrono::milliseconds limit) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            bool closed = false;
            receiveSome(std::chrono::milliseconds(50), &closed);
            if (closed)
                return true;
        }
        return false;
    }

    int fd() const { return _fd; }

private:
    int _fd = -1;
    std::string _pending;
};

// A new TCP socket bound to a free port of 127.0.0.1; the port is stored in port.
inline int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// A port that was free a moment ago on 127.0.0.1.
inline int freePort() {
    int port = 0;
    ::close(bindLoopback(port));
    return port;
}

} // namespace playertest
