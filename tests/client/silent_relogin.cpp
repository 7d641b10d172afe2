// Silent re-login against a local HTTPS server (nginx with the test CA): the escaped token is
// posted, the reply's fields are scanned, the new token saved; every failure delivers "faild"
// and keeps the saved token; the token goes only to a verified https origin, never through a
// redirect, and never into a log line.

#include "client/services/NativeBridge.h"
#include "client/services/SavedLoginStore.h"
#include "client/services/SilentRelogin.h"

#include <lua.hpp>

#include "tests/client/ServiceTestEnvironment.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/TestCA.h"

using namespace zant;

namespace {

// Each case is a folder whose "app_relogin.php" answers in its own way.
std::string reply(const char* folder, int status, const std::string& body) {
    // Builds one nginx location that answers exactly /<folder>/app_relogin.php with the given
    // status and JSON type. The body is put in single quotes, so it must not contain one.
    return std::string("location = /") + folder + "/app_relogin.php { default_type application/json; return " +
           std::to_string(status) + " '" + body + "'; } ";
}

std::string serverConfig() {
    // "number" has a numeric code and a new rt, while "text" has a quoted code, blanks around
    // colons and no rt. "refused" has code 1001, "broken" says 1000 but with status 500, and
    // "html" is not JSON. "linebreak" puts a line break before the code, which the scanner does
    // not skip, and "empty" has only the code.
    return reply("number", 200, R"({"code":1000,"userid":"u1","sign":"s1","timestamp":"1700000000","rt":"rt-new"})") +
           reply("text", 200, R"({"timestamp" :  "17", "code" : "1000", "sign":"s2", "userid": "u2"})") +
           reply("refused", 200, R"({"code":1001,"msg":"token expired","rt":"never-saved"})") +
           reply("broken", 500, R"({"code":1000,"userid":"u","sign":"s","rt":"never-saved"})") +
           reply("html", 200, "<html><body>maintenance</body></html>") + reply("linebreak", 200, "{\"code\":\n1000}") +
           reply("empty", 200, R"({"code":1000})") +
           "location = /moved/app_relogin.php { return 302 /number/app_relogin.php; } "
           // The posted body comes back as "userid": nginx reads it for the proxied request.
           "location = /echo/app_relogin.php { proxy_set_header X-Body $request_body; "
           "proxy_pass https://127.0.0.1:$server_port/echo-sink; } "
           "location = /echo-sink { default_type application/json; "
           "return 200 '{\"code\":1000,\"userid\":\"$http_x_body\",\"sign\":\"s\",\"timestamp\":\"t\"}'; } ";
}

class SilentRelogin : public ServiceTest {
protected:
    // Runs once for the suite: installs the test CA bundle and starts one nginx serving every case
    // from a temporary folder.
    static void SetUpTestSuite() {
        testkit::TestCA::get().installBundle();
        root = new testkit::TempFolder("zant-relogin-www");
        server = new testkit::Nginx(root->path(), serverConfig());
    }
    static void TearDownTestSuite() {
        // The server goes before the folder it was started in.
        delete server;
        delete root;
    }

    void SetUp() override {
        ServiceTest::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        registerNativeBridge(L);
        // Every test starts with kToken saved under tg_rt, after the base SetUp has prepared the
        // environment.
        SavedLoginStore::set("tg_rt", kToken);
    }
    void TearDown() override {
        lua_close(L);
        ServiceTest::TearDown();
    }

    void useOrigin(const std::string& origin) { ClientSettings::getInstance()->set("reloginServiceOrigin", origin); }
    // The origin is the server's https address plus the folder, and the request lands on that
    // folder's app_relogin.php.
    void useCase(const std::string& folder) { useOrigin(server->httpsUrl("/" + folder)); }

    // What the script's callback receives from "loginTelegramSilent" (delivered before the
    // call returns, exactly once).
    std::string loginSilently(const char* method = "loginTelegramSilent") {
        // The callback counts its calls and keeps its argument in result, while returned keeps
        // what zant_native gave back.
        const std::string code = std::string("calls = 0; returned = zant_native('PlatformVastel', '") + method +
                                 "', { function(r) calls = calls + 1; result = r end })";
        EXPECT_EQ(0, luaL_dostring(L, code.c_str())) << lua_tostring(L, -1);
        // This is checked right after the call returns, so a callback deferred to later, or run
        // twice, fails here.
        EXPECT_EQ(0, luaL_dostring(L, "assert(returned == true and calls == 1, calls)")) << lua_tostring(L, -1);
        lua_getglobal(L, "result");
        // Gives (none) when the callback never stored a string.
        const std::string result = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(none)";
        lua_pop(L, 1);
        return result;
    }

    // Counts occurrences of /<folder>/ in the access log. The redirect in moved points into
    // /number/, so a followed redirect would raise the count for number.
    std::size_t requestsTo(const std::string& folder) const {
        const std::string log = server->accessLog();
        std::size_t count = 0;
        for (std::size_t at = log.find("/" + folder + "/"); at != std::string::npos;
             at = log.find("/" + folder + "/", at + 1))
            ++count;
        return count;
    }

    // Holds +, /, =, a space and ~ so the escaping of each character is checked.
    static constexpr const char* kToken = "tok+en/with=and space~";
    static testkit::TempFolder* root;
    static testkit::Nginx* server;
    lua_State* L = nullptr;
};

testkit::TempFolder* SilentRelogin::root = nullptr;
testkit::Nginx* SilentRelogin::server = nullptr;

TEST_F(SilentRelogin, NumberCodeSucceedsAndSavesTheNewToken) {
    useCase("number");
    // The reply reads success|userid|sign|timestamp|userid. The rt in the code-1000 reply replaces
    // the saved token, and no method entry is written.
    EXPECT_EQ("success|u1|s1|1700000000|u1", loginSilently());
    EXPECT_EQ("rt-new", SavedLoginStore::get("tg_rt"));
    EXPECT_EQ("", SavedLoginStore::get("method"));
}

TEST_F(SilentRelogin, TextCodeWithBlanksAroundTheColonSucceeds) {
    useCase("text");
    EXPECT_EQ("success|u2|s2|17|u2", loginSilently());
    EXPECT_EQ(kToken, SavedLoginStore::get("tg_rt")); // no "rt": the token stays
}

TEST_F(SilentRelogin, TokenIsPostedEscaped) {
    useCase("echo");
    const std::string escaped = "rt=tok%2Ben%2Fwith%3Dand%20space~";
    // The echo case answers with the posted body as its userid; +, /, = and the space are
    // percent-escaped while ~ stays.
    EXPECT_EQ("success|" + escaped + "|s|t|" + escaped, loginSilently());
}

TEST_F(SilentRelogin, GoogleUsesItsOwnKey) {
    SavedLoginStore::set("gg_rt", "google-token");
    useCase("number");
    EXPECT_EQ("success|u1|s1|1700000000|u1", loginSilently("loginGoogleSilent"));
    EXPECT_EQ("rt-new", SavedLoginStore::get("gg_rt"));
    EXPECT_EQ(kToken, SavedLoginStore::get("tg_rt"));
}

TEST_F(SilentRelogin, CodeOnlyReplyGivesEmptyFields) {
    useCase("empty");
    // Missing fields come back empty, giving four empty slots after success.
    EXPECT_EQ("success||||", loginSilently());
}

TEST_F(SilentRelogin, FailuresKeepTheSavedToken) {
    // "missing" has no location in the server, so its request gets no prepared reply.
    for (const char* folder : {"refused", "broken", "html", "linebreak", "missing"}) {
        useCase(folder);
        EXPECT_EQ("faild", loginSilently()) << folder;
        EXPECT_EQ(kToken, SavedLoginStore::get("tg_rt")) << folder;
    }
}

TEST_F(SilentRelogin, RedirectIsNotFollowed) {
    useCase("moved");
    // The 302 points at /number/, so an unchanged count there shows the redirect was not followed.
    const std::size_t before = requestsTo("number");
    EXPECT_EQ("faild", loginSilently());
    EXPECT_EQ(before, requestsTo("number"));
    EXPECT_EQ(kToken, SavedLoginStore::get("tg_rt"));
}

TEST_F(SilentRelogin, PlainHttpOriginIsRefusedWithoutARequest) {
    testkit::LogCapture log;
    // The origin is plain http, and the count check that follows shows no request reached number.
    useOrigin(server->httpUrl("/number"));
    const std::size_t before = requestsTo("number");
    EXPECT_EQ("faild", loginSilently());
    EXPECT_EQ(before, requestsTo("number"));
    EXPECT_TRUE(log.contains("[ZANT] silent re-login refused: the re-login service origin is not on https"));
    // Even when asked directly, the transfer refuses anything but https.
    EXPECT_EQ("", httpPostForm(server->httpUrl("/number/app_relogin.php"), "rt=x"));
}

TEST_F(SilentRelogin, NoSavedTokenMeansNoRequest) {
    SavedLoginStore::set("tg_rt", "");
    useCase("number");
    const std::size_t before = requestsTo("number");
    EXPECT_EQ("faild", loginSilently());
    EXPECT_EQ(before, requestsTo("number"));
}

TEST_F(SilentRelogin, ServerMustBeVerified) {
    const std::string address = server->httpsUrl("/number/app_relogin.php");
    // The third argument names the CA file that must verify the server: the test CA passes, and
    // the wrong one yields an empty reply.
    EXPECT_NE("", httpPostForm(address, "rt=x", testkit::TestCA::get().caCert));
    EXPECT_EQ("", httpPostForm(address, "rt=x", testkit::TestCA::get().wrongCaCert));
    EXPECT_EQ(testkit::executableFolder() + "cacert.pem", reloginCaCertPath());
}

// Without its bundle the re-login posts nothing (no fallback to other roots) and says why.
TEST_F(SilentRelogin, MissingBundleRefusesTheRequest) {
    const std::size_t before = requestsTo("number");
    testkit::LogCapture log;
    EXPECT_EQ("", httpPostForm(server->httpsUrl("/number/app_relogin.php"), "rt=x", root->path() + "no-cacert.pem"));
    EXPECT_EQ(before, requestsTo("number"));
    // Exactly one line is logged, and it names the missing file.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[ZANT] silent re-login: CA bundle \"" + root->path() +
                                                    "no-cacert.pem\" not found - request refused"});
}

TEST_F(SilentRelogin, TokenNeverReachesTheLog) {
    testkit::LogCapture log;
    for (const char* folder : {"number", "refused", "broken", "moved"}) {
        // The token is reset each round, since the number case replaces the saved token with
        // rt-new.
        SavedLoginStore::set("tg_rt", kToken);
        useCase(folder);
        loginSilently();
    }
    // The plain-http refusal also logs a line, so it is checked too.
    useOrigin(server->httpUrl("/number"));
    loginSilently();
    for (const std::string& line : log.lines()) {
        // Looks for the token's start both raw and percent-escaped.
        EXPECT_EQ(std::string::npos, line.find("tok+en")) << line;
        EXPECT_EQ(std::string::npos, line.find("tok%2Ben")) << line;
    }
}

} // namespace
