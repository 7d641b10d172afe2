#pragma once

// The console command server's reply frames as a development tool reads them: 0x01, the
// decimal length of the JSON text, ':' and the text.

#include <string>

namespace playertest {

// The first whole reply frame in the bytes, or "" when none is whole. The console's prompts
// around it are skipped.
inline std::string takeFrame(std::string& bytes) {
    const size_t start = bytes.find('\x01');
    const size_t colon = bytes.find(':', start);
    if (start == std::string::npos || colon == std::string::npos)
        return std::string();
    const size_t length = std::stoul(bytes.substr(start + 1, colon - start - 1));
    if (bytes.size() < colon + 1 + length)
        return std::string();
    const std::string frame = bytes.substr(start, colon + 1 + length - start);
    bytes.erase(0, colon + 1 + length);
    return frame;
}

inline std::string framed(const std::string& json) {
    return "\x01" + std::to_string(json.size()) + ":" + json;
}

} // namespace playertest
