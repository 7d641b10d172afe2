#pragma once

// A blocking TCP client for the development servers' tests: connects to 127.0.0.1, sends
// bytes, and reads with a time limit so no test waits for ever.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace playertest {

class LoopbackClient {
public:
    // receiveBuffer: when not 0, the socket's receive buffer size, set before connecting (a small
    // one fills soon when the client does not read).
    explicit LoopbackClient(int port, int receiveBuffer = 0) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            setsockopt(_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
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

    // Sends what it can of bytes, blocking; false once the connection failed (it does not throw,
    // so a sending thread survives the server cutting it off).
    bool sendAll(const std::string& bytes) const {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::send(_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Bytes received and not yet read.
    int unread() const {
        int count = 0;
        return ::ioctl(_fd, FIONREAD, &count) == 0 ? count : 0;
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

// Unless disarmed within the limit, runs `rescue` on a thread of its own; the end of the object
// disarms it and waits for the rescue to finish. A rescue frees a server that the code under test
// would otherwise leave held for ever, so the test fails instead of hanging; it asks
// `disarmed(wait)` when to stop.
class RescueAfter {
public:
    RescueAfter(std::chrono::milliseconds limit, std::function<void(RescueAfter&)> rescue)
        : _thread([this, limit, rescue = std::move(rescue)] {
              if (!disarmed(limit))
                  rescue(*this);
          }) {}
    ~RescueAfter() {
        disarm();
        _thread.join();
    }
    RescueAfter(const RescueAfter&) = delete;
    RescueAfter& operator=(const RescueAfter&) = delete;

    void disarm() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _disarmed = true;
        }
        _changed.notify_all();
    }

    // True once disarmed, waiting up to `limit` for it.
    bool disarmed(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(_mutex);
        return _changed.wait_for(lock, limit, [this] { return _disarmed; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _disarmed = false;
    std::thread _thread; // last: it uses the members above
};

// Unless disarmed within the limit, the client turns into one that reads: it half-closes and
// reads whatever the server sends until the server closes, it is disarmed, or a minute passed.
class DrainAfter : public RescueAfter {
public:
    DrainAfter(int fd, std::chrono::milliseconds limit)
        : RescueAfter(limit, [fd](RescueAfter& self) {
              ::shutdown(fd, SHUT_WR);
              const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
              char buffer[65536];
              while (!self.disarmed(std::chrono::milliseconds(0)) && std::chrono::steady_clock::now() < end) {
                  pollfd entry{fd, POLLIN, 0};
                  if (::poll(&entry, 1, 50) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0)
                      return;
              }
          }) {}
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
