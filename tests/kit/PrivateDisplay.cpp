#include "tests/kit/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/kit/ChildProcess.h"
#include "tests/kit/Display.h"

namespace testkit {

namespace {

// Xvfb starts slowly on a loaded machine under the sanitizers.
constexpr auto kStartTimeout = std::chrono::seconds(30);

// Destroyed at exit after everything the tests made during main: the windows and display
// connections are gone by then, and the server is stopped and waited for.
std::unique_ptr<ChildProcess> server;

// The display number Xvfb writes once it accepts connections; empty when it ends or the time is up.
std::string readDisplayNumber(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    std::string number;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char c = 0;
        if (read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return number;
        if (c < '0' || c > '9' || number.size() >= 6)
            return {};
        number += c;
    }
}

} // namespace

void PrivateDisplay::SetUp() {
    if (!hasDisplay())
        return;
    int report[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    try {
        server =
            std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                                                    "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                           "/dev/null", report[1]);
    } catch (const std::exception& error) {
        close(report[0]);
        close(report[1]);
        FAIL() << error.what();
    }
    close(report[1]);
    const std::string number = readDisplayNumber(report[0]);
    close(report[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb reported no display";
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

} // namespace testkit
