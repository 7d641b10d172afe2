/*
 * Tests the Director by stepping frames of 0.25 s with the fixture's FrameStepper: the order of
 * work inside one frame, scenes starting only on the next frame, push, pop and replace, scene exit
 * handlers that change the scenes mid-change, ending and restarting, stopped and paused animation,
 * sizes without a view and the animation interval. The probe classes append to a shared string
 * log, StepProbe when stepped as an action, DrawProbe when drawn and PoolProbe when destroyed, so
 * the log shows the order of a frame's phases. Tests that install the fake script engine react to
 * node exit events through its onEvent hook.
 */
#include "engine/2d/Action.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/core_support.h"

using namespace cocos2d;

namespace {

class DirectorTest : public coretest::CoreTest {};

// Records its step into a shared log; never finishes.
class StepProbe : public Action {
public:
    // Autoreleased on construction, so a bare new acts like a create() and the running node or the
    // pool frees it.
    explicit StepProbe(std::vector<std::string>* log) : _log(log) { autorelease(); }
    StepProbe* clone() const override { return new StepProbe(_log); }
    StepProbe* reverse() const override { return clone(); }
    // Never done, so it is stepped on every frame it runs.
    bool isDone() const override { return false; }
    void step(float) override { _log->push_back("actions"); }

private:
    std::vector<std::string>* _log;
};

class DrawProbe : public Node {
public:
    explicit DrawProbe(std::vector<std::string>* log) : _log(log) { autorelease(); }
    void draw(Renderer*, const Mat4&, uint32_t) override { _log->push_back("draw"); }

private:
    std::vector<std::string>* _log;
};

class PoolProbe : public Ref {
public:
    // Its destructor runs when the current autorelease pool is drained, which logs "pool" as the
    // point where the frame empties the pool.
    explicit PoolProbe(std::vector<std::string>* log) : _log(log) { autorelease(); }
    ~PoolProbe() override { _log->push_back("pool"); }

private:
    std::vector<std::string>* _log;
};

TEST_F(DirectorTest, FrameStepRunsSchedulerActionsDrawRenderThenPool) {
    std::vector<std::string> order;
    Scene* scene = Scene::create();
    auto* probe = new DrawProbe(&order);
    scene->addChild(probe);
    director()->runWithScene(scene);
    // One frame first so the scene is running; the log from that frame is then cleared.
    frames.step(1);
    order.clear();

    director()->getScheduler()->schedule([&](float) { order.push_back("scheduler"); }, this, 0.0f, false, "probe");
    probe->runAction(new StepProbe(&order));
    director()->setClearHook([&] { order.push_back("clear"); });
    director()->setRenderHook([&] {
        order.push_back("render");
        // Created during render into the current pool; its destruction marks the pool drain that
        // follows render.
        new PoolProbe(&order);
    });
    frames.step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"scheduler", "actions", "clear", "draw", "render", "pool"}));
    // The hooks capture the local log by reference, so they are removed before it goes out of
    // scope.
    director()->setClearHook(nullptr);
    director()->setRenderHook(nullptr);
}

TEST_F(DirectorTest, FirstSceneRunsFromTheNextFrame) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    // runWithScene only queues the scene; it becomes the running scene on the next frame.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frames.step(1);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    // Without a view the scene takes the default 960 x 640 window size.
    EXPECT_EQ(scene->getContentSize(), Size(960.0f, 640.0f));
}

TEST_F(DirectorTest, ReplaceCleansUpPushKeepsPopReturns) {
    Scene* first = Scene::create();
    int firstTicks = 0;
    first->schedule([&](float) { ++firstTicks; }, "tick");
    director()->runWithScene(first);
    frames.step(2);
    // Two frames but one tick: the first frame only starts the scene, the second runs its
    // callback.
    EXPECT_EQ(firstTicks, 1);

    Scene* pushed = Scene::create();
    director()->pushScene(pushed);
    frames.step(2);
    EXPECT_EQ(director()->getRunningScene(), pushed);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(first->isScheduled("tick")) << "a suspended scene keeps its callbacks";
    EXPECT_EQ(director()->getSceneCount(), 2u);

    director()->popScene();
    frames.step(1);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    // Retained so the scene outlives the cleanup done by replaceScene and can still be inspected.
    first->retain();
    Scene* replacement = Scene::create();
    director()->replaceScene(replacement);
    frames.step(1);
    EXPECT_EQ(director()->getRunningScene(), replacement);
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(first->isScheduled("tick")) << "a replaced scene is cleaned up";
    EXPECT_EQ(director()->getSceneCount(), 1u);
    first->release();
}

// Scene handlers that change the scenes while the director is changing them.

TEST_F(DirectorTest, APoppedSceneWhoseExitHandlerReplacesTheRootLeavesTheReplacementRunning) {
    auto record = installScriptEngine();
    // The fake then answers asserts as handled; the test checks that none were reported at all.
    record->takeAsserts = true;
    Scene* root = Scene::create();
    director()->runWithScene(root);
    frames.step(1);
    Scene* top = Scene::create();
    director()->pushScene(top);
    frames.step(2);
    Scene* replacement = Scene::create();
    // While popToRootScene takes the top scene off, its exit event replaces the root with another
    // scene; the director must end with just that replacement running.
    record->onEvent = [=](const coretest::ScriptCall& call) {
        if (call.object == top && call.action == kNodeOnExit)
            director()->replaceScene(replacement);
    };
    director()->popToRootScene();
    frames.step(2);
    EXPECT_EQ(director()->getRunningScene(), replacement);
    EXPECT_TRUE(replacement->isRunning());
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_TRUE(record->asserts.empty());
    // Cleared before tear-down so later exit events do not call replaceScene again.
    record->onEvent = nullptr;
}

TEST_F(DirectorTest, AnExitHandlerThatPopsTheQueuedSceneLeavesNoSceneToEnter) {
    auto record = installScriptEngine();
    record->takeAsserts = true;
    Scene* first = Scene::create();
    director()->runWithScene(first);
    frames.step(1);
    director()->replaceScene(Scene::create());
    // Only the stack holds the queued scene.
    PoolManager::getInstance()->getCurrentPool()->clear();
    record->onEvent = [=](const coretest::ScriptCall& call) {
        if (call.object == first && call.action == kNodeOnExit)
            director()->popScene();
    };
    frames.step(1);
    // The pop done in first's exit handler removed the queued scene, so nothing is left to enter
    // and the director ends on the following frames.
    EXPECT_EQ(director()->getNextScene(), nullptr);
    frames.step(2);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_TRUE(record->asserts.empty());
    record->onEvent = nullptr;
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    director()->runWithScene(Scene::create());
    frames.step(1);
    director()->popScene();
    frames.step(2);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, EndPurgesOnTheNextFrameAndStopsCounting) {
    Scene* scene = Scene::create();
    scene->retain();
    director()->runWithScene(scene);
    frames.step(3);
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    director()->end();
    // end is deferred: the director is only ended after the next frame.
    EXPECT_FALSE(director()->isEnded());
    frames.step(1);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_FALSE(scene->isRunning());
    frames.step(2);
    // After ending, further steps no longer add to the frame count, which stays at 3.
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    scene->release();

    // Restarting clears the ended state and resets the frame count to 0.
    director()->restartDirector();
    EXPECT_FALSE(director()->isEnded());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
}

TEST_F(DirectorTest, StoppedAnimationDrawsNoFrames) {
    director()->stopAnimation();
    // While animation is stopped, stepped frames are neither drawn nor counted.
    frames.step(2);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->startAnimation();
    frames.step(2);
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    EXPECT_EQ(director()->getDeltaTime(), 0.25f);
    // Two frames of 0.25 s each give a total time of 0.5 s.
    EXPECT_DOUBLE_EQ(director()->getTotalTime(), 0.5);
}

TEST_F(DirectorTest, MeasuredFramesStartWithAZeroStep) {
    director()->startAnimation();
    // mainLoop measures real time; the first measured frame has nothing to measure against, so its
    // delta is 0.
    director()->mainLoop();
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    director()->mainLoop();
    EXPECT_GE(director()->getDeltaTime(), 0.0f);
    EXPECT_EQ(director()->getTotalFrames(), 2u);
}

TEST_F(DirectorTest, PausedDirectorDrawsButRunsNoCallbacks) {
    int ticks = 0;
    director()->getScheduler()->schedule([&](float) { ++ticks; }, this, 0.0f, false, "t");
    director()->pause();
    frames.step(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    // While paused the interval reads as the stepper's 0.25 s; resume sets it back to 1/60 s.
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 0.25);
    director()->resume();
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    frames.step(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, SizesWithoutAViewAndCoordinateConversion) {
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    EXPECT_EQ(director()->getWinSize(), Size(960.0f, 640.0f));
    EXPECT_EQ(director()->getVisibleSize(), Size(960.0f, 640.0f));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
    // The y axis is flipped against the 640-high window: 640 - 40 = 600.
    EXPECT_EQ(director()->convertToGL(Vec2(10.0f, 40.0f)), Vec2(10.0f, 600.0f));
    EXPECT_EQ(director()->convertToUI(Vec2(10.0f, 600.0f)), Vec2(10.0f, 40.0f));
}

TEST_F(DirectorTest, AnimationIntervalIgnoresNonPositiveValues) {
    director()->setAnimationInterval(1.0 / 30.0);
    // A zero interval is ignored, so the earlier 1/30 s stays.
    director()->setAnimationInterval(0.0);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    director()->setAnimationInterval(1.0 / 60.0);
}

} // namespace
