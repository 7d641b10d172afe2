#pragma once

#include "engine/base/Ref.h"

namespace cocos2d {
namespace ui {

// Space kept around a widget in a layout.
struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
};

// How a layout places one widget; the stand-in keeps the margin.
class LayoutParameter : public Ref {
public:
    static LayoutParameter* create();

    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }

protected:
    LayoutParameter() = default;

private:
    Margin _margin;
};

} // namespace ui
} // namespace cocos2d
