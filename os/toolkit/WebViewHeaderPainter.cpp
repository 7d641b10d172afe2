/*
 * Paints the web view header strip and its buttons onto any cairo context, using only cairo and
 * pango. Small helpers turn 0–255 ARGB values into cairo colours and vertical gradient sources.
 * paintWebViewHeader fills the strip and strokes its foot line. paintWebViewButton first repaints
 * the slice of header behind the button, then draws the rounded body with its border, the gloss,
 * the icon and the label. Each public painter wraps its work in cairo_save/cairo_restore, so
 * colours, transforms and clips don't reach the caller.
 */
#include "os/toolkit/WebViewHeaderPainter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace zant {
namespace os {

namespace {

// Components run 0–255 with alpha first; the helpers below divide each by 255.0 to get cairo's 0–1
// range.
struct Argb {
    int a, r, g, b;
};

void addStop(cairo_pattern_t* pattern, double offset, const Argb& colour) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0,
                                      colour.a / 255.0);
}

void setColour(cairo_t* cr, const Argb& colour) {
    cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, colour.a / 255.0);
}

// A vertical gradient from y0 to y1 as the source of `cr`; beyond its ends it mirrors itself.
void setVerticalGradient(cairo_t* cr, double y0, const Argb& top, double y1, const Argb& bottom) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(pattern, 0, top);
    addStop(pattern, 1, bottom);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
    cairo_set_source(cr, pattern);
    // cairo_set_source keeps its own reference to the pattern, so dropping ours here leaves the
    // source valid.
    cairo_pattern_destroy(pattern);
}

const Argb kHeaderTop{255, 42, 36, 30};
const Argb kHeaderBottom{255, 27, 23, 19};
const Argb kHeaderLine{255, 74, 60, 42};

struct ButtonFill {
    Argb top, bottom;
};
const ButtonFill kNormalFill{{255, 227, 187, 90}, {255, 184, 136, 42}};
const ButtonFill kHoveredFill{{255, 242, 206, 116}, {255, 201, 152, 53}};
// The normal stops swapped, so a pressed button shows its normal gradient upside down.
const ButtonFill kPressedFill{kNormalFill.bottom, kNormalFill.top};
const Argb kButtonBorder{255, 122, 88, 20};
// The gloss keeps one colour and fades from alpha 90 to 0, leaving the body's gradient showing
// through lower down.
const Argb kGlossTop{90, 246, 224, 168};
const Argb kGlossBottom{0, 246, 224, 168};
const Argb kInk{255, 43, 28, 5};

void fillHeaderGradient(cairo_t* cr, int width, int headerHeight) {
    setVerticalGradient(cr, 0, kHeaderTop, headerHeight, kHeaderBottom);
    // Runs from x = -1 to width + 1, one pixel past each side, so the full width is covered.
    cairo_rectangle(cr, -1, 0, width + 2, headerHeight);
    cairo_fill(cr);
}

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // Starting a new sub-path stops a line being drawn from any current point to the first arc.
    cairo_new_sub_path(cr);
    // Four quarter arcs, clockwise from the top-right corner, each centred `radius` in from its
    // corner; close_path joins the last arc back to the first.
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Reads points[0] before checking count, so callers must pass at least one point.
void fillPolygon(cairo_t* cr, const double (*points)[2], int count) {
    cairo_move_to(cr, points[0][0], points[0][1]);
    for (int i = 1; i < count; ++i)
        cairo_line_to(cr, points[i][0], points[i][1]);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// `c` is the icon's vertical centre; x runs 16–28, left of the label box that begins at x = 28.
// Home gives a five-point house; any other icon gives a left-pointing triangle. With h = 30 and no
// press, c = 15: the arrow's tip is at (17, 15) and its back corners at (26.25, 9.75) and (26.25,
// 20.25).
void paintIcon(cairo_t* cr, WebViewButtonIcon icon, double c) {
    if (icon == WebViewButtonIcon::Home) {
        const double house[][2] = {{22, c - 6}, {28, c - 0.5}, {26, c + 5.5}, {18, c + 5.5}, {16, c - 0.5}};
        fillPolygon(cr, house, 5);
    } else {
        const double arrow[][2] = {{17, c}, {26.25, c - 5.25}, {26.25, c + 5.25}};
        fillPolygon(cr, arrow, 3);
    }
}

// Centred in the rectangle (x, y, width, height): 10.5 points, bold, at 96 dots per inch.
void paintLabel(cairo_t* cr, const PaintedButton& button, double x, double y, double width, double height) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // A fixed 96 dpi makes 10.5 points always 14 pixels. pango_layout_context_changed is then
    // needed so the layout measures with the new resolution.
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96);
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, button.fontFamily.empty() ? "Sans" : button.fontFamily.c_str());
    // Pango sizes are in 1/PANGO_SCALE points: 10.5 × 1024 = 10752.
    pango_font_description_set_size(font, int(10.5 * PANGO_SCALE));
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, button.label.c_str(), -1);
    int textWidth = 0;
    int textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    // Moves to the top-left corner that centres the text. For example, a box 80 wide holding text
    // 50 wide starts at x + 15.
    cairo_move_to(cr, x + (width - textWidth) / 2.0, y + (height - textHeight) / 2.0);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

} // namespace

void paintWebViewHeader(cairo_t* cr, int width, int headerHeight) {
    // A zero or negative width paints nothing; headerHeight is not checked.
    if (width <= 0)
        return;
    cairo_save(cr);
    fillHeaderGradient(cr, width, headerHeight);
    setColour(cr, kHeaderLine);
    cairo_set_line_width(cr, 1);
    // A 1-pixel line centred half a pixel up covers exactly row headerHeight - 1 instead of
    // blurring across two rows.
    cairo_move_to(cr, 0, headerHeight - 0.5);
    cairo_line_to(cr, width, headerHeight - 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paintWebViewButton(cairo_t* cr, const PaintedButton& button) {
    const double w = button.width;
    const double h = button.height;
    // The body is inset 1 pixel on every side, so a side of 2 or less would leave no body to draw.
    if (w <= 2 || h <= 2)
        return;
    cairo_save(cr);

    // The header behind the button, as it is at the button's place.
    cairo_save(cr);
    // Shifting up by `top` puts the header gradient at the same height it has in the strip, so the
    // button's corners blend into it. The inner save/restore undoes the shift.
    cairo_translate(cr, 0, -button.top);
    fillHeaderGradient(cr, button.headerWidth, button.headerHeight);
    cairo_restore(cr);

    // Pressed takes precedence over hovered.
    const ButtonFill& fill = button.pressed ? kPressedFill : button.hovered ? kHoveredFill : kNormalFill;
    // The 1-pixel inset keeps the border stroke inside the button. The corner radius scales with
    // height: h = 30 gives 9.
    roundedRectangle(cr, 1, 1, w - 2, h - 2, 0.3 * h);
    setVerticalGradient(cr, 1, fill.top, h - 1, fill.bottom);
    // Both _preserve calls keep the rounded path, so it can be stroked and then used as the gloss
    // clip.
    cairo_fill_preserve(cr);
    setColour(cr, kButtonBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke_preserve(cr);

    if (!button.pressed) {
        cairo_save(cr);
        // Clips to the rounded body so the gloss rectangle's square corners don't spill past it.
        cairo_clip(cr);
        // The top 55% of the inner height: h = 30 gives 0.55 × 28 = 15.4.
        const double glossHeight = 0.55 * (h - 2);
        setVerticalGradient(cr, 1, kGlossTop, 1 + glossHeight, kGlossBottom);
        cairo_rectangle(cr, 1, 1, w - 2, glossHeight);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // A pressed button skips the gloss, so the rounded path is still set here. Without this call
    // it would join the icon's fill and flood the body with ink.
    cairo_new_path(cr);

    setColour(cr, kInk);
    // Pressing moves the icon and label down one pixel.
    const double shift = button.pressed ? 1 : 0;
    paintIcon(cr, button.icon, 0.5 * h + shift);
    // The label box spans x = 28 to w - 12, to the right of the icon.
    paintLabel(cr, button, 28, shift, w - 40, h);
    cairo_restore(cr);
}

} // namespace os
} // namespace zant
