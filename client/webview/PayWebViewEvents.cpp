// The web view's creation chain and its events, as the pay window handles them: finishing the
// creation, catching a login flow's completion address, handing messaging links to the system
// browser, refusing any other address off https, redirecting a payment page to the chosen
// package once, keeping pop-ups in the same view, and closing the window on Escape.

#include "client/webview/PayWebViewWindow.h"

#include "client/services/ClientServiceSettings.h"
#include "client/services/ExternalUrl.h"
#include "client/webview/PayWebViewHandlers.h"

#include <strings.h>

#include <cstring>

namespace zant {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// "tg:" links, and web links to the messaging service's host (the host followed by "/").
bool isMessagingLink(const std::string& address, const std::string& messagingHost) {
    if (startsWith(address, "tg:"))
        return true;
    if (messagingHost.empty())
        return false;
    return startsWith(address, "http://" + messagingHost + "/") ||
           startsWith(address, "https://" + messagingHost + "/");
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

// Documents the browser makes itself (a blank page, an inline frame's own text, a script's
// data), which no server sees.
bool isLocalDocument(const std::string& address) {
    return startsWithNoCase(address, "about:") || startsWithNoCase(address, "data:") ||
           startsWithNoCase(address, "blob:");
}

// The host name of an origin ("https://id.example.com:8443" gives "id.example.com").
std::string hostOf(const std::string& origin) {
    const std::size_t scheme = origin.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = origin.find_first_of(":/?#", start);
    return origin.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Every byte but A-Z a-z 0-9 - . _ ~ as "%" and two upper-case hexadecimal digits.
std::string percentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

const char* const kWholeShop = "__shop";

} // namespace

void PayWebView::onEnvironmentCreated(bool succeeded) {
    if (succeeded && handOver<ControllerHandler>([this](auto* handler) { return backend().createController(handler); }))
        return;
    _environmentPending = false;
    if (backend().hasWindow())
        backend().destroyWindow();
}

void PayWebView::onControllerCreated(bool succeeded) {
    _environmentPending = false;
    if (!succeeded || !backend().hasController()) {
        if (backend().hasWindow())
            backend().destroyWindow();
        return;
    }
    layout();
    backend().setControllerVisible(true);
    os::WebViewBackend& view = backend();
    handOver<AccelKeyHandler>([&](auto* handler) { view.addAcceleratorKeyPressed(handler); });
    handOver<NavCompletedHandler>([&](auto* handler) { view.addNavigationCompleted(handler); });
    handOver<NewWindowHandler>([&](auto* handler) { view.addNewWindowRequested(handler); });
    handOver<NavStartingHandler>([&](auto* handler) { view.addNavigationStarting(handler); });
    if (!_pendingUrl.empty())
        view.navigate(_pendingUrl);
}

void PayWebView::onNavigationStarting(os::NavigationStartingArgs& args) {
    if (args.uri.empty())
        return;
    if (_callbackArmed && !_completionPrefix.empty() && startsWith(args.uri, _completionPrefix)) {
        args.cancel = true;
        CompletionCallback callback = takeCallback();
        postClose();
        if (callback)
            callback(args.uri);
        return;
    }
    if (isMessagingLink(args.uri, ClientServiceSettings::current().messagingLinkHost)) {
        args.cancel = true;
        openExternalUrl(args.uri);
        return;
    }
    // Whatever sends the window on (a link, a form, a refresh, a script, a server's redirect, a
    // pop-up kept in the view) asks here first: the address may carry the player's session, so
    // it is never requested in clear.
    if (!isLocalDocument(args.uri) && refusedAsNotHttps(args.uri, "pay window", "next page"))
        args.cancel = true;
}

bool PayWebView::shouldRedirectToPackage(const std::string& address) const {
    const std::string accountHost = hostOf(ClientServiceSettings::current().accountSiteOrigin);
    return !_callbackArmed && !_packageRedirectDone && !_packageId.empty() && !address.empty() &&
           !accountHost.empty() && address.find(accountHost) != std::string::npos &&
           address.find("login.php") == std::string::npos && address.find("buypackage") == std::string::npos;
}

void PayWebView::onNavigationCompleted(os::WebViewBackend& sender) {
    const std::string address = sender.source();
    if (!shouldRedirectToPackage(address))
        return;
    _packageRedirectDone = true;
    const std::string page = accountSitePage("/buypackage.shtml", "package page");
    if (!page.empty())
        sender.navigate(_packageId == kWholeShop ? page : page + "?buy=" + percentEncode(_packageId));
}

void PayWebView::onNewWindowRequested(os::WebViewBackend&, os::NewWindowRequestedArgs& args) {
    args.openInSender = true;
    args.handled = true;
}

void PayWebView::onAcceleratorKey(os::AcceleratorKeyArgs& args) {
    const bool keyDown = args.kind == os::KeyEventKind::KeyDown || args.kind == os::KeyEventKind::SystemKeyDown;
    if (!keyDown || args.virtualKey != os::kVirtualKeyEscape || !backend().hasWindow())
        return;
    args.handled = true;
    postClose();
}

} // namespace zant
