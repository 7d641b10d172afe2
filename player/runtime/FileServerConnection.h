#pragma once

#include "player/runtime/FileServer.h"

#include <sys/socket.h>
#include <unistd.h>

// One accepted connection. Shared by the parts and answers that came from it, so its socket
// stays open (and its number cannot be reused by another socket) until the last answer is sent.
struct FileServer::Connection {
    explicit Connection(int socket) : fd(socket) {}
    ~Connection() { ::close(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void shutdown() const { ::shutdown(fd, SHUT_RDWR); }

    const int fd;
};
