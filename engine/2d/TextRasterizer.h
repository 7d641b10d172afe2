#pragma once

#include "engine/2d/FontDefinition.h"
#include "engine/math/Color.h"
#include "engine/math/Size.h"

#include <string>
#include <vector>

namespace cocos2d {

// How a block of text is set: font, size in points (one point per pixel), the box it is set in
// (a zero side grows with the text), alignment inside the box, colours and an optional outline.
struct TextStyle {
    std::string fontName;
    float fontSize = 12.0f;
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    Color4B textColor = Color4B(255, 255, 255, 255);
    // Outline width in pixels; 0 for none.
    int outlineSize = 0;
    Color4B outlineColor = Color4B(0, 0, 0, 255);
};

// Straight-alpha RGBA pixels, rows top first.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Sets UTF-8 text with FreeType: lines break at line feeds and, inside a box with a width, at
// the last blank that fits (or mid-word when a word alone is too wide). All on the CPU, so it
// works without a GL context. Main thread only (shares one FreeType library and its faces).
class TextRasterizer {
public:
    // Size of the block as render() would make it; zero for empty text without dimensions or
    // when no font can be opened.
    static Size measure(const std::string& utf8, const TextStyle& style);
    // False (empty bitmap) when the block is empty or no font can be opened.
    static bool render(const std::string& utf8, const TextStyle& style, TextBitmap* out);

    // The font file a name stands for: an existing .ttf/.otf file found through FileUtils, a
    // DejaVu face for the generic names, DejaVu Sans for everything else. Empty when even that
    // is missing.
    static std::string resolveFontFile(const std::string& fontName);

    // Code points of UTF-8 text; malformed sequences become U+FFFD.
    static std::u32string decodeUtf8(const std::string& utf8);
};

} // namespace cocos2d
