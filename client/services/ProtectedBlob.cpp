/*
 * Wraps the platform data-protection call in a text form. protect runs the blob through the
 * saved-login entropy setting, base64-encodes it and adds the prefix. unprotect checks the prefix,
 * decodes and opens the blob, and wipes its own plain copy before returning.
 */
#include "client/services/ProtectedBlob.h"

#include <sodium.h>

#include <cstring>

#include "client/common/Base64.h"
#include "client/services/ClientServiceSettings.h"
#include "os/secrets/DataProtection.h"

namespace zant {

namespace {

constexpr std::size_t kPrefixLength = 8;

// Overwrites the bytes of a string that held a secret before it goes.
void wipe(std::string& text) {
    if (!text.empty())
        sodium_memzero(&text[0], text.size());
}

} // namespace

const char* const ProtectedBlob::kPrefix = "ZANTDP1:";

bool hasProtectedPrefix(const std::string& text) {
    // The size check comes first, so memcmp never reads past the end of a shorter string.
    return text.size() >= kPrefixLength && std::memcmp(text.data(), ProtectedBlob::kPrefix, kPrefixLength) == 0;
}

std::string ProtectedBlob::protect(const std::string& plain) {
    std::string blob;
    if (!os::protectData(plain, savedLoginEntropy(), blob))
        return std::string();
    return kPrefix + base64Encode(blob);
}

int ProtectedBlob::unprotect(const std::string& text, std::string& out) {
    if (!hasProtectedPrefix(text))
        return NotProtected;
    std::string blob;
    if (!base64Decode(text.substr(kPrefixLength), blob) || blob.empty())
        return Failed;
    std::string plain;
    if (!os::unprotectData(blob, savedLoginEntropy(), plain))
        return Failed;
    out = plain;
    // Only the local copy is wiped; `out` keeps the text.
    wipe(plain);
    return Unprotected;
}

} // namespace zant
