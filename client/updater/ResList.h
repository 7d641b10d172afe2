#pragma once

// The resource list: a JSON object {"sign": "...", "xlist": [[serial, "file", "MD5", size], ...]}
// naming the packages in ascending serial order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zant {

// One package of the list.
struct ResTask {
    int serial = 0;
    std::string name;
    std::string md5;
    int64_t size = 0;
};

struct ResList {
    std::string sign;
    std::vector<ResTask> entries;
};

enum class ResListStatus {
    Ok,
    JsonError,   // not JSON at all; jsonError holds the parser's error code
    FormatError, // JSON, but not the list's shape
};

// The list's shape: an object with a string "sign" and an array "xlist" whose every element is
// [integer serial, plain file name, string MD5, integer size >= 0]. Anything else is a format
// error, so that no value of an unexpected type is ever used.
ResListStatus parseResList(const char* body, size_t length, ResList& list, int& jsonError);

// A package name becomes a path in the downloads folder, so it must be one plain file name:
// 1 to 255 bytes, no '/', '\\', "..", NUL or other control character, and not ".".
bool isPlainFileName(const std::string& name);

} // namespace zant
