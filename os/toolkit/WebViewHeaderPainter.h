#pragma once

// The look of the web view window's header and its buttons, painted with cairo: a dark brown
// gradient strip with a lighter line at its foot, and rounded golden buttons with a gloss, an
// icon and a bold label. Only cairo and pango are used, so it paints on any surface.

#include <string>

#include "os/window/WebViewBackend.h"

typedef struct _cairo cairo_t;

namespace zant {
namespace os {

// The strip from y = 0 to headerHeight, `width` wide, with its line at y = headerHeight - 1.
void paintWebViewHeader(cairo_t* cr, int width, int headerHeight);

struct PaintedButton {
    int width = 0;
    int height = 0;
    // Where the button sits in the header (its top) and the header's width, so the button's
    // corners show the header behind them.
    int top = 0;
    int headerWidth = 0;
    int headerHeight = 0;
    WebViewButtonIcon icon = WebViewButtonIcon::Back;
    std::string label;
    std::string fontFamily; // empty: "Sans"
    bool hovered = false;
    bool pressed = false;
};

// Paints the button at (0, 0) of `cr`; nothing when either side is 2 pixels or less.
void paintWebViewButton(cairo_t* cr, const PaintedButton& button);

} // namespace os
} // namespace zant
