/*
 * Dispatches the scripts' zant_native calls to native services. Each call records the delivery
 * state, reads the class and method texts, and fixes the stack at three slots. It then picks a
 * method table by substring of the class text and runs the method, which pushes exactly one
 * result. Methods that answer later turn element 1 of the args table into a registry reference
 * handed to the service. registerNativeBridge installs the globals and runs the start-up script.
 */
#include "client/services/NativeBridge.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstring>

#include "client/common/ClipboardText.h"
#include "client/services/ClientServiceSettings.h"
#include "client/services/ExternalUrl.h"
#include "client/services/LuaResultDelivery.h"
#include "client/services/SavedLoginStore.h"
#include "client/services/SecureStorageScript.h"
#include "client/services/SecureStringGlobals.h"
#include "client/services/SilentRelogin.h"
#include "client/webview/PayWebView.h"
#include "client/webview/WebLoginFlows.h"

namespace zant {

namespace {

// zant_native sets the stack top to this index, so the slot exists even when no args were passed
// and each result lands just above it.
constexpr int kArgs = 3; // the args table of zant_native

struct BridgeMethod {
    const char* name;
    lua_CFunction run; // pushes the one result
};

// Strings and numbers as text, anything else "".
std::string textOf(lua_State* L, int index) {
    // Checking the type first keeps tables, booleans and nil away from lua_tolstring, which has no
    // text for them.
    if (lua_type(L, index) != LUA_TSTRING && lua_type(L, index) != LUA_TNUMBER)
        return std::string();
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
}

int pushTrue(lua_State* L) {
    lua_pushboolean(L, 1);
    return 1;
}

// --- clipboard group -------------------------------------------------------------------------

// The field "content" of args (embedded zero bytes kept); element 1 when that is empty.
int setClipText(lua_State* L) {
    // When args is not a table, nothing is read and an empty text is still written.
    std::string text;
    if (lua_istable(L, kArgs)) {
        lua_getfield(L, kArgs, "content");
        text = textOf(L, -1);
        lua_pop(L, 1);
        if (text.empty())
            text = argString(L, kArgs, 1);
    }
    lua_pushboolean(L, writeClipboardText(text));
    return 1;
}

int getClipText(lua_State* L) {
    const std::string text = readClipboardUtf8();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

const BridgeMethod kClipboardMethods[] = {
    {"setClipText", setClipText},
    {"getClipText", getClipText},
};

// --- platform group --------------------------------------------------------------------------

struct WebLogin {
    const char* method;
    const char* pagePath;
    const char* completionPrefix;
    const char* refreshTokenKey;
};

const WebLogin kTelegramLogin = {"telegram", "/tglogin.php?from=app", "zant://tgdone", "tg_rt"};
const WebLogin kGoogleLogin = {"google", "/glogin.php?from=app", "zant://gdone", "gg_rt"};

int startLogin(lua_State* L, const WebLogin& login) {
    const int callback = refCallbackArg(L, kArgs);
    startWebLogin(login.method, ClientServiceSettings::current().accountSiteOrigin + login.pagePath,
                  login.completionPrefix, login.refreshTokenKey, callback);
    return pushTrue(L);
}

int startSilentLogin(lua_State* L, const WebLogin& login) {
    // A silent re-login uses only the refresh-token key; the page path and completion prefix play
    // no part.
    silentRelogin(login.refreshTokenKey, refCallbackArg(L, kArgs));
    return pushTrue(L);
}

int loginTelegram(lua_State* L) {
    return startLogin(L, kTelegramLogin);
}
int loginGoogle(lua_State* L) {
    return startLogin(L, kGoogleLogin);
}
int loginTelegramSilent(lua_State* L) {
    return startSilentLogin(L, kTelegramLogin);
}
int loginGoogleSilent(lua_State* L) {
    return startSilentLogin(L, kGoogleLogin);
}

int getSavedMethod(lua_State* L) {
    const std::string method = SavedLoginStore::get("method");
    lua_pushlstring(L, method.data(), method.size());
    return 1;
}

int getGoogleIdToken(lua_State* L) {
    requestGoogleIdToken(refCallbackArg(L, kArgs));
    return pushTrue(L);
}

int bindTelegram(lua_State* L) {
    startTelegramBind(refCallbackArg(L, kArgs));
    return pushTrue(L);
}

int openPayWebView(lua_State* L) {
    lua_pushboolean(L, showPayWebView(argString(L, kArgs, 1), argString(L, kArgs, 2)));
    return 1;
}

int openTelegram(lua_State* L) {
    openExternalUrl(argString(L, kArgs, 1));
    return pushTrue(L);
}

// Each key is its own store operation, as a script would see them one after another.
int clearSavedLogin(lua_State* L) {
    // logout, switchAccount and clearSavedLogin all land here and always answer true.
    for (const char* key : {"method", "tg_rt", "gg_rt"})
        SavedLoginStore::set(key, "");
    return pushTrue(L);
}

const BridgeMethod kPlatformMethods[] = {
    {"loginTelegram", loginTelegram},
    {"loginTelegramSilent", loginTelegramSilent},
    {"loginGoogle", loginGoogle},
    {"loginGoogleSilent", loginGoogleSilent},
    {"getSavedMethod", getSavedMethod},
    {"getGoogleIdToken", getGoogleIdToken},
    {"bindTelegram", bindTelegram},
    {"openPayWebView", openPayWebView},
    {"openTelegram", openTelegram},
    {"logout", clearSavedLogin},
    {"switchAccount", clearSavedLogin},
    {"clearSavedLogin", clearSavedLogin},
    // Methods other platforms implement; here they succeed and do nothing.
    {"submitLoginInfo", pushTrue},
    {"contactUs", pushTrue},
    {"faceBookShare", pushTrue},
    {"openCafeForum", pushTrue},
    {"bandPhone", pushTrue},
    {"exitGame", pushTrue},
};

template <std::size_t N>
const BridgeMethod* findMethod(const BridgeMethod (&methods)[N], const std::string& name) {
    for (const BridgeMethod& method : methods)
        if (name == method.name)
            return &method;
    return nullptr;
}

// A C-string search, as the class texts of the scripts are plain names.
bool classContains(const std::string& className, const char* word) {
    // Any occurrence counts: "MyAppUtilsHelper" selects the clipboard group.
    return std::strstr(className.c_str(), word) != nullptr;
}

const luaL_Reg kBridgeGlobals[] = {
    {"zant_native", zant_native},
    {"zant_secure_protect", zant_secure_protect},
    {"zant_secure_unprotect", zant_secure_unprotect},
};

} // namespace

std::string argString(lua_State* L, int index, int n) {
    if (!lua_istable(L, index))
        return std::string();
    lua_rawgeti(L, index, n);
    std::string text = textOf(L, -1);
    lua_pop(L, 1);
    return text;
}

int refCallbackArg(lua_State* L, int index) {
    if (!lua_istable(L, index))
        return kNoLuaCallback;
    lua_rawgeti(L, index, 1);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return kNoLuaCallback;
    }
    // Both paths leave the stack as found: the non-function is popped explicitly, the function by
    // luaL_ref.
    return luaL_ref(L, LUA_REGISTRYINDEX); // pops the function
}

int zant_native(lua_State* L) {
    // Runs on every call, so results go to the main thread of the universe that called last, found
    // through the shared registry even from a coroutine.
    setBridgeLuaState(L);
    const std::string className = textOf(L, 1);
    const std::string methodName = textOf(L, 2);
    // Extra arguments are dropped and missing ones become nil, so index kArgs is always valid.
    lua_settop(L, kArgs);
    const BridgeMethod* method = nullptr;
    // A class text containing both group words tries the clipboard methods first, then the
    // platform methods.
    if (classContains(className, "AppController") || classContains(className, "AppUtils"))
        method = findMethod(kClipboardMethods, methodName);
    if (!method && classContains(className, "PlatformVastel"))
        method = findMethod(kPlatformMethods, methodName);
    if (!method) {
        lua_pushnil(L);
        return 1;
    }
    return method->run(L);
}

void registerNativeBridge(lua_State* L) {
    if (!L)
        return;
    // Set before the start-up script runs, so deliveries have a state before any script calls
    // zant_native.
    setBridgeLuaState(L);
    for (const luaL_Reg& global : kBridgeGlobals) {
        lua_pushcfunction(L, global.func);
        lua_setglobal(L, global.name);
    }
    runSecureStorageScript(L);
}

} // namespace zant
