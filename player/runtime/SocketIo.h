#pragma once

// Whole-buffer socket transfers for the development servers. Both loop until exactly count bytes
// moved; an interrupted call is retried, and a call that would block is retried after 1 ms.
// They give false when the peer closed the connection or the socket failed, so a closed peer
// never makes a caller spin. Sending never raises SIGPIPE.

#include <cstddef>

bool recv_exact(int fd, void* buffer, size_t count);
bool send_exact(int fd, const void* buffer, size_t count);
