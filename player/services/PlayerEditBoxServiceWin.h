#pragma once

// The two edit boxes of the game's window (one line, several lines), as edit windows of the
// dialog backend (os/window/DialogBackend.h) placed over the window's content. They are made on first
// use, so that a game that never asks for one does not start the toolkit. Hiding, text, colour
// and input format are left to the game's own text fields: those calls do nothing.

#include "os/window/DialogBackend.h"
#include "player/services/PlayerEditBoxServiceProtocol.h"

#include <memory>

struct GLFWwindow;

namespace player {

class PlayerEditBoxServiceWin : public PlayerEditBoxServiceProtocol {
public:
    explicit PlayerEditBoxServiceWin(GLFWwindow* window) : _window(window) {}
    ~PlayerEditBoxServiceWin() override;

    void showSingleLine(const cocos2d::Rect& rect) override;
    void showMultiLine(const cocos2d::Rect& rect) override;
    void hide() override {}
    void setText(const std::string&) override {}
    // The height in pixels is the size in points at the screen's pixels per inch.
    void setFont(const std::string& name, int size) override;
    void setFontColor(const cocos2d::Color3B&) override {}
    void setInputFormat(int) override {}

private:
    void makeWindows();
    void show(zant::os::EditWindow* window, const cocos2d::Rect& rect);
    void useFont(std::shared_ptr<zant::os::EditFont> font);

    GLFWwindow* _window;
    bool _windowsMade = false;
    std::unique_ptr<zant::os::EditWindow> _singleLine;
    std::unique_ptr<zant::os::EditWindow> _multiLine;
    std::shared_ptr<zant::os::EditFont> _font;
};

} // namespace player
