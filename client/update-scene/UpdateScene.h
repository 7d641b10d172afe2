#pragma once

// The update scene's own drawing: the background picture, the progress pill (a stretched image,
// or rectangles and circles without one) or the plain bar without a picture, and the status line.
// The nodes belong to the scene; this keeps them (retained) only while the update runs.

#include "client/update-scene/UpdateSceneLayout.h"

#include <string>

namespace cocos2d {
class DrawNode;
class Label;
class LayerColor;
class Scene;
class Sprite;
namespace ui {
class Scale9Sprite;
}
} // namespace cocos2d

namespace zant {

class UpdateScene {
public:
    UpdateScene() = default;
    ~UpdateScene();
    UpdateScene(const UpdateScene&) = delete;
    UpdateScene& operator=(const UpdateScene&) = delete;

    // Adds the background, the pill or bar and the status line (showing statusText) to scene,
    // laid out in the Director's visible area.
    void build(cocos2d::Scene* scene, const std::string& statusText);

    // Draws the pill, or the bar, for a shown percent (clamped to 0..100).
    void drawProgressPill(float percent);
    void setStatus(const std::string& text);

    // The update is over: a full pill and the starting text stay on screen until the game
    // replaces the scene; the nodes are forgotten.
    void restore();

    cocos2d::Sprite* getBackground() const { return _background; }
    cocos2d::ui::Scale9Sprite* getPillSprite() const { return _pillSprite; }
    cocos2d::DrawNode* getPillNode() const { return _pillNode; }
    cocos2d::LayerColor* getFillLayer() const { return _fillLayer; }
    cocos2d::Label* getStatusLabel() const { return _statusLabel; }
    const PillGeometry& getPill() const { return _pill; }
    float getPillImageHeight() const { return _pillImageHeight; }

private:
    void addPicturePill(cocos2d::Scene* scene);
    void addFallbackBar(cocos2d::Scene* scene);
    void addStatusLabel(cocos2d::Scene* scene, const std::string& text, const cocos2d::Vec2& position);
    void forgetNodes();

    cocos2d::Sprite* _background = nullptr;
    cocos2d::LayerColor* _fillLayer = nullptr;
    cocos2d::Label* _statusLabel = nullptr;
    cocos2d::ui::Scale9Sprite* _pillSprite = nullptr;
    cocos2d::DrawNode* _pillNode = nullptr;
    // The pill in the picture layout, the bar in the fallback layout.
    PillGeometry _pill;
    // Height of the pill image; the sprite is sized in image units and scaled to the pill.
    float _pillImageHeight = 50.0f;
};

} // namespace zant
