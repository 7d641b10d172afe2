#pragma once

// The one pay window record of the process and what happens to it: shows, closes, the window's
// own events, and the web view's creation chain and events (PayWebViewEvents.cpp). The window
// itself lives in the web view backend (os/window/WebViewBackend.h); this record keeps what the
// client decides with: the page to open, the package to redirect to once, and the login
// flow's completion prefix and callback.
//
// States: no window -> made hidden on the first show -> shown -> hidden on close -> shown again
// (same window and web view); destroyed only when making the web view fails or the game's
// window goes. Web view: none -> environment pending -> ready. Callback: empty -> armed ->
// consumed once (by the completion address or by a close). Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "os/window/WebViewBackend.h"

namespace zant {

class PayWebView {
public:
    using CompletionCallback = std::function<void(const std::string& address)>;

    static PayWebView* getInstance();
    // Tests: puts another backend in place and starts afresh (no window, nothing armed, the
    // backend not loaded yet).
    static void useBackend(std::unique_ptr<os::WebViewBackend> backend);

    bool show(const std::string& url, const std::string& package);
    bool openWithCallback(const std::string& url, const std::string& completionPrefix, CompletionCallback callback);
    void close();

    bool isEnvironmentPending() const { return _environmentPending; }
    bool isCallbackArmed() const { return _callbackArmed; }
    bool isPackageRedirectDone() const { return _packageRedirectDone; }
    const std::string& getPendingUrl() const { return _pendingUrl; }
    const std::string& getPackageId() const { return _packageId; }

    // The web view's steps and events, from the handler objects.
    void onEnvironmentCreated(bool succeeded);
    void onControllerCreated(bool succeeded);
    void onNavigationStarting(os::NavigationStartingArgs& args);
    void onNavigationCompleted(os::WebViewBackend& sender);
    void onNewWindowRequested(os::WebViewBackend& sender, os::NewWindowRequestedArgs& args);
    void onAcceleratorKey(os::AcceleratorKeyArgs& args);

    // No callback armed, no redirect yet in this show, a package, and an address on the account
    // site that is neither a login page nor a buy-package page.
    bool shouldRedirectToPackage(const std::string& address) const;

private:
    PayWebView() = default;

    os::WebViewBackend& backend() const;
    bool createWindow();
    void layout();
    void onCommand(int id);
    void saveWindowRect();
    void onWindowDestroyed();
    void focusOwner();
    // Closes the window from the event loop, unless it has been shown again by then.
    void postClose();
    CompletionCallback takeCallback();
    // The account site's page at `path` ("/" for its home); "" when the site's origin is not on
    // https, after a log line naming `what`: the window never leaves https for a page of its own.
    static std::string accountSitePage(const char* path, const char* what);

    bool _loaderTried = false;
    bool _loaderAvailable = false;
    bool _environmentPending = false;
    bool _packageRedirectDone = false;
    bool _callbackArmed = false;
    std::string _pendingUrl;
    std::string _packageId;
    std::string _completionPrefix;
    CompletionCallback _completionCallback;
    GLFWwindow* _ownerWindow = nullptr;
    unsigned _shows = 0;
};

} // namespace zant
