#pragma once

#include "engine/2d/MenuItemLabel.h"

#include <string>

namespace cocos2d {

// A menu item whose text is drawn from a character map picture: cells of itemWidth x
// itemHeight, the first showing startCharMap. The stand-in keeps the map's description and
// shows the text in the system font, at the cell height.
class MenuItemAtlasFont : public MenuItemLabel {
public:
    static MenuItemAtlasFont* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char startCharMap);

    const std::string& getCharMapFile() const { return _charMapFile; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    char getStartCharMap() const { return _startCharMap; }

protected:
    MenuItemAtlasFont() = default;

private:
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    char _startCharMap = ' ';
};

} // namespace cocos2d
