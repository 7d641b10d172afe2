/*
 * Entry points to the process's one pay window, for C++ callers and Lua scripts. The script
 * function first checks that its arguments are text. showPayWebView then refuses empty or
 * non-https addresses before the shared PayWebView record opens them.
 */
#include "client/webview/PayWebView.h"

#include <lua.h>

#include "client/services/ClientServiceSettings.h"
#include "client/webview/PayWebViewWindow.h"
#include "client/webview/PayWindowGeometry.h"

namespace zant {

namespace {

bool isText(lua_State* L, int index) {
    // Numbers count as text because lua_tolstring can convert them; any other type is refused.
    return lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER;
}

std::string textAt(lua_State* L, int index) {
    size_t length = 0;
    // lua_tolstring turns a number at `index` into a string in place on the stack. The explicit
    // length keeps any embedded zero bytes.
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
}

} // namespace

// A script's pay page carries the player's session: it opens over https or not at all.
bool showPayWebView(const std::string& url, const std::string& package) {
    if (url.empty() || refusedAsNotHttps(url, "pay window", "pay page"))
        return false;
    return PayWebView::getInstance()->show(url, package);
}

bool openPayWebViewWithCallback(const std::string& url, const std::string& completionPrefix,
                                std::function<void(const std::string& address)> callback) {
    return PayWebView::getInstance()->openWithCallback(url, completionPrefix, std::move(callback));
}

void closePayWebView() {
    PayWebView::getInstance()->close();
}

int zant_openPayWebView(lua_State* L) {
    if (!isText(L, 1)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    const std::string url = textAt(L, 1);
    const std::string package = isText(L, 2) ? textAt(L, 2) : std::string();
    lua_pushboolean(L, showPayWebView(url, package));
    return 1;
}

void registerPayWebView(lua_State* L) {
    if (!L)
        return;
    closeZantDataFolder();
    lua_pushcfunction(L, zant_openPayWebView);
    lua_setglobal(L, "zant_openPayWebView");
}

} // namespace zant
