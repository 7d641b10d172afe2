#pragma once

// The pay and login web view window, as the native bridge uses it.

#include <string>

namespace zant {

// Shows the window at `url`; `package` drives the one-time package redirect. False when the
// window cannot be opened.
bool showPayWebView(const std::string& url, const std::string& package);

} // namespace zant
