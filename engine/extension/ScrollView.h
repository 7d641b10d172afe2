#pragma once

#include "engine/2d/Layer.h"

namespace cocos2d {
namespace extension {

// A layer that shows a window (the view size) onto a larger container that can be scrolled and
// zoomed. The stand-in keeps offset and zoom; it does not clip or draw.
class ScrollView : public Layer {
public:
    CREATE_FUNC(ScrollView);

    void setViewSize(const Size& size) { _viewSize = size; }
    const Size& getViewSize() const { return _viewSize; }
    virtual void setContentOffset(const Vec2& offset) { _contentOffset = offset; }
    const Vec2& getContentOffset() const { return _contentOffset; }
    virtual void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

protected:
    ScrollView() = default;

private:
    Size _viewSize;
    Vec2 _contentOffset;
    float _zoomScale = 1.0f;
};

} // namespace extension
} // namespace cocos2d
