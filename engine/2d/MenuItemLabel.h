#pragma once

#include "engine/2d/MenuItem.h"

#include <string>

namespace cocos2d {

// A menu item shown as a label (any node); its size is the label's.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);

    Node* getLabel() const { return _label; }
    void setLabel(Node* label);

protected:
    MenuItemLabel() = default;
    bool initWithLabel(Node* label);
    void childRemoved(Node* child) override;

private:
    // A part (NodePart.h): null once a script removed it.
    Node* _label = nullptr;
};

// A menu item showing a text in the system font.
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create(const std::string& text);

protected:
    MenuItemFont() = default;
};

} // namespace cocos2d
