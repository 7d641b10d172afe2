/*
 * Encrypts and decrypts small secrets with XChaCha20-Poly1305 under a per-user key, loaded from
 * the key file on each call. A blob holds a version byte, a random nonce, and the ciphertext with
 * its tag. The caller's entropy is authenticated but not stored, so unprotectData succeeds only
 * with the same entropy.
 */
#include "os/secrets/DataProtection.h"

#include <sodium.h>

#include <vector>

#include "os/files/UserDataHome.h"
#include "os/secrets/ProtectionKey.h"

namespace zant {
namespace os {

namespace {

// Blob layout: version byte, nonce, ciphertext with its tag. The version byte is bound to the
// ciphertext together with the entropy, so a blob cannot be relabelled.
constexpr unsigned char kBlobVersion = 1;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// For example, the nonce is 24 bytes, so the header is 25 and the smallest blob, for an empty
// text, is 25 + 16 = 41 bytes.
constexpr std::size_t kHeaderSize = 1 + kNonceSize;

static_assert(ProtectionKey::kSize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES, "key size");

std::string associatedData(const std::string& entropy) {
    return std::string(1, static_cast<char>(kBlobVersion)) + entropy;
}

const unsigned char* bytesOf(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

std::string dataProtectionKeyPath() {
    const std::string home = userDataHome();
    return home.empty() ? std::string() : home + "/ZANT/keys/protect.key";
}

bool protectData(const std::string& plain, const std::string& entropy, std::string& blob) {
    ProtectionKey key;
    if (!loadProtectionKey(dataProtectionKeyPath(), key))
        return false;
    // Room for the header, the ciphertext (as long as plain) and the tag. The encrypt call sets
    // cipherLength to plain's size + 16.
    std::vector<unsigned char> out(kHeaderSize + plain.size() + kTagSize);
    out[0] = kBlobVersion;
    // Each blob gets a fresh random nonce, which the 24-byte size allows under one key.
    randombytes_buf(out.data() + 1, kNonceSize);
    const std::string ad = associatedData(entropy);
    unsigned long long cipherLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kHeaderSize, &cipherLength, bytesOf(plain), plain.size(),
                                               bytesOf(ad), ad.size(), nullptr, out.data() + 1, key.bytes);
    blob.assign(reinterpret_cast<const char*>(out.data()), kHeaderSize + cipherLength);
    return true;
}

bool unprotectData(const std::string& blob, const std::string& entropy, std::string& plain) {
    // This check comes before the key is loaded, and it keeps cipherLength - kTagSize below from
    // underflowing.
    if (blob.size() < kHeaderSize + kTagSize || static_cast<unsigned char>(blob[0]) != kBlobVersion)
        return false;
    ProtectionKey key;
    if (!loadProtectionKey(dataProtectionKeyPath(), key))
        return false;
    const std::size_t cipherLength = blob.size() - kHeaderSize;
    // The extra byte keeps the buffer non-empty when the protected text was empty.
    std::vector<unsigned char> opened(cipherLength - kTagSize + 1);
    const std::string ad = associatedData(entropy);
    unsigned long long openedLength = 0;
    const bool ok = crypto_aead_xchacha20poly1305_ietf_decrypt(opened.data(), &openedLength, nullptr,
                                                               bytesOf(blob) + kHeaderSize, cipherLength, bytesOf(ad),
                                                               ad.size(), bytesOf(blob) + 1, key.bytes) == 0;
    if (ok)
        plain.assign(reinterpret_cast<const char*>(opened.data()), openedLength);
    // The decrypted bytes are wiped whether or not the tag matched.
    sodium_memzero(opened.data(), opened.size());
    return ok;
}

} // namespace os
} // namespace zant
