#include "engine/extension/ControlButton.h"

#include "engine/2d/Label.h"

#include <new>

namespace cocos2d {
namespace extension {

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlButton(), [&](ControlButton* button) {
        return button->initWithTitle(title, fontName, fontSize);
    });
}

bool ControlButton::init() {
    return initWithTitle("", "Arial", 12.0f);
}

bool ControlButton::initWithTitle(const std::string& title, const std::string& fontName, float fontSize) {
    if (!Control::init())
        return false;
    _titleLabel = Label::createWithSystemFont(title, fontName, fontSize);
    if (!_titleLabel)
        return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _titleLabel->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(_titleLabel);
    setTitle(title);
    return true;
}

void ControlButton::setTitle(const std::string& title) {
    _titleLabel->setString(title);
    setContentSize(_titleLabel->getContentSize());
}

const std::string& ControlButton::getTitle() const {
    return _titleLabel->getString();
}

} // namespace extension
} // namespace cocos2d
