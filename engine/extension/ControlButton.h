#pragma once

#include "engine/extension/Control.h"

#include <string>

namespace cocos2d {

class Label;

namespace extension {

// A control showing a title; its size is the title's. Builder scenes and scripts make buttons
// of it and listen to its control events.
class ControlButton : public Control {
public:
    CREATE_FUNC(ControlButton);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);

    void setTitle(const std::string& title);
    // Empty without a title label.
    const std::string& getTitle() const;
    Label* getTitleLabel() const { return _titleLabel; }

protected:
    ControlButton() = default;
    bool init() override;

private:
    bool initWithTitle(const std::string& title, const std::string& fontName, float fontSize);
    void childRemoved(Node* child) override;

    // A part (NodePart.h): once a script removed it the button has no title.
    Label* _titleLabel = nullptr;
};

} // namespace extension
} // namespace cocos2d
