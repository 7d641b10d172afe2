#pragma once

// The current user's data-protection key and its file: a folder of mode 0700 (made, or tightened
// when it is ours) and a file of exactly kSize random bytes, mode 0600, owned by the user. The
// file is made on first use under a temporary name and linked into place, so two processes
// starting together agree on one key. A key file that others could read, that belongs to
// someone else, that is a symbolic link or that has the wrong size is refused, not repaired:
// it may have been exposed or replaced.

#include <cstddef>
#include <string>

namespace zant {
namespace os {

struct ProtectionKey {
    static constexpr std::size_t kSize = 32;
    unsigned char bytes[kSize];

    ProtectionKey() = default;
    ~ProtectionKey();
    ProtectionKey(const ProtectionKey&) = delete;
    ProtectionKey& operator=(const ProtectionKey&) = delete;
};

// False, with one log line saying why, when the key can be neither read nor made.
bool loadProtectionKey(const std::string& path, ProtectionKey& key);

} // namespace os
} // namespace zant
