#pragma once

// The screen the development runtime shows while it waits for a development tool: background,
// a pulsing play button that starts the entry file by hand, the player's address, the version
// texts and a status line showing the file being received. Main thread.

#include "engine/2d/Layer.h"

namespace cocos2d {
class Image;
class Label;
class Sprite;
} // namespace cocos2d

class ConnectWaitLayer : public cocos2d::Layer {
public:
    CREATE_FUNC(ConnectWaitLayer);

    bool init() override;
    // Shows the file-push server's latest transfer name once there is one.
    void update(float dt) override;

    cocos2d::Label* getStatusLabel() const { return _statusLabel; }
    cocos2d::Sprite* getPlayButton() const { return _playButton; }

protected:
    ConnectWaitLayer() = default;
    ~ConnectWaitLayer() override;

private:
    void addPictures(bool landscape);
    void addLabels();
    void listenToPlayButton();
    bool isOnPlayButton(const cocos2d::Vec2& location) const;

    cocos2d::Image* _backgroundImage = nullptr;
    cocos2d::Image* _playImage = nullptr;
    cocos2d::Image* _shineImage = nullptr;
    cocos2d::Sprite* _playButton = nullptr;
    cocos2d::Label* _statusLabel = nullptr;
};
