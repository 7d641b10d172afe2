#pragma once

// Where the pay window's parts go: the 52-pixel header with its three buttons, and the web
// view below it. The close button follows the right edge but never moves left of x = 282.

#include <vector>

#include "os/window/WebViewBackend.h"

namespace zant {

constexpr int kPayHeaderHeight = 52;
constexpr int kPayCloseButtonId = 1001; // "Về game"
constexpr int kPayBackButtonId = 1002;  // "Quay lại"
constexpr int kPayHomeButtonId = 1003;  // "Trang chủ"

// The three buttons with their labels, icons and sizes, at their first place (0, 8).
std::vector<os::WebViewButton> payWindowButtons();

struct PayWindowLayout {
    os::WebViewRect closeButton;
    os::WebViewRect backButton;
    os::WebViewRect homeButton;
    os::WebViewRect view;
};

// For a content area of width x height.
PayWindowLayout layoutPayWindow(int width, int height);

} // namespace zant
