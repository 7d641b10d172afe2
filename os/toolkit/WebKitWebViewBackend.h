#pragma once

// The web view backend on WebKitGTK, inside the toolkit module.

#include <memory>

#include "os/window/WebViewBackend.h"

namespace zant {
namespace os {

std::unique_ptr<WebViewBackend> makeWebKitWebViewBackend();

} // namespace os
} // namespace zant
