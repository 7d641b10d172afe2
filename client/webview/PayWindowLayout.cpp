/*
 * Gives the pay window's three header buttons and places them, with the web view below the header,
 * for a given content size.
 */
#include "client/webview/PayWindowLayout.h"

#include <algorithm>

namespace zant {

namespace {

constexpr int kButtonTop = 8;
constexpr int kButtonHeight = 36;
constexpr int kCloseButtonWidth = 168;
constexpr int kPageButtonWidth = 128;

} // namespace

std::vector<os::WebViewButton> payWindowButtons() {
    using os::WebViewButtonIcon;
    return {
        {kPayCloseButtonId, "Về game", WebViewButtonIcon::Back, {0, kButtonTop, kCloseButtonWidth, kButtonHeight}},
        {kPayBackButtonId, "Quay lại", WebViewButtonIcon::Back, {0, kButtonTop, kPageButtonWidth, kButtonHeight}},
        {kPayHomeButtonId, "Trang chủ", WebViewButtonIcon::Home, {0, kButtonTop, kPageButtonWidth, kButtonHeight}},
    };
}

PayWindowLayout layoutPayWindow(int width, int height) {
    PayWindowLayout layout;
    layout.backButton = {10, kButtonTop, kPageButtonWidth, kButtonHeight};
    // Home starts 8 pixels after Back ends: 10 + 128 + 8 = 146.
    layout.homeButton = {146, kButtonTop, kPageButtonWidth, kButtonHeight};
    // Close sits 10 pixels from the right edge (width - 168 - 10); the floor 282 = 146 + 128 + 8
    // keeps it right of Home, so a 400-wide area puts it at 282, not 222.
    layout.closeButton = {std::max(282, width - 178), kButtonTop, kCloseButtonWidth, kButtonHeight};
    // A height below the header gives the view height 0, never a negative one.
    layout.view = {0, kPayHeaderHeight, width, std::max(height, kPayHeaderHeight) - kPayHeaderHeight};
    return layout;
}

} // namespace zant
