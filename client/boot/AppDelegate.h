#pragma once

// The game's application object. Launching starts the resource update behind its scene; only
// when the update is over does the boot step set up the Lua host and run "src/main.lua".

#include "engine/platform/Application.h"

#include <functional>

class AppDelegate : public cocos2d::Application {
public:
    // Names the boot step's stages as they start ("open_ui_module", "src/main.lua", ...).
    using BootTrace = std::function<void(const char* stage)>;

    AppDelegate();
    ~AppDelegate() override;

    bool onLaunchFinished() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    void setupGLContextAttributes() override;

    // Runs once, from the update's completion, on the main thread.
    void bootGame();

    // For tests: what the boot step reports; empty (the default) reports nothing.
    static void setBootTrace(BootTrace trace);

    // The scheduler key of the full collection that follows the boot.
    static const char* const kGcAfterBootKey; // "ZANT_lua_gc_after_boot"
};
