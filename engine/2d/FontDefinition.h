/*
 * Plain style records for system-font text: alignment on each axis, a shadow and a stroke each
 * switched on by its own flag, and a fill colour with a separate alpha. The defaults make a
 * default-built definition white, opaque, centred and top-aligned, with font size 0.
 */
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Size.h"

namespace cocos2d {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0.0f;
    float _shadowOpacity = 0.0f;
};

struct FontStroke {
    bool _strokeEnabled = false;
    Color3B _strokeColor{0, 0, 0};
    unsigned char _strokeAlpha = 255;
    float _strokeSize = 0.0f;
};

// How a system-font label draws its text.
struct FontDefinition {
    std::string _fontName;
    int _fontSize = 0;
    TextHAlignment _alignment = TextHAlignment::CENTER;
    TextVAlignment _vertAlignment = TextVAlignment::TOP;
    Size _dimensions;
    Color3B _fontFillColor{255, 255, 255};
    unsigned char _fontAlpha = 255;
    FontShadow _shadow;
    FontStroke _stroke;
};

} // namespace cocos2d
