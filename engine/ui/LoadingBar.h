#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace cocos2d {
namespace ui {

class ImageRenderer;

// A progress bar: its picture shown over a percentage of its width, growing from the left
// (or from the right). The picture is cut at the percentage, not squeezed.
class LoadingBar : public Widget {
public:
    enum class Direction {
        LEFT,
        RIGHT,
    };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percentage = 0.0f);
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage = 0.0f);
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    bool loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    const std::string& getFileName() const;

    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const;
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const;

    Size getVirtualRendererSize() const override;
    std::string getDescription() const override { return "LoadingBar"; }

protected:
    LoadingBar() = default;
    void onSizeChanged() override;

private:
    void showPercent();

    ImageRenderer* _barRenderer = nullptr;
    Direction _direction = Direction::LEFT;
    float _percent = 100.0f;
};

} // namespace ui
} // namespace cocos2d
