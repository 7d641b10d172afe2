#pragma once

#include "engine/2d/MenuItem.h"

#include <string>

namespace cocos2d {

// A menu item shown as one of three nodes: normal, selected (while pressed) and disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);

    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selected; }
    Node* getDisabledImage() const { return _disabled; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    bool initWithImages(Node* normal, Node* selected, Node* disabled);
    void childRemoved(Node* child) override;

private:
    void show(Node* image);

    // Parts (NodePart.h): null once a script removed them.
    Node* _normal = nullptr;
    Node* _selected = nullptr;
    Node* _disabled = nullptr;
};

// A menu item whose three nodes are sprites made from image files.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled);

protected:
    MenuItemImage() = default;
};

} // namespace cocos2d
