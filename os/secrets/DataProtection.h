#pragma once

// Per-user data protection (CryptProtectData / CryptUnprotectData on Windows): authenticated
// encryption under a random key that belongs to the current user. The key lives in
// dataProtectionKeyPath(), in a folder of mode 0700 and a file of mode 0600, and is made on first
// use. The caller's entropy is bound to each blob as associated data, so a blob reads back only
// with the same entropy and the same user's key.
//
// Safe to call from several threads and processes at once: the key file is created with an
// exclusive link, so every caller ends up with the same key.

#include <string>

namespace zant {
namespace os {

// Encrypts `plain`; false (and `blob` untouched) when the key cannot be made or read.
bool protectData(const std::string& plain, const std::string& entropy, std::string& blob);

// Decrypts a blob made by protectData; false (and `plain` untouched) when the blob is damaged,
// was made under another key or entropy, or the key cannot be read. Intermediate copies of the
// plain bytes are wiped.
bool unprotectData(const std::string& blob, const std::string& entropy, std::string& plain);

// $XDG_DATA_HOME (or ~/.local/share) + "/ZANT/keys/protect.key"; empty when neither
// XDG_DATA_HOME (absolute) nor a home folder is known.
std::string dataProtectionKeyPath();

} // namespace os
} // namespace zant
