#pragma once

#include "engine/2d/LayerColor.h"

namespace cocos2d {

// A colour layer whose colour runs from a start colour to an end colour along a direction
// (default (0, -1): start at the top, end at the bottom). Each corner takes the colour of its
// place along the direction; the quad blends between the corners.
class LayerGradient : public LayerColor {
public:
    CREATE_FUNC(LayerGradient);
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    bool init() override;
    using LayerColor::initWithColor;
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);

    const Color4B& getStartColor4B() const { return _startColor; }
    const Color4B& getEndColor4B() const { return _endColor; }
    void setStartColor(const Color4B& color) { _startColor = color; }
    void setEndColor(const Color4B& color) { _endColor = color; }
    // A zero vector keeps the one before.
    void setVector(const Vec2& vector);
    const Vec2& getVector() const { return _vector; }

    // The colour drawn at a corner of the content, given as (0 or 1, 0 or 1) from the lower left.
    Color4B cornerColor(float cornerX, float cornerY) const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerGradient() = default;

private:
    Color4B _startColor = Color4B(0, 0, 0, 255);
    Color4B _endColor = Color4B(0, 0, 0, 255);
    Vec2 _vector = Vec2(0.0f, -1.0f);
};

} // namespace cocos2d
