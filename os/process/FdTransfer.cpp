/*
 * Both helpers share one loop that repeats read or write on the rest of the buffer until all size
 * bytes have moved.
 */
#include "os/process/FdTransfer.h"

#include <unistd.h>

#include <cerrno>

namespace zant {
namespace os {

namespace {

template <class Buffer, class Step>
bool transferFully(Buffer* bytes, std::size_t size, Step step) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t moved = step(bytes + done, size - done);
        // An interrupted call is retried on the same range.
        if (moved < 0 && errno == EINTR)
            continue;
        // A zero result also fails: for read it means end of file. A zero size never calls step
        // and returns true.
        if (moved <= 0)
            return false;
        // For example, size 10 with a first read of 4 continues at offset 4 for the remaining 6
        // bytes.
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

} // namespace

bool readFully(int fd, void* bytes, std::size_t size) {
    return transferFully(static_cast<char*>(bytes), size,
                         [fd](char* at, std::size_t left) { return ::read(fd, at, left); });
}

bool writeFully(int fd, const void* bytes, std::size_t size) {
    return transferFully(static_cast<const char*>(bytes), size,
                         [fd](const char* at, std::size_t left) { return ::write(fd, at, left); });
}

} // namespace os
} // namespace zant
