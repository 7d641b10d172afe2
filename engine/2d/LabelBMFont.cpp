/*
 * Builds autoreleased bitmap-font labels that record the .fnt file name but initialise as a
 * 12-point sans-serif system-font label, left and top aligned, with no fixed dimensions.
 */
#include "engine/2d/LabelBMFont.h"

#include <new>

namespace cocos2d {

LabelBMFont* LabelBMFont::create() {
    return create(std::string(), std::string());
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    return autoreleasedIfInitialised(new (std::nothrow) LabelBMFont(), [&](LabelBMFont* label) {
        label->_fntFile = fntFile;
        return label->initWithSystemFont(text, "sans-serif", 12.0f, Size::ZERO, TextHAlignment::LEFT,
                                         TextVAlignment::TOP);
    });
}

} // namespace cocos2d
