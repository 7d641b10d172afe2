#pragma once

// Whole-buffer reads and writes on a file descriptor: short transfers are continued and
// interrupted calls retried, so callers see only "all of it" or "failed".

#include <cstddef>

namespace zant {
namespace os {

// False when the descriptor fails or the file ends before `size` bytes were read.
bool readFully(int fd, void* bytes, std::size_t size);
// False when the descriptor fails before all `size` bytes were written.
bool writeFully(int fd, const void* bytes, std::size_t size);

} // namespace os
} // namespace zant
