#pragma once

// Flushes that the disk works on while the caller goes on with other work: a file's data (and
// what it takes to read it back) or a folder's entries, started by add, all finished once wait
// returns. Where the kernel offers no asynchronous flush, add flushes at once. Errors are not
// reported: a flush that fails leaves nothing to do but go on.

#include <string>
#include <vector>

namespace zant {
namespace os {

class FlushBatch {
public:
    FlushBatch() = default;
    ~FlushBatch();
    FlushBatch(const FlushBatch&) = delete;
    FlushBatch& operator=(const FlushBatch&) = delete;

    void add(const std::string& path, bool isFolder);
    void wait();

private:
    bool submit(int fd, bool isFolder);
    void reap(size_t atLeast);

    unsigned long _context = 0; // the kernel's asynchronous I/O context, made at the first add
    bool _unavailable = false;
    struct InFlight {
        int fd;
        bool isFolder;
    };
    std::vector<InFlight> _inFlight;
};

} // namespace os
} // namespace zant
