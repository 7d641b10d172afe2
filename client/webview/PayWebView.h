#pragma once

// The pay and login web view window: one window with one web view for the whole process,
// titled "Nạp thẻ - Sơn Hà Mộng", with a header of three buttons ("Về game" closes, "Quay lại"
// goes back, "Trang chủ" goes to the account site's home page). Closing only hides it. Scripts
// open it through zant_openPayWebView and the bridge; the login flows open it with a
// completion prefix and a callback. Its pages, the window's own and the scripts', are on https
// or are not opened. Main thread only.

#include <functional>
#include <string>

struct lua_State;

namespace zant {

// Shows the window at `url`; `package` drives the one-time package redirect. False when the
// window cannot be opened (empty url, no web view here, no window) or the url is not on https
// (a log line says so, without the url). While the web view is still being made, true and
// nothing else (the first url stays).
bool showPayWebView(const std::string& url, const std::string& package);

// As showPayWebView without a package, and arms `callback`: the first navigation to an address
// that begins with `completionPrefix` (compared exactly) is cancelled, the window closes and the
// callback gets that address; closing the window first gives it "". Called at most once. A
// callback armed before is dropped without a call. False (nothing armed) when the window
// cannot be opened.
bool openPayWebViewWithCallback(const std::string& url, const std::string& completionPrefix,
                                std::function<void(const std::string& address)> callback);

// Hides the window (the waiting callback, if any, gets "").
void closePayWebView();

// zant_openPayWebView(url, package): url a string or number (else false, nothing happens),
// package a string or number (else ""); the boolean of showPayWebView.
int zant_openPayWebView(lua_State* L);

// Installs zant_openPayWebView; nothing for a null state. Leaves the stack as it found it.
void registerPayWebView(lua_State* L);

} // namespace zant
