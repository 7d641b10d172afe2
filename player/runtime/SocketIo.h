#pragma once

// Whole-buffer socket transfers for the development servers. Both loop until exactly count bytes
// moved, and give false when the peer closed the connection or the socket failed, so a closed
// peer never makes a caller spin.

#include <chrono>
#include <cstddef>

// An interrupted call is retried, and a call that would block is retried after 1 ms.
bool recv_exact(int fd, void* buffer, size_t count);
// Sends only what the socket takes at once, waiting for room at most until the limit has passed
// (false then), so a peer that does not read holds no thread for longer. Never raises SIGPIPE.
bool send_exact(int fd, const void* buffer, size_t count, std::chrono::milliseconds limit);
