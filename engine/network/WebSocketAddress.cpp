#include "engine/network/WebSocketConnection.h"

#include <cctype>
#include <cstdlib>

namespace cocos2d {
namespace network {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// Anything at or below a blank, or DEL, would let the address break out of the request line or
// the Host header.
bool printableWithoutBlanks(const std::string& text) {
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool validPort(const std::string& port) {
    // Five digits at most keep strtol far from overflow, and digits only rule out the sign or
    // blanks strtol would accept; "0" and "65536" still fail the range.
    if (port.empty() || port.size() > 5)
        return false;
    for (unsigned char c : port) {
        if (!std::isdigit(c))
            return false;
    }
    const long value = std::strtol(port.c_str(), nullptr, 10);
    return value >= 1 && value <= 65535;
}

// Splits "host", "host:port", "[v6]" or "[v6]:port"; false when malformed.
bool splitAuthority(const std::string& authority, std::string& host, std::string& port, bool& bracketed) {
    std::string portPart;
    bracketed = !authority.empty() && authority[0] == '[';
    if (bracketed) {
        // The first ']' ends the literal: "[::1]:8080" gives host "::1" and port "8080", while
        // "[::1]x" fails because what follows must start with ':'.
        const size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        host = authority.substr(1, close - 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':')
            return false;
        portPart = after.empty() ? std::string() : after.substr(1);
        if (!after.empty() && portPart.empty())
            return false;
    } else {
        // An unbracketed "::1" splits at its first colon and fails, since ":1" is not a valid
        // port.
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portPart = authority.substr(colon + 1);
            if (portPart.empty())
                return false;
        }
    }
    if (!portPart.empty() && !validPort(portPart))
        return false;
    if (host.empty() || (!bracketed && host.find_first_of("[]") != std::string::npos))
        return false;
    port = portPart;
    return true;
}

} // namespace

bool parseWebSocketAddress(const std::string& url, WebSocketAddress& out) {
    WebSocketAddress address;
    std::string rest;
    if (startsWithNoCase(url, "ws://")) {
        rest = url.substr(5);
    } else if (startsWithNoCase(url, "wss://")) {
        address.secure = true;
        rest = url.substr(6);
    } else {
        return false;
    }
    if (!printableWithoutBlanks(rest))
        return false;
    rest = rest.substr(0, rest.find('#'));
    const size_t pathStart = rest.find_first_of("/?");
    const std::string authority = rest.substr(0, pathStart);
    address.target = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
    if (address.target[0] == '?')
        address.target.insert(0, "/");
    if (authority.find('@') != std::string::npos)
        return false;
    bool bracketed = false;
    if (!splitAuthority(authority, address.host, address.port, bracketed))
        return false;
    const char* defaultPort = address.secure ? "443" : "80";
    if (address.port.empty())
        address.port = defaultPort;
    address.hostHeader = bracketed ? "[" + address.host + "]" : address.host;
    if (address.port != defaultPort)
        address.hostHeader += ":" + address.port;
    // `out` is written only here, so a failed parse leaves it untouched.
    out = address;
    return true;
}

} // namespace network
} // namespace cocos2d
