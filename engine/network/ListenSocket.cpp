/*
 * Opens listening TCP sockets for the development servers from a numeric address and port, and
 * reads back the port a socket is bound to.
 */
#include "engine/network/ListenSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace cocos2d {
namespace network {

const char kDefaultListenAddress[] = "127.0.0.1";

std::string listenAddress(const std::string& address) {
    return address.empty() ? kDefaultListenAddress : address;
}

int openListenSocket(const std::string& address, int port, int backlog, ListenFailure* failure) {
    ListenFailure ignored;
    ListenFailure& why = failure ? *failure : ignored;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    why.resolveError = getaddrinfo(listenAddress(address).c_str(), std::to_string(port).c_str(), &hints, &found);
    if (why.resolveError != 0)
        return -1;
    int fd = -1;
    // Each resolved form is tried in turn until one binds and listens; if every form fails,
    // systemError keeps the errno of the last attempt.
    for (addrinfo* entry = found; entry && fd < 0; entry = entry->ai_next) {
        fd = ::socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
        const int on = 1;
        if (fd >= 0)
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (fd >= 0 && (::bind(fd, entry->ai_addr, entry->ai_addrlen) != 0 || ::listen(fd, backlog) != 0)) {
            // errno is saved before close, which may change it.
            why.systemError = errno;
            ::close(fd);
            fd = -1;
        } else if (fd < 0) {
            why.systemError = errno;
        }
    }
    freeaddrinfo(found);
    return fd;
}

int boundPort(int fd) {
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return 0;
    // For a socket opened on port 0, getsockname yields the port the system picked, in network
    // byte order, so ntohs converts it for either family.
    if (bound.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    if (bound.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return 0;
}

} // namespace network
} // namespace cocos2d
