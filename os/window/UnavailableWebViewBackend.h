#pragma once

// The web view backend where no web view can be made (the toolkit module did not open): it never
// loads, so the pay window never opens and the login flows answer as they do without a display.

#include <memory>

#include "os/window/WebViewBackend.h"

namespace zant {
namespace os {

std::unique_ptr<WebViewBackend> makeUnavailableWebViewBackend();

} // namespace os
} // namespace zant
