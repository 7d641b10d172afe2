// The network bindings' Lua tests against real peers on 127.0.0.1: this test starts nginx, a
// slow HTTP server and the WebSocket echo servers, names them to the scripts in the environment
// and runs tests/bindings/peers/*.lua in the Lua test runner, which boots the host as the
// client does.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/kit/ChildProcess.h"
#include "tests/kit/FaultServer.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/WebSocketEchoServer.h"
#include "tests/kit/ZipBuilder.h"

namespace {

// /method answers with the request method and /headers with X-Foo. Because nginx reads a body only
// for a proxied request, /body forwards to /reflect with the body and method in headers; a POST of
// "abc" to /body answers "POST:abc". /twice sends two X-Twice headers, and /created and /broken
// answer 201 and 500.
const char* const kNginxLocations =
    "location = /method { return 200 \"$request_method\"; }"
    "  location = /headers { return 200 \"$http_x_foo\"; }"
    // nginx reads the body only for a proxied request: /body hands it to /reflect in a header.
    "  location = /body { proxy_pass http://127.0.0.1:$server_port/reflect;"
    "    proxy_set_header X-Body $request_body; proxy_set_header X-Method $request_method; }"
    "  location = /reflect { return 200 \"$http_x_method:$http_x_body\"; }"
    "  location = /twice { add_header X-Twice one; add_header X-Twice two; return 200 \"twice\"; }"
    "  location = /created { return 201 \"made\"; }"
    "  location = /broken { return 500 \"broken\"; }";

class NetworkPeers : public ::testing::Test {
protected:
    // Installs the test CA's bundle before each test; the peers themselves are started inside the
    // tests.
    void SetUp() override { testkit::TestCA::get().installBundle(); }

    // Runs one script of tests/bindings/peers/ and expects every case to pass.
    void runScript(const std::string& name) {
        const std::string output = folder.path() + "output.txt";
        // Runs the Lua test runner on one script, with its output written to a file in the
        // temporary folder and a limit of 120 seconds.
        const int exitCode = testkit::runProgram({testkit::executableFolder() + "zant-lua-test",
                                                  std::string(ZANT_SOURCE_DIR) + "/tests/bindings/peers/" + name},
                                                 output, std::chrono::seconds(120));
        const std::string text = testkit::readFile(output);
        int passed = 0;
        int failed = -1;
        // Reads line by line until one line parses as "N passed, M failed". failed starts at -1,
        // so the loop stops at the first line that sets it; for "12 passed, 0 failed" this gives
        // passed 12 and failed 0. If no line matches, failed stays -1 and the check below fails.
        for (size_t start = 0; start < text.size() && failed < 0;) {
            const size_t end = text.find('\n', start);
            std::sscanf(text.substr(start, end - start).c_str(), "%d passed, %d failed", &passed, &failed);
            // When the last line has no newline, find returns npos, substr takes the rest of the
            // text, and start jumps to the end.
            start = end == std::string::npos ? text.size() : end + 1;
        }
        EXPECT_EQ(0, exitCode) << text;
        EXPECT_EQ(0, failed) << text;
        // Requiring at least one pass keeps a script that ran no cases from counting as a success.
        EXPECT_GT(passed, 0) << text;
    }

    testkit::TempFolder folder{"zant-network-peers"};
};

TEST_F(NetworkPeers, XmlHttpRequestAgainstNginx) {
    testkit::TempFolder root{"zant-xhr-root"};
    root.write("data.json", "{\"name\":\"zant\",\"list\":[1,2,3]}");
    root.write("hello.txt", "hello");
    // The length is given explicitly because construction from a C string would stop at the NUL
    // byte, and the three bytes include one.
    root.write("bytes.bin", std::string("\0\1\xff", 3));
    // (4 << 20) + 1 is 4194305 bytes of 'x'.
    root.write("long.bin", std::string((4u << 20) + 1, 'x'));
    testkit::Nginx nginx(root.path(), kNginxLocations);
    testkit::FaultServer slow;
    // /slow answers "late" only after 500 ms. The other two routes never finish, one in a chunked
    // body and one in its headers.
    slow.route("/slow", testkit::FaultReply::ok("late").after(std::chrono::milliseconds(500)));
    slow.route("/endless-body", testkit::FaultReply::endless(testkit::FaultReply::Kind::EndlessChunked));
    slow.route("/endless-headers", testkit::FaultReply::endless(testkit::FaultReply::Kind::EndlessHeaders));

    // The value 1 overwrites any earlier value. The runner started below gets these URLs through
    // its environment.
    setenv("ZANT_TEST_HTTP", nginx.httpUrl("").c_str(), 1);
    setenv("ZANT_TEST_HTTPS", nginx.httpsUrl("").c_str(), 1);
    setenv("ZANT_TEST_SLOW", slow.url("/slow").c_str(), 1);
    setenv("ZANT_TEST_ENDLESS_BODY", slow.url("/endless-body").c_str(), 1);
    setenv("ZANT_TEST_ENDLESS_HEADERS", slow.url("/endless-headers").c_str(), 1);
    runScript("xhr_nginx.lua");
}

TEST_F(NetworkPeers, WebSocketAgainstEchoServers) {
    testkit::WebSocketEchoServer plain;
    testkit::WebSocketEchoServer secure(testkit::WebSocketEchoServer::Transport::Tls);
    setenv("ZANT_TEST_WS", plain.url().c_str(), 1);
    setenv("ZANT_TEST_WSS", secure.url().c_str(), 1);
    runScript("websocket_echo.lua");
}

TEST_F(NetworkPeers, AssetsManagerAgainstNginx) {
    testkit::TempFolder root{"zant-assets-root"};
    root.write("version", "2.0");
    // package.zip holds a directory entry and a file inside it, climbing.zip holds an entry whose
    // path climbs out with "../", and broken.zip is not an archive at all.
    testkit::writeZip(root.path() + "package.zip", {{"res/", ""}, {"res/a.txt", "alpha"}, {"b.txt", "beta"}});
    testkit::writeZip(root.path() + "climbing.zip", {{"../outside.txt", "out"}});
    root.write("broken.zip", "not an archive");
    testkit::TempFolder storage{"zant-assets-storage"};
    testkit::Nginx nginx(root.path());
    setenv("ZANT_TEST_HTTP", nginx.httpUrl("").c_str(), 1);
    setenv("ZANT_TEST_STORAGE", storage.path().c_str(), 1);
    runScript("assets_manager.lua");
    // The files unpacked from package.zip have to end up under the storage folder, with the res/
    // directory kept.
    EXPECT_EQ("alpha", testkit::readFile(storage.path() + "res/a.txt"));
    EXPECT_EQ("beta", testkit::readFile(storage.path() + "b.txt"));
}

} // namespace
