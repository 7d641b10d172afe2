// Another toolkit's event loop on the game's thread: pumped at every event poll whether the
// Director draws, is paused or has stopped drawing (in the background); shut down once, before
// the game's window goes; the game's GL context is current again after each pump.

#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/kit/Display.h"
#include "tests/kit/FrameStepper.h"

using namespace cocos2d;

namespace {

const char* const kKey = "test.toolkit";

class EventSources : public ::testing::Test {
protected:
    void TearDown() override {
        GLView::removeEventSource(kKey);
        GLView::removeEventSource("test.late");
        if (view) {
            view->end();
            view->release();
        }
        testkit::FrameStepper::resetDirector();
    }

    GLViewImpl* makeView(bool headless) {
        if (headless)
            setenv("ZANT_HEADLESS", "1", 1);
        else
            unsetenv("ZANT_HEADLESS");
        view = GLViewImpl::createWithRect("sources", Rect(0, 0, 64, 48), 1.0f);
        unsetenv("ZANT_HEADLESS");
        view->retain();
        return view;
    }

    GLViewImpl* view = nullptr;
    int pumps = 0;
    int shutdowns = 0;
};

TEST_F(EventSources, PumpedAtEveryPollInEveryStateOfTheLoop) {
    testkit::FrameStepper::resetDirector();
    Director* director = Director::getInstance();
    director->setOpenGLView(makeView(true));
    GLView::addEventSource(kKey, {[this] { ++pumps; }, nullptr});
    const testkit::FrameStepper stepper;

    stepper.step(3);
    EXPECT_EQ(3, pumps) << "drawing";
    director->pause();
    stepper.step(2);
    EXPECT_EQ(5, pumps) << "paused: the scheduler stops, the window's events do not";
    director->resume();
    director->stopAnimation();
    stepper.step(2);
    view->pollEvents(); // what the application loop does while the Director does not draw
    EXPECT_EQ(6, pumps) << "in the background";
    director->startAnimation();

    GLView::addEventSource(kKey, {[this] { pumps += 10; }, nullptr});
    view->pollEvents();
    EXPECT_EQ(16, pumps) << "the key's source is replaced";
    GLView::removeEventSource(kKey);
    view->pollEvents();
    EXPECT_EQ(16, pumps);
}

TEST_F(EventSources, ShutDownOnceBeforeTheGameWindowGoes) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    makeView(false);
    ASSERT_FALSE(view->isHeadless());
    GLFWwindow* window = view->getWindow();
    bool windowWasThere = false;
    GLView::addEventSource(kKey, {[this] { ++pumps; },
                                  [&] {
                                      ++shutdowns;
                                      windowWasThere = glfwGetWindowAttrib(window, GLFW_VISIBLE) >= 0 &&
                                                       glfwGetCurrentContext() == window;
                                      // A source that is still needed puts itself back.
                                      GLView::addEventSource("test.late", {[this] { pumps += 100; }, nullptr});
                                  }});
    view->end();
    EXPECT_EQ(1, shutdowns);
    EXPECT_TRUE(windowWasThere);
    view->end();
    EXPECT_EQ(1, shutdowns);
    view->pollEvents();
    EXPECT_EQ(100, pumps) << "the shut-down source is forgotten; the one added back stays";
}

TEST_F(EventSources, TheGameContextIsCurrentAfterAPump) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    makeView(false);
    GLView::addEventSource(kKey, {[] { glfwMakeContextCurrent(nullptr); }, nullptr});
    view->pollEvents();
    EXPECT_EQ(view->getWindow(), glfwGetCurrentContext());
}

} // namespace
