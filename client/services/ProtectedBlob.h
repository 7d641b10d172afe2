#pragma once

// The protected string: "ZANTDP1:" followed by the base64 form of a data-protection blob
// (os/secrets/DataProtection.h) made for the current user with the setting savedLoginEntropy.

#include <string>

namespace zant {

// The text begins with "ZANTDP1:" (byte for byte).
bool hasProtectedPrefix(const std::string& text);

class ProtectedBlob {
public:
    static const char* const kPrefix;

    // The protected string, or "" when protection fails.
    static std::string protect(const std::string& plain);

    enum Result { Failed = -1, NotProtected = 0, Unprotected = 1 };
    // NotProtected: no prefix. Failed: the body is not base64, is empty, or does not open
    // under this user's key and the entropy. `out` changes on Unprotected only.
    static int unprotect(const std::string& text, std::string& out);
};

} // namespace zant
