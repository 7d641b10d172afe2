#include "client/common/Base64.h"

#include <sodium.h>

#include <algorithm>

namespace zant {

namespace {

const char kSkipped[] = " \t\r\n";

bool isSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string base64Encode(const std::string& bytes) {
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(&text[0], text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      variant);
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

bool base64Decode(const std::string& text, std::string& bytes) {
    std::string body = text.substr(0, text.find('='));
    // libsodium looks the characters to ignore up with strchr, which also finds a zero byte.
    if (body.find('\0') != std::string::npos)
        return false;
    // libsodium refuses a last group with leftover bits; completing it with zero bits ("A") and
    // cutting the extra bytes afterwards drops them, as the blob reader always has.
    const auto skipped = std::count_if(body.begin(), body.end(), isSkipped);
    const std::size_t sextets = body.size() - static_cast<std::size_t>(skipped);
    body.append((4 - sextets % 4) % 4, 'A');
    std::string out(sextets / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(&out[0]), out.size(), body.data(), body.size(), kSkipped,
                          &length, &end, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        end != body.data() + body.size())
        return false;
    out.resize(sextets * 6 / 8);
    bytes.swap(out);
    return true;
}

} // namespace zant
