#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <chrono>
#include <functional>
#include <vector>

namespace cocos2d {

class ActionManager;
class Console;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Drives the frame: scheduler -> actions -> scene switch -> clear hook -> visit/draw ->
// render hook -> view swap -> autorelease pool drain. Main thread only.
class Director : public Ref {
public:
    static Director* getInstance();
    // Purges and deletes the director; the next getInstance makes a fresh one.
    static void destroyInstance();

    // One frame with the time measured since the previous frame.
    void mainLoop();
    // One frame with a fixed time step (tests, and headless runs that step themselves).
    void mainLoop(float dt);

    // The first scene; it becomes the running scene on the next frame.
    void runWithScene(Scene* scene);
    // Replaces the running scene (cleaned up) on the next frame.
    void replaceScene(Scene* scene);
    // Suspends the running scene (kept, not cleaned up) under the new one.
    void pushScene(Scene* scene);
    // Back to the scene below; ends the director when none is left.
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return _runningScene; }
    Scene* getNextScene() const { return _nextScene; }
    size_t getSceneCount() const { return _scenesStack.size(); }

    // The loop ends at the next frame: scenes are cleaned up and the view is told to end.
    void end();
    bool isEnded() const { return _ended; }
    void purgeDirector();
    // Purges at the next frame and starts afresh, not ended.
    void restart();
    // Purges now and starts afresh (tests use it between cases).
    void restartDirector();

    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    void setAnimationInterval(double interval);
    double getAnimationInterval() const { return _animationInterval; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return !_invalid; }

    unsigned int getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }
    // Seconds since the director was created, advanced by each frame's delta.
    double getTotalTime() const { return _totalTime; }

    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // The view is retained; it gives the design and visible sizes and is polled/swapped each frame.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _openGLView; }

    // Made by the director, deleted with it; setRenderer hands the director another one to own.
    Renderer* getRenderer() const { return _renderer; }
    void setRenderer(Renderer* renderer);
    // The process-wide texture cache.
    TextureCache* getTextureCache() const;
    // The remote console, made on first use (not listening until asked); deleted with the director.
    Console* getConsole();
    // Called once per drawn frame before the scene is visited (clears the frame buffer).
    void setClearHook(std::function<void()> hook) { _clearHook = std::move(hook); }
    // Called once per drawn frame after the scene is visited (runs the queued render commands).
    void setRenderHook(std::function<void()> hook) { _renderHook = std::move(hook); }

    // Design size; the view's when one is set, else 960x640.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Between view coordinates (origin top-left, y down) and GL coordinates (origin bottom-left).
    Vec2 convertToGL(const Vec2& uiPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float scaleFactor) { _contentScaleFactor = scaleFactor; }

private:
    Director();
    ~Director() override;
    void init();
    void drawScene();
    void setNextScene();
    void calculateDeltaTime();
    void releaseScenes();
    // Tells a scene it leaves the stage and, with `cleanup`, that it is done. Its handlers may
    // replace, push or pop scenes meanwhile: the scene stays alive until they return, and every
    // caller reads the stack and the queued scene again afterwards.
    void stopScene(Scene* scene, bool cleanup);

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    GLView* _openGLView = nullptr;
    Renderer* _renderer = nullptr;
    Console* _console = nullptr;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    std::vector<Scene*> _scenesStack;
    bool _sendCleanupToScene = false;

    std::function<void()> _clearHook;
    std::function<void()> _renderHook;

    double _animationInterval = 1.0 / 60.0;
    double _oldAnimationInterval = 1.0 / 60.0;
    bool _invalid = false;
    bool _paused = false;
    bool _purgeDirectorInNextLoop = false;
    bool _restartDirectorInNextLoop = false;
    bool _ended = false;
    bool _nextDeltaTimeZero = true;

    unsigned int _totalFrames = 0;
    float _deltaTime = 0.0f;
    double _totalTime = 0.0;
    float _contentScaleFactor = 1.0f;
    std::chrono::steady_clock::time_point _lastUpdate;
};

} // namespace cocos2d
