// Pointer input to touch listeners: a press and release at a design point, injected through the
// mouse path, reaches one-by-one listeners with claim and swallow; moves and ends go only to the
// claimers; all-at-once listeners hear what nobody swallowed. Headless: only the view's sizes
// matter, so this runs without a display.

#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/platform/TouchInput.h"
#include "tests/engine/headless_stage.h"
#include "tests/kit/TouchInjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace cocos2d;
using testkit::TouchInjector;

namespace {

// Everything a listener heard, as "began@x,y" style entries.
struct Heard {
    // Holds only the callback names, in arrival order. The tests compare the whole vector, so an
    // extra, missing or reordered callback fails them. The position goes into the two fields below
    // instead.
    std::vector<std::string> calls;
    Vec2 lastLocation;
    // Previous location, converted from view coordinates by the director so it can be compared
    // with lastLocation. After a press at (70, 70) and a move to (80, 75), it reads x 70.
    Vec2 lastPrevious;

    // Every callback goes through here, including a began that then refuses the touch, so a
    // refused touch still leaves "began" and its location behind.
    void note(const char* what, Touch* touch) {
        lastLocation = touch->getLocation();
        lastPrevious = Director::getInstance()->convertToGL(touch->getPreviousLocationInView());
        calls.push_back(what);
    }
    size_t count(const std::string& what) const { return size_t(std::count(calls.begin(), calls.end(), what)); }
};

// The fixture gets its scene and director from HeadlessStage. Pointer events reach listeners only
// through inject.
class TouchDispatch : public enginetest::HeadlessStage {
protected:
    // A square button whose listener claims touches that start on it.
    LayerColor* button(const Rect& area, Heard& heard, bool swallow) {
        // The layer takes the area's size and is placed at the area's origin. The claim test in
        // onTouchBegan measures against this size.
        LayerColor* node = LayerColor::create(Color4B(255, 255, 255, 255), area.size.width, area.size.height);
        node->setPosition(area.origin);
        scene->addChild(node);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // heard is captured by reference, so it must outlive the listener's callbacks. Each test
        // declares it in its body, before any click.
        listener->onTouchBegan = [node, &heard](Touch* touch, Event*) {
            heard.note("began", touch);
            const Vec2 local = node->convertToNodeSpace(touch->getLocation());
            const Size size = node->getContentSize();
            // Half-open box in node space. For Rect(20, 20, 40, 40), a click at (30, 35) is local
            // (10, 15) and is claimed. A click at (100, 100) is local (80, 80): began is heard,
            // but the touch is refused.
            return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
        };
        listener->onTouchMoved = [&heard](Touch* touch, Event*) { heard.note("moved", touch); };
        listener->onTouchEnded = [&heard](Touch* touch, Event*) { heard.note("ended", touch); };
        listener->onTouchCancelled = [&heard](Touch* touch, Event*) { heard.note("cancelled", touch); };
        // Scene-graph priority ties the listener to the node. In the tests below, the later-added
        // button is asked first, and a node taken out of the scene is not asked at all.
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    TouchInjector inject;
};

} // namespace

TEST_F(TouchDispatch, ClickOnAButtonReachesItOnce) {
    Heard heard;
    button(Rect(20, 20, 40, 40), heard, true);
    inject.click(Vec2(30, 35));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"began", "ended"}));
    EXPECT_NEAR(heard.lastLocation.x, 30, 0.01);
    EXPECT_NEAR(heard.lastLocation.y, 35, 0.01);
    // After the release, no touch is left active in the platform's touch input.
    EXPECT_EQ(cocos2d::TouchInput::getInstance()->getActiveTouchCount(), 0u);

    // Missed: asked, not claimed, so the release is not heard.
    heard.calls.clear();
    inject.click(Vec2(100, 100));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"began"}));
}

TEST_F(TouchDispatch, SwallowingStopsTheListenerBelow) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "front swallows" : "front lets through");
        useDesign(200, 160, ResolutionPolicy::EXACT_FIT);
        Heard back;
        Heard front;
        button(Rect(20, 20, 60, 60), back, true);
        button(Rect(40, 40, 60, 60), front, swallow); // added later: in front
        // (50, 50) lies in both buttons: the back one covers 20..80 and the front one 40..100.
        // Which of them hears the release depends on the front button's swallow flag.
        inject.click(Vec2(50, 50));
        EXPECT_EQ(front.calls, (std::vector<std::string>{"began", "ended"}));
        if (swallow)
            EXPECT_TRUE(back.calls.empty());
        else
            EXPECT_EQ(back.calls, (std::vector<std::string>{"began", "ended"}));
        // Outside the front button only the back one claims.
        front.calls.clear();
        back.calls.clear();
        // (30, 30) lies only in the back button. The front one is asked first and refuses, then
        // the back one claims.
        inject.click(Vec2(30, 30));
        EXPECT_EQ(front.calls, (std::vector<std::string>{"began"}));
        EXPECT_EQ(back.calls, (std::vector<std::string>{"began", "ended"}));
    }
}

TEST_F(TouchDispatch, MovesAndEndsGoOnlyToTheClaimer) {
    Heard claimer;
    Heard other;
    // Both buttons let touches through. The press at (70, 70) is outside 0..50, so this one hears
    // only began.
    button(Rect(0, 0, 50, 50), other, false);
    button(Rect(60, 60, 50, 50), claimer, false);
    inject.press(Vec2(70, 70));
    inject.move(Vec2(80, 75));
    EXPECT_NEAR(claimer.lastLocation.x, 80, 0.01);
    EXPECT_NEAR(claimer.lastPrevious.x, 70, 0.01);
    // Once a touch is claimed, later moves and the end go to the claimer wherever the point is, so
    // (150, 150) outside 60..110 still counts as moved and ended.
    inject.move(Vec2(150, 150)); // dragged off the button: still its touch
    inject.release(Vec2(150, 150));
    EXPECT_EQ(claimer.calls, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_NEAR(claimer.lastLocation.y, 150, 0.01);
    EXPECT_EQ(other.calls, (std::vector<std::string>{"began"}));

    // A move without a press is no touch at all.
    claimer.calls.clear();
    inject.move(Vec2(70, 70));
    EXPECT_TRUE(claimer.calls.empty());
}

TEST_F(TouchDispatch, AllAtOnceHearsWhatNobodySwallowed) {
    std::vector<std::string> all;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&all](const std::vector<Touch*>& touches, Event*) {
        all.push_back("began x" + std::to_string(touches.size()));
    };
    listener->onTouchesEnded = [&all](const std::vector<Touch*>&, Event*) { all.push_back("ended"); };
    // Fixed priority 1 puts this listener beside the scene-graph ones. It hears a touch only if no
    // button swallowed it.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    Heard heard;
    button(Rect(20, 20, 40, 40), heard, true);
    inject.click(Vec2(30, 30));
    EXPECT_TRUE(all.empty()) << "the button swallowed the touch";
    // (150, 150) misses the button at 20..60, so nothing swallows it and the all-at-once listener
    // gets one began touch and its end.
    inject.click(Vec2(150, 150));
    EXPECT_EQ(all, (std::vector<std::string>{"began x1", "ended"}));
}

TEST_F(TouchDispatch, ListenersOfNodesNotShownHearNothing) {
    Heard heard;
    LayerColor* node = button(Rect(20, 20, 40, 40), heard, true);
    // The retain keeps the node alive once it leaves the scene, and the release at the end
    // balances it. The click then finds a listener whose node is not shown.
    node->retain();
    node->removeFromParentAndCleanup(false);
    inject.click(Vec2(30, 30));
    EXPECT_TRUE(heard.calls.empty());
    node->release();
}

TEST_F(TouchDispatch, ListenerRemovedWhileClaimingIsSafe) {
    Heard heard;
    auto* listener = EventListenerTouchOneByOne::create();
    // The listener removes itself during its own began and still returns true. The test expects
    // the click to end without an ended callback.
    listener->onTouchBegan = [&heard, listener](Touch* touch, Event*) {
        heard.note("began", touch);
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        return true;
    };
    listener->onTouchEnded = [&heard](Touch* touch, Event*) { heard.note("ended", touch); };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    inject.click(Vec2(10, 10));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"began"}));
}

// Design points survive the trip to window coordinates and back under each policy.
TEST_F(TouchDispatch, LocationsAreDesignPointsUnderEveryPolicy) {
    struct Case {
        const char* name;
        Size design;
        ResolutionPolicy policy;
        Vec2 point;
    };
    const Case cases[] = {
        {"exact fit, scaled", Size(100, 80), ResolutionPolicy::EXACT_FIT, Vec2(10, 70)},
        {"no border, cut rows", Size(100, 100), ResolutionPolicy::NO_BORDER, Vec2(50, 15)},
        {"show all, bars", Size(100, 100), ResolutionPolicy::SHOW_ALL, Vec2(90, 90)},
        {"fixed height", Size(300, 320), ResolutionPolicy::FIXED_HEIGHT, Vec2(120, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useDesign(c.design.width, c.design.height, c.policy);
        // Sentinel: if began never arrives, both coordinates stay -1 and the checks fail.
        Vec2 began(-1, -1);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&began](Touch* touch, Event*) {
            began = touch->getLocation();
            // Refusing the touch means only began is heard, so the check rests on the press
            // location alone.
            return false;
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        inject.click(c.point);
        EXPECT_NEAR(began.x, c.point.x, 0.01);
        EXPECT_NEAR(began.y, c.point.y, 0.01);
    }
    // Exact fit at half the frame: one design point is two window pixels, y flipped.
    useDesign(100, 80, ResolutionPolicy::EXACT_FIT);
    // At exact fit, a 100 x 80 design on a 200 x 160 frame gives x 10 * 2 = 20, and the flipped y
    // gives (80 - 70) * 2 = 20.
    EXPECT_EQ(TouchInjector::toWindow(Vec2(10, 70)), Vec2(20, 20));
}
