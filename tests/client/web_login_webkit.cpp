// The web login flows end to end in the real window: WebKitGTK under the X display, beside the
// game's GLFW window, pumped by the game's frames, against small login pages served by a local
// nginx over https. Each flow answers its script once with the right text and saves the right keys;
// Escape, the close button and the window system's close answer "faild" once; a second flow
// replaces the first; "tg:" links go to the desktop's opener; the package redirect and pop-ups
// stay in the view. A marker secret sent through every flow never shows in the logs, the child
// processes' command lines or any file under the test's home and data folders. Skipped without a
// display.

#include "client/common/ClientSettings.h"
#include "client/services/NativeBridge.h"
#include "client/services/SavedLoginStore.h"
#include "client/webview/PayWebView.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "os/window/WebViewBackend.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <lua.hpp>
#include <webkit2/webkit2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "tests/client/OpenerStub.h"
#include "tests/kit/Display.h"
#include "tests/kit/FaultServer.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/GtkToplevels.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/Slowdown.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"

using namespace zant;
using namespace std::chrono_literals;

namespace {

const char* const kTitle = "Nạp thẻ - Sơn Hà Mộng";

// The account site's pages. Login pages go to their completion address as soon as they run.
const char* const kTelegramPage = R"(<html><body>Telegram<script>
if (location.search.indexOf("from=bindsocial") >= 0)
  location.href = "zant://tgbind?code=1000&ticket=TICKET-1";
else
  location.href = "zant://tgdone?code=1000&userid=101&sign=tg-sign&timestamp=1700000000&rt=tg-refresh";
</script></body></html>)";
const char* const kGooglePage = R"(<html><body>Google<script>
location.href = "zant://gdone?code=1000&userid=202&sign=g+sign&timestamp=1700000001&rt=g-refresh";
</script></body></html>)";
const char* const kWaitingPage = "<html><body>Waiting for the player</body></html>";
// The authorization endpoint: echoes the nonce into an id token for the redirect address.
const char* const kAuthorizationPage = R"(<html><body>Choose an account<script>
function b64url(text) { return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, ""); }
var query = new URLSearchParams(location.search);
var token = b64url('{"alg":"RS256"}') + "." +
    b64url(JSON.stringify({ nonce: query.get("nonce"), sub: "g-1", aud: query.get("client_id") })) + ".sig";
location.href = query.get("redirect_uri") + "#id_token=" + token + "&state=1";
</script></body></html>)";
const char* const kTelegramLinkPage = R"(<html><body>Join us<script>
setTimeout(function () { location.href = "tg://resolve?domain=zantgame"; }, 10);
</script></body></html>)";
const char* const kPopUpPage = R"(<html><body>Bank<script>
setTimeout(function () { window.open("/popup.html"); }, 10);
</script></body></html>)";

class WebLoginWebKit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!testkit::hasDisplay())
            return;
        folder = std::make_unique<testkit::TempFolder>("zant-webkit");
        // WebKit, GStreamer and GTK keep their data, caches and settings there too.
        for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
            mkdir((folder->path() + variable).c_str(), 0700);
            setenv(variable, (folder->path() + variable).c_str(), 1);
        }
        // Standard error, ours and that of every process WebKit starts, goes to a file the
        // seeded-secret test reads; it is copied back to the real one at the end.
        std::fflush(stderr);
        realStderr = dup(STDERR_FILENO);
        const int errors = open(stderrPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        dup2(errors, STDERR_FILENO);
        close(errors);
        cocos2d::FileUtils::getInstance()->createDirectory(folder->path() + "writable/");
        cocos2d::FileUtils::getInstance()->setWritablePath(folder->path() + "writable/");
        cocos2d::FileUtils::getInstance()->createDirectory(folder->path() + "site/o/oauth2/v2/");
        cocos2d::FileUtils::getInstance()->createDirectory(folder->path() + "site/cached/");
        writePage("o/oauth2/v2/auth", kAuthorizationPage);
        for (const char* page : {"gcallback.php", "pay.php", "buypackage.shtml", "popup.html", "wait.html"})
            writePage(page, kWaitingPage);
        writePage("tglink.html", kTelegramLinkPage);
        writePage("popup-opener.html", kPopUpPage);
        nginx = std::make_unique<testkit::Nginx>(folder->path() + "site",
                                                 "add_header Cache-Control no-store;"
                                                 "location ~ \\.php$ { types { } default_type text/html; }"
                                                 "location = /o/oauth2/v2/auth { types { } default_type text/html; }"
                                                 // A server's redirect to a plain page of the port asked for.
                                                 "location = /moved { return 302 "
                                                 "http://127.0.0.1:$arg_port/landing.html?session=$arg_session; }"
                                                 // Pages any browser may keep in its disk cache.
                                                 "location ^~ /cached/ { add_header Cache-Control max-age=3600;"
                                                 " types { } default_type text/html; }");
        // The site's certificate chains to the test CA, which the client trusts as its own roots
        // ("cacert.pem" beside the program), not the system's.
        testkit::TestCA::get().installBundle();
        origin = nginx->httpsUrl("");

        testkit::FrameStepper::resetDirector();
        view = cocos2d::GLViewImpl::createWithRect("game", cocos2d::Rect(0, 0, 320, 240));
        cocos2d::Director::getInstance()->setOpenGLView(view);
        L = luaL_newstate();
        luaL_openlibs(L);
        registerNativeBridge(L);
    }

    static void TearDownTestSuite() {
        if (!L)
            return;
        closePayWebView();
        // The game's window goes: the web view window goes first.
        cocos2d::Director::getInstance()->purgeDirector();
        lua_close(L);
        L = nullptr;
        testkit::FrameStepper::resetDirector();
        cocos2d::FileUtils::getInstance()->setWritablePath("");
        std::fflush(stderr);
        const std::string errors = testkit::readFile(stderrPath());
        dup2(realStderr, STDERR_FILENO);
        close(realStderr);
        std::fputs(errors.c_str(), stderr);
        nginx.reset();
        folder.reset();
    }

    static std::string stderrPath() { return folder->path() + "stderr.txt"; }

    void SetUp() override {
        ZANT_SKIP_WITHOUT_DISPLAY();
        ClientSettings* settings = ClientSettings::getInstance();
        settings->resetToDefaults();
        settings->set("accountSiteOrigin", origin);
        settings->set("googleAuthOrigin", origin);
        settings->set("googleClientId", "cid");
        settings->set("messagingLinkHost", "t.me");
        writePage("tglogin.php", kTelegramPage);
        writePage("glogin.php", kGooglePage);
        SavedLoginStore::save({{"method", "old"}, {"tg_rt", "old-tg"}, {"gg_rt", "old-gg"}});
        run("answers = {}");
    }

    void TearDown() override {
        if (!L)
            return;
        closePayWebView();
        frames(5);
        ClientSettings::getInstance()->resetToDefaults();
    }

    static void writePage(const std::string& name, const std::string& html) {
        testkit::writeFileAtomically(folder->path() + "site/" + name, html);
    }
    static void run(const std::string& code) { ASSERT_EQ(0, luaL_dostring(L, code.c_str())) << lua_tostring(L, -1); }
    static void frames(int count) { testkit::FrameStepper().step(count); }
    // Until the view has an address, a wait also covers the start of WebKit that the process's first
    // flow sets off: GTK's settings and fonts, WebKit's context, its web and network processes and
    // the exception for the test site's certificate. A flow that answers within half a second on a
    // quiet machine took 7 s with that start on a busy one, and up to 25 s in the sanitizer build.
    static bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15000ms) {
        const std::chrono::milliseconds budget = webKitStarted ? timeout : std::max(timeout, kStartBudget);
        const bool met = testkit::FrameStepper().stepUntil(done, budget * testkit::kSanitizerSlowdown);
        webKitStarted = webKitStarted || !viewAddress().empty();
        return met;
    }

    // Starts a flow whose answers go to answers[tag].
    void start(const std::string& method, const std::string& tag) {
        run("answers['" + tag +
            "'] = {}\n"
            "assert(zant_native('PlatformVastel', '" +
            method + "', { function(r) table.insert(answers['" + tag + "'], r) end }) == true)");
    }
    std::vector<std::string> answers(const std::string& tag) {
        std::vector<std::string> list;
        lua_getglobal(L, "answers");
        lua_getfield(L, -1, tag.c_str());
        const int count = lua_istable(L, -1) ? int(lua_objlen(L, -1)) : 0;
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            list.push_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 2);
        return list;
    }
    // Waits for the first answer, then gives the window a few more frames to answer again.
    std::vector<std::string> answersOnceSettled(const std::string& tag) {
        EXPECT_TRUE(stepUntil([&] { return !answers(tag).empty(); })) << tag << ": no answer";
        frames(20);
        return answers(tag);
    }

    static GtkWidget* payWindow() {
        return testkit::findToplevel([](GtkWidget* window) {
            const char* title = gtk_window_get_title(GTK_WINDOW(window));
            return title && std::string(title) == kTitle;
        });
    }
    static bool payWindowVisible() {
        GtkWidget* window = payWindow();
        return window && gtk_widget_get_visible(window);
    }
    static std::string viewAddress() { return os::webViewBackend()->source(); }
    bool waitForAddress(const std::string& path) {
        return stepUntil([&] { return viewAddress() == origin + path; });
    }

    static GtkWidget* findButton(GtkWidget* widget, const std::string& name) {
        if (gtk_widget_get_name(widget) == name)
            return widget;
        if (!GTK_IS_CONTAINER(widget))
            return nullptr;
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        GtkWidget* found = nullptr;
        for (GList* child = children; child && !found; child = child->next)
            found = findButton(GTK_WIDGET(child->data), name);
        g_list_free(children);
        return found;
    }

    // A key as the X server would deliver it to the window.
    static void sendKey(GdkEventType type, guint keyval) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(payWindow())));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }

    static constexpr std::chrono::milliseconds kStartBudget = 60000ms;
    static bool webKitStarted;
    static std::unique_ptr<testkit::TempFolder> folder;
    static int realStderr;
    static std::unique_ptr<testkit::Nginx> nginx;
    static std::string origin;
    static cocos2d::GLView* view;
    static lua_State* L;
};

bool WebLoginWebKit::webKitStarted = false;
std::unique_ptr<testkit::TempFolder> WebLoginWebKit::folder;
int WebLoginWebKit::realStderr = -1;
std::unique_ptr<testkit::Nginx> WebLoginWebKit::nginx;
std::string WebLoginWebKit::origin;
cocos2d::GLView* WebLoginWebKit::view = nullptr;
lua_State* WebLoginWebKit::L = nullptr;

using Strings = std::vector<std::string>;

TEST_F(WebLoginWebKit, TelegramLoginAnswersOnceSavesAndCloses) {
    start("loginTelegram", "tg");
    EXPECT_EQ(Strings{"success|101|tg-sign|1700000000|101"}, answersOnceSettled("tg"));
    EXPECT_EQ("telegram", SavedLoginStore::get("method"));
    EXPECT_EQ("tg-refresh", SavedLoginStore::get("tg_rt"));
    EXPECT_EQ("old-gg", SavedLoginStore::get("gg_rt"));
    // The window hides first; the blank page it is left on loads a few frames later.
    EXPECT_TRUE(stepUntil([] { return !payWindowVisible() && viewAddress() == "about:blank"; }, 3000ms))
        << viewAddress();
}

TEST_F(WebLoginWebKit, GoogleLoginAnswersOnceAndSavesItsOwnKey) {
    start("loginGoogle", "g");
    EXPECT_EQ(Strings{"success|202|g sign|1700000001|202"}, answersOnceSettled("g"));
    EXPECT_EQ("google", SavedLoginStore::get("method"));
    EXPECT_EQ("g-refresh", SavedLoginStore::get("gg_rt"));
    EXPECT_EQ("old-tg", SavedLoginStore::get("tg_rt"));
}

TEST_F(WebLoginWebKit, TelegramBindAnswersTheTicketAndSavesNothing) {
    start("bindTelegram", "bind");
    EXPECT_EQ(Strings{"ticket|TICKET-1"}, answersOnceSettled("bind"));
    EXPECT_EQ("old", SavedLoginStore::get("method"));
    EXPECT_EQ("old-tg", SavedLoginStore::get("tg_rt"));
}

TEST_F(WebLoginWebKit, IdTokenFlowGetsTheTokenThatCarriesItsNonce) {
    start("getGoogleIdToken", "token");
    const Strings got = answersOnceSettled("token");
    ASSERT_EQ(1u, got.size());
    const std::string head = "token|" + std::string("eyJhbGciOiJSUzI1NiJ9.");
    EXPECT_EQ(head, got[0].substr(0, head.size())) << got[0];
    EXPECT_EQ(".sig", got[0].substr(got[0].size() - 4));
    EXPECT_EQ("old", SavedLoginStore::get("method"));
}

TEST_F(WebLoginWebKit, ClosingTheWindowAnswersFaildOnceWhicheverWay) {
    writePage("tglogin.php", kWaitingPage);
    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"escape", [] { sendKey(GDK_KEY_PRESS, GDK_KEY_Escape); }},
        {"close button", [] { gtk_button_clicked(GTK_BUTTON(findButton(payWindow(), "pay-button-1001"))); }},
        {"window system", [] { gtk_window_close(GTK_WINDOW(payWindow())); }},
    };
    for (const auto& w : ways) {
        start("loginTelegram", w.way);
        ASSERT_TRUE(waitForAddress("/tglogin.php?from=app")) << w.way;
        ASSERT_TRUE(payWindowVisible());
        if (std::string(w.way) == "escape") {
            sendKey(GDK_KEY_RELEASE, GDK_KEY_Escape); // key-up closes nothing
            frames(5);
            ASSERT_TRUE(payWindowVisible());
        }
        w.close();
        EXPECT_EQ(Strings{"faild"}, answersOnceSettled(w.way)) << w.way;
        EXPECT_FALSE(payWindowVisible()) << w.way;
        closePayWebView();
        EXPECT_EQ(Strings{"faild"}, answers(w.way)) << w.way << ": closing again answers nothing";
    }
    EXPECT_EQ("old", SavedLoginStore::get("method"));
}

TEST_F(WebLoginWebKit, ASecondFlowReplacesTheFirst) {
    writePage("glogin.php", kWaitingPage);
    start("loginGoogle", "first");
    ASSERT_TRUE(waitForAddress("/glogin.php?from=app"));
    start("loginTelegram", "second");
    EXPECT_EQ(Strings{"success|101|tg-sign|1700000000|101"}, answersOnceSettled("second"));
    closePayWebView();
    frames(5);
    EXPECT_TRUE(answers("first").empty());
}

TEST_F(WebLoginWebKit, TelegramLinksGoToTheOpenerAndThePageStays) {
    testkit::OpenerStub opener;
    ASSERT_TRUE(showPayWebView(origin + "/tglink.html", ""));
    stepUntil([&] { return !opener.opened().empty(); }, 5000ms);
    EXPECT_EQ(Strings{"tg://resolve?domain=zantgame"}, opener.opened(1, 15000ms)) << viewAddress();
    frames(10);
    EXPECT_EQ(origin + "/tglink.html", viewAddress());
    EXPECT_TRUE(payWindowVisible());
}

TEST_F(WebLoginWebKit, APaymentPageIsRedirectedToItsPackageAndPopUpsStayInTheView) {
    ASSERT_TRUE(showPayWebView(origin + "/pay.php", "gold 100&x"));
    EXPECT_TRUE(waitForAddress("/buypackage.shtml?buy=gold%20100%26x")) << viewAddress();
    closePayWebView();
    ASSERT_TRUE(showPayWebView(origin + "/popup-opener.html", ""));
    EXPECT_TRUE(waitForAddress("/popup.html")) << viewAddress();
    GList* windows = gtk_window_list_toplevels();
    int shown = 0;
    for (GList* item = windows; item; item = item->next)
        shown += gtk_widget_get_visible(GTK_WIDGET(item->data));
    g_list_free(windows);
    EXPECT_EQ(1, shown) << "no second window";
}

// --- pages that send the window on to plain http ---

// Each page tries to take the window to a plain server, carrying the session, and, a while later,
// goes on to a page of its own: the window gets there only if it stayed where it was. The wait is
// long enough for a plain request to go out first were it let through; it is set before the try,
// which may stop the rest of the page from being read.
const char* const kSession = "SESSION-LEAK";

std::string thenGoTo(const std::string& next) {
    return "<script>setTimeout(function () { location.href = '" + next + "'; }, " +
           std::to_string(1000 * testkit::kSanitizerSlowdown) + ");</script>";
}

struct PlainServer {
    PlainServer() { server.route("/landing.html", testkit::FaultReply::ok("<html><body>landed</body></html>")); }
    std::string page() const { return server.url("/landing.html") + "?session=" + kSession; }
    testkit::FaultServer server;
};

TEST_F(WebLoginWebKit, NoWayOfLeavingHttpsReachesAPlainServer) {
    PlainServer plain;
    const std::string clickA = "<script>document.getElementById('a').click();</script>";
    const struct {
        const char* name;
        std::string body;
    } ways[] = {
        {"refresh", "<meta http-equiv=refresh content=\"0;url=" + plain.page() + "\">"},
        {"link", "<a id=a href=\"" + plain.page() + "\">on</a>" + clickA},
        {"script", "<script>location.href = '" + plain.page() + "';</script>"},
        {"redirect", "<script>location.href = '/moved?port=" + std::to_string(plain.server.port()) +
                         "&session=" + kSession + "';</script>"},
        {"form", "<form id=f method=post action=\"" + plain.server.url("/landing.html") +
                     "\"><input name=session value=" + kSession +
                     "></form><script>document.getElementById('f').submit();</script>"},
        {"pop-up", "<script>window.open('" + plain.page() + "');</script>"},
        {"new window link", "<a id=a target=_blank href=\"" + plain.page() + "\">on</a>" + clickA},
    };
    writePage("after.html", kWaitingPage);
    for (const auto& way : ways) {
        testkit::LogCapture log;
        const std::string name = "leave-" + std::to_string(&way - ways) + ".html";
        writePage(name, "<html><body>" + thenGoTo("/after.html?" + name) + way.body + "</body></html>");
        ASSERT_TRUE(showPayWebView(origin + "/" + name, ""));
        EXPECT_TRUE(waitForAddress("/after.html?" + name)) << way.name << ": " << viewAddress();
        EXPECT_TRUE(log.contains("pay window refused: the next page is not on https")) << way.name;
        EXPECT_FALSE(log.contains(kSession)) << way.name;
        EXPECT_EQ(Strings{}, plain.server.requests()) << way.name;
        closePayWebView();
        frames(5);
    }
}

// A login page that tries a plain server first still completes its flow afterwards.
TEST_F(WebLoginWebKit, ALoginFlowStaysOnHttpsAndStillCompletes) {
    PlainServer plain;
    writePage("tglogin.php", "<html><body>" +
                                 thenGoTo("zant://tgdone?code=1000&userid=101&sign=tg-sign&timestamp=1700000000"
                                          "&rt=tg-refresh") +
                                 "<script>location.href = '" + plain.page() + "';</script></body></html>");
    start("loginTelegram", "tg");
    EXPECT_EQ(Strings{"success|101|tg-sign|1700000000|101"}, answersOnceSettled("tg"));
    EXPECT_EQ(Strings{}, plain.server.requests());
}

WebKitWebView* findWebView(GtkWidget* widget) {
    if (WEBKIT_IS_WEB_VIEW(widget))
        return WEBKIT_WEB_VIEW(widget);
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    WebKitWebView* found = nullptr;
    for (GList* child = children; child && !found; child = child->next)
        found = findWebView(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

// The client's roots are added to the system's, nothing more: a site whose certificate chains to
// neither is refused before any request reaches it. The stranger has a server of its own, so the
// roots beside the program (which other test programs share) stay as they are.
TEST_F(WebLoginWebKit, ASiteOutsideTheClientsRootsIsRefused) {
    writePage("untrusted.html", kWaitingPage);
    testkit::Nginx stranger(folder->path() + "site", "", false, testkit::Nginx::Certificate::Stranger);
    ASSERT_TRUE(showPayWebView(origin + "/wait.html", ""));
    ASSERT_TRUE(waitForAddress("/wait.html"));
    WebKitWebView* webView = findWebView(payWindow());
    ASSERT_TRUE(webView);
    // Every failed load of the view, with WebKit's reason.
    std::vector<std::string> failures;
    const gulong handler = g_signal_connect(
        webView, "load-failed",
        G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer list) -> gboolean {
            static_cast<std::vector<std::string>*>(list)->push_back(std::string(uri) + " " +
                                                                    (error ? error->message : ""));
            return FALSE;
        }),
        &failures);
    // "localhost" is in the certificate too, but no page of this process has been there yet: the
    // refusal comes from checking the chain, not from a host refused before.
    const std::string untrusted = stranger.httpsUrl("/untrusted.html", "localhost");
    ASSERT_TRUE(showPayWebView(untrusted, ""));
    EXPECT_TRUE(stepUntil([&] {
        return std::any_of(failures.begin(), failures.end(),
                           [&](const std::string& failure) { return failure.rfind(untrusted + " ", 0) == 0; });
    })) << testing::PrintToString(failures);
    frames(10);
    g_signal_handler_disconnect(webView, handler);
    // The view may keep the refused address as its own (WebKit shows its error there): what
    // matters is that the load failed and that no request reached the server.
    EXPECT_EQ(std::string::npos, stranger.accessLog().find("/untrusted.html"));
}

// A page on https that asks a plain server for its pictures, scripts, styles and frames, each
// carrying the session: once the page has finished loading, the plain server has seen nothing,
// and the log says so once, without the address.
TEST_F(WebLoginWebKit, APayPageLoadsNothingOverPlainHttp) {
    PlainServer plain;
    testkit::LogCapture log;
    const std::string leak = plain.server.url("/res") + "?session=" + kSession;
    writePage("mixed.html", "<html><head><link rel=stylesheet href=\"" + leak + "&css\"><script src=\"" + leak +
                                "&js\"></script></head><body><img src=\"" + leak + "&img\"><iframe src=\"" + leak +
                                "&frame\"></iframe><img src=\"" + leak + "&img2\"></body></html>");
    ASSERT_TRUE(showPayWebView(origin + "/mixed.html", ""));
    ASSERT_TRUE(waitForAddress("/mixed.html")) << viewAddress();
    WebKitWebView* webView = findWebView(payWindow());
    ASSERT_TRUE(webView);
    EXPECT_TRUE(stepUntil([&] { return !webkit_web_view_is_loading(webView); }));
    // The page's own script reports the refused elements after the load ends, on its own time.
    const char* const kBlocked = "web view blocked a plain http load of the page";
    EXPECT_TRUE(stepUntil([&] { return log.count(kBlocked) > 0; }));
    frames(10);
    EXPECT_EQ(Strings{}, plain.server.requests());
    EXPECT_EQ(1, log.count(kBlocked));
    EXPECT_FALSE(log.contains(kSession));
    EXPECT_FALSE(log.contains(plain.server.url("")));
    closePayWebView();
    frames(5);
}

// --- a seeded secret ---

std::string randomMarker() {
    std::random_device random;
    char text[32];
    std::snprintf(text, sizeof text, "ZSEED%08x%08x", random(), random());
    return text;
}

// The command lines of this process's descendants that are running now.
std::vector<std::string> descendantCommandLines() {
    std::map<pid_t, pid_t> parents;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent)
            parents[pid_t(std::stol(name))] = parent;
    }
    std::set<pid_t> ours{getpid()};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& p : parents)
            if (!ours.count(p.first) && ours.count(p.second))
                grew = ours.insert(p.first).second;
    }
    std::vector<std::string> lines;
    for (pid_t pid : ours) {
        if (pid != getpid())
            lines.push_back(testkit::readFile("/proc/" + std::to_string(pid) + "/cmdline"));
    }
    return lines;
}

// Files (by name or contents) under `root` that hold `marker`, leaving out the folders named.
std::vector<std::string> filesHolding(const std::string& root, const std::string& marker,
                                      const std::set<std::string>& leftOut) {
    std::vector<std::string> found;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string path = it->path().string();
        if (leftOut.count(path)) {
            it.disable_recursion_pending();
            continue;
        }
        if (path.find(marker) != std::string::npos ||
            (it->is_regular_file() && testkit::readFile(path).find(marker) != std::string::npos))
            found.push_back(path);
    }
    return found;
}

// A marker goes through the password form of a login page, the addresses of its cached pages,
// the refresh token saved and sent to the re-login service, the protected strings, a payment
// page's address, a refused link and the logout; it never shows in the logs, in the command line
// of any process the game starts, or in any file under the home and data folders. Nothing of
// the pages (their cache, the web view's data) is kept on disk at all.
TEST_F(WebLoginWebKit, ASeededSecretNeverReachesLogsChildArgumentsOrFiles) {
    const std::string marker = randomMarker();
    testkit::LogCapture log;
    testkit::OpenerStub opener;
    ClientSettings::getInstance()->set("reloginServiceOrigin", origin);
    writePage("tglogin.php", "<html><body><form id=f action=/cached/step.html method=get>"
                             "<input type=password name=pw value=" +
                                 marker +
                                 "></form><script>document.getElementById('f').submit();</script></body></html>");
    writePage("cached/step.html", "<html><body><script>location.href = 'zant://tgdone?code=1000&userid=101"
                                  "&sign=s&timestamp=1&rt=' + new URLSearchParams(location.search).get('pw');"
                                  "</script></body></html>");
    writePage("cached/pay.php", kWaitingPage);

    start("loginTelegram", "seed");
    EXPECT_EQ(Strings{"success|101|s|1|101"}, answersOnceSettled("seed"));
    EXPECT_EQ(marker, SavedLoginStore::get("tg_rt"));
    start("loginTelegramSilent", "silent"); // the service refuses it: the token stays
    EXPECT_EQ(Strings{"faild"}, answers("silent"));
    run("local blob = zant_secure_protect('" + marker +
        "')\n"
        "assert(not blob:find('" +
        marker +
        "'))\n"
        "assert(zant_secure_unprotect(blob) == '" +
        marker + "')");
    ASSERT_TRUE(showPayWebView(origin + "/cached/pay.php?token=" + marker, "gold"));
    EXPECT_TRUE(waitForAddress("/buypackage.shtml?buy=gold")) << viewAddress();
    run("assert(zant_native('PlatformVastel', 'openTelegram', { 'ftp://host/" + marker + "' }) == true)");
    run("assert(zant_native('PlatformVastel', 'logout', {}) == true)");
    EXPECT_EQ("", SavedLoginStore::get("tg_rt"));
    closePayWebView();
    frames(20);

    EXPECT_TRUE(nginx->accessLog().find("/cached/step.html?pw=" + marker) != std::string::npos)
        << "the form went through the page";
    for (const std::string& line : log.lines())
        EXPECT_EQ(std::string::npos, line.find(marker)) << line;
    std::fflush(stderr);
    EXPECT_EQ(std::string::npos, testkit::readFile(stderrPath()).find(marker)) << "standard error";
    for (const std::string& line : descendantCommandLines())
        EXPECT_EQ(std::string::npos, line.find(marker)) << line;
    EXPECT_TRUE(opener.opened().empty()) << "the refused link reached the opener";
    const std::string root = folder->path();
    EXPECT_EQ(std::vector<std::string>{}, filesHolding(root, marker, {root + "site", stderrPath()}));
    EXPECT_FALSE(std::filesystem::exists(root + "XDG_DATA_HOME/ZANT/WebView2"));
}

} // namespace
