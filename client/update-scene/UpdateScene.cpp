/*
 * Builds and updates the update scene's nodes. build asks layoutUpdateScene where things go and
 * adds the background. It then adds either the picture pill or the fallback track and fill layer,
 * and finally the status label. The picture pill is a Scale9Sprite from the pill image, or a
 * DrawNode drawn as a rectangle between two circles when the image is missing. Every node stored
 * in a member is retained through keep, so the pointer stays valid even after the scene drops that
 * child. forgetNodes releases them, from restore or the destructor. drawProgressPill resizes
 * whichever pill form exists.
 */
#include "client/update-scene/UpdateScene.h"

#include "client/updater/UpdaterOutput.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Macros.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

using namespace cocos2d;

namespace zant {

namespace {

const char* const kBackgroundFile = "autoupdate/bg.jpg";
const char* const kPillFile = "autoupdate/loadingbar.png";
const Color4F kPillColour(95 / 255.0f, 215 / 255.0f, 125 / 255.0f, 1.0f);
const unsigned int kCircleSegments = 40;

// Drawing order inside the scene.
const int kBackgroundZ = -5;
const int kTrackZ = 10;
const int kPillZ = 11;
const int kStatusZ = 12;

// Retains a node that may be null (CC_SAFE_RETAIN skips null) and hands it back, so create and
// retain fit in one expression.
template <typename T>
T* keep(T* node) {
    CC_SAFE_RETAIN(node);
    return node;
}

} // namespace

UpdateScene::~UpdateScene() {
    forgetNodes();
}

void UpdateScene::build(Scene* scene, const std::string& statusText) {
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    _background = keep(Sprite::create(kBackgroundFile));
    Size pictureSize;
    if (_background)
        pictureSize = _background->getContentSize();
    // A missing background leads to the fallback bar. A picture of zero size also does, because
    // the layout then reports no picture layout.
    const UpdateSceneLayout layout = layoutUpdateScene(visible, origin, _background ? &pictureSize : nullptr);
    if (_background) {
        _background->setScale(layout.pictureScale);
        _background->setPosition(layout.picturePosition);
        scene->addChild(_background, kBackgroundZ);
    }
    _pill = layout.pill;
    if (layout.pictureLayout)
        addPicturePill(scene);
    else
        addFallbackBar(scene);
    addStatusLabel(scene, statusText, layout.statusPosition);
}

// The pill image is stretched sideways only: its round ends (half its height each) stay whole.
void UpdateScene::addPicturePill(Scene* scene) {
    // The file check comes before the sprite is created. Without the file, _pillSprite stays null
    // and the DrawNode pill below is used.
    if (FileUtils::getInstance()->isFileExist(kPillFile))
        _pillSprite = keep(ui::Scale9Sprite::create(kPillFile));
    if (_pillSprite) {
        const Size image = _pillSprite->getOriginalSize();
        // Example: a 200 x 40 image gets caps of 20 at each side and 8 at top and bottom, leaving
        // a centre of 160 x 24. An image under 4 points keeps the default insets and the 50-point
        // image height.
        if (image.width >= 4.0f && image.height >= 4.0f) {
            _pillImageHeight = image.height;
            const float cx = std::floor(image.height * 0.5f);
            const float cy = std::floor(image.height * 0.2f);
            _pillSprite->setCapInsets(
                Rect(cx, cy, std::max(0.0f, image.width - 2 * cx), std::max(0.0f, image.height - 2 * cy)));
        }
        _pillSprite->setAnchorPoint(Vec2::ZERO);
        _pillSprite->setPosition(_pill.left, _pill.bottom);
        // The image height is scaled to the pill height. Example: a 40-point image and a 10-point
        // pill give a scale of 0.25.
        _pillSprite->setScale(_pill.height / _pillImageHeight);
        // The sprite starts as a circle (width equal to height), and it stays hidden until a
        // percent above 0 is drawn.
        _pillSprite->setContentSize(Size(_pillImageHeight, _pillImageHeight));
        _pillSprite->setVisible(false);
        scene->addChild(_pillSprite, kPillZ);
        traceSink("loadingbar.png: Scale9Sprite pill");
        return;
    }
    _pillNode = keep(DrawNode::create());
    _pillNode->setPosition(_pill.left, _pill.bottom);
    scene->addChild(_pillNode, kPillZ);
    traceSink("loadingbar.png: KHONG co -> DrawNode pill");
}

void UpdateScene::addFallbackBar(Scene* scene) {
    // A semi-transparent track across the full bar width, drawn below the fill.
    LayerColor* track = LayerColor::create(Color4B(0, 0, 0, 130), _pill.maxWidth, _pill.height);
    track->setPosition(_pill.left, _pill.bottom);
    scene->addChild(track, kTrackZ);
    // The fill starts 1 point wide, and drawProgressPill sets its real width.
    _fillLayer = keep(LayerColor::create(Color4B(95, 215, 125, 255), 1.0f, _pill.height));
    _fillLayer->setPosition(_pill.left, _pill.bottom);
    scene->addChild(_fillLayer, kPillZ);
}

void UpdateScene::addStatusLabel(Scene* scene, const std::string& text, const Vec2& position) {
    _statusLabel = keep(
        Label::createWithSystemFont(text, "sans-serif", 25.0f, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP));
    if (!_statusLabel)
        return;
    _statusLabel->setTextColor(Color4B(255, 255, 255, 255));
    _statusLabel->enableOutline(Color4B(0, 0, 0, 255), 4);
    _statusLabel->setPosition(position);
    scene->addChild(_statusLabel, kStatusZ);
}

void UpdateScene::drawProgressPill(float percent) {
    percent = std::min(100.0f, std::max(0.0f, percent));
    // In the fallback layout, the fill grows linearly from 0 with no minimum width. Example: 50 %
    // of a 540-wide bar is 270.
    if (!_pillSprite && !_pillNode) {
        if (_fillLayer)
            _fillLayer->setContentSize(Size(_pill.maxWidth * percent / 100.0f, _pill.height));
        return;
    }
    const float width = pillWidth(_pill, percent);
    const float radius = _pill.height / 2.0f;
    if (_pillSprite) {
        _pillSprite->setVisible(percent > 0.0f);
        if (percent > 0.0f && _pill.height > 0.0f)
            _pillSprite->setContentSize(Size(width * _pillImageHeight / _pill.height, _pillImageHeight));
    }
    if (_pillNode) {
        _pillNode->clear();
        // At 0 %, the cleared node shows nothing.
        if (percent <= 0.0f)
            return;
        // The middle rectangle is skipped when pillWidth returned its minimum of one height,
        // because the two end circles already cover that width.
        if (width - 2 * radius > 0.01f)
            _pillNode->drawSolidRect(Vec2(radius, 0.0f), Vec2(width - radius, _pill.height), kPillColour);
        _pillNode->drawSolidCircle(Vec2(radius, radius), radius, 0.0f, kCircleSegments, kPillColour);
        _pillNode->drawSolidCircle(Vec2(width - radius, radius), radius, 0.0f, kCircleSegments, kPillColour);
    }
}

void UpdateScene::setStatus(const std::string& text) {
    if (_statusLabel)
        _statusLabel->setString(text);
}

void UpdateScene::restore() {
    setStatus("Đang khởi động game...");
    // The full pill is drawn while the nodes are still held. They stay in the scene afterwards,
    // and only this object's references are dropped.
    drawProgressPill(100.0f);
    forgetNodes();
}

void UpdateScene::forgetNodes() {
    // Each retained node is released and its member set to null. A later call, as when restore
    // runs and then the destructor, does nothing.
    CC_SAFE_RELEASE_NULL(_pillSprite);
    CC_SAFE_RELEASE_NULL(_pillNode);
    CC_SAFE_RELEASE_NULL(_background);
    CC_SAFE_RELEASE_NULL(_fillLayer);
    CC_SAFE_RELEASE_NULL(_statusLabel);
}

} // namespace zant
