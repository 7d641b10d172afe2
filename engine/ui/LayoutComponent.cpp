/*
 * Stores a position as fractions of the parent's content size, on a component kept under a fixed
 * name. refreshLayout writes the owner's position from those fractions.
 */
#include "engine/ui/LayoutComponent.h"

#include "engine/2d/Node.h"
#include "engine/base/Autoreleased.h"

#include <new>

namespace cocos2d {
namespace ui {

const char* const LayoutComponent::NAME = "__ui_layout";

LayoutComponent* LayoutComponent::create() {
    // The component is named at creation, so a later getComponent(NAME) finds it.
    return autoreleased(new (std::nothrow) LayoutComponent(), [](LayoutComponent* component) {
        component->setName(NAME);
        return true;
    });
}

LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    // An existing component is returned, so a node never gets a second one. The node must not be
    // null.
    if (auto* bound = dynamic_cast<LayoutComponent*>(node->getComponent(NAME)))
        return bound;
    LayoutComponent* component = create();
    // Null when creation fails or the node does not accept the component.
    return component && node->addComponent(component) ? component : nullptr;
}

void LayoutComponent::setPositionPercent(const Vec2& percent) {
    _positionPercent = percent;
    _positionPercentEnabled = true;
}

void LayoutComponent::refreshLayout() {
    Node* owner = getOwner();
    Node* parent = owner ? owner->getParent() : nullptr;
    if (!parent || !_positionPercentEnabled)
        return;
    const Size& size = parent->getContentSize();
    // Worked example: a parent of 400 by 300 with percent (0.5, 0.25) moves the owner to (200,
    // 75).
    owner->setPosition(size.width * _positionPercent.x, size.height * _positionPercent.y);
}

} // namespace ui
} // namespace cocos2d
