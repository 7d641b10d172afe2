#pragma once

// Every picture the engine holds in memory (a decoded image, a texture's pixels, a text canvas)
// is refused past this many pixels before anything is allocated for it. A bound on each side is
// not enough: two sides within it still make gigabytes. 64 Mi pixels (8192 x 8192, 256 MiB as
// RGBA) is far above any screen the game draws on.

namespace cocos2d {

constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// False past the budget, and for NaN or infinite sides.
inline bool withinPixelBudget(double width, double height) {
    return width * height <= double(kMaxPixels);
}

} // namespace cocos2d
