/*
 * Runs each frame for one process-wide director: a frame first applies a pending purge or restart,
 * else measures or takes the time step, updates the scheduler and actions unless paused, switches
 * to the queued scene, then clears, visits the running scene and renders through the hooks before
 * swapping the view and draining the autorelease pool. Each scene on the stack holds one retain,
 * and the queued scene (_nextScene) always points at a stack entry; it becomes _runningScene, with
 * a retain of its own, only inside drawScene. end and restart only set flags, so their teardown
 * happens at the start of the next mainLoop.
 */
#include "engine/base/Director.h"

#include "engine/2d/ActionManager.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Console.h"
#include "engine/base/Macros.h"
#include "engine/base/Retained.h"
#include "engine/base/Scheduler.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/math/Mat4.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

// The Director needs only these GLView operations (the platform view implements them):
//   getDesignResolutionSize(), getVisibleSize(), getVisibleOrigin()  - sizes for the scene
//   pollEvents() at the start of a drawn frame, swapBuffers() at its end
//   end() when the director is purged, isOpenGLReady(), windowShouldClose() (the run loop's)
// and retain()/release(), as it is a Ref.

namespace cocos2d {

namespace {
Director* directorInstance = nullptr;
const Size defaultWinSize(960.0f, 640.0f);
} // namespace

// Created and initialised on the first call only; later calls return the same object until
// destroyInstance.
Director* Director::getInstance() {
    if (!directorInstance) {
        directorInstance = new Director();
        directorInstance->init();
    }
    return directorInstance;
}

void Director::destroyInstance() {
    if (!directorInstance)
        return;
    // The global pointer is cleared before the release so that a getInstance made afterwards
    // builds a new director instead of returning the one being freed.
    Director* director = directorInstance;
    director->purgeDirector();
    directorInstance = nullptr;
    director->release();
}

Director::Director() = default;

// The hooks capture this and read _renderer when called, so a renderer handed in later through
// setRenderer is the one they clear and render.
void Director::init() {
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
    // The director owns its renderer; the hooks clear the frame and run what the visit queued.
    _renderer = new Renderer();
    _clearHook = [this] { _renderer->clear(); };
    _renderHook = [this] { _renderer->render(); };
    _invalid = false;
    _ended = false;
    _paused = false;
    _nextDeltaTimeZero = true;
    _lastUpdate = std::chrono::steady_clock::now();
}

Director::~Director() {
    // Scenes are released first, while the scheduler, action manager and dispatcher still exist
    // for their exit and cleanup handlers.
    releaseScenes();
    CC_SAFE_RELEASE_NULL(_openGLView);
    CC_SAFE_RELEASE_NULL(_eventDispatcher);
    CC_SAFE_RELEASE_NULL(_actionManager);
    CC_SAFE_RELEASE_NULL(_scheduler);
    CC_SAFE_DELETE(_renderer);
    CC_SAFE_RELEASE_NULL(_console);
}

Console* Director::getConsole() {
    // Made lazily and released in the destructor; making it does not start listening.
    if (!_console)
        _console = new Console();
    return _console;
}

// --- the loop ---

void Director::mainLoop() {
    // When both flags are set, restart wins. Both are cleared before the call, so a new request
    // made by a handler during it counts for the next frame. This frame draws nothing.
    if (_purgeDirectorInNextLoop || _restartDirectorInNextLoop) {
        const bool restart = _restartDirectorInNextLoop;
        _purgeDirectorInNextLoop = _restartDirectorInNextLoop = false;
        restart ? restartDirector() : purgeDirector();
        return;
    }
    // Set after a purge (_ended) or stopAnimation (_invalid): no frame is drawn and the
    // autorelease pool is not drained.
    if (_ended || _invalid)
        return;
    calculateDeltaTime();
    drawScene();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::mainLoop(float dt) {
    // A pending purge or restart is handled exactly as in the measured loop.
    if (_purgeDirectorInNextLoop || _restartDirectorInNextLoop) {
        mainLoop();
        return;
    }
    if (_ended || _invalid)
        return;
    // A negative step is clamped, e.g. -0.5 becomes 0. _lastUpdate is still set so that a later
    // measured frame counts from here.
    _deltaTime = dt < 0.0f ? 0.0f : dt;
    _nextDeltaTimeZero = false;
    _lastUpdate = std::chrono::steady_clock::now();
    drawScene();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::calculateDeltaTime() {
    const auto now = std::chrono::steady_clock::now();
    // The first frame after startAnimation, resume or restart gets a zero step, so time spent
    // paused or loading does not arrive as one large jump. Otherwise frames at 1.000 s and 1.016 s
    // give 0.016.
    if (_nextDeltaTimeZero) {
        _deltaTime = 0.0f;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = std::max(0.0f, std::chrono::duration<float>(now - _lastUpdate).count());
    }
    _lastUpdate = now;
}

void Director::drawScene() {
    if (_openGLView)
        _openGLView->pollEvents();
    // A paused director still polls, switches scenes and draws; only updates stop. _totalTime
    // still adds each delta.
    if (!_paused) {
        _scheduler->update(_deltaTime);
        _actionManager->update(_deltaTime);
    }
    // The switch comes after the updates, so a scene queued by a scheduled callback is entered and
    // drawn in the same frame.
    if (_nextScene)
        setNextScene();
    if (_clearHook)
        _clearHook();
    if (_runningScene)
        _runningScene->visit(_renderer, Mat4::IDENTITY, 0);
    if (_renderHook)
        _renderHook();
    if (_openGLView)
        _openGLView->swapBuffers();
    ++_totalFrames;
    _totalTime += _deltaTime;
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    CCASSERT(scene, "the first scene must not be null");
    CCASSERT(!_runningScene, "a scene is running already; use replaceScene or pushScene");
    // The assert handler may be replaced by one that returns, so the checks are repeated as an
    // early return.
    if (!scene || _runningScene)
        return;
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    CCASSERT(scene, "the scene must not be null");
    if (!scene)
        return;
    // With nothing running and nothing stacked, replacing is the same as starting.
    if (!_runningScene && _scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene)
        return;
    // A scene queued in this frame is dropped before it ever ran, once the new one is in place.
    const Retained<Scene> dropped(_nextScene);
    _sendCleanupToScene = true;
    // The new scene is retained before the top entry's retain is dropped; the dropped scene stays
    // alive through the Retained copy until stopScene returns.
    scene->retain();
    if (_scenesStack.empty()) {
        _scenesStack.push_back(scene);
    } else {
        _scenesStack.back()->release();
        _scenesStack.back() = scene;
    }
    _nextScene = scene;
    if (dropped.get())
        stopScene(dropped.get(), true);
}

void Director::pushScene(Scene* scene) {
    CCASSERT(scene, "the scene must not be null");
    if (!scene)
        return;
    // The covered scene is stopped without cleanup when the new one takes over, so it can be
    // resumed by popScene.
    _sendCleanupToScene = false;
    scene->retain();
    _scenesStack.push_back(scene);
    _nextScene = scene;
}

void Director::popScene() {
    CCASSERT(_runningScene, "no running scene to pop");
    if (_scenesStack.empty())
        return;
    Scene* popped = _scenesStack.back();
    _scenesStack.pop_back();
    // A popped scene that was queued but never ran is simply unqueued.
    if (popped == _nextScene)
        _nextScene = nullptr;
    popped->release();
    if (_scenesStack.empty()) {
        end();
        return;
    }
    // The running scene, now off the stack, is cleaned up when the scene below takes over on the
    // next frame.
    _sendCleanupToScene = true;
    _nextScene = _scenesStack.back();
}

void Director::popToRootScene() {
    // Each scene leaves the stack before its handlers run (they may push, pop or replace); a
    // handler that pushes a scene each time cannot keep this going.
    for (size_t left = _scenesStack.size(); left > 1 && _scenesStack.size() > 1; --left) {
        Scene* top = _scenesStack.back();
        _scenesStack.pop_back();
        if (top == _nextScene)
            _nextScene = nullptr;
        stopScene(top, true);
        top->release();
    }
    if (!_scenesStack.empty()) {
        _nextScene = _scenesStack.back();
        // The running scene was cleaned up above when it was not the root.
        _sendCleanupToScene = false;
    }
}

void Director::stopScene(Scene* scene, bool cleanup) {
    // Handlers may pop and release the scene; this reference keeps it alive until they return.
    const Retained<Scene> keep(scene);
    scene->onExitTransitionDidStart();
    scene->onExit();
    if (cleanup)
        scene->cleanup();
}

void Director::setNextScene() {
    if (Scene* previous = _runningScene)
        stopScene(previous, _sendCleanupToScene);
    // The handlers above may have queued another scene, or popped the queued one away.
    Scene* next = _nextScene;
    if (!next)
        return;
    _nextScene = nullptr;
    // Retaining next before releasing the running scene keeps it alive when both are the same
    // object.
    next->retain();
    CC_SAFE_RELEASE(_runningScene);
    _runningScene = next;
    // A scene already on stage is not entered a second time.
    if (next->isOnStage())
        return;
    const Retained<Scene> keep(next);
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::releaseScenes() {
    // The running scene holds its own retain from setNextScene, apart from its stack entry, so it
    // is released separately; _nextScene only points into the stack.
    if (Scene* running = _runningScene) {
        stopScene(running, true);
        _runningScene = nullptr;
        running->release();
    }
    _nextScene = nullptr;
    for (Scene* scene : _scenesStack)
        scene->release();
    _scenesStack.clear();
}

// --- ending ---

void Director::end() {
    // Only a flag: the purge runs at the start of the next mainLoop.
    _purgeDirectorInNextLoop = true;
}

void Director::restart() {
    _restartDirectorInNextLoop = true;
}

// Leaves the director ended and not animating, so later frames return at once; only
// restartDirector clears both.
void Director::purgeDirector() {
    releaseScenes();
    stopAnimation();
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    PoolManager::getInstance()->getCurrentPool()->clear();
    if (_openGLView) {
        _openGLView->end();
        _openGLView->release();
        _openGLView = nullptr;
    }
    _ended = true;
}

// Unlike purgeDirector, this keeps the view, renderer and animation interval and resets the time
// scale to 1.
void Director::restartDirector() {
    releaseScenes();
    _scheduler->unscheduleAll();
    _scheduler->removeAllFunctionsToBePerformedInCocosThread();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    PoolManager::getInstance()->getCurrentPool()->clear();
    _scheduler->setTimeScale(1.0f);
    _paused = false;
    _invalid = false;
    _ended = false;
    _purgeDirectorInNextLoop = _restartDirectorInNextLoop = false;
    _nextDeltaTimeZero = true;
    _totalFrames = 0;
    _totalTime = 0.0;
    _deltaTime = 0.0f;
}

// --- timing ---

void Director::pause() {
    // A second pause returns here, so the saved interval is not overwritten by 0.25.
    if (_paused)
        return;
    _oldAnimationInterval = _animationInterval;
    // A paused game keeps drawing, slowly.
    setAnimationInterval(1.0 / 4.0);
    _paused = true;
}

void Director::resume() {
    if (!_paused)
        return;
    setAnimationInterval(_oldAnimationInterval);
    _paused = false;
    // The first frame after resuming gets a zero step instead of the whole pause.
    _nextDeltaTimeZero = true;
}

void Director::setAnimationInterval(double interval) {
    // Non-positive values are ignored, e.g. 0 keeps the current interval.
    if (interval > 0.0)
        _animationInterval = interval;
}

void Director::startAnimation() {
    _invalid = false;
    _nextDeltaTimeZero = true;
    _lastUpdate = std::chrono::steady_clock::now();
}

void Director::stopAnimation() {
    _invalid = true;
}

// --- parts ---

void Director::setScheduler(Scheduler* scheduler) {
    // Null and the current scheduler are ignored; the new one is retained before the old one is
    // released.
    if (scheduler == _scheduler || !scheduler)
        return;
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

void Director::setActionManager(ActionManager* actionManager) {
    if (actionManager == _actionManager || !actionManager)
        return;
    actionManager->retain();
    _actionManager->release();
    _actionManager = actionManager;
}

// Null is accepted and clears the view; the sizes then fall back to the defaults.
void Director::setOpenGLView(GLView* view) {
    if (view == _openGLView)
        return;
    CC_SAFE_RETAIN(view);
    CC_SAFE_RELEASE(_openGLView);
    _openGLView = view;
}

void Director::setRenderer(Renderer* renderer) {
    if (renderer == _renderer || !renderer)
        return;
    // The old renderer is deleted at once, as the director owns it outright; the hooks pick up the
    // new one.
    delete _renderer;
    _renderer = renderer;
}

TextureCache* Director::getTextureCache() const {
    return TextureCache::getInstance();
}

// --- sizes and coordinates ---

Size Director::getWinSize() const {
    // Without a view this is 960x640.
    return _openGLView ? _openGLView->getDesignResolutionSize() : defaultWinSize;
}

Size Director::getWinSizeInPixels() const {
    // E.g. 960x640 with a scale factor of 2 gives 1920x1280.
    return getWinSize() * _contentScaleFactor;
}

Size Director::getVisibleSize() const {
    return _openGLView ? _openGLView->getVisibleSize() : defaultWinSize;
}

Vec2 Director::getVisibleOrigin() const {
    return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO;
}

Vec2 Director::convertToGL(const Vec2& uiPoint) const {
    // The same flip serves both directions: with a height of 640, a UI y of 100 gives a GL y of
    // 540.
    return Vec2(uiPoint.x, getWinSize().height - uiPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return Vec2(glPoint.x, getWinSize().height - glPoint.y);
}

} // namespace cocos2d
