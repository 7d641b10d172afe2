#pragma once

#include "engine/ui/Widget.h"

namespace cocos2d {
namespace ui {

// A widget with a selected state that clicks change (how, each kind says). It takes touches
// from the start.
class AbstractCheckButton : public Widget {
public:
    bool init() override;

    void setSelected(bool selected) { _isSelected = selected; }
    bool isSelected() const { return _isSelected; }

protected:
    AbstractCheckButton() = default;

    bool _isSelected = false;
};

} // namespace ui
} // namespace cocos2d
