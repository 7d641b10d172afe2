#pragma once

// The new instance that the shell starts (relaunch, another view size) is this test program
// itself: with ZANT_TEST_ECHO_ARGUMENTS set it only writes down the arguments it was given (as
// /proc gives them: each followed by a zero byte) and ends, before any test runs.

#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace shelltest {

constexpr const char* kEchoVariable = "ZANT_TEST_ECHO_ARGUMENTS";

[[maybe_unused]] inline const bool startedAsEchoChild = [] {
    const char* target = std::getenv(kEchoVariable);
    if (!target)
        return false;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string temp = std::string(target) + ".part";
    std::ofstream(temp, std::ios::binary) << words;
    std::rename(temp.c_str(), target);
    std::_Exit(0);
}();

inline std::vector<std::string> splitAtZeros(const std::string& bytes) {
    std::vector<std::string> words;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find('\0', start);
        words.push_back(bytes.substr(start, end - start));
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return words;
}

inline bool waitForFile(const std::string& path, std::chrono::seconds timeout) {
    return testkit::waitUntil([&] { return access(path.c_str(), F_OK) == 0; }, timeout, std::chrono::milliseconds(10));
}

// New instances started from now on write their arguments to the file (removed first).
inline void echoChildrenInto(const std::string& file) {
    std::remove(file.c_str());
    setenv(kEchoVariable, file.c_str(), 1);
}

// The words a new instance was started with, its program first; empty when none started in time.
inline std::vector<std::string> echoedArguments(const std::string& file) {
    if (!waitForFile(file, std::chrono::seconds(20)))
        return {};
    return splitAtZeros(testkit::readFile(file));
}

} // namespace shelltest
