#pragma once

// The pay window's saved place, "paywin.txt" in the user's data folder + "/ZANT" ($XDG_DATA_HOME
// or ~/.local/share): left, top, width and height as "%d %d %d %d". The web view keeps nothing
// on disk (os/window/WebViewBackend.h).

#include <functional>
#include <string>

#include "os/window/WebViewBackend.h"

namespace zant {

// An existing "ZANT" folder (an older version left it, and the web pages' cache in it, open to
// others) is closed again; a missing one is left for the first file that needs it.
void closeZantDataFolder();
// The "ZANT" folder (made, or closed again to others: mode 0700) + "/paywin.txt"; empty when the
// user has no data folder.
std::string payWindowRectPath();

// True with the saved rectangle when the file holds four numbers, the size is at least
// 300 x 300, and `isOnScreen` accepts the rectangle.
bool loadPayWindowRect(os::WebViewRect& rect, const std::function<bool(const os::WebViewRect&)>& isOnScreen);

// Replaces the file whole (a reader never sees half of it); false when that fails.
bool savePayWindowRect(const os::WebViewRect& rect);

} // namespace zant
