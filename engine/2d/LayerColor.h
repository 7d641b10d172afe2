#pragma once

#include "engine/2d/Layer.h"
#include "engine/math/BlendFunc.h"
#include "engine/math/VertexTypes.h"
#include "engine/renderer/TrianglesCommand.h"

namespace cocos2d {

// A layer filled with one colour over its content size (the window's design size unless given).
// Like every layer it is placed by its lower left corner.
class LayerColor : public Layer {
public:
    CREATE_FUNC(LayerColor);
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor() = default;

    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    V3F_C4B_T2F _quad[4];
    TrianglesCommand _command;
};

} // namespace cocos2d
