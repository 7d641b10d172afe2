// The start-up script's gateway prefetch against a local HTTP server, in the client's Lua
// runner: served from the prefetch when the gateway answers, back to the network when not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/kit/ChildProcess.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/TestFiles.h"

namespace {

class StartupPrefetchHttp : public ::testing::Test {
protected:
    void SetUp() override {
        www.write("gateway.json", R"({"Res":"http://res.test/list.json"})");
        server = std::make_unique<testkit::Nginx>(www.path());
    }

    // Runs the Lua scenario; answers the runner's output.
    std::string runScenario(const std::string& gatewayUrl, const char* expect) {
        setenv("ZANT_TEST_GATEWAY_URL", gatewayUrl.c_str(), 1);
        setenv("ZANT_TEST_EXPECT", expect, 1);
        const std::string output = www.path() + expect + "-output.txt";
        const int exitCode =
            testkit::runProgram({testkit::executableFolder() + "zant-client-lua-test",
                                 std::string(ZANT_SOURCE_DIR) + "/tests/client/lua-support/prefetch_http.lua"},
                                output);
        const std::string text = testkit::readFile(output);
        EXPECT_EQ(0, exitCode) << text;
        EXPECT_NE(std::string::npos, text.find("1 passed, 0 failed")) << text;
        return text;
    }

    std::size_t gatewayRequests() const {
        const std::string log = server->accessLog();
        std::size_t count = 0;
        for (auto at = log.find("GET /gateway.json"); at != std::string::npos;
             at = log.find("GET /gateway.json", at + 1))
            ++count;
        return count;
    }

    testkit::TempFolder www{"zant-prefetch-www"};
    std::unique_ptr<testkit::Nginx> server;
};

TEST_F(StartupPrefetchHttp, AnswerIsServedFromThePrefetch) {
    runScenario(server->httpUrl("/gateway.json"), "served");
    EXPECT_EQ(1u, gatewayRequests());
}

TEST_F(StartupPrefetchHttp, MissingGatewayFallsBackToTheNetwork) {
    runScenario(server->httpUrl("/missing.json"), "fallback");
}

} // namespace
