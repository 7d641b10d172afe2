/*
 * Builds menu items shown by a label node. initWithLabel centres the item's anchor and attaches
 * the label through setLabel, which takes out any previous label, pins the new one to the item's
 * lower left and sizes the item to it. childRemoved keeps the label field in step when the label
 * node is removed.
 */
#include "engine/2d/MenuItemLabel.h"

#include "engine/2d/Label.h"
#include "engine/2d/NodePart.h"
#include "engine/base/Autoreleased.h"

namespace cocos2d {

namespace {

// Text size used for MenuItemFont labels.
const float kFontSize = 32;

} // namespace

MenuItemLabel* MenuItemLabel::create(Node* label) {
    return autoreleased(new (std::nothrow) MenuItemLabel(),
                        [&](MenuItemLabel* item) { return item->initWithLabel(label); });
}

bool MenuItemLabel::initWithLabel(Node* label) {
    if (!init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (_label)
        removeChild(_label, true);
    if (!label)
        return;
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2::ZERO);
    adoptPart(this, _label, label);
    // The size is taken only when the label ended up held as the item's part.
    if (_label)
        setContentSize(_label->getContentSize());
}

void MenuItemLabel::childRemoved(Node* child) {
    forgetPart(_label, child);
}

MenuItemFont* MenuItemFont::create(const std::string& text) {
    return autoreleased(new (std::nothrow) MenuItemFont(), [&](MenuItemFont* item) {
        return item->initWithLabel(Label::createWithSystemFont(text, "Arial", kFontSize));
    });
}

} // namespace cocos2d
