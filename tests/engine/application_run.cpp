// The application loop with a scripted view: what ends it, how it paces frames, and which
// window-state changes reach the game as background/foreground.

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace cocos2d;

namespace {

// A view without a window whose pollEvents plays a script of window events.
class ScriptedView : public GLView {
public:
    static ScriptedView* create() {
        auto* view = new ScriptedView();
        view->setFrameSize(960, 640);
        view->autorelease();
        return view;
    }

    bool isOpenGLReady() override { return false; }
    void end() override { ++ends; }
    void swapBuffers() override { ++swaps; }
    void pollEvents() override {
        ++polls;
        if (onPoll)
            onPoll(polls);
    }
    bool windowShouldClose() override { return closeRequested || (closeAfterSwaps && swaps >= closeAfterSwaps); }
    bool isHeadless() const override { return true; }
    GLFWwindow* getWindow() const override { return nullptr; }

    using GLView::notifyFocus;
    using GLView::notifyIconify;

    std::function<void(int poll)> onPoll;
    int polls = 0;
    int swaps = 0;
    int ends = 0;
    int closeAfterSwaps = 0;
    bool closeRequested = false;
};

class RecordingApp : public Application {
public:
    explicit RecordingApp(ScriptedView* view) : _view(view) {}

    bool onLaunchFinished() override {
        events.push_back("launch");
        if (!launchResult)
            return false;
        Director* director = Director::getInstance();
        director->setOpenGLView(_view);
        director->setAnimationInterval(interval);
        director->runWithScene(Scene::create());
        return true;
    }
    void onEnterBackground() override {
        events.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void onEnterForeground() override {
        events.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    void setupGLContextAttributes() override { events.push_back("attrs"); }

    std::vector<std::string> events;
    bool launchResult = true;
    double interval = 1.0 / 240;

private:
    ScriptedView* _view;
};

// Ends a loop whose expected end never comes, so a broken loop fails instead of hanging.
const char* const safetyLimit = "200";

class ApplicationRun : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("ZANT_EXIT_AFTER_FRAMES");
        view = ScriptedView::create();
        view->retain();
    }
    void TearDown() override {
        unsetenv("ZANT_EXIT_AFTER_FRAMES");
        view->release();
        Director::destroyInstance();
    }
    ScriptedView* view = nullptr;
};

} // namespace

TEST_F(ApplicationRun, FrameLimitEndsLoopAtIntervalPace) {
    setenv("ZANT_EXIT_AFTER_FRAMES", "5", 1);
    RecordingApp app(view);
    app.interval = 0.02;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(app.run(), 0);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(app.getFramesRun(), 5u);
    EXPECT_EQ(view->swaps, 5);
    EXPECT_GE(view->ends, 1);
    EXPECT_EQ(app.events, (std::vector<std::string>{"attrs", "launch"}));
    // Four waits of 20 ms between five frames; a generous upper bound keeps slow machines green.
    EXPECT_GE(took, std::chrono::milliseconds(75));
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_F(ApplicationRun, WindowCloseEndsLoop) {
    setenv("ZANT_EXIT_AFTER_FRAMES", safetyLimit, 1);
    view->closeAfterSwaps = 3;
    RecordingApp app(view);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.getFramesRun(), 3u);
    EXPECT_GE(view->ends, 1);
}

// Director::end takes effect at the next frame, which purges the Director instead of drawing.
TEST_F(ApplicationRun, DirectorEndEndsLoop) {
    setenv("ZANT_EXIT_AFTER_FRAMES", safetyLimit, 1);
    view->onPoll = [](int poll) {
        if (poll == 2)
            Director::getInstance()->end();
    };
    RecordingApp app(view);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.getFramesRun(), 3u);
    EXPECT_EQ(view->swaps, 2);
    EXPECT_GE(view->ends, 1);
}

TEST_F(ApplicationRun, LaunchFailureRunsNoFrame) {
    RecordingApp app(view);
    app.launchResult = false;
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(app.getFramesRun(), 0u);
    EXPECT_EQ(view->swaps, 0);
}

TEST_F(ApplicationRun, UnusableFrameLimitIsIgnored) {
    for (const char* value : {"0", "-3", "abc", "5x", ""}) {
        SCOPED_TRACE(value);
        setenv("ZANT_EXIT_AFTER_FRAMES", value, 1);
        ScriptedView* local = ScriptedView::create();
        local->retain();
        local->closeAfterSwaps = 2;
        std::vector<std::string> lines;
        LogSink previous = setLogSink([&lines](const std::string& line) { lines.push_back(line); });
        {
            RecordingApp app(local);
            EXPECT_EQ(app.run(), 0);
            EXPECT_EQ(app.getFramesRun(), 2u);
        }
        setLogSink(previous);
        bool reported = false;
        for (const std::string& line : lines)
            reported = reported || line.find("ignored ZANT_EXIT_AFTER_FRAMES") != std::string::npos;
        EXPECT_EQ(reported, *value != '\0');
        local->release();
    }
}

// Minimised or unfocused is background; only the transitions reach the game. While the
// animation is stopped the Director does not poll, so the loop must, or the window never
// comes back.
TEST_F(ApplicationRun, BackgroundAndForegroundTransitions) {
    setenv("ZANT_EXIT_AFTER_FRAMES", safetyLimit, 1);
    view->onPoll = [this](int poll) {
        switch (poll) {
        case 1:
            view->notifyIconify(true);
            break; // -> background (animation stops)
        case 2:
            view->notifyFocus(false);
            break; // still background
        case 3:
            view->notifyIconify(false);
            break; // unfocused: still background
        case 4:
            view->notifyFocus(true);
            break; // -> foreground
        case 5:
            view->notifyFocus(false);
            break; // -> background
        case 6:
            view->notifyFocus(true);
            break; // -> foreground
        case 8:
            view->closeRequested = true;
            break;
        default:
            break;
        }
    };
    RecordingApp app(view);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.events,
              (std::vector<std::string>{"attrs", "launch", "background", "foreground", "background", "foreground"}));
    EXPECT_GE(view->polls, 8);
}
