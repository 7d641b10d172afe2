// The toolkit module, opened as the program opens it: the real one beside the test program gives
// its table of backends; a missing file, a file that is no library and a library without the
// entry point give no table and say why. Without a display GTK does not start: the web view does
// not load, and that is logged once however often it is asked.

#include "os/window/ToolkitModule.h"
#include "os/window/WebViewBackend.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace zant::os;

namespace {

const std::string builtModule = ZANT_BINARY_DIR "/bin/libzant-toolkit.so";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ToolkitModule, TheBuiltModuleGivesItsBackends) {
    std::string failure;
    const ToolkitModule* module = openToolkitModule(builtModule, failure);
    ASSERT_NE(module, nullptr) << failure;
    EXPECT_EQ(module->size, sizeof(ToolkitModule));
    ASSERT_NE(module->makeWebViewBackend, nullptr);
    EXPECT_NE(module->makeWebViewBackend(), nullptr);
    // Opened again, it is the same module.
    EXPECT_EQ(openToolkitModule(builtModule, failure), module);
}

TEST(ToolkitModule, WhatIsNoModuleIsTurnedAwayWithTheReason) {
    const testkit::TempFolder folder("zant-toolkit");
    const struct {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        {"missing", folder.path() + "libzant-toolkit.so", "No such file"},
        {"not a library", folder.write("libzant-toolkit.so.txt", "not a library\n"), "libzant-toolkit.so.txt"},
        {"no entry point", "libz.so.1", "zant_toolkit_module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string failure;
        EXPECT_EQ(openToolkitModule(c.path, failure), nullptr);
        EXPECT_TRUE(contains(failure, c.reason)) << failure;
    }
}

// Test programs have the module beside them, as the program has.
TEST(ToolkitModule, FoundBesideTheExecutable) {
    testkit::LogCapture log;
    ASSERT_NE(toolkitModule(), nullptr) << testing::PrintToString(log.lines());
    EXPECT_EQ(toolkitModule(), toolkitModule());
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

TEST(ToolkitModule, WithoutADisplayTheWebViewDoesNotLoadAndSaysSoOnce) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testkit::LogCapture log;
    WebViewBackend* backend = webViewBackend();
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->load());
    EXPECT_FALSE(backend->load());
    setWebViewBackend(toolkitModule()->makeWebViewBackend());
    EXPECT_FALSE(webViewBackend()->load());
    EXPECT_EQ(log.count("zant-client: GTK did not start on the display \"\": web views and dialogs are unavailable"),
              1u)
        << testing::PrintToString(log.lines());
    EXPECT_FALSE(webViewBackend()->hasWindow());
}

} // namespace
