/*
 * Builds a control whose content size follows a system-font label. create and init both go through
 * initWithTitle. The label is adopted as a part; once it is removed, childRemoved forgets it, so
 * setTitle does nothing and getTitle returns empty.
 */
#include "engine/extension/ControlButton.h"

#include "engine/2d/Label.h"
#include "engine/2d/NodePart.h"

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
    Label* label = Label::createWithSystemFont(title, fontName, fontSize);
    if (!label)
        return false;
    // A middle anchor makes the position the button's centre, while the label, anchored bottom
    // left, fills the content box from its origin.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    adoptPart(this, _titleLabel, label);
    // Called after the label is adopted, so the content size is copied from the label's.
    setTitle(title);
    return true;
}

void ControlButton::childRemoved(Node* child) {
    forgetPart(_titleLabel, child);
}

void ControlButton::setTitle(const std::string& title) {
    if (!_titleLabel)
        return;
    _titleLabel->setString(title);
    setContentSize(_titleLabel->getContentSize());
}

const std::string& ControlButton::getTitle() const {
    // A static empty string, so the returned reference stays valid after the call.
    static const std::string none;
    return _titleLabel ? _titleLabel->getString() : none;
}

} // namespace extension
} // namespace cocos2d
