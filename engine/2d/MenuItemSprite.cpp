/*
 * Builds menu items that switch between a normal, a selected and a disabled node, each held as a
 * part anchored at its lower left. show makes exactly the given node visible among those present,
 * and selected, unselected and setEnabled choose which node to pass. The item takes the normal
 * node's size, and MenuItemImage builds the three nodes as sprites from files.
 */
#include "engine/2d/MenuItemSprite.h"

#include "engine/2d/NodePart.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Autoreleased.h"

namespace cocos2d {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return autoreleased(new (std::nothrow) MenuItemSprite(),
                        [&](MenuItemSprite* item) { return item->initWithImages(normal, selected, disabled); });
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled) {
    if (!init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    for (Node* image : {normal, selected, disabled})
        if (image)
            image->setAnchorPoint(Vec2::ZERO);
    adoptPart(this, _normal, normal);
    adoptPart(this, _selected, selected);
    adoptPart(this, _disabled, disabled);
    // Without a normal node the item keeps the size init gave it.
    if (_normal)
        setContentSize(_normal->getContentSize());
    show(_normal);
    return true;
}

void MenuItemSprite::childRemoved(Node* child) {
    forgetPart(_normal, child);
    forgetPart(_selected, child);
    forgetPart(_disabled, child);
}

void MenuItemSprite::show(Node* image) {
    // Passing null hides every node that is present.
    for (Node* each : {_normal, _selected, _disabled})
        if (each)
            each->setVisible(each == image);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    // Without a selected node the normal one stays shown while pressed.
    show(_selected ? _selected : _normal);
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    show(_normal);
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // A disabled item shows the disabled node only when one exists; otherwise it shows the normal
    // one.
    show(enabled || !_disabled ? _normal : _disabled);
}

MenuItemImage* MenuItemImage::create() {
    return autoreleased(new (std::nothrow) MenuItemImage(),
                        [](MenuItemImage* item) { return item->initWithImages(nullptr, nullptr, nullptr); });
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return autoreleased(new (std::nothrow) MenuItemImage(), [&](MenuItemImage* item) {
        // If Sprite::create returns null for a file, that image stays null and the item carries on
        // without it.
        return item->initWithImages(Sprite::create(normal), Sprite::create(selected), nullptr);
    });
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return autoreleased(new (std::nothrow) MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithImages(Sprite::create(normal), Sprite::create(selected), Sprite::create(disabled));
    });
}

} // namespace cocos2d
