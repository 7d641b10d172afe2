#pragma once

#include "engine/math/BlendFunc.h"
#include "engine/math/VertexTypes.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/ui/Widget.h"

#include <string>

namespace cocos2d {
namespace ui {

class ImageRenderer;

// A container widget with a size of its own (placed by its lower left corner) and an optional
// background: a solid colour or a vertical gradient, and/or a picture stretched over it.
// Clipping is remembered but not drawn: children outside the layout stay visible.
class Layout : public Widget {
public:
    enum class BackGroundColorType {
        NONE,
        SOLID,
        GRADIENT,
    };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _startColor = _endColor = color; }
    // Gradient from start (top) to end (bottom).
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundColor() const { return _startColor; }
    const Color3B& getBackGroundEndColor() const { return _endColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _colorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }

    // False, with a log line, when the picture cannot be loaded.
    bool setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setBackGroundImageScale9Enabled(bool enabled);
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const std::string& getBackGroundImageFile() const;

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    std::string getDescription() const override { return "Layout"; }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Layout() = default;
    void onSizeChanged() override;

private:
    ImageRenderer* _backGroundImage = nullptr;
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _startColor = Color3B(255, 255, 255);
    Color3B _endColor = Color3B(255, 255, 255);
    uint8_t _colorOpacity = 255;
    bool _clippingEnabled = false;
    V3F_C4B_T2F _quad[4];
    TrianglesCommand _colorCommand;
};

} // namespace ui
} // namespace cocos2d
