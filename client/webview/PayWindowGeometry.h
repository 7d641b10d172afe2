#pragma once

// The pay window's saved place, "paywin.txt" in the user's data folder + "/ZANT" ($XDG_DATA_HOME
// or ~/.local/share): left, top, width and height as "%d %d %d %d". The web view keeps nothing
// on disk (os/WebViewBackend.h).

#include <functional>
#include <string>

#include "os/WebViewBackend.h"

namespace zant {

// The user's data folder + "/ZANT", made or closed again to others (mode 0700) on every call
// (a failure is ignored); empty when the user has no data folder.
std::string zantDataFolder();
// zantDataFolder() + "/paywin.txt"; empty without a data folder.
std::string payWindowRectPath();

// True with the saved rectangle when the file holds four numbers, the size is at least
// 300 x 300, and `isOnScreen` accepts the rectangle.
bool loadPayWindowRect(os::WebViewRect& rect, const std::function<bool(const os::WebViewRect&)>& isOnScreen);

// Replaces the file whole (a reader never sees half of it); false when that fails.
bool savePayWindowRect(const os::WebViewRect& rect);

} // namespace zant
