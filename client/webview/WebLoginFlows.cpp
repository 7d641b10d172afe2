#include "client/webview/WebLoginFlows.h"

#include <lauxlib.h>
#include <lua.h>
#include <sodium.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "client/common/LoginResultString.h"
#include "client/services/ClientServiceSettings.h"
#include "client/services/LuaResultDelivery.h"
#include "client/webview/PayWebView.h"
#include "client/webview/WebLoginResults.h"

namespace zant {

namespace {

// The script's callback of one flow: answered once, or, when the flow is dropped unanswered
// (replaced by a newer flow), its reference is released without a call.
class PendingResult {
public:
    explicit PendingResult(int ref) : _ref(ref) {}
    ~PendingResult() {
        lua_State* L = bridgeLuaState();
        if (_ref != kNoLuaCallback && L)
            luaL_unref(L, LUA_REGISTRYINDEX, _ref);
    }
    PendingResult(const PendingResult&) = delete;
    PendingResult& operator=(const PendingResult&) = delete;

    void deliver(const std::string& text) {
        const int ref = _ref;
        _ref = kNoLuaCallback;
        deliverLuaResult(ref, text);
    }

private:
    int _ref;
};

// A login page, and the account site page an id token comes back to, must be on https: what the
// player types there (a password) and what comes back would otherwise travel in clear.
bool loginRefusedAsNotHttps(const std::string& address, const char* what) {
    return refusedAsNotHttps(address, "web login", what);
}

// Opens the window with the flow's parser as its completion; "faild" at once when it cannot, or
// when the page is not on https.
void runFlow(const std::string& url, const std::string& completionPrefix, int callbackRef,
             std::function<std::string(const std::string& address)> parse) {
    auto pending = std::make_shared<PendingResult>(callbackRef);
    if (loginRefusedAsNotHttps(url, "login page")) {
        pending->deliver(LoginResultString::kFailed);
        return;
    }
    const bool opened = openPayWebViewWithCallback(
        url, completionPrefix, [pending, parse](const std::string& address) { pending->deliver(parse(address)); });
    if (!opened)
        pending->deliver(LoginResultString::kFailed);
}

// Every ":" and "/" escaped, as the redirect address goes into a query value.
std::string escapeRedirect(const std::string& address) {
    std::string escaped;
    for (char c : address) {
        if (c == ':')
            escaped += "%3A";
        else if (c == '/')
            escaped += "%2F";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

void startWebLogin(const std::string& method, const std::string& pageUrl, const std::string& completionPrefix,
                   const std::string& refreshTokenKey, int callbackRef) {
    runFlow(pageUrl, completionPrefix, callbackRef, [method, refreshTokenKey](const std::string& address) {
        return webLoginResult(address, method, refreshTokenKey);
    });
}

void startTelegramBind(int callbackRef) {
    const std::string page = ClientServiceSettings::current().accountSiteOrigin + "/tglogin.php?from=bindsocial";
    runFlow(page, "zant://tgbind", callbackRef, telegramBindResult);
}

void requestGoogleIdToken(int callbackRef) {
    const std::string nonce = makeNonce();
    if (nonce.empty()) { // no random source: a token could not be tied to this request
        deliverLuaResult(callbackRef, LoginResultString::kFailed);
        return;
    }
    const std::string prefix = ClientServiceSettings::current().accountSiteOrigin + "/gcallback.php#";
    if (loginRefusedAsNotHttps(prefix, "account site")) {
        deliverLuaResult(callbackRef, LoginResultString::kFailed);
        return;
    }
    runFlow(googleAuthorizationUrl(nonce), prefix, callbackRef,
            [nonce](const std::string& address) { return googleIdTokenResult(address, nonce); });
}

std::string makeNonce() {
    if (sodium_init() < 0)
        return std::string();
    unsigned char bytes[8];
    randombytes_buf(bytes, sizeof bytes);
    char text[2 * sizeof bytes + 1];
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return std::string(text, 2 * sizeof bytes);
}

std::string googleAuthorizationUrl(const std::string& nonce) {
    const ClientServiceSettings settings = ClientServiceSettings::current();
    return settings.googleAuthOrigin + "/o/oauth2/v2/auth" + "?client_id=" + settings.googleClientId +
           "&response_type=id_token" +
           "&redirect_uri=" + escapeRedirect(settings.accountSiteOrigin + "/gcallback.php") + "&scope=openid%20email" +
           "&prompt=select_account" + "&nonce=" + nonce;
}

} // namespace zant
