#pragma once

#include <string>

namespace cocos2d {

enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

// The font file and glyph set of a TrueType label. The custom glyphs are owned text, so a
// configuration never points into memory that someone else may free.
typedef struct _ttfConfig {
    std::string fontFilePath;
    int fontSize = 12;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    std::string customGlyphs;
    bool distanceFieldEnabled = false;
    int outlineSize = 0;
} TTFConfig;

} // namespace cocos2d
