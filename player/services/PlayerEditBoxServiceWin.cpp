/*
 * Places the game window's two edit boxes through the dialog backend. Both windows are made
 * together on the first show or font call. One owned font is handed to both, so a font set before
 * either box is shown still reaches them. Rectangle values become whole pixels before placing.
 */
#include "player/services/PlayerEditBoxServiceWin.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using zant::os::EditFont;
using zant::os::EditWindow;

namespace player {

namespace {

// value * numerator / denominator, rounded half away from zero.
int mulDivRounded(int value, int numerator, int denominator) {
    // The 64-bit product keeps size times pixels per inch from overflowing int. Example: size 12
    // at 96 per inch gives (1152 + 36) / 72 = 16.
    const int64_t product = int64_t(value) * numerator;
    const int64_t half = denominator / 2;
    // Negative products subtract half, so rounding is symmetric: -5 * 1 / 2 gives (-5 - 1) / 2 =
    // -3.
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Cut to a whole pixel; values no screen has (and NaN) are held to a bound first.
int pixelOf(float value) {
    constexpr float kLimit = 1000000.0f;
    // NaN fails every comparison, so it is tested first. Clamping keeps the float-to-int cast in
    // range, and the cast then truncates toward zero.
    return std::isnan(value) ? 0 : int(std::max(-kLimit, std::min(value, kLimit)));
}

} // namespace

PlayerEditBoxServiceWin::~PlayerEditBoxServiceWin() {
    // Detaches the font from both windows while they still exist; the member windows are destroyed
    // only after this body.
    useFont(nullptr);
}

void PlayerEditBoxServiceWin::showSingleLine(const cocos2d::Rect& rect) {
    makeWindows();
    show(_singleLine.get(), rect);
}

void PlayerEditBoxServiceWin::showMultiLine(const cocos2d::Rect& rect) {
    makeWindows();
    show(_multiLine.get(), rect);
}

void PlayerEditBoxServiceWin::setFont(const std::string& name, int size) {
    makeWindows();
    // The old font is dropped first, so if creating the new one fails, both boxes are left with no
    // font rather than the old one.
    useFont(nullptr);
    zant::os::DialogBackend* backend = zant::os::dialogBackend();
    const int height = mulDivRounded(size, backend->verticalPixelsPerInch(_window), 72);
    unsigned errorCode = 0;
    std::shared_ptr<EditFont> font = backend->createFont(name, height, errorCode);
    if (!font) {
        cocos2d::log("PlayerEditBoxServiceWin::setFont() - create HFONT for font \"%s\" failed, error code = 0x%08x",
                     name.c_str(), errorCode);
        return;
    }
    useFont(std::move(font));
}

void PlayerEditBoxServiceWin::makeWindows() {
    if (_windowsMade)
        return;
    // The flag is set before creating, so creation is never retried. A window the backend did not
    // give stays null, and show skips it.
    _windowsMade = true;
    zant::os::DialogBackend* backend = zant::os::dialogBackend();
    _singleLine = backend->createEditWindow(_window, false);
    _multiLine = backend->createEditWindow(_window, true);
}

void PlayerEditBoxServiceWin::show(EditWindow* window, const cocos2d::Rect& rect) {
    if (window)
        window->showAt(
            {pixelOf(rect.origin.x), pixelOf(rect.origin.y), pixelOf(rect.size.width), pixelOf(rect.size.height)});
}

// Both windows let go of the old font before it goes.
void PlayerEditBoxServiceWin::useFont(std::shared_ptr<EditFont> font) {
    _font = std::move(font);
    for (EditWindow* window : {_singleLine.get(), _multiLine.get()}) {
        if (window)
            window->setFont(_font);
    }
}

} // namespace player
