// The pay window's states over a scripted backend, without a display: the loader step, the
// asynchronous creation chain and its failures, shows and closes, the header's buttons and
// layout, the completion of a login flow, Escape, messaging links, the one package redirect per
// show, pop-ups, the saved geometry and the window going with the game's window.

#include "client/webview/PayWebView.h"
#include "client/webview/PayWebViewWindow.h"
#include "client/webview/PayWindowGeometry.h"
#include "client/webview/PayWindowLayout.h"
#include "os/files/CaBundle.h"

#include <lua.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "tests/client/FakeWebViewBackend.h"
#include "tests/client/OpenerStub.h"
#include "tests/client/ServiceTestEnvironment.h"
#include "tests/kit/LogCapture.h"

using namespace zant;
using testkit::FakeWebViewBackend;
using Rect = os::WebViewRect;

namespace {

// The account site's origin put in the settings for every test; the home button goes to it with a
// trailing "/", and the package redirect builds its buypackage address on it.
const char* const kOrigin = "https://id.zant.test";

// Two rectangles match only when all four fields agree; every placement check here goes through
// this.
bool sameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Each test gets a fresh fake backend installed before the window object is fetched, with the
// account origin and the messaging host already in the settings.
class PayWindow : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The settings come first, so home, the package redirect and the messaging-link check all
        // read these values in every test that does not change them.
        ClientSettings::getInstance()->set("accountSiteOrigin", kOrigin);
        ClientSettings::getInstance()->set("messagingLinkHost", "t.me");
        // The fake is made here so that a raw pointer can be kept before ownership moves into
        // PayWebView::useBackend.
        auto backend = std::make_unique<FakeWebViewBackend>();
        fake = backend.get();
        PayWebView::useBackend(std::move(backend));
        window = PayWebView::getInstance();
    }
    // Puts a fresh fake in place before the base teardown, so the fake this test held a pointer to
    // is not the one left installed.
    void TearDown() override {
        PayWebView::useBackend(std::make_unique<FakeWebViewBackend>());
        ServiceTest::TearDown();
    }

    // Shows `url` and lets the creation chain finish.
    void showReady(const std::string& url, const std::string& package = "") {
        // An ASSERT inside a void helper returns only from the helper, so a failed show is
        // reported but the calling test carries on.
        ASSERT_TRUE(showPayWebView(url, package));
        // makeReady runs the fake's creation chain to its end; hasController then confirms the web
        // view exists before the test goes on.
        fake->makeReady();
        ASSERT_TRUE(fake->hasController());
    }
    // Opens a login flow whose answers land in `answers`.
    bool openFlow(const std::string& url, const std::string& prefix, std::vector<std::string>& answers) {
        // The lambda holds `answers` by reference, so the vector must outlive the flow; the tests
        // show each answer is the completion address, or an empty text when the window is closed
        // instead.
        return openPayWebViewWithCallback(url, prefix,
                                          [&answers](const std::string& address) { answers.push_back(address); });
    }

    // Owned by PayWebView once installed; the geometry tests fetch it again through
    // os::webViewBackend after installing another backend.
    FakeWebViewBackend* fake = nullptr;
    PayWebView* window = nullptr;
};

// --- the loader and the creation chain ---

TEST_F(PayWindow, WithoutAWebViewEveryOpenFailsAndNothingIsArmed) {
    // With the loader refusing, both the show and the flow fail, and loads stays at 1 across the
    // two calls: a failed load is remembered, not retried.
    fake->loadAnswer = false;
    EXPECT_FALSE(showPayWebView("https://id.zant.test/pay", "p"));
    std::vector<std::string> answers;
    EXPECT_FALSE(openFlow("https://id.zant.test/tglogin.php", "zant://tgdone", answers));
    EXPECT_FALSE(window->isCallbackArmed());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(1, fake->loads) << "the loader is tried once per process";
    EXPECT_EQ(0, fake->windowsCreated);
}

TEST_F(PayWindow, AnEmptyAddressIsRefusedBeforeAnythingLoads) {
    // The empty address is rejected before the loader runs: loads stays at 0.
    EXPECT_FALSE(showPayWebView("", "p"));
    EXPECT_EQ(0, fake->loads);
}

// A pay page carries the player's session: one a script opens off https is refused before
// anything loads, and the log says so without the address.
TEST_F(PayWindow, PayPagesOffHttpsAreRefusedAndLoggedWithoutTheAddress) {
    // Plain http in either case, other schemes, a scheme-relative address, and a bare "https:"
    // with no host part are all refused; only the upper-case HTTPS address opens, so the scheme
    // compares without regard to case.
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"http://id.zant.test/pay.php?session=SECRET1", false},
        {"HTTP://id.zant.test/pay.php?session=SECRET2", false},
        {"ftp://id.zant.test/SECRET3", false},
        {"javascript:alert('SECRET4')", false},
        {"data:text/html,SECRET5", false},
        {"//id.zant.test/pay.php?session=SECRET6", false},
        {"https:SECRET7", false},
        {"HTTPS://id.zant.test/pay.php?session=OPENS", true},
    };
    // Each case gets its own log capture and records the load and window counts first, so a
    // refused case can be shown to have started nothing.
    for (const auto& c : cases) {
        testkit::LogCapture log;
        const int loads = fake->loads;
        const int windows = fake->windowsCreated;
        EXPECT_EQ(c.opens, showPayWebView(c.url, "gold")) << c.url;
        if (c.opens) {
            // An accepted address is kept as the pending one, since the web view is still being
            // made, and nothing is logged.
            EXPECT_EQ(c.url, window->getPendingUrl());
            EXPECT_TRUE(log.lines().empty()) << c.url;
            continue;
        }
        EXPECT_EQ(loads, fake->loads) << c.url;
        EXPECT_EQ(windows, fake->windowsCreated) << c.url;
        // The whole log must be this single line, so none of the SECRET markers from the addresses
        // can appear in it.
        EXPECT_EQ(std::vector<std::string>{"[ZANT] pay window refused: the pay page is not on https"}, log.lines())
            << c.url;
    }
    // Even the accepted case navigates nowhere: without makeReady the address only waits as the
    // pending one.
    EXPECT_TRUE(fake->navigations.empty());
}

// The first show creates the window at once but navigates only after the two-step creation chain
// finishes.
TEST_F(PayWindow, FirstShowMakesTheWindowAndWaitsForTheWebView) {
    ASSERT_TRUE(showPayWebView("https://id.zant.test/pay", "gold"));
    EXPECT_EQ(1, fake->windowsCreated);
    EXPECT_TRUE(fake->windowVisible);
    EXPECT_EQ("Nạp thẻ - Sơn Hà Mộng", fake->spec.title);
    EXPECT_EQ(52, fake->spec.headerHeight);
    // With nothing saved, the window asks for the default position at 900 by 1000.
    EXPECT_TRUE(sameRect(Rect{os::kDefaultWindowPosition, os::kDefaultWindowPosition, 900, 1000}, fake->spec.rect));
    // The web view is handed the program's CA bundle path as its trusted roots.
    EXPECT_EQ(os::caBundlePath(), fake->trustedRoots);
    EXPECT_TRUE(window->isEnvironmentPending());
    EXPECT_TRUE(fake->navigations.empty());

    // A second show while the web view is being made changes nothing.
    EXPECT_TRUE(showPayWebView("https://id.zant.test/other", "silver"));
    EXPECT_EQ("https://id.zant.test/pay", window->getPendingUrl());
    EXPECT_EQ("gold", window->getPackageId());

    // The environment finishing alone is not enough; pending stays set until the controller also
    // finishes.
    fake->finishEnvironment(true);
    EXPECT_TRUE(fake->controllerWaiting());
    EXPECT_TRUE(window->isEnvironmentPending());
    fake->finishController(true);
    EXPECT_FALSE(window->isEnvironmentPending());
    EXPECT_TRUE(fake->controllerVisible);
    // The controller gets four handlers; when the game's window goes they are all dropped, as a
    // later test checks.
    EXPECT_EQ(4u, fake->handlerCount());
    // The view sits under the 52-pixel header: 1000 minus 52 leaves 948 of height.
    EXPECT_TRUE(sameRect(Rect{0, 52, 900, 948}, fake->controllerBounds));
    // The navigation happens only now, to the address the first show kept.
    EXPECT_EQ(std::vector<std::string>{"https://id.zant.test/pay"}, fake->navigations);
}

// At creation each button is placed at x 0, y 8, height 36; the layout test shows where they move
// once sized.
TEST_F(PayWindow, ButtonsAreMadeWithTheirLabelsAndSizes) {
    ASSERT_TRUE(showPayWebView("https://id.zant.test/pay", ""));
    const auto& buttons = fake->spec.buttons;
    ASSERT_EQ(3u, buttons.size());
    const struct {
        int id;
        const char* label;
        os::WebViewButtonIcon icon;
        int width;
    } expected[] = {
        {1001, "Về game", os::WebViewButtonIcon::Back, 168},
        {1002, "Quay lại", os::WebViewButtonIcon::Back, 128},
        {1003, "Trang chủ", os::WebViewButtonIcon::Home, 128},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].id, buttons[i].id);
        EXPECT_EQ(expected[i].label, buttons[i].label);
        EXPECT_EQ(expected[i].icon, buttons[i].icon);
        // The x of 0 is only the creation value; the layout then places each button from the
        // window's width.
        EXPECT_TRUE(sameRect(Rect{0, 8, expected[i].width, 36}, buttons[i].rect)) << buttons[i].label;
    }
}

// Button 1001 sits at width minus 178 (168 wide plus a 10 margin) but no further left than 282:
// 900 gives 722, 461 gives 283, 460 and 400 both give 282.
TEST_F(PayWindow, LayoutKeepsTheCloseButtonRightButNeverLeftOf282) {
    const struct { int width, closeX; } cases[] = {{400, 282}, {460, 282}, {461, 283}, {900, 722}, {1600, 1422}};
    showReady("https://id.zant.test/pay");
    for (const auto& c : cases) {
        fake->resize(c.width, 700);
        EXPECT_TRUE(sameRect(Rect{c.closeX, 8, 168, 36}, fake->buttons[1001])) << c.width;
        EXPECT_TRUE(sameRect(Rect{10, 8, 128, 36}, fake->buttons[1002]));
        // The other two stay put: 10, then 10 + 128 + 8 = 146, which ends at 274; 282 keeps an
        // 8-pixel gap after it.
        EXPECT_TRUE(sameRect(Rect{146, 8, 128, 36}, fake->buttons[1003]));
        // The view takes the full width and the height below the header: 700 - 52 = 648.
        EXPECT_TRUE(sameRect(Rect{0, 52, c.width, 648}, fake->controllerBounds));
    }
    // The height is clamped at 0 rather than going to 30 - 52.
    fake->resize(300, 30); // shorter than the header: the view gets no height
    EXPECT_TRUE(sameRect(Rect{0, 52, 300, 0}, fake->controllerBounds));
}

// A failure at either step destroys the window, and the next show builds a new one from the start.
TEST_F(PayWindow, FailuresInTheChainDestroyTheWindowAndTheNextShowStartsAgain) {
    ASSERT_TRUE(showPayWebView("https://id.zant.test/a", ""));
    fake->finishEnvironment(false);
    EXPECT_FALSE(window->isEnvironmentPending());
    EXPECT_FALSE(fake->windowExists);

    ASSERT_TRUE(showPayWebView("https://id.zant.test/b", ""));
    EXPECT_EQ(2, fake->windowsCreated);
    fake->finishEnvironment(true);
    fake->finishController(false);
    EXPECT_FALSE(window->isEnvironmentPending());
    EXPECT_FALSE(fake->windowExists);

    // With the controller refused outright, the third show still answers true, since only the
    // environment step runs inside the show.
    fake->controllerAccepted = false;
    ASSERT_TRUE(showPayWebView("https://id.zant.test/c", ""));
    fake->finishEnvironment(true); // the controller is refused at the call
    EXPECT_FALSE(window->isEnvironmentPending());
    EXPECT_FALSE(fake->windowExists);
    // One window was destroyed for each of the three failures.
    EXPECT_EQ(3, fake->windowsDestroyed);
}

// Unlike a later failure, a refused environment answers false at once and leaves the window hidden
// but not destroyed.
TEST_F(PayWindow, ARefusedEnvironmentHidesTheWindowAndAnswersFalse) {
    fake->environmentAccepted = false;
    EXPECT_FALSE(showPayWebView("https://id.zant.test/pay", ""));
    EXPECT_FALSE(window->isEnvironmentPending());
    EXPECT_TRUE(fake->windowExists);
    EXPECT_FALSE(fake->windowVisible);
}

// A close keeps the window and its view but hides both and loads about:blank, so the next show
// navigates straight away without a new creation chain.
TEST_F(PayWindow, CloseHidesAndBlanksAndTheNextShowReusesTheView) {
    showReady("https://id.zant.test/pay");
    closePayWebView();
    EXPECT_FALSE(fake->windowVisible);
    EXPECT_FALSE(fake->controllerVisible);
    EXPECT_EQ("about:blank", fake->navigations.back());
    EXPECT_TRUE(fake->windowExists);

    ASSERT_TRUE(showPayWebView("https://id.zant.test/again", ""));
    EXPECT_EQ(1, fake->windowsCreated);
    EXPECT_FALSE(window->isEnvironmentPending());
    EXPECT_TRUE(fake->windowVisible);
    EXPECT_TRUE(fake->controllerVisible);
    EXPECT_EQ("https://id.zant.test/again", fake->navigations.back());
}

// The window system's close button hides the window but does not destroy it.
TEST_F(PayWindow, TheWindowSystemsCloseOnlyHides) {
    showReady("https://id.zant.test/pay");
    fake->windowSystemClose();
    EXPECT_FALSE(fake->windowVisible);
    EXPECT_TRUE(fake->windowExists);
}

// Losing the game's window takes the controller and its handlers, so the next show must build the
// window again.
TEST_F(PayWindow, WhenTheGameWindowGoesTheWebViewGoesAndAPendingCreationStays) {
    showReady("https://id.zant.test/pay");
    fake->destroyWindow();
    EXPECT_FALSE(fake->hasController());
    EXPECT_EQ(0u, fake->handlerCount());
    ASSERT_TRUE(showPayWebView("https://id.zant.test/back", ""));
    EXPECT_EQ(2, fake->windowsCreated);
    EXPECT_TRUE(window->isEnvironmentPending());
    // A creation already under way is not cancelled by the game's window going; it ends once the
    // environment finishes with nothing to hold the view.
    fake->destroyWindow();
    EXPECT_TRUE(window->isEnvironmentPending());
    fake->finishEnvironment(true); // nothing to put the view in: the chain ends
    EXPECT_FALSE(window->isEnvironmentPending());
}

// --- the header's buttons ---

TEST_F(PayWindow, BackGoesBackOnlyWhenThereIsAPageToGoBackTo) {
    // The back button does nothing until the fake reports a page to go back to.
    showReady("https://id.zant.test/pay");
    fake->clickButton(kPayBackButtonId);
    EXPECT_EQ(0, fake->backs);
    fake->backAvailable = true;
    fake->clickButton(kPayBackButtonId);
    EXPECT_EQ(1, fake->backs);
}

// Outside a flow home loads origin plus "/"; inside a login flow it is ignored, so the flow's page
// cannot be left that way.
TEST_F(PayWindow, HomeGoesToTheAccountSiteExceptDuringALoginFlow) {
    showReady("https://id.zant.test/pay");
    fake->clickButton(kPayHomeButtonId);
    EXPECT_EQ("https://id.zant.test/", fake->navigations.back());

    std::vector<std::string> answers;
    ASSERT_TRUE(openFlow("https://id.zant.test/tglogin.php?from=app", "zant://tgdone", answers));
    const std::size_t before = fake->navigations.size();
    fake->clickButton(kPayHomeButtonId);
    EXPECT_EQ(before, fake->navigations.size());
}

// The window's own pages are on the account site: with its origin off https, home and the
// package redirect go nowhere, and the log says so without the origin.
TEST_F(PayWindow, HomeAndThePackageRedirectStayOffAnAccountSiteOffHttps) {
    // The origin is changed only after the show, so the pay page itself still opens; a bare host
    // without a scheme counts as off https too.
    for (const char* origin : {"http://id.zant.test", "HTTP://id.zant.test", "id.zant.test", "ftp://id.zant.test"}) {
        showReady("https://id.zant.test/pay.php", "gold");
        ClientSettings::getInstance()->set("accountSiteOrigin", origin);
        testkit::LogCapture log;
        const std::size_t before = fake->navigations.size();
        fake->clickButton(kPayHomeButtonId);
        // Finishing the pay page's load is what tries the package redirect, which is refused here.
        EXPECT_TRUE(fake->finishLastNavigation());
        EXPECT_EQ(before, fake->navigations.size()) << origin;
        // A refused redirect still counts as done, so later pages of the same show do not try it
        // again.
        EXPECT_TRUE(window->isPackageRedirectDone()) << origin;
        EXPECT_EQ((std::vector<std::string>{"[ZANT] pay window refused: the home page is not on https",
                                            "[ZANT] pay window refused: the package page is not on https"}),
                  log.lines())
            << origin;
        // Closing and restoring the origin returns each round to the same starting state.
        closePayWebView();
        ClientSettings::getInstance()->set("accountSiteOrigin", kOrigin);
    }
}

// The close button answers the waiting flow with an empty text and disarms it, so a second click
// and the system close add no answer.
TEST_F(PayWindow, TheCloseButtonClosesAndAnswersAWaitingFlowOnce) {
    showReady("https://id.zant.test/pay");
    std::vector<std::string> answers;
    ASSERT_TRUE(openFlow("https://id.zant.test/tglogin.php?from=app", "zant://tgdone", answers));
    fake->clickButton(kPayCloseButtonId);
    EXPECT_EQ(std::vector<std::string>{""}, answers);
    EXPECT_FALSE(fake->windowVisible);
    fake->clickButton(kPayCloseButtonId);
    fake->windowSystemClose();
    EXPECT_EQ(1u, answers.size());
}

// --- login flow completion ---

TEST_F(PayWindow, TheCompletionAddressIsCancelledAndAnsweredOnceThenTheWindowCloses) {
    // A completion address is cancelled (navigation answers false), answered once and disarmed;
    // the close is posted and runs only at runPosted.
    std::vector<std::string> answers;
    ASSERT_TRUE(openFlow("https://id.zant.test/tglogin.php?from=app", "zant://tgdone", answers));
    fake->makeReady();
    EXPECT_EQ("https://id.zant.test/tglogin.php?from=app", fake->navigations.back());
    EXPECT_TRUE(fake->finishLastNavigation());

    EXPECT_FALSE(fake->navigation("zant://tgdone?code=1000&userid=7"));
    EXPECT_EQ(std::vector<std::string>{"zant://tgdone?code=1000&userid=7"}, answers);
    EXPECT_FALSE(window->isCallbackArmed());
    EXPECT_TRUE(fake->windowVisible) << "the close is posted, not done inside the event";
    EXPECT_EQ(1, fake->runPosted());
    EXPECT_FALSE(fake->windowVisible);
    // The posted close finds no flow armed, so it gives no empty answer.
    EXPECT_EQ(1u, answers.size()) << "the close after the completion answers nothing";

    // With nothing armed the same address is an ordinary one, off https: the view stays.
    ASSERT_TRUE(showPayWebView("https://id.zant.test/pay", ""));
    fake->makeReady();
    EXPECT_TRUE(fake->finishLastNavigation());
    // With no flow armed, the zant address is refused as off https, and the view stays on the pay
    // page.
    EXPECT_FALSE(fake->navigation("zant://tgdone?code=1000"));
    EXPECT_EQ("https://id.zant.test/pay", fake->currentSource);
    EXPECT_EQ(1u, answers.size());
}

// A plain, case-sensitive prefix match on the whole address: "tgdonex" completes, while upper
// case, a shorter text, or the prefix inside an https path do not.
TEST_F(PayWindow, ThePrefixIsComparedExactly) {
    const struct {
        const char* address;
        bool completes;
    } cases[] = {
        {"zant://tgdone", true}, // the prefix alone
        {"zant://tgdone?code=1", true},
        {"zant://tgdonex", true},
        {"ZANT://TGDONE?code=1", false},
        {"zant://tgdon", false},
        {"https://id.zant.test/zant://tgdone", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> answers;
        ASSERT_TRUE(openFlow("https://id.zant.test/tglogin.php", "zant://tgdone", answers));
        fake->makeReady();
        fake->navigation(c.address);
        EXPECT_EQ(!c.completes, window->isCallbackArmed()) << c.address;
        EXPECT_EQ(c.completes ? 1u : 0u, answers.size()) << c.address;
        // Running the posted close and closing again resets the window before the next case arms a
        // flow.
        fake->runPosted();
        closePayWebView();
    }
}

// Opening a second flow replaces the armed prefix and callback; the first callback is dropped
// without being called, even on the later close.
TEST_F(PayWindow, ASecondFlowReplacesTheFirstWhichIsNeverAnswered) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    ASSERT_TRUE(openFlow("https://id.zant.test/glogin.php", "zant://gdone", first));
    fake->makeReady();
    ASSERT_TRUE(openFlow("https://id.zant.test/tglogin.php", "zant://tgdone", second));
    fake->navigation("zant://gdone?code=1000");
    EXPECT_TRUE(first.empty()) << "the first prefix is no longer armed";
    EXPECT_TRUE(window->isCallbackArmed());
    EXPECT_FALSE(fake->navigation("zant://tgdone?code=1000"));
    fake->runPosted();
    closePayWebView();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(std::vector<std::string>{"zant://tgdone?code=1000"}, second);
}

// The first flow's callback opens a second flow before the posted close runs; that close must see
// the newer flow and leave its window open.
TEST_F(PayWindow, AFlowStartedFromACompletionKeepsItsWindow) {
    std::vector<std::string> second;
    bool secondOpened = false;
    ASSERT_TRUE(openPayWebViewWithCallback("https://id.zant.test/glogin.php", "zant://gdone", [&](const std::string&) {
        secondOpened = openFlow("https://id.zant.test/tglogin.php", "zant://tgdone", second);
    }));
    fake->makeReady();
    fake->navigation("zant://gdone?code=1000");
    ASSERT_TRUE(secondOpened);
    fake->runPosted(); // the first flow's close must not end the second
    EXPECT_TRUE(fake->windowVisible);
    EXPECT_TRUE(window->isCallbackArmed());
    EXPECT_TRUE(second.empty());
}

// Closing answers the first flow with an empty text, and that answer opens a second flow; the
// window stays shown on the second flow's page with its callback armed.
TEST_F(PayWindow, AFlowStartedFromACloseKeepsItsWindow) {
    std::vector<std::string> second;
    ASSERT_TRUE(openPayWebViewWithCallback("https://id.zant.test/glogin.php", "zant://gdone", [&](const std::string&) {
        openFlow("https://id.zant.test/tglogin.php", "zant://tgdone", second);
    }));
    fake->makeReady();
    closePayWebView();
    EXPECT_TRUE(fake->windowVisible);
    EXPECT_TRUE(fake->controllerVisible);
    EXPECT_EQ("https://id.zant.test/tglogin.php", fake->navigations.back());
    EXPECT_TRUE(window->isCallbackArmed());
}

// --- Escape ---

TEST_F(PayWindow, EscapeOnKeyDownClosesOtherKeysDoNothing) {
    using os::KeyEventKind;
    // Only key down of 27, plain or system, closes; its key up and other keys are passed over, and
    // key returns whether the key was taken.
    const struct {
        KeyEventKind kind;
        unsigned key;
        bool closes;
    } cases[] = {
        {KeyEventKind::KeyDown, 27, true},   {KeyEventKind::SystemKeyDown, 27, true},
        {KeyEventKind::KeyUp, 27, false},    {KeyEventKind::SystemKeyUp, 27, false},
        {KeyEventKind::KeyDown, 'A', false}, {KeyEventKind::KeyDown, 13, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> answers;
        ASSERT_TRUE(openFlow("https://id.zant.test/tglogin.php", "zant://tgdone", answers));
        fake->makeReady();
        EXPECT_EQ(c.closes, fake->key(c.kind, c.key));
        // The close may be posted, so the posted work is run before the window is checked.
        fake->runPosted();
        EXPECT_EQ(!c.closes, fake->windowVisible);
        EXPECT_EQ(c.closes ? std::vector<std::string>{""} : std::vector<std::string>{}, answers);
        // Closes the window before the next case; for the closing keys the flow was already
        // answered, so this close answers nothing.
        closePayWebView();
    }
}

// --- messaging links and pop-ups ---

TEST_F(PayWindow, MessagingLinksGoToTheSystemBrowserAndThePageStays) {
    // The stub collects the addresses handed to the system opener.
    testkit::OpenerStub opener;
    showReady("https://id.zant.test/pay");
    fake->finishLastNavigation();
    // Another scheme is not handed over either, and, as it is not https, the view does not go there.
    const struct {
        const char* address;
        bool leaves;
        bool viewGoes;
    } cases[] = {
        {"tg://resolve?domain=zant", true, false},
        {"https://t.me/zantgame", true, false},
        {"http://t.me/", true, false},
        {"https://t.me", false, true}, // no "/" after the host
        {"https://t.me.example/x", false, true},
        {"ftp://t.me/zantgame", false, false},
        {"https://id.zant.test/t.me/x", false, true},
    };
    std::vector<std::string> leaving;
    for (const auto& c : cases) {
        EXPECT_EQ(c.viewGoes, fake->navigation(c.address)) << c.address;
        if (c.leaves)
            leaving.push_back(c.address);
    }
    // The last address that went ahead is the one the view ends on.
    EXPECT_EQ("https://id.zant.test/t.me/x", fake->currentSource);
    std::vector<std::string> opened = opener.opened(leaving.size());
    std::sort(opened.begin(), opened.end()); // each opener is a process of its own
    std::sort(leaving.begin(), leaving.end());
    EXPECT_EQ(leaving, opened);
}

// Wherever a page sends the window (a link, a form, a refresh, a script, a server's redirect, a
// pop-up kept in the view), the address may carry the session: only https goes ahead, and the
// browser's own documents, which no server sees. The log names no address.
TEST_F(PayWindow, EveryNextPageOffHttpsIsRefused) {
    // Only https goes ahead, plus about:, data: and blob: documents; a zant address with no flow
    // armed is refused like any other scheme.
    const struct {
        const char* address;
        bool goes;
    } cases[] = {
        {"http://id.zant.test/landing.html?session=SECRET1", false},
        {"HTTP://id.zant.test/?session=SECRET2", false},
        {"http://127.0.0.1:8080/SECRET3", false},
        {"ftp://id.zant.test/SECRET4", false},
        {"file:///tmp/SECRET5", false},
        {"ws://id.zant.test/SECRET6", false},
        {"zant://tgdone?SECRET7", false}, // no flow waits for it
        {"https://bank.test/3ds?session=GOES", true},
        {"HTTPS://id.zant.test/next", true},
        {"about:blank", true},
        {"about:srcdoc", true},
        {"data:text/html,frame", true},
        {"blob:https://id.zant.test/0b5c", true},
    };
    showReady("https://id.zant.test/pay.php");
    for (const auto& c : cases) {
        testkit::LogCapture log;
        EXPECT_EQ(c.goes, fake->navigation(c.address)) << c.address;
        const std::vector<std::string> refusal{"[ZANT] pay window refused: the next page is not on https"};
        EXPECT_EQ(c.goes ? std::vector<std::string>{} : refusal, log.lines()) << c.address;
    }
    // The blob address was the last accepted one, so the view ends there.
    EXPECT_EQ("blob:https://id.zant.test/0b5c", fake->currentSource);
}

// A login flow keeps the same rule around its completion address, which still completes.
TEST_F(PayWindow, ALoginFlowRefusesPlainPagesAndStillCompletes) {
    // Inside a flow plain http is still refused and leaves the flow armed, while the zant
    // completion address, though not https, completes it.
    std::vector<std::string> answers;
    ASSERT_TRUE(openFlow("https://id.zant.test/tglogin.php", "zant://tgdone", answers));
    fake->makeReady();
    EXPECT_FALSE(fake->navigation("http://id.zant.test/tglogin.php?password=SECRET"));
    EXPECT_TRUE(window->isCallbackArmed());
    EXPECT_FALSE(fake->navigation("zant://tgdone?code=1000"));
    EXPECT_EQ(std::vector<std::string>{"zant://tgdone?code=1000"}, answers);
}

// A pop-up is marked handled and opened in the same view, so no second window is made.
TEST_F(PayWindow, PopUpsOpenInTheSameView) {
    showReady("https://id.zant.test/pay");
    const os::NewWindowRequestedArgs args = fake->newWindow("https://bank.test/3ds");
    EXPECT_TRUE(args.handled);
    EXPECT_TRUE(args.openInSender);
}

// --- the package redirect ---

TEST_F(PayWindow, TheFirstAccountPageOfAShowIsRedirectedToThePackageOnce) {
    // The package text is percent-encoded into the buy parameter: the space becomes %20 and the
    // ampersand %26.
    showReady("https://id.zant.test/pay.php", "gold 100&x");
    EXPECT_TRUE(fake->finishLastNavigation());
    EXPECT_EQ("https://id.zant.test/buypackage.shtml?buy=gold%20100%26x", fake->navigations.back());
    EXPECT_TRUE(window->isPackageRedirectDone());
    fake->finishLastNavigation();
    const std::size_t before = fake->navigations.size();
    // Once done, the redirect is not repeated for later account pages of the same show.
    fake->navigation("https://id.zant.test/account.php");
    EXPECT_EQ(before, fake->navigations.size()) << "one redirect per show";

    closePayWebView();
    // A new show resets the redirect; the package "__shop" goes to buypackage.shtml with no buy
    // parameter.
    ASSERT_TRUE(showPayWebView("https://id.zant.test/pay.php", "__shop"));
    fake->finishLastNavigation();
    EXPECT_EQ("https://id.zant.test/buypackage.shtml", fake->navigations.back());
}

// No redirect from the login page, a buypackage page already, another host, or an empty package;
// the page stays as loaded and the redirect is not marked done.
TEST_F(PayWindow, NoRedirectFromLoginOrBuyPagesOtherHostsOrWithoutAPackage) {
    const struct {
        const char* page;
        const char* package;
    } cases[] = {
        {"https://id.zant.test/login.php?next=pay", "gold"},
        {"https://id.zant.test/buypackage.shtml?buy=x", "gold"},
        {"https://bank.test/pay", "gold"},
        {"https://id.zant.test/pay.php", ""},
    };
    for (const auto& c : cases) {
        showReady(c.page, c.package);
        fake->finishLastNavigation();
        EXPECT_EQ(c.page, fake->navigations.back()) << c.page;
        EXPECT_FALSE(window->isPackageRedirectDone()) << c.page;
        closePayWebView();
    }
}

// Opening a flow clears the package left by the earlier show, so the flow's page is not
// redirected.
TEST_F(PayWindow, LoginFlowsNeverRedirect) {
    showReady("https://id.zant.test/pay.php", "gold");
    std::vector<std::string> answers;
    ASSERT_TRUE(openFlow("https://id.zant.test/tglogin.php?from=app", "zant://tgdone", answers));
    EXPECT_EQ("", window->getPackageId());
    fake->finishLastNavigation();
    EXPECT_EQ("https://id.zant.test/tglogin.php?from=app", fake->navigations.back());
}

// --- the saved geometry ---

class PayWindowGeometry : public PayWindow {
protected:
    // Spelled out by hand rather than through payWindowRectPath, so the save test also checks
    // where the file lands.
    std::string geometryFile() { return folder.path() + "data/ZANT/paywin.txt"; }
};

// A saved place is used only when all four numbers parse, both sizes are at least 300 and the fake
// says it is on a monitor; a negative x is allowed, and otherwise the window takes the owner's
// rectangle.
TEST_F(PayWindowGeometry, ASavedPlaceIsUsedWhenItIsLargeEnoughAndOnScreen) {
    const struct {
        const char* contents;
        bool onMonitor;
        bool used;
    } cases[] = {
        {"10 20 640 480", true, true},   {"-5 0 300 300", true, true},
        {"10 20 299 800", true, false},  {"10 20 800 299", true, false},
        {"10 20 640", true, false},      {"ten 20 640 480", true, false},
        {"10 20 640 480", false, false}, {"", true, false},
    };
    for (const auto& c : cases) {
        // Each case installs a fresh backend so the show creates a new window and reads the file
        // again.
        PayWebView::useBackend(std::make_unique<FakeWebViewBackend>());
        fake = static_cast<FakeWebViewBackend*>(os::webViewBackend());
        fake->onMonitor = c.onMonitor;
        fake->ownerKnown = true;
        fake->ownerRect = {1, 2, 1280, 720};
        testkit::writeFileAtomically(payWindowRectPath(), c.contents);
        ASSERT_TRUE(showPayWebView("https://id.zant.test/pay", ""));
        // For a used case, the expected rectangle is read from the same text the file holds.
        Rect expected = c.used ? Rect{} : fake->ownerRect;
        if (c.used)
            std::sscanf(c.contents, "%d %d %d %d", &expected.x, &expected.y, &expected.width, &expected.height);
        EXPECT_TRUE(sameRect(expected, fake->spec.rect)) << c.contents;
    }
}

TEST_F(PayWindowGeometry, TheUsersMoveIsSavedWholeUnlessMinimised) {
    showReady("https://id.zant.test/pay");
    // A move is written as "x y width height".
    fake->userMovedWindow({33, 44, 700, 800});
    EXPECT_EQ("33 44 700 800", testkit::readFile(geometryFile()));
    fake->minimised = true;
    // A move while minimised is not saved: the file keeps the earlier place.
    fake->userMovedWindow({0, 0, 100, 100});
    EXPECT_EQ("33 44 700 800", testkit::readFile(geometryFile()));

    // The next window of the process opens there.
    PayWebView::useBackend(std::make_unique<FakeWebViewBackend>());
    fake = static_cast<FakeWebViewBackend*>(os::webViewBackend());
    ASSERT_TRUE(showPayWebView("https://id.zant.test/pay", ""));
    EXPECT_TRUE(sameRect(Rect{33, 44, 700, 800}, fake->spec.rect));
}

// The program's data folder, left open to others by an older version (with the web pages' cache
// in it), is closed again when the game registers its window; one of another user or a symbolic
// link is left alone, and the window keeps nothing of its pages there.
TEST_F(PayWindowGeometry, TheDataFolderIsClosedToOthersAtStart) {
    const std::string zant = folder.path() + "data/ZANT";
    // lstat gives a symbolic link's own mode rather than its target's, and -1 stands for a path
    // that is not there; only the permission bits are kept.
    auto mode = [](const std::string& path) {
        struct stat info;
        return lstat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    const struct {
        const char* what;
        std::function<void()> make;
        int expected;
    } cases[] = {
        {"missing: left for the first file", [] {}, -1},
        {"open to others",
         [&] {
             mkdir(zant.c_str(), 0755);
             chmod(zant.c_str(), 0755);
         },
         0700},
        {"open with its old web cache",
         [&] {
             mkdir(zant.c_str(), 0777);
             chmod(zant.c_str(), 0777);
             mkdir((zant + "/WebView2").c_str(), 0755);
             testkit::writeFileAtomically(zant + "/WebView2/cached-page", "token");
         },
         0700},
        {"already private", [&] { mkdir(zant.c_str(), 0700); }, 0700},
    };
    lua_State* L = luaL_newstate();
    for (const auto& c : cases) {
        // Each case starts again from a data folder open at 0755.
        testkit::removeTree(folder.path() + "data");
        mkdir((folder.path() + "data").c_str(), 0755);
        c.make();
        // Registering the Lua global is the step that tightens the folder; a missing folder is not
        // created here.
        registerPayWebView(L);
        EXPECT_EQ(c.expected, mode(zant)) << c.what;
    }
    // A symbolic link in its place is not followed: what it points at keeps its mode.
    testkit::removeTree(zant);
    const std::string elsewhere = folder.path() + "elsewhere";
    mkdir(elsewhere.c_str(), 0755);
    chmod(elsewhere.c_str(), 0755);
    // A link replaces the folder, pointing at a directory left open at 0755.
    ASSERT_EQ(0, symlink(elsewhere.c_str(), zant.c_str()));
    registerPayWebView(L);
    EXPECT_EQ(0755, mode(elsewhere));
    lua_close(L);

    // With the folder gone, showing the window creates it private and leaves no WebView2 folder in
    // it.
    testkit::removeTree(zant);
    showReady("https://id.zant.test/pay");
    EXPECT_EQ(0700, mode(zant));
    EXPECT_EQ(-1, mode(zant + "/WebView2")) << "the web view keeps nothing on disk";
}

// --- the Lua global ---

TEST_F(PayWindow, TheLuaGlobalTakesTextsAndAnswersOneBoolean) {
    // Registering with no state must simply return; on a real state it leaves the stack height
    // unchanged.
    lua_State* L = luaL_newstate();
    registerPayWebView(nullptr);
    const int top = lua_gettop(L);
    registerPayWebView(L);
    EXPECT_EQ(top, lua_gettop(L));
    const struct {
        const char* call;
        bool result;
        const char* url;
        const char* package;
    } cases[] = {
        {"return zant_openPayWebView()", false, nullptr, nullptr},
        {"return zant_openPayWebView(nil, 'p')", false, nullptr, nullptr},
        {"return zant_openPayWebView('', 'p')", false, nullptr, nullptr},
        {"return zant_openPayWebView({}, 'p')", false, nullptr, nullptr},
        {"return zant_openPayWebView('https://id.zant.test/a', {})", true, "https://id.zant.test/a", ""},
        {"return zant_openPayWebView('https://id.zant.test/b', 34)", true, "https://id.zant.test/b", "34"},
        {"return zant_openPayWebView('http://id.zant.test/c', 'p')", false, nullptr, nullptr},
        {"return zant_openPayWebView(12, 34)", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // dostring answers 0 on success and leaves the error message on top otherwise.
        ASSERT_EQ(0, luaL_dostring(L, c.call)) << lua_tostring(L, -1);
        // The call must leave exactly one result: a boolean.
        ASSERT_EQ(1, lua_gettop(L)) << c.call;
        EXPECT_TRUE(lua_isboolean(L, -1)) << c.call;
        EXPECT_EQ(c.result, bool(lua_toboolean(L, -1))) << c.call;
        lua_settop(L, 0);
        if (c.url) {
            EXPECT_EQ(c.url, window->getPendingUrl());
            EXPECT_EQ(c.package, window->getPackageId());
            // Finishing the creation chain here keeps the next accepted call from being dropped as
            // a second show during creation.
            fake->makeReady();
        }
    }
    lua_close(L);
}

} // namespace
