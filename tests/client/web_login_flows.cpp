// The web login flows as scripts start them through zant_native, over a scripted web view: the
// page each opens and the prefix it waits for, one answer per flow (completion, close, Escape,
// no web view), what is saved, the replaced flow, and no callback reference left behind.

#include "client/services/LuaResultDelivery.h"
#include "client/services/NativeBridge.h"
#include "client/services/SavedLoginStore.h"
#include "client/webview/PayWebView.h"
#include "client/webview/PayWebViewWindow.h"

#include <lua.hpp>

#include <algorithm>
#include <functional>
#include <memory>

#include "client/common/Base64.h"
#include "tests/client/FakeWebViewBackend.h"
#include "tests/client/ServiceTestEnvironment.h"
#include "tests/kit/LogCapture.h"

using namespace zant;
using testkit::FakeWebViewBackend;

namespace {

// Each test gets a scripted web view and a fresh Lua state with zant_native registered. The fake
// is owned by PayWebView after the move; the raw pointer stays valid until TearDown installs
// another fake, which releases it.
class WebLoginFlow : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ClientSettings::getInstance()->set("accountSiteOrigin", "https://id.zant.test");
        ClientSettings::getInstance()->set("googleAuthOrigin", "https://accounts.auth.test");
        ClientSettings::getInstance()->set("googleClientId", "cid");
        auto backend = std::make_unique<FakeWebViewBackend>();
        fake = backend.get();
        PayWebView::useBackend(std::move(backend));
        L = luaL_newstate();
        luaL_openlibs(L);
        registerNativeBridge(L);
        run("answers = {}");
    }
    void TearDown() override {
        PayWebView::useBackend(std::make_unique<FakeWebViewBackend>());
        lua_close(L);
        ServiceTest::TearDown();
    }

    // On failure the Lua error message on top of the stack is printed.
    void run(const std::string& code) { ASSERT_EQ(0, luaL_dostring(L, code.c_str())) << lua_tostring(L, -1); }

    // Starts `method` with a callback that appends its answer to answers[tag].
    void start(const std::string& method, const std::string& tag = "a") {
        // The tag is spliced between single quotes without escaping, so it must not contain one.
        // The chunk creates answers[tag] if needed, and the callback appends every answer so
        // repeated answers show.
        run("answers['" + tag + "'] = answers['" + tag +
            "'] or {}\n"
            "assert(zant_native('PlatformVastel', '" +
            method + "', { function(r) table.insert(answers['" + tag + "'], r) end }) == true)");
    }
    std::vector<std::string> answers(const std::string& tag = "a") {
        std::vector<std::string> list;
        lua_getglobal(L, "answers");
        lua_getfield(L, -1, tag.c_str());
        // Reads answers[tag] from index 1 until the first nil. If answers[tag] is missing the loop
        // never runs, and the final pop removes the field value and the answers table.
        for (int i = 1; lua_istable(L, -1); ++i) {
            lua_rawgeti(L, -1, i);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            list.push_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 2);
        return list;
    }
    int registryFunctions() {
        // Callbacks held by reference show up as functions in the registry, so an unchanged count
        // before and after a flow means its callback was released.
        int count = 0;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX)) {
            count += lua_isfunction(L, -1);
            lua_pop(L, 1);
        }
        return count;
    }
    // The page the flow opened; the view is made ready first.
    std::string openedPage() {
        // The view is made ready first; the page is then the fake's last navigation.
        fake->makeReady();
        return fake->navigations.back();
    }

    FakeWebViewBackend* fake = nullptr;
    lua_State* L = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(WebLoginFlow, EachFlowOpensItsPageAndAnswersFromItsCompletionAddress) {
    const struct {
        const char* method;
        const char* page;
        const char* completion;
        const char* answer;
        const char* savedMethod;
        const char* savedKey;
        const char* savedToken;
    } cases[] = {
        {"loginTelegram", "https://id.zant.test/tglogin.php?from=app",
         "zant://tgdone?code=1000&userid=5&sign=S&timestamp=77&rt=TR", "success|5|S|77|5", "telegram", "tg_rt", "TR"},
        {"loginGoogle", "https://id.zant.test/glogin.php?from=app",
         "zant://gdone?code=1000&userid=6&sign=G&timestamp=78&rt=GR", "success|6|G|78|6", "google", "gg_rt", "GR"},
        {"bindTelegram", "https://id.zant.test/tglogin.php?from=bindsocial", "zant://tgbind?code=1000&ticket=TK",
         "ticket|TK", "", "tg_rt", ""},
    };
    // Each flow starts with an empty store. The completion address must be taken by the flow
    // (navigation returns false), and the answer arrives only after runPosted. Login answers are
    // built from the address fields as success|userid|sign|timestamp|userid; the bind flow answers
    // ticket|TK and saves no method or token.
    for (const auto& c : cases) {
        SavedLoginStore::save({});
        start(c.method, c.method);
        EXPECT_EQ(c.page, openedPage()) << c.method;
        fake->finishLastNavigation();
        EXPECT_FALSE(fake->navigation(c.completion)) << c.method;
        fake->runPosted();
        EXPECT_EQ(Strings{c.answer}, answers(c.method));
        EXPECT_EQ(c.savedMethod, SavedLoginStore::get("method")) << c.method;
        EXPECT_EQ(c.savedToken, SavedLoginStore::get(c.savedKey)) << c.method;
        EXPECT_FALSE(fake->windowVisible);
    }
}

TEST_F(WebLoginFlow, TheIdTokenFlowChecksTheNonceItSent) {
    // The nonce is the last 16 characters of the auth page URL. The token has a header, a base64
    // payload holding that nonce with '=' padding stripped, and a signature part.
    const int before = registryFunctions();
    start("getGoogleIdToken");
    const std::string page = openedPage();
    const std::string head = "https://accounts.auth.test/o/oauth2/v2/auth?client_id=cid&response_type=id_token"
                             "&redirect_uri=https%3A%2F%2Fid.zant.test%2Fgcallback.php&scope=openid%20email"
                             "&prompt=select_account&nonce=";
    ASSERT_EQ(head, page.substr(0, head.size()));
    const std::string nonce = page.substr(head.size());
    ASSERT_EQ(16u, nonce.size());

    auto token = [](const std::string& nonce) {
        std::string payload = base64Encode("{\"nonce\":\"" + nonce + "\"}");
        payload.erase(payload.find_last_not_of('=') + 1);
        return "eyJhbGciOiJSUzI1NiJ9." + payload + ".sig";
    };
    // An address with "?x=1" before the fragment is not the callback prefix and passes through.
    // The exact prefix is taken and answers token|<token>, after which the registry count is back
    // to where it began.
    EXPECT_TRUE(fake->navigation("https://id.zant.test/gcallback.php?x=1#id_token=" + token(nonce)))
        << "the prefix is the callback page with its fragment";
    EXPECT_FALSE(fake->navigation("https://id.zant.test/gcallback.php#id_token=" + token(nonce) + "&x=1"));
    EXPECT_EQ(Strings{"token|" + token(nonce)}, answers());
    EXPECT_EQ(before, registryFunctions());

    // A token carrying a different nonce, or an error fragment instead of a token, answers
    // "faild".
    start("getGoogleIdToken", "wrong");
    openedPage();
    fake->navigation("https://id.zant.test/gcallback.php#id_token=" + token("0000000000000000"));
    EXPECT_EQ(Strings{"faild"}, answers("wrong"));
    start("getGoogleIdToken", "none");
    openedPage();
    fake->navigation("https://id.zant.test/gcallback.php#error=access_denied");
    EXPECT_EQ(Strings{"faild"}, answers("none"));
}

TEST_F(WebLoginFlow, FailedCompletionsSaveNothing) {
    // Code 1005 is not the success code 1000 seen elsewhere, so the flow answers "faild" and the
    // saved "keep" token stays.
    SavedLoginStore::save({{"method", "telegram"}, {"tg_rt", "keep"}});
    start("loginTelegram");
    openedPage();
    fake->navigation("zant://tgdone?code=1005&userid=5&sign=S&rt=NEW");
    EXPECT_EQ(Strings{"faild"}, answers());
    EXPECT_EQ("keep", SavedLoginStore::get("tg_rt"));
}

TEST_F(WebLoginFlow, ClosingAnswersFaildOnceWhicheverWay) {
    const struct {
        const char* way;
        std::function<void(FakeWebViewBackend&)> close;
    } ways[] = {
        {"close button", [](FakeWebViewBackend& fake) { fake.clickButton(1001); }},
        {"window system", [](FakeWebViewBackend& fake) { fake.windowSystemClose(); }},
        {"escape", [](FakeWebViewBackend& fake) { fake.key(os::KeyEventKind::KeyDown, os::kVirtualKeyEscape); }},
        {"closePayWebView", [](FakeWebViewBackend&) { closePayWebView(); }},
    };
    // After the first close answers "faild", the three further ways of closing must add nothing,
    // so each flow answers exactly once.
    for (const auto& w : ways) {
        start("loginGoogle", w.way);
        openedPage();
        w.close(*fake);
        fake->runPosted();
        EXPECT_EQ(Strings{"faild"}, answers(w.way)) << w.way;
        fake->clickButton(1001);
        fake->windowSystemClose();
        closePayWebView();
        EXPECT_EQ(Strings{"faild"}, answers(w.way)) << w.way << ": closing again answers nothing";
    }
}

TEST_F(WebLoginFlow, WithoutAWebViewEveryFlowAnswersFaildBeforeTheCallReturns) {
    // With loadAnswer false no view loads. Each answer is checked right after start with no
    // runPosted, and no callback reference is left behind.
    fake->loadAnswer = false;
    const int before = registryFunctions();
    for (const char* method : {"loginTelegram", "loginGoogle", "bindTelegram", "getGoogleIdToken"}) {
        start(method, method);
        EXPECT_EQ(Strings{"faild"}, answers(method)) << method;
    }
    EXPECT_EQ(before, registryFunctions());
}

// A login page off https would take the player's password in clear: no window opens, the flow
// answers "faild" before the call returns, and the log says why without any address.
TEST_F(WebLoginFlow, OriginsOffHttpsAreRefusedBeforeAnyWindowOpens) {
    const struct {
        const char* accountSite;
        const char* googleAuth;
        Strings refused; // the flows refused; the others open their page
    } cases[] = {
        {"http://id.zant.test",
         "https://accounts.auth.test",
         {"loginTelegram", "loginGoogle", "bindTelegram", "getGoogleIdToken"}},
        {"HTTP://id.zant.test",
         "https://accounts.auth.test",
         {"loginTelegram", "loginGoogle", "bindTelegram", "getGoogleIdToken"}},
        {"data:text/html,<form method=post>",
         "https://accounts.auth.test",
         {"loginTelegram", "loginGoogle", "bindTelegram", "getGoogleIdToken"}},
        {"https://id.zant.test", "http://accounts.auth.test", {"getGoogleIdToken"}},
        {"https://id.zant.test", "ftp://accounts.auth.test", {"getGoogleIdToken"}},
        {"HTTPS://id.zant.test", "https://accounts.auth.test", {}},
    };
    const int before = registryFunctions();
    for (const auto& c : cases) {
        ClientSettings::getInstance()->set("accountSiteOrigin", c.accountSite);
        ClientSettings::getInstance()->set("googleAuthOrigin", c.googleAuth);
        for (const char* method : {"loginTelegram", "loginGoogle", "bindTelegram", "getGoogleIdToken"}) {
            const bool refused = std::find(c.refused.begin(), c.refused.end(), method) != c.refused.end();
            const std::string tag = std::string(c.accountSite) + " " + c.googleAuth + " " + method;
            const int windows = fake->windowsCreated;
            const std::size_t navigations = fake->navigations.size();
            testkit::LogCapture log;
            start(method, tag);
            // A refused flow arms no callback, creates no window, navigates nowhere and logs the
            // reason exactly once, without either host. An accepted flow is closed at once so its
            // callback answers "faild" and is released.
            if (refused) {
                EXPECT_EQ(Strings{"faild"}, answers(tag)) << tag;
                EXPECT_FALSE(PayWebView::getInstance()->isCallbackArmed()) << tag;
                EXPECT_EQ(windows, fake->windowsCreated) << tag;
                EXPECT_EQ(navigations, fake->navigations.size()) << tag;
                EXPECT_EQ(1u, log.count("[ZANT] web login refused: the ")) << tag;
                EXPECT_EQ(1u, log.count("is not on https")) << tag;
                EXPECT_FALSE(log.contains("zant.test") || log.contains("auth.test")) << tag;
            } else {
                EXPECT_TRUE(PayWebView::getInstance()->isCallbackArmed()) << tag;
                EXPECT_FALSE(log.contains("refused")) << tag;
                closePayWebView();
                EXPECT_EQ(Strings{"faild"}, answers(tag)) << tag;
            }
        }
    }
    EXPECT_EQ(before, registryFunctions());
}

TEST_F(WebLoginFlow, ASecondFlowReplacesTheFirstWhoseCallbackIsReleasedUncalled) {
    const int before = registryFunctions();
    // Starting the second flow releases the first callback uncalled, so the count stays one above
    // the start. The first flow's completion then goes nowhere, and the second answers with an
    // empty timestamp because its address has none.
    start("loginGoogle", "first");
    openedPage();
    EXPECT_EQ(before + 1, registryFunctions());
    start("loginTelegram", "second");
    EXPECT_EQ(before + 1, registryFunctions()) << "the first callback's reference is let go";
    fake->navigation("zant://gdone?code=1000&userid=1&sign=s");
    fake->navigation("zant://tgdone?code=1000&userid=2&sign=t");
    fake->runPosted();
    fake->clickButton(1001);
    EXPECT_TRUE(answers("first").empty());
    EXPECT_EQ(Strings{"success|2|t||2"}, answers("second"));
    EXPECT_EQ(before, registryFunctions());
}

TEST_F(WebLoginFlow, AFlowWithoutACallbackStillRunsAndSaves) {
    // The arguments table holds no callback, yet the completion still saves the rt token.
    run("assert(zant_native('PlatformVastel', 'loginTelegram', {}) == true)");
    openedPage();
    fake->navigation("zant://tgdone?code=1000&userid=3&sign=s&rt=R");
    EXPECT_EQ("R", SavedLoginStore::get("tg_rt"));
}

TEST_F(WebLoginFlow, ACallbackThatFailsIsAnsweredOnceAndReleased) {
    const int before = registryFunctions();
    // The callback raises an error; it must have run exactly once, and its reference is released
    // anyway.
    run("zant_native('PlatformVastel', 'bindTelegram', { function() calls = (calls or 0) + 1; error('boom') end })");
    openedPage();
    fake->navigation("zant://tgbind?code=1000&ticket=T");
    fake->runPosted();
    fake->clickButton(1001);
    run("assert(calls == 1)");
    EXPECT_EQ(before, registryFunctions());
}

} // namespace
