// Font files (whatever FreeType opens: TrueType, OpenType, collections) set as a label's font:
// text is measured and drawn or the font refused, never a crash or a canvas past the budget.
// Each input is a file of its own name, as the face cache keys faces by path.

#include "engine/2d/TextRasterizer.h"
#include "engine/platform/PixelBudget.h"
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned long inputs = 0;
    const std::string path =
        fuzz::writeScratchFile("font" + std::to_string(++inputs) + ".ttf", fuzz::textOf(data, size));
    cocos2d::TextStyle style;
    style.fontName = path;
    style.fontSize = 24;
    style.outlineSize = 1;
    cocos2d::TextBitmap bitmap;
    if (cocos2d::TextRasterizer::render("Ag\xE1\xBB\x87 \xE2\x82\xAC\nfi", style, &bitmap) &&
        (!cocos2d::withinPixelBudget(bitmap.width, bitmap.height) ||
         bitmap.rgba.size() != size_t(bitmap.width) * size_t(bitmap.height) * 4))
        std::abort();
    std::remove(path.c_str());
    return 0;
}
