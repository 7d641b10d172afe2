/*
 * Builds autoreleased labels from a font name and size. Each is initialised as a system-font label
 * with no fixed dimensions, left and top aligned, and the no-argument form gives empty 12-point
 * sans-serif text.
 */
#include "engine/2d/LabelTTF.h"

#include <new>

namespace cocos2d {

LabelTTF* LabelTTF::create() {
    return create(std::string(), "sans-serif", 12.0f);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return autoreleasedIfInitialised(new (std::nothrow) LabelTTF(), [&](LabelTTF* label) {
        return label->initWithSystemFont(text, fontName, fontSize, Size::ZERO, TextHAlignment::LEFT,
                                         TextVAlignment::TOP);
    });
}

} // namespace cocos2d
