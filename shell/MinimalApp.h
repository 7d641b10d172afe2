#pragma once

#include "engine/platform/Application.h"

// Stand-in for the game's application delegate until the client boots Lua: opens the view
// (a window, or none when headless), shows an empty scene and keeps the loop running.
class MinimalApp : public cocos2d::Application {
public:
    bool onLaunchFinished() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    void setupGLContextAttributes() override;
};
