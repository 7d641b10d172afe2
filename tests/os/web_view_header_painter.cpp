// The web view window's header and buttons, painted into an image: the header's gradient and
// foot line, the buttons' corners showing the header, their fills by state, the icon and a label.

#include "os/toolkit/WebViewHeaderPainter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

using namespace zant::os;

namespace {

// Colour channels from 0 to 255, with alpha left out.
struct Rgb {
    int r, g, b;
};

class Image {
public:
    // A new ARGB32 surface starts as all zero (transparent black), which is why unpainted pixels
    // read as (0, 0, 0).
    Image(int width, int height)
        : _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), _cr(cairo_create(_surface)) {}
    // The context is destroyed before the surface it draws on.
    ~Image() {
        cairo_destroy(_cr);
        cairo_surface_destroy(_surface);
    }
    cairo_t* cr() const { return _cr; }
    // Flushes so that drawing still pending reaches memory, then steps stride bytes per row.
    // ARGB32 stores each pixel as a native 32-bit word with red in bits 16 to 23, green in 8 to 15
    // and blue in 0 to 7. Values are premultiplied by alpha, so a half-covered pixel reads darker.
    Rgb at(int x, int y) const {
        cairo_surface_flush(_surface);
        const unsigned char* row =
            cairo_image_surface_get_data(_surface) + y * cairo_image_surface_get_stride(_surface);
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
        return {int(pixel >> 16 & 255), int(pixel >> 8 & 255), int(pixel & 255)};
    }
    // Sum of the three channels, from 0 to 765; for example (43, 28, 5) gives 76.
    int brightness(int x, int y) const {
        const Rgb c = at(x, y);
        return c.r + c.g + c.b;
    }

private:
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

::testing::AssertionResult near(const Rgb& expected, const Rgb& actual, int tolerance = 3) {
    // Every channel must lie within the tolerance; the default of 3 absorbs rounding in gradients
    // and anti-aliasing.
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
        std::abs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // On failure, both colours are written into the message.
    return ::testing::AssertionFailure() << "expected (" << expected.r << "," << expected.g << "," << expected.b
                                         << ") got (" << actual.r << "," << actual.g << "," << actual.b << ")";
}

// A 168 by 36 button placed 8 pixels down a 600 by 52 header; the header size and top let the
// painter draw the matching slice of header gradient behind the button's rounded corners.
PaintedButton button(WebViewButtonIcon icon, bool hovered, bool pressed) {
    PaintedButton b;
    b.width = 168;
    b.height = 36;
    b.top = 8;
    b.headerWidth = 600;
    b.headerHeight = 52;
    b.icon = icon;
    b.label = "Về game";
    b.hovered = hovered;
    b.pressed = pressed;
    return b;
}

TEST(WebViewHeader, GradientDownToALighterFootLine) {
    Image image(300, 60);
    paintWebViewHeader(image.cr(), 300, 52);
    // Top row of the gradient.
    EXPECT_TRUE(near({42, 36, 30}, image.at(0, 0)));
    EXPECT_TRUE(near({35, 30, 25}, image.at(150, 26)));
    // The last header row, y = 51, is the lighter foot line, checked at both ends of the width.
    EXPECT_TRUE(near({74, 60, 42}, image.at(0, 51)));
    EXPECT_TRUE(near({74, 60, 42}, image.at(299, 51)));
    // The image is 60 pixels tall but the header is 52, so row 55 stays at its zero start.
    EXPECT_TRUE(near({0, 0, 0}, image.at(10, 55))) << "nothing below the header";
}

TEST(WebViewHeader, ButtonCornersShowTheHeaderBehindThem) {
    Image image(168, 36);
    paintWebViewButton(image.cr(), button(WebViewButtonIcon::Back, false, false));
    // The header's colour at y = 8 of its 52-pixel gradient.
    EXPECT_TRUE(near({40, 34, 28}, image.at(0, 0)));
    // Comparing x = 1 with x = 6 on the middle row, the border must be darker than the fill by
    // more than 60 in summed brightness.
    EXPECT_LT(image.brightness(1, 18) + 60, image.brightness(6, 18)) << "a dark border around the fill";
}

TEST(WebViewHeader, FillFollowsTheButtonsState) {
    Image normal(168, 36), hovered(168, 36), pressed(168, 36);
    paintWebViewButton(normal.cr(), button(WebViewButtonIcon::Back, false, false));
    paintWebViewButton(hovered.cr(), button(WebViewButtonIcon::Back, true, false));
    paintWebViewButton(pressed.cr(), button(WebViewButtonIcon::Back, true, true));
    // Near the top a normal button is light (and glossed), a pressed one dark; hover is lighter.
    EXPECT_GT(normal.brightness(160, 4), pressed.brightness(160, 4) + 60);
    // Measured at the same point near the top right, clear of the icon and label.
    EXPECT_GT(hovered.brightness(160, 4), normal.brightness(160, 4));
    // Near the bottom it is the other way round.
    EXPECT_LT(normal.brightness(160, 32), pressed.brightness(160, 32));
}

TEST(WebViewHeader, IconAndLabelInInk) {
    const struct {
        WebViewButtonIcon icon;
        int x, y; // a point inside the icon
    } icons[] = {{WebViewButtonIcon::Back, 23, 18}, {WebViewButtonIcon::Home, 22, 20}};
    for (const auto& icon : icons) {
        Image image(168, 36);
        paintWebViewButton(image.cr(), button(icon.icon, false, false));
        // A wider tolerance of 12 absorbs anti-aliasing at the sampled point inside the icon
        // shape.
        EXPECT_TRUE(near({43, 28, 5}, image.at(icon.x, icon.y), 12));
        // Counts pixels darker than 200 in the label area (x 40 to 149, y 10 to 27); more than 40
        // shows that letters were drawn rather than fill alone.
        int inked = 0;
        for (int y = 10; y < 28; ++y)
            for (int x = 40; x < 150; ++x)
                inked += image.brightness(x, y) < 200;
        EXPECT_GT(inked, 40) << "the label's letters";
    }
}

TEST(WebViewHeader, TinyButtonsAreNotPainted) {
    Image image(2, 36);
    PaintedButton tiny = button(WebViewButtonIcon::Back, false, false);
    tiny.width = 2;
    paintWebViewButton(image.cr(), tiny);
    // A 2-pixel-wide button leaves the image untouched, so the sample stays at the surface's
    // starting black.
    EXPECT_TRUE(near({0, 0, 0}, image.at(1, 18)));
}

} // namespace
