/*
 * recv_exact runs each receive through step, which sorts a call's result into progress, retry or
 * end. send_exact instead waits for room with poll against a steady-clock deadline before each
 * non-blocking send.
 */
#include "player/runtime/SocketIo.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// One step of a transfer: bytes moved (> 0), 0 to retry, -1 when the transfer is over.
template <class Call>
ssize_t step(Call call) {
    // A zero from recv means the peer closed the connection, so it falls through to -1 and the
    // transfer ends.
    const ssize_t n = call();
    if (n > 0)
        return n;
    if (n < 0 && errno == EINTR)
        return 0;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }
    return -1;
}

template <class Call>
bool transferAll(size_t count, Call call) {
    size_t done = 0;
    while (done < count) {
        // done moves the buffer on for each call, e.g. with count 10 and a first call that gets 4,
        // the next asks for 6 at offset 4.
        const ssize_t n = step([&] { return call(done); });
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool recv_exact(int fd, void* buffer, size_t count) {
    char* bytes = static_cast<char*>(buffer);
    return transferAll(count, [&](size_t done) { return ::recv(fd, bytes + done, count - done, 0); });
}

bool send_exact(int fd, const void* buffer, size_t count, std::chrono::milliseconds limit) {
    const char* bytes = static_cast<const char*>(buffer);
    const auto end = std::chrono::steady_clock::now() + limit;
    size_t done = 0;
    while (done < count) {
        // Recomputed on each pass. Once nothing is left, poll is skipped and ready stays 0, which
        // returns false.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLOUT, 0};
        const int ready = left.count() > 0 ? ::poll(&entry, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // MSG_DONTWAIT keeps send from blocking even on a blocking socket. A would-block result
        // goes back to poll.
        const ssize_t n = ::send(fd, bytes + done, count - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
