/*
 * Reads a named field from the query or fragment of a completion address. Each public reader picks
 * the part's bounds, and findValue accepts the name only right after the part's opener or an "&".
 * Only urlQueryParamDecoded passes the raw value through form decoding.
 */
#include "client/webview/LoginUrlReaders.h"

namespace zant {

namespace {

// The raw value of `name` in address[begin, end), where address[begin] is the part's opening
// separator; "" when no occurrence follows that separator or an "&".
std::string findValue(const std::string& address, std::size_t begin, std::size_t end, const std::string& name) {
    const std::string key = name + "=";
    const char opener = address[begin];
    // Each later occurrence is tried in turn. In "?xcode=1&code=2", the first hit is preceded by
    // "x" and skipped, so "code" reads "2". A key that would run past `end` stops the scan.
    for (std::size_t at = address.find(key, begin); at != std::string::npos && at + key.size() <= end;
         at = address.find(key, at + 1)) {
        const char before = at > 0 ? address[at - 1] : '\0';
        if (before != opener && before != '&')
            continue;
        const std::size_t valueBegin = at + key.size();
        const std::size_t ampersand = address.find('&', valueBegin);
        // An "&" past `end` belongs to the next part, so the value stops at `end` instead.
        const std::size_t valueEnd = ampersand == std::string::npos || ampersand > end ? end : ampersand;
        return address.substr(valueBegin, valueEnd - valueBegin);
    }
    return std::string();
}

// A character that is not a hexadecimal digit counts as 0.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

std::string decodeFormValue(const std::string& raw) {
    std::string decoded;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '+') {
            decoded += ' ';
        } else if (raw[i] == '%' && i + 2 < raw.size()) {
            decoded += char(hexDigit(raw[i + 1]) * 16 + hexDigit(raw[i + 2]));
            i += 2;
        } else {
            decoded += raw[i];
        }
    }
    return decoded;
}

} // namespace

std::string urlQueryParamDecoded(const std::string& address, const std::string& name) {
    const std::size_t question = address.find('?');
    if (question == std::string::npos)
        return std::string();
    return decodeFormValue(findValue(address, question, address.size(), name));
}

std::string urlQueryParam(const std::string& address, const std::string& name) {
    const std::size_t question = address.find('?');
    if (question == std::string::npos)
        return std::string();
    // The "#" is sought from the "?" onward, so a "#" before the query does not cut it short.
    const std::size_t hash = address.find('#', question);
    return findValue(address, question, hash == std::string::npos ? address.size() : hash, name);
}

std::string urlFragmentParam(const std::string& address, const std::string& name) {
    const std::size_t hash = address.find('#');
    if (hash == std::string::npos)
        return std::string();
    return findValue(address, hash, address.size(), name);
}

} // namespace zant
