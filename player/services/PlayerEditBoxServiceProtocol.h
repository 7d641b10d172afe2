#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "player/services/PlayerServiceProtocol.h"

#include <string>

namespace player {

class PlayerEditBoxServiceProtocol : public PlayerServiceProtocol {
public:
    // Shows the one-line (or several-lines) edit box at the rectangle of the game window's
    // content area (pixels) and gives it the keyboard.
    virtual void showSingleLine(const cocos2d::Rect& rect) = 0;
    virtual void showMultiLine(const cocos2d::Rect& rect) = 0;
    virtual void hide() = 0;
    virtual void setText(const std::string& text) = 0;
    // Both edit boxes; the size in points.
    virtual void setFont(const std::string& name, int size) = 0;
    virtual void setFontColor(const cocos2d::Color3B& color) = 0;
    virtual void setInputFormat(int format) = 0;
};

} // namespace player
