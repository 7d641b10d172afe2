/*
 * Runs the pay window's lifetime. show loads the web view backend once and makes the window, then
 * either navigates an existing controller or starts the asynchronous creation chain that the event
 * handlers finish. Window events reach the current record through getInstance rather than a
 * captured pointer. A show counter lets a posted close tell whether the window was shown again
 * meanwhile. An armed completion callback is taken out at most once, either by a completion
 * address or by close.
 */
#include "client/webview/PayWebViewWindow.h"

#include "client/services/ClientServiceSettings.h"
#include "client/webview/PayWebViewHandlers.h"
#include "client/webview/PayWindowGeometry.h"
#include "client/webview/PayWindowLayout.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "os/files/CaBundle.h"

namespace zant {

namespace {

const char* const kWindowTitle = "Nạp thẻ - Sơn Hà Mộng";
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 1000;

PayWebView* instance = nullptr;

// The game's window, which the pay window belongs to; null when the game has none.
GLFWwindow* gameWindow() {
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    return view ? view->getWindow() : nullptr;
}

} // namespace

PayWebView* PayWebView::getInstance() {
    // Made on first use and kept for the process; only useBackend replaces it.
    if (!instance)
        instance = new PayWebView();
    return instance;
}

void PayWebView::useBackend(std::unique_ptr<os::WebViewBackend> backend) {
    // The backend is installed before the new record is made, and the old record's state (pending
    // url, armed callback) goes with it. Window events call getInstance, so they reach the new
    // record.
    os::setWebViewBackend(std::move(backend));
    delete instance;
    instance = new PayWebView();
}

os::WebViewBackend& PayWebView::backend() const {
    return *os::webViewBackend();
}

bool PayWebView::show(const std::string& url, const std::string& package) {
    if (url.empty())
        return false;
    // The load is tried at most once; after a failed load, every later show answers false.
    if (!_loaderTried) {
        _loaderTried = true;
        _loaderAvailable = backend().load();
    }
    if (!_loaderAvailable)
        return false;
    // While creation runs, this call's url and package are dropped. The chain navigates to the
    // first url once the controller is ready.
    if (_environmentPending)
        return true;
    _pendingUrl = url;
    _packageId = package;
    _packageRedirectDone = false;
    // Bumped on each real show; postClose compares it to skip a close that was posted before this
    // show.
    ++_shows;
    if (!createWindow())
        return false;
    backend().showWindow();
    if (backend().hasController()) {
        backend().setControllerVisible(true);
        layout();
        backend().navigate(_pendingUrl);
        return true;
    }
    // Cleared by onEnvironmentCreated or onControllerCreated, whatever the outcome, or just below
    // when the request is refused.
    _environmentPending = true;
    const std::string trustedRoots = os::caBundlePath();
    if (!handOver<EnvHandler>([&](auto* handler) { return backend().createEnvironment(trustedRoots, handler); })) {
        _environmentPending = false;
        backend().hideWindow();
        return false;
    }
    return true;
}

bool PayWebView::openWithCallback(const std::string& url, const std::string& completionPrefix,
                                  CompletionCallback callback) {
    // The state is set before show, which may navigate at once. When show fails, the arming is
    // undone so no callback is left waiting.
    _callbackArmed = true;
    _completionPrefix = completionPrefix;
    _packageId.clear();
    _packageRedirectDone = true;
    _completionCallback = std::move(callback);
    if (show(url, ""))
        return true;
    _callbackArmed = false;
    _completionCallback = nullptr;
    return false;
}

PayWebView::CompletionCallback PayWebView::takeCallback() {
    CompletionCallback callback = std::move(_completionCallback);
    // A moved-from std::function is left in an unspecified state, so it is cleared explicitly.
    _completionCallback = nullptr;
    _callbackArmed = false;
    return callback;
}

// The waiting callback is answered last, once the window is put away: a script that starts
// another flow from it gets a window that stays open.
void PayWebView::close() {
    CompletionCallback callback = _callbackArmed ? takeCallback() : nullptr;
    if (backend().hasController()) {
        backend().setControllerVisible(false);
        backend().navigate("about:blank");
    }
    backend().hideWindow();
    focusOwner();
    if (callback)
        callback(std::string());
}

void PayWebView::postClose() {
    const unsigned shows = _shows;
    // For example, a completion at _shows 3 posts a close and then runs the callback. If that
    // callback opens another flow, show makes _shows 4, and the posted close leaves the new window
    // open.
    backend().post([shows] {
        PayWebView* view = getInstance();
        if (view->_shows == shows && view->backend().hasWindow())
            view->close();
    });
}

bool PayWebView::createWindow() {
    if (backend().hasWindow())
        return true;
    _ownerWindow = gameWindow();
    os::WebViewWindowSpec spec;
    spec.title = kWindowTitle;
    // The default size comes first, then the game window's rectangle, then a saved rectangle that
    // still lies on a monitor; each later success overrides the one before.
    spec.rect = {os::kDefaultWindowPosition, os::kDefaultWindowPosition, kDefaultWidth, kDefaultHeight};
    os::WebViewRect rect;
    if (backend().getOwnerRect(_ownerWindow, rect))
        spec.rect = rect;
    if (loadPayWindowRect(rect, [this](const os::WebViewRect& saved) { return backend().isOnAnyMonitor(saved); }))
        spec.rect = rect;
    spec.headerHeight = kPayHeaderHeight;
    spec.buttons = payWindowButtons();
    spec.owner = _ownerWindow;

    os::WebViewWindowEvents events;
    events.closeRequested = [] { getInstance()->close(); };
    events.buttonClicked = [](int id) { getInstance()->onCommand(id); };
    events.resized = [](int, int) { getInstance()->layout(); };
    events.moveSizeEnded = [] { getInstance()->saveWindowRect(); };
    events.destroyed = [] { getInstance()->onWindowDestroyed(); };
    if (!backend().createWindow(spec, std::move(events)))
        return false;
    layout();
    return true;
}

void PayWebView::layout() {
    int width = 0;
    int height = 0;
    // Without a client size nothing is moved. The web view itself is sized only once a controller
    // exists.
    if (!backend().getClientSize(width, height))
        return;
    const PayWindowLayout places = layoutPayWindow(width, height);
    backend().moveButton(kPayBackButtonId, places.backButton);
    backend().moveButton(kPayHomeButtonId, places.homeButton);
    backend().moveButton(kPayCloseButtonId, places.closeButton);
    if (backend().hasController())
        backend().setControllerBounds(places.view);
}

void PayWebView::onCommand(int id) {
    switch (id) {
    case kPayCloseButtonId:
        close();
        break;
    case kPayBackButtonId:
        if (backend().hasController() && backend().canGoBack())
            backend().goBack();
        break;
    case kPayHomeButtonId:
        if (backend().hasController() && !_callbackArmed) {
            const std::string home = accountSitePage("/", "home page");
            if (!home.empty())
                backend().navigate(home);
        }
        break;
    default:
        break;
    }
}

std::string PayWebView::accountSitePage(const char* path, const char* what) {
    const std::string page = ClientServiceSettings::current().accountSiteOrigin + path;
    // Returns "" when the account site origin is not on https, so callers skip navigating.
    return refusedAsNotHttps(page, "pay window", what) ? std::string() : page;
}

void PayWebView::saveWindowRect() {
    os::WebViewRect rect;
    if (!backend().hasWindow() || backend().isWindowMinimised() || !backend().getWindowRect(rect))
        return;
    savePayWindowRect(rect);
}

// The window is gone (the web view could not be made, or the game's window is going): the web
// view goes with it. A creation that is still pending stays pending.
void PayWebView::onWindowDestroyed() {
    backend().closeController();
    focusOwner();
    _ownerWindow = nullptr;
}

void PayWebView::focusOwner() {
    if (_ownerWindow)
        backend().focusOwner(_ownerWindow);
}

} // namespace zant
