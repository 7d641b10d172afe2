#pragma once

// Hostile JSON for the readers' tests: `levels` nested arrays, as a server or a damaged file
// might send to exhaust a recursive parser's stack.

#include <cstddef>
#include <string>

namespace testkit {

inline std::string deepJson(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

} // namespace testkit
