#pragma once

#include <string>

namespace cocos2d {
namespace network {

// Where the development servers listen when no address is set: loopback, so that nothing on the
// network reaches them unless the player names an address.
extern const char kDefaultListenAddress[];

// The address a server given `address` listens on.
std::string listenAddress(const std::string& address);

// Why a listening socket could not be made: a getaddrinfo code, or errno from the socket calls.
struct ListenFailure {
    int resolveError = 0;
    int systemError = 0;
};

// A listening TCP socket (close-on-exec, address reuse) on the first of the address's forms that
// takes it, or -1 with the reason in `failure`.
int openListenSocket(const std::string& address, int port, int backlog, ListenFailure* failure = nullptr);

// The port a socket is bound to (the one the system chose for port 0), or 0.
int boundPort(int fd);

} // namespace network
} // namespace cocos2d
