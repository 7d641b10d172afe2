#pragma once

// A stand-in for the desktop's opener: an `xdg-open` script put first on PATH that appends its
// argument to a file, so a test sees which addresses left the game. PATH comes back when the
// object goes.

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"

namespace testkit {

class OpenerStub {
public:
    OpenerStub() {
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + _folder.path() + "opened.txt'\n";
        chmod(_folder.write("xdg-open", script).c_str(), 0755);
        const char* path = std::getenv("PATH");
        _oldPath = path ? path : "";
        setenv("PATH", (_folder.path() + ":" + _oldPath).c_str(), 1);
    }
    ~OpenerStub() { setenv("PATH", _oldPath.c_str(), 1); }
    OpenerStub(const OpenerStub&) = delete;
    OpenerStub& operator=(const OpenerStub&) = delete;

    // The addresses opened so far, waiting up to `timeout` for at least `count` of them (the
    // opener runs as its own process).
    std::vector<std::string> opened(std::size_t count = 0,
                                    std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) const {
        std::vector<std::string> lines;
        waitUntil(
            [&] {
                lines = readLines();
                return lines.size() >= count;
            },
            timeout, std::chrono::milliseconds(10));
        return lines;
    }

private:
    std::vector<std::string> readLines() const {
        const std::string text = readFile(_folder.path() + "opened.txt");
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }

    TempFolder _folder{"zant-opener"};
    std::string _oldPath;
};

} // namespace testkit
