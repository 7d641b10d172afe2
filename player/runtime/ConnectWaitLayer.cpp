/*
 * Builds the wait screen in init. It first sets a design resolution from the config file's
 * orientation, then adds the pictures, the labels and the play button's touch listener, and asks
 * for update every frame. The three images come from the wait-screen picture makers and are kept
 * as members until the destructor releases them; sprites are made from them through the texture
 * cache under fixed keys. Pressing the play button squeezes it, and lifting the touch over it
 * selects the runtime by entry and launches the script. update shows the file server's transfer
 * name in the status label.
 */
#include "player/runtime/ConnectWaitLayer.h"

#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionScale.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Version.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/LocalAddress.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/runtime/VisibleAnchors.h"
#include "player/runtime/WaitScreenPictures.h"
#include "player/settings/RuntimeConfigFile.h"

#include <cstdio>

using namespace cocos2d;

namespace {

// The left margin of the address and status labels, and also the vertical gap between those two
// labels.
const int kLabelMargin = 72;

// Adds the image to the director's texture cache under key and makes a sprite of the resulting
// texture.
Sprite* spriteOf(Image* image, const std::string& key) {
    return Sprite::createWithTexture(Director::getInstance()->getTextureCache()->addImage(image, key));
}

Label* leftAlignedLabel(const std::string& text, float size) {
    Label* label = Label::createWithSystemFont(text, "", size);
    // A bottom-left anchor makes the position the label's lower-left corner, which the right
    // alignment of the version label relies on.
    label->setAnchorPoint(Vec2(0.0f, 0.0f));
    label->setAlignment(TextHAlignment::LEFT);
    return label;
}

// Rests 0.4 s, glows up and down over 3.2 s, rests 0.4 s; for ever.
Action* shinePulse() {
    // The shine starts at opacity 0, and the fades go to 200, 255, 200 and back to 0, so each 4 s
    // round ends where it began.
    return RepeatForever::create(Sequence::create(DelayTime::create(0.4f), FadeTo::create(0.8f, 200),
                                                  FadeTo::create(0.8f, 255), FadeTo::create(0.8f, 200),
                                                  FadeTo::create(0.8f, 0), DelayTime::create(0.4f), nullptr));
}

} // namespace

ConnectWaitLayer::~ConnectWaitLayer() {
    // CC_SAFE_RELEASE skips null pointers, as when Layer::init failed before addPictures ran.
    CC_SAFE_RELEASE(_backgroundImage);
    CC_SAFE_RELEASE(_playImage);
    CC_SAFE_RELEASE(_shineImage);
}

bool ConnectWaitLayer::init() {
    if (!Layer::init())
        return false;
    const bool landscape = RuntimeConfigFile::getInstance()->isLandscape();
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        // Landscape stretches 1280x800 to the screen; portrait keeps the full 800x1280 height. The
        // button positions in addPictures are in these design units.
        if (landscape)
            view->setDesignResolutionSize(1280, 800, ResolutionPolicy::EXACT_FIT);
        else
            view->setDesignResolutionSize(800, 1280, ResolutionPolicy::FIXED_HEIGHT);
    }
    // addPictures must run before listenToPlayButton, because the listener is attached to
    // _playButton.
    addPictures(landscape);
    addLabels();
    listenToPlayButton();
    scheduleUpdate();
    return true;
}

void ConnectWaitLayer::addPictures(bool landscape) {
    _backgroundImage = makeWaitBackground(landscape);
    _playImage = makePlayButton();
    _shineImage = makePlayShine();
    Sprite* background = spriteOf(_backgroundImage, "play_background");
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(VisibleAnchors::center());
    // Z orders: background 9000, labels 9001 to 9003, shine 9998 just under the button at 9999.
    addChild(background, 9000);

    const Vec2 buttonPosition = landscape ? Vec2(902, 400) : Vec2(400, 500);
    _playButton = spriteOf(_playImage, "play_enable");
    _playButton->setPosition(buttonPosition);
    addChild(_playButton, 9999);
    Sprite* shine = spriteOf(_shineImage, "shine");
    shine->setPosition(buttonPosition);
    // Set invisible here because shinePulse opens with a delay and would otherwise show a
    // full-opacity shine first.
    shine->setOpacity(0);
    shine->runAction(shinePulse());
    addChild(shine, 9998);
}

void ConnectWaitLayer::addLabels() {
    const std::string address = getLocalAddress();
    // An empty local address is shown as 0.0.0.0.
    Label* addressLabel = Label::createWithSystemFont("IP: " + (address.empty() ? "0.0.0.0" : address), "", 72);
    addressLabel->setAnchorPoint(Vec2(0.0f, 0.0f));
    const float left = VisibleAnchors::left().x + kLabelMargin;
    const float addressY = VisibleAnchors::top().y - 200;
    addressLabel->setPosition(Vec2(left, addressY));
    addChild(addressLabel, 9001);

    char versions[160];
    // snprintf cuts the text to 159 characters when the two versions are longer.
    std::snprintf(versions, sizeof versions, "runtimeVersion:%s \nengineVersion:%s",
                  RuntimeEngine::getInstance()->getVersion(), cocos2dVersion());
    Label* versionLabel = leftAlignedLabel(versions, 24);
    // Puts the label's right edge on the visible right edge, truncated to a whole pixel. Example:
    // right 1280, width 300.5 gives 979.5, drawn at 979.
    const float versionX =
        static_cast<float>(static_cast<int>(VisibleAnchors::right().x - versionLabel->getContentSize().width));
    versionLabel->setPosition(Vec2(versionX, VisibleAnchors::bottom().y));
    addChild(versionLabel, 9002);

    _statusLabel = leftAlignedLabel("waiting for debugger to connect ...", 36);
    _statusLabel->setPosition(Vec2(left, addressY - kLabelMargin));
    addChild(_statusLabel, 9003);
}

bool ConnectWaitLayer::isOnPlayButton(const Vec2& location) const {
    // The touch point is converted into the button's node space, so the test against its unscaled
    // content rectangle still holds while the press animation scales it.
    const Vec2 point = _playButton->convertToNodeSpace(location);
    const Size& size = _playButton->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(point);
}

void ConnectWaitLayer::listenToPlayButton() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        // Returning false ignores touches that begin off the button, and the ended callback is
        // then not called for that touch.
        if (!isOnPlayButton(touch->getLocation()))
            return false;
        // Stopping a running press animation first, then scaling back with ScaleTo to 1.0, means
        // the button always ends at full size.
        _playButton->stopAllActions();
        _playButton->runAction(Sequence::create(ScaleBy::create(0.05f, 0.9f), ScaleTo::create(0.125f, 1.0f), nullptr));
        return true;
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        // A touch that began on the button but is lifted elsewhere launches nothing.
        if (!isOnPlayButton(touch->getLocation()))
            return;
        RuntimeEngine* engine = RuntimeEngine::getInstance();
        engine->selectRuntimeByEntry();
        engine->launchScript("");
    };
    // The listener is tied to _playButton's place in the scene graph.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _playButton);
}

void ConnectWaitLayer::update(float) {
    const std::string name = FileServer::getInstance()->getTransferName();
    // An empty name leaves the current text in place, so the waiting text stays until the first
    // transfer.
    if (!name.empty())
        _statusLabel->setString(name);
}
