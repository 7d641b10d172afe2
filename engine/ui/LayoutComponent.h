#pragma once

#include "engine/2d/Component.h"
#include "engine/math/Vec2.h"

namespace cocos2d {
namespace ui {

// Places its node against its parent's size: a position given as fractions of the parent's
// content size, applied by refreshLayout (Helper::doLayout runs it when a parent was resized).
class LayoutComponent : public Component {
public:
    // The name a node keeps it under.
    static const char* const NAME;

    static LayoutComponent* create();
    // The node's layout component, made and added when it has none.
    static LayoutComponent* bindLayoutComponent(Node* node);

    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() const { return _positionPercent; }
    bool isPositionPercentEnabled() const { return _positionPercentEnabled; }

    // Moves the owner to its place in its parent; nothing without an owner, a parent or a
    // percent position.
    void refreshLayout();

private:
    LayoutComponent() = default;

    Vec2 _positionPercent;
    bool _positionPercentEnabled = false;
};

} // namespace ui
} // namespace cocos2d
