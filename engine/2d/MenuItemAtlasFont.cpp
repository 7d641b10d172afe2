/*
 * Creates an autoreleased atlas-font item. It records the character map file, the cell size and
 * the first character, then initialises as a label item that shows the text in Arial at the cell
 * height.
 */
#include "engine/2d/MenuItemAtlasFont.h"

#include "engine/2d/Label.h"
#include "engine/base/Autoreleased.h"

namespace cocos2d {

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap) {
    return autoreleased(new (std::nothrow) MenuItemAtlasFont(), [&](MenuItemAtlasFont* item) {
        item->_charMapFile = charMapFile;
        item->_itemWidth = itemWidth;
        item->_itemHeight = itemHeight;
        item->_startCharMap = startCharMap;
        // A cell height of zero or less falls back to 12.
        const float size = itemHeight > 0 ? static_cast<float>(itemHeight) : 12.0f;
        return item->initWithLabel(Label::createWithSystemFont(text, "Arial", size));
    });
}

} // namespace cocos2d
