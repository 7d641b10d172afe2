#include "os/files/FlushBatch.h"

#include <fcntl.h>
#include <linux/aio_abi.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zant {
namespace os {

namespace {

// Flushes in flight at most: each holds a descriptor until it ends.
const long kDepth = 128;

void flushNow(int fd, bool isFolder) {
    isFolder ? ::fsync(fd) : ::fdatasync(fd);
    ::close(fd);
}

} // namespace

FlushBatch::~FlushBatch() {
    wait();
    if (_context)
        ::syscall(SYS_io_destroy, static_cast<aio_context_t>(_context));
}

void FlushBatch::add(const std::string& path, bool isFolder) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (!_context && !_unavailable) {
        aio_context_t context = 0;
        _unavailable = ::syscall(SYS_io_setup, kDepth, &context) != 0;
        _context = context;
    }
    if (_unavailable || !submit(fd, isFolder))
        flushNow(fd, isFolder);
}

// False when the kernel took nothing: the caller flushes at once, as it will from then on.
bool FlushBatch::submit(int fd, bool isFolder) {
    if (_inFlight.size() == static_cast<size_t>(kDepth))
        reap(1);
    iocb block;
    std::memset(&block, 0, sizeof(block));
    block.aio_data = static_cast<__u64>(fd);
    block.aio_fildes = static_cast<__u32>(fd);
    block.aio_lio_opcode = isFolder ? IOCB_CMD_FSYNC : IOCB_CMD_FDSYNC;
    iocb* blocks[] = {&block};
    long submitted;
    do
        submitted = ::syscall(SYS_io_submit, static_cast<aio_context_t>(_context), 1L, blocks);
    while (submitted < 0 && errno == EINTR);
    if (submitted != 1) {
        _unavailable = true;
        return false;
    }
    _inFlight.push_back({fd, isFolder});
    return true;
}

// Each ended flush closes its descriptor. Should the context fail, what is still in flight is
// flushed again here, so that wait never returns early.
void FlushBatch::reap(size_t atLeast) {
    io_event events[kDepth];
    while (atLeast > 0 && !_inFlight.empty()) {
        const long got = ::syscall(SYS_io_getevents, static_cast<aio_context_t>(_context), 1L,
                                   static_cast<long>(_inFlight.size()), events, nullptr);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            for (const InFlight& flush : _inFlight)
                flushNow(flush.fd, flush.isFolder);
            _inFlight.clear();
            _unavailable = true;
            return;
        }
        for (long i = 0; i < got; ++i) {
            const int fd = static_cast<int>(events[i].data);
            ::close(fd);
            for (size_t k = 0; k < _inFlight.size(); ++k)
                if (_inFlight[k].fd == fd) {
                    _inFlight[k] = _inFlight.back();
                    _inFlight.pop_back();
                    break;
                }
        }
        atLeast = atLeast > static_cast<size_t>(got) ? atLeast - static_cast<size_t>(got) : 0;
    }
}

void FlushBatch::wait() {
    reap(_inFlight.size());
}

} // namespace os
} // namespace zant
