// The update controller headless: gateway file forms, gateway answers (from the fault server),
// texts by language, error messages, the search paths while the scene is shown, and the alert's
// retry pressed through the mouse path.
#include "tests/client/auto_update_support.h"

#include "client/boot/TlsWarmup.h"
#include "client/updater/UpdateSearchPaths.h"
#include "client/updater/UpdaterFolders.h"
#include "engine/platform/Application.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/kit/DeepJson.h"
#include "tests/kit/FaultServer.h"

using namespace autoupdatetest;
using testkit::FaultReply;
using zant::AutoUpdate;

namespace {

// Texts whose values are easy to recognise, in the "vi" object the default locale selects.
const char* const kMarkedTexts = R"({"vi": {
    "au_checkupdate": "CHECKING", "au_update": "UPDATING", "reserr_0": "WRITE FAILED",
    "reserr_1_0": "DOWNLOAD FAILED:", "reserr_1_1": "NOT ON SERVER", "reserr_2": "BAD DIGEST",
    "reserr_3": "UNPACK FAILED", "alert_title": "NOTICE", "alert_retry": "AGAIN",
    "gwerr_net": "NO NETWORK", "gwerr_json": "BAD ANSWER"}})";

// One world and one fault server per test. SetUp installs the marked texts so alerts can be
// checked against recognisable strings.
class AutoUpdateTest : public ::testing::Test {
protected:
    void SetUp() override { world.writeGame("autoupdate/lang.json", kMarkedTexts); }

    // A gateway on the fault server answering with reply.
    void serveGateway(const FaultReply& reply) {
        // The route can be replaced later with another server.route call, and the retry tests do
        // this before pressing the button.
        server.route("/gw", reply);
        // A trailing line feed is tolerated: the file-form cases show the URL ends at the first
        // whitespace.
        world.writeGame("rova/gateway", server.url("/gw") + "\n");
    }
    bool waitForAlert() {
        // An alert counts as shown once its button exists.
        return world.stepUntil([this] { return world.alert().button != nullptr; });
    }

    UpdateWorld world;
    testkit::FaultServer server;
};

struct GatewayFileCase {
    const char* name;
    const char* contents; // nullptr: no file
    const char* url;      // expected gateway URL; empty: the update is skipped
};

TEST(AutoUpdateGateway, FileFormsDecideWhetherTheSceneIsShown) {
    // A file that starts with whitespace, or is empty or missing, gives an empty URL and the
    // update is skipped. Otherwise the URL is everything before the first blank or line feed.
    const GatewayFileCase cases[] = {
        {"no file", nullptr, ""},
        {"empty file", "", ""},
        {"leading blank", " https://gw.example/a", ""},
        {"leading line feed", "\nhttps://gw.example/a", ""},
        {"url and line feed", "https://gw.example/a\n", "https://gw.example/a"},
        {"url and more words", "https://gw.example/a\thttps://other\n", "https://gw.example/a"},
        {"url alone", "https://gw.example/b", "https://gw.example/b"},
    };
    for (const GatewayFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld local;
        if (c.contents)
            local.writeGame("rova/gateway", c.contents);
        // Taken before start, so the skip case can prove that the search paths were never touched.
        const std::vector<std::string> before = cocos2d::FileUtils::getInstance()->getSearchPaths();
        local.start();
        AutoUpdate* updater = AutoUpdate::getInstance();
        EXPECT_EQ(updater->getGatewayUrl(), c.url);
        auto* scheduler = local.director()->getScheduler();
        // A URL was found: the update scene is queued and the gateway check is scheduled, with no
        // completion yet.
        if (*c.url) {
            EXPECT_NE(local.director()->getNextScene(), nullptr);
            EXPECT_TRUE(scheduler->isScheduled(AutoUpdate::kCheckEntryKey, updater));
            EXPECT_TRUE(local.log.contains(std::string("checkGatewayFile0: ") + c.url));
            EXPECT_EQ(local.completions, 0);
            continue;
        }
        EXPECT_TRUE(local.log.contains("no gateway file. skip update."));
        EXPECT_EQ(local.director()->getNextScene(), nullptr);
        EXPECT_EQ(cocos2d::FileUtils::getInstance()->getSearchPaths(), before);
        // The completion runs on a later frame, not inside start.
        EXPECT_EQ(local.completions, 0);
        // Skipping schedules the leave entry instead. Two frames bring exactly one completion, and
        // three more frames add none, so the completion runs only once.
        EXPECT_TRUE(scheduler->isScheduled(AutoUpdate::kLeaveEntryKey, updater));
        local.step(2);
        EXPECT_EQ(local.completions, 1);
        local.step(3);
        EXPECT_EQ(local.completions, 1);
    }
}

struct AnswerCase {
    const char* name;
    FaultReply reply;
    const char* alert; // nullptr: the update is skipped
    const char* logged;
};

TEST(AutoUpdateGateway, AnswersSkipOrAlert) {
    // A well-formed answer without a non-empty string "Res" skips the update. A body that does not
    // parse alerts with the JSON text, and a non-200 status alerts with the network text and logs
    // the code.
    const AnswerCase cases[] = {
        {"empty Res", FaultReply::ok(R"({"Res": ""})"), nullptr, "gateway no 'Res'. skip update."},
        {"no Res", FaultReply::ok(R"({"Other": "x"})"), nullptr, "gateway no 'Res'. skip update."},
        {"Res not a string", FaultReply::ok(R"({"Res": 5})"), nullptr, "gateway no 'Res'. skip update."},
        {"JSON but not an object", FaultReply::ok("[1, 2]"), nullptr, "gateway no 'Res'. skip update."},
        {"not JSON", FaultReply::ok("<html>busy</html>"), "BAD ANSWER", "jsonerr:"},
        {"empty body", FaultReply::ok(""), "BAD ANSWER", "jsonerr:"},
        {"nested 200000 deep", FaultReply::ok(testkit::deepJson(200000)), "BAD ANSWER", "jsonerr:16."},
        {"server error", FaultReply::withStatus(500, "oops"), "NO NETWORK", "rc:500"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld local;
        local.writeGame("autoupdate/lang.json", kMarkedTexts);
        testkit::FaultServer gateway;
        gateway.route("/gw", c.reply);
        // This file has no trailing line feed, matching the "url alone" form.
        local.writeGame("rova/gateway", gateway.url("/gw"));
        local.start();
        // Waits for either outcome: a completion or an alert.
        ASSERT_TRUE(local.stepUntil([&] { return local.completions > 0 || local.alert().button; }));
        EXPECT_TRUE(local.log.contains(c.logged));
        if (c.alert) {
            EXPECT_EQ(local.completions, 0);
            EXPECT_EQ(local.alertMessage(), c.alert);
            EXPECT_EQ(local.alert().title->getString(), "NOTICE");
            EXPECT_EQ(local.alert().button->getTitleText(), "AGAIN");
            // The box sits in the layout, centred in the window.
            EXPECT_EQ(local.alert().box->getParent(), AutoUpdate::getInstance()->getLayoutRoot());
            // (375, 667) is half of the 750x1334 screen reported in the layout trace.
            EXPECT_EQ(local.alert().box->getPosition(), cocos2d::Vec2(375, 667));
        } else {
            EXPECT_EQ(local.completions, 1);
            EXPECT_EQ(local.statusText(), "Đang khởi động game...");
        }
        // The worker is gone after both a skip and an alert.
        EXPECT_EQ(AutoUpdate::getInstance()->getWorker(), nullptr);
    }
}

TEST_F(AutoUpdateTest, RetryStartsAgainFromTheGateway) {
    serveGateway(FaultReply::withStatus(503));
    world.start();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(world.alertMessage(), "NO NETWORK");
    EXPECT_TRUE(world.traces.contains("GW FAIL rc=503"));
    // The first request failed once and led to the alert.
    EXPECT_EQ(server.requests().size(), 1u);

    // Nothing happens until the button is pressed.
    world.step(20);
    EXPECT_EQ(server.requests().size(), 1u);

    // The route is changed before pressing, so the retry meets a skipping answer.
    server.route("/gw", FaultReply::ok(R"({"Res": ""})"));
    ASSERT_TRUE(world.clickRetry());
    // Pressing removes the alert at once.
    EXPECT_EQ(world.alert().button, nullptr);
    ASSERT_TRUE(world.waitForCompletion());
    // A second request shows that the retry went back to the gateway rather than resuming later.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(world.completions, 1);
}

TEST_F(AutoUpdateTest, ARetryThatFailsAgainShowsOneNewAlert) {
    serveGateway(FaultReply::ok("not json"));
    world.start();
    ASSERT_TRUE(waitForAlert());
    ASSERT_TRUE(world.clickRetry());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(server.requests().size(), 2u);
    // Only one child of the layout root holds a button, so the first alert was removed and not
    // stacked under the new one.
    size_t boxes = 0;
    for (cocos2d::Node* child : AutoUpdate::getInstance()->getLayoutRoot()->getChildren())
        boxes += findButton(child) != nullptr;
    EXPECT_EQ(boxes, 1u);
}

TEST_F(AutoUpdateTest, SearchPathsAreSetWhileShownAndRestoredAfter) {
    auto* files = cocos2d::FileUtils::getInstance();
    const std::vector<std::string> saved = files->getSearchPaths();
    // The 200 ms delay keeps the scene shown while the paths are checked.
    serveGateway(FaultReply::ok(R"({"Res": ""})").after(milliseconds(200)));
    world.start();

    const std::string r = world.writable() + "auc/Resources/";
    // The order is "res", then six entries under auc/Resources ending with its root, then the five
    // bare folders, then the saved paths appended.
    std::vector<std::string> expected = {
        "res", r + "frame", r + "stu", r + "res", r + "src", r + "skin", r, "frame", "stu", "res", "src", "skin",
    };
    expected.insert(expected.end(), saved.begin(), saved.end());
    EXPECT_EQ(zant::updateSearchPaths(saved, zant::getResourcesDir()), expected);
    // The engine holds the list in its own resolved form.
    const std::vector<std::string> shown = files->getSearchPaths();
    files->setSearchPaths(expected);
    EXPECT_EQ(shown, files->getSearchPaths());
    files->setSearchPaths(shown);
    // Popup notification is off while the scene is shown and on again after completion.
    EXPECT_FALSE(files->isPopupNotify());
    EXPECT_EQ(AutoUpdate::getInstance()->getSavedSearchPaths(), saved);

    ASSERT_TRUE(world.waitForCompletion());
    // Completion restores the saved paths and drops the layout.
    EXPECT_EQ(files->getSearchPaths(), saved);
    EXPECT_TRUE(files->isPopupNotify());
    EXPECT_EQ(AutoUpdate::getInstance()->getLayoutRoot(), nullptr);
}

TEST_F(AutoUpdateTest, LayoutWidgetsAreFoundAndHidden) {
    // The test inspects the scene straight after start, before the check has any answer.
    world.writeGame("rova/gateway", "https://gw.example/x");
    world.start();
    AutoUpdate* updater = AutoUpdate::getInstance();
    ASSERT_NE(updater->getLayoutRoot(), nullptr);
    ASSERT_NE(updater->getLoadingBar(), nullptr);
    ASSERT_NE(updater->getMessageText(), nullptr);
    // The bar and the message are hidden while checking, although the message already holds the
    // checking text.
    EXPECT_FALSE(updater->getLoadingBar()->isVisible());
    EXPECT_FALSE(updater->getMessageText()->isVisible());
    EXPECT_EQ(updater->getMessageText()->getString(), "CHECKING");
    cocos2d::ui::Widget* background = cocos2d::ui::Helper::seekWidgetByName(updater->getLayoutRoot(), "bg");
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->isVisible());
    EXPECT_EQ(world.statusText(), "CHECKING");
    EXPECT_TRUE(world.traces.contains("layout=OK  screen=750x1334"));
    EXPECT_TRUE(world.traces.contains("bg.jpg exist=Y"));
}

// Without a layout the player still gets an alert to retry from, and the game still starts with
// its own search paths.
TEST_F(AutoUpdateTest, WithoutALayoutTheAlertSitsOnTheSceneAndPathsAreRestored) {
    // With the layout file gone, the layout root stays null.
    world.removeGame("autoupdate/autoupdate.json");
    auto* files = cocos2d::FileUtils::getInstance();
    const std::vector<std::string> saved = files->getSearchPaths();
    serveGateway(FaultReply::withStatus(500));
    world.start();
    EXPECT_EQ(AutoUpdate::getInstance()->getLayoutRoot(), nullptr);
    EXPECT_TRUE(world.traces.contains("layout=NULL"));
    ASSERT_TRUE(waitForAlert());
    // With no layout to hold it, the alert is attached to the running scene.
    EXPECT_EQ(world.alert().box->getParent(), world.director()->getRunningScene());

    // The retry gets an answer without "Res", so the update skips and completes.
    server.route("/gw", FaultReply::ok(R"({"Other": 1})"));
    ASSERT_TRUE(world.clickRetry());
    ASSERT_TRUE(world.waitForCompletion());
    EXPECT_EQ(files->getSearchPaths(), saved);
    EXPECT_TRUE(files->isPopupNotify());
}

// Puts the warm-up state back whatever the test did.
class WarmupState {
public:
    explicit WarmupState(int value) { zant::getTlsWarmupState().store(value); }
    ~WarmupState() { zant::getTlsWarmupState().store(zant::kTlsWarmupIdle); }
};

TEST_F(AutoUpdateTest, FirstGatewayRequestWaitsForTheWarmupAtMost1500Ms) {
    WarmupState running(zant::kTlsWarmupRunning);
    serveGateway(FaultReply::ok(R"({"Res": ""})"));
    world.start();
    world.step(5);
    // While warm-up runs, the gateway request waits on this scheduled check.
    EXPECT_TRUE(world.director()->getScheduler()->isScheduled("AutoUpdate_waitTlsWarmup", AutoUpdate::getInstance()));
    // Advancing the test clock by 1499 ms, one short of the limit, still sends nothing.
    world.clock.advance(milliseconds(1499));
    world.step(5);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(world.statusText(), "CHECKING");

    // The final millisecond reaches the 1500 ms limit, and the request goes out without the
    // warm-up finishing.
    world.clock.advance(milliseconds(1));
    ASSERT_TRUE(world.waitForCompletion());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(
        world.log.contains("[ZANT] GET gateway sau khi cho lam nong TLS 1500 ms (HET HAN, luong lam nong chua xong)"));
}

TEST_F(AutoUpdateTest, GatewayRequestGoesOutOnceTheWarmupIsDone) {
    WarmupState running(zant::kTlsWarmupRunning);
    serveGateway(FaultReply::ok(R"({"Res": ""})"));
    world.start();
    world.step(3);
    world.clock.advance(milliseconds(300));
    world.step(3);
    EXPECT_TRUE(server.requests().empty());
    // Marking the warm-up done after 300 ms on the test clock releases the request without waiting
    // for the limit; the log records the 300 ms.
    zant::getTlsWarmupState().store(zant::kTlsWarmupDone);
    ASSERT_TRUE(world.waitForCompletion());
    EXPECT_TRUE(world.log.contains("TLS 300 ms (lam nong da xong)"));
}

struct ErrorCase {
    int id;
    const char* text;
    const char* message;
};

TEST_F(AutoUpdateTest, ErrorIdsGiveTheirMessages) {
    // Id 1 with "28,404" maps to the not-on-server text. The other id 1 texts shown get the
    // generic prefix with the text appended. Ids outside 0 to 3 get a fixed fallback.
    const ErrorCase cases[] = {
        {0, "", "WRITE FAILED"},
        {1, "28,404", "NOT ON SERVER"},
        {1, "22,0", "DOWNLOAD FAILED: 22,0"},
        {1, "404", "DOWNLOAD FAILED: 404"},
        {1, "22,404,1", "DOWNLOAD FAILED: 22,404,1"},
        {2, "p2.zip", "BAD DIGEST"},
        {3, "p3.zip", "UNPACK FAILED"},
        {4, "x", "unkown"},
        {-1, "x", "unkown"},
    };
    world.writeGame("rova/gateway", "https://gw.example/x");
    world.start();
    AutoUpdate* updater = AutoUpdate::getInstance();
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        updater->onError(c.id, c.text);
        EXPECT_EQ(world.alertMessage(), c.message);
        EXPECT_TRUE(world.traces.contains("!! LOI eid=" + std::to_string(c.id) + " (" + c.text + ")"));
        // The box is removed so that the next case reads its own alert.
        world.alert().box->removeFromParent();
    }
}

struct LanguageCase {
    const char* name;
    const char* json;
    const char* locale;
    const char* update; // the "au_update" text afterwards
};

TEST(UpdateTexts, LanguageChoice) {
    const char* const all = R"({"vi": {"au_update": "VI"}, "tw": {"au_update": "TW"},
                                "th": {"au_update": "TH"}, "en": {"au_update": "EN"}})";
    const char* const noVi = R"({"tw": {"au_update": "TW"}, "en": {"au_update": "EN"}})";
    // "zh" picks "tw", and "th" and "vi" pick their own objects. "en" and no locale pick "vi" when
    // it exists and "en" otherwise. A "vi" that is not an object falls to "en". A flat document is
    // used as it is. A missing or non-string value leaves the key as its own text.
    const LanguageCase cases[] = {
        {"Chinese", all, "zh", "TW"},
        {"Thai", all, "th", "TH"},
        {"Vietnamese", all, "vi", "VI"},
        {"English takes vi", all, "en", "VI"},
        {"no locale takes vi", all, "", "VI"},
        {"English without vi takes en", noVi, "en", "EN"},
        {"vi not an object", R"({"vi": "x", "en": {"au_update": "EN"}})", "vi", "EN"},
        {"flat document", R"({"au_update": "FLAT"})", "vi", "FLAT"},
        {"value not a string", R"({"vi": {"au_update": 3}})", "vi", "au_update"},
        {"not JSON", "{vi:", "vi", "au_update"},
        {"empty file", "", "vi", "au_update"},
        {"JSON array", "[1]", "vi", "au_update"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is captured for the length of each case.
        testkit::LogCapture log;
        zant::UpdateTexts texts;
        texts.loadLanguage(c.json, c.locale);
        EXPECT_EQ(texts.get("au_update"), c.update);
        // Keys the object lacks keep their text.
        EXPECT_EQ(texts.get("alert_title"), "alert_title");
    }
}

TEST(UpdateTexts, ParseErrorIsLoggedAndChangesNothing) {
    testkit::LogCapture log;
    zant::UpdateTexts texts;
    // The later broken document must not wipe texts already loaded.
    texts.loadLanguage(R"({"vi": {"au_update": "VI"}})", "vi");
    texts.loadLanguage("{broken", "vi");
    EXPECT_EQ(texts.get("au_update"), "VI");
    EXPECT_TRUE(log.contains("lang.json jsonerr: "));
    EXPECT_TRUE(log.contains("autoupdate lang: locale='vi' -> 'vi'"));
}

// A minimal application: while it exists, the engine has an application to ask for the locale.
class LocaleApp : public cocos2d::Application {
public:
    bool onLaunchFinished() override { return true; }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};

// The locale comes from the engine's application, which reads the desktop's language.
TEST_F(AutoUpdateTest, LanguageFollowsTheApplicationLocale) {
    world.writeGame("autoupdate/lang.json", R"({"vi": {"alert_retry": "Thu lai"}, "tw": {"alert_retry": "Retry TW"}})");
    // The desktop language zh_TW gives the locale 'zh', which maps to the "tw" texts.
    setenv("LANGUAGE", "zh_TW", 1);
    {
        LocaleApp app;
        // The block ends here, so the application is gone before the second load.
        AutoUpdate::getInstance()->loadLanguage();
    }
    // Restores the environment so the desktop language does not leak into other tests.
    unsetenv("LANGUAGE");
    EXPECT_EQ(AutoUpdate::getInstance()->getText("alert_retry"), "Retry TW");
    EXPECT_TRUE(world.log.contains("autoupdate lang: locale='zh' -> 'tw'"));

    // Without an application object there is no locale: the "vi" texts.
    AutoUpdate::getInstance()->loadLanguage();
    EXPECT_EQ(AutoUpdate::getInstance()->getText("alert_retry"), "Thu lai");
    EXPECT_TRUE(world.log.contains("autoupdate lang: locale='' -> 'vi'"));
}

} // namespace
