#pragma once

// The patch server's package list ("list.json") as tests serve it.

#include <cstddef>
#include <string>
#include <vector>

namespace testkit {

struct PatchPackage {
    int serial = 0;
    std::string name; // file name under the list's folder
    std::string md5;  // hex digest of the archive
    std::size_t size = 0;
};

// {"sign": sign, "xlist": [[serial, name, md5, size], ...]} in the given order.
std::string patchListJson(const std::string& sign, const std::vector<PatchPackage>& packages);

} // namespace testkit
