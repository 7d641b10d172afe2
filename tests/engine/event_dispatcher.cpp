/*
 * Tests the engine's event dispatcher through a fixture that records, in order, the label of each
 * custom-event listener it fires, so a test can compare the dispatch order with an expected list.
 * Tests run a scene, add named child nodes, and attach listeners by scene-graph or fixed priority.
 * They then check ordering, stopped propagation, removal and addition during a dispatch, and
 * listeners that follow their node's running state. They also cover a layer's stage listeners and
 * events whose last reference a listener drops mid-dispatch. Stepping the fixture's frames drains
 * pooled references, which several tests need before their final checks.
 */
#include "engine/2d/Layer.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/events/EventAcceleration.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/events/EventListenerAcceleration.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerMouse.h"
#include "engine/base/events/EventListenerTouch.h"
#include "engine/base/events/EventMouse.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"
#include "tests/engine/core_support.h"
#include "tests/kit/LogCapture.h"

using namespace cocos2d;

namespace {

// Shared helpers build scenes, nodes and labelled listeners; calls is the only state the helpers
// share, and every labelled listener appends to it.
class EventDispatcherTest : public coretest::CoreTest {
protected:
    EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

    // The listener appends label to calls each time it fires, so several listeners with different
    // labels on one event name make the dispatch order visible as the order of calls.
    EventListenerCustom* listen(const std::string& name, const std::string& label) {
        return EventListenerCustom::create(name, [this, label](EventCustom*) { calls.push_back(label); });
    }

    // Steps one frame after running the scene so that it is running before nodes are added;
    // scene-graph listeners fire only for running nodes, as the running-state test shows.
    Scene* runScene() {
        Scene* scene = Scene::create();
        director()->runWithScene(scene);
        frames.step(1);
        return scene;
    }

    // The name doubles as the listener label in the ordering tests; z is the local z order, which
    // decides the node's place in the scene-graph order.
    Node* child(Node* parent, const std::string& name, int z) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }

    // Labels in firing order; tests clear it between dispatches to check each dispatch alone.
    std::vector<std::string> calls;
};

// Fixed negative priorities fire lowest first, then scene-graph listeners front-most first, then
// fixed positive priorities lowest first. Traced: -5, -2, then b (z 1), a1 (child of a, drawn
// after it), a (z 0), c (z -1), then +1, +3. Fixed listeners are added out of order (+3 first), so
// the result shows they are sorted by priority rather than by when they were added.
TEST_F(EventDispatcherTest, FixedNegativeThenSceneGraphFrontMostFirstThenFixedPositive) {
    Scene* scene = runScene();
    // Draw order: c(-1), scene, a(0), a1, b(1); front-most is b.
    Node* a = child(scene, "a", 0);
    Node* b = child(scene, "b", 1);
    Node* c = child(scene, "c", -1);
    Node* a1 = child(a, "a1", 0);
    for (Node* node : {a, b, c, a1})
        dispatcher()->addEventListenerWithSceneGraphPriority(listen("ev", node->getName()), node);
    dispatcher()->addEventListenerWithFixedPriority(listen("ev", "+3"), 3);
    dispatcher()->addEventListenerWithFixedPriority(listen("ev", "-2"), -2);
    dispatcher()->addEventListenerWithFixedPriority(listen("ev", "+1"), 1);
    dispatcher()->addEventListenerWithFixedPriority(listen("ev", "-5"), -5);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, (std::vector<std::string>{"-5", "-2", "b", "a1", "a", "c", "+1", "+3"}));

    // Moving a node in z moves its listener.
    c->setLocalZOrder(5);
    calls.clear();
    dispatcher()->dispatchCustomEvent("ev");
    // Raising c to z 5 puts it in front of b (z 1), so it becomes the first scene-graph listener
    // while the fixed ones keep their places.
    EXPECT_EQ(calls, (std::vector<std::string>{"-5", "-2", "c", "b", "a1", "a", "+1", "+3"}));
}

// Three listeners share priority 1 and must fire in the order they were added, so equal priorities
// keep a stable order.
TEST_F(EventDispatcherTest, EqualPrioritiesKeepTheOrderOfAdding) {
    for (const char* label : {"first", "second", "third"})
        dispatcher()->addEventListenerWithFixedPriority(listen("ev", label), 1);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
}

// Only the listener for "wanted" runs; the user data is compared by address with &payload, so it
// must arrive as the same pointer that was passed.
TEST_F(EventDispatcherTest, CustomEventCarriesNameAndUserDataToItsListenersOnly) {
    int payload = 7;
    std::vector<std::pair<std::string, void*>> seen;
    dispatcher()->addCustomEventListener(
        "wanted", [&](EventCustom* e) { seen.emplace_back(e->getEventName(), e->getUserData()); });
    dispatcher()->addCustomEventListener("other", [&](EventCustom* e) { seen.emplace_back("other", nullptr); });
    dispatcher()->dispatchCustomEvent("wanted", &payload);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "wanted");
    EXPECT_EQ(seen[0].second, &payload);
}

// The stopper has the lower priority, so it runs first and stops propagation; the priority-2
// listener never runs in that dispatch.
TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch) {
    dispatcher()->addEventListenerWithFixedPriority(EventListenerCustom::create("ev",
                                                                                [this](EventCustom* e) {
                                                                                    calls.push_back("stopper");
                                                                                    e->stopPropagation();
                                                                                }),
                                                    1);
    dispatcher()->addEventListenerWithFixedPriority(listen("ev", "after"), 2);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, std::vector<std::string>{"stopper"});
}

// The remover takes out both the listener still waiting in this dispatch and itself; "later" must
// not run in the first dispatch, and the second dispatch finds nothing left.
TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchHearsNothingMore) {
    EventListenerCustom* later = listen("ev", "later");
    // Declared first and null so the lambda can capture it by reference and see the listener once
    // the assignment below completes.
    EventListenerCustom* self = nullptr;
    self = EventListenerCustom::create("ev", [&](EventCustom*) {
        calls.push_back("remover");
        dispatcher()->removeEventListener(later);
        dispatcher()->removeEventListener(self);
    });
    dispatcher()->addEventListenerWithFixedPriority(self, 1);
    dispatcher()->addEventListenerWithFixedPriority(later, 2);
    // Drop the pool's references so the dispatcher holds the only ones.
    frames.step(1);
    dispatcher()->dispatchCustomEvent("ev");
    // A second dispatch checks that the removal lasts, not only that the rest of the first
    // dispatch was skipped.
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, std::vector<std::string>{"remover"});
    EXPECT_FALSE(dispatcher()->hasEventListener("ev"));
}

// A listener added while a dispatch is running does not hear that dispatch, only the next one; the
// added flag keeps the adder from registering another "new" on the second dispatch.
TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchHearsTheNextEvent) {
    bool added = false;
    dispatcher()->addEventListenerWithFixedPriority(
        EventListenerCustom::create("ev",
                                    [&](EventCustom*) {
                                        calls.push_back("adder");
                                        if (added)
                                            return;
                                        added = true;
                                        dispatcher()->addEventListenerWithFixedPriority(listen("ev", "new"), 5);
                                    }),
        1);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, std::vector<std::string>{"adder"});
    dispatcher()->dispatchCustomEvent("ev");
    // Second dispatch: adder (priority 1) then new (priority 5), appended after the first
    // dispatch's "adder".
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "new"}));
}

// A scene-graph listener fires only while its node is running and not paused, stays registered
// while the node is merely detached, and goes when the node is destroyed.
TEST_F(EventDispatcherTest, SceneGraphListenerFollowsItsNodesRunningState) {
    Scene* scene = runScene();
    Node* node = Node::create();
    // The extra reference keeps the node alive after it leaves the scene, so the test decides when
    // it is destroyed.
    node->retain();
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("ev", "node"), node);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_TRUE(calls.empty()) << "a node that is not running";

    scene->addChild(node);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, std::vector<std::string>{"node"});

    dispatcher()->pauseEventListenersForTarget(node);
    dispatcher()->dispatchCustomEvent("ev");
    dispatcher()->resumeEventListenersForTarget(node);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, (std::vector<std::string>{"node", "node"}));

    // Removed without cleanup: the node stops running, so its listener stays silent but still
    // registered, as the next two checks show.
    node->removeFromParentAndCleanup(false);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(dispatcher()->hasEventListener("ev"));

    // Dropping the test's reference and stepping a frame destroys the node, which must unregister
    // its listener.
    node->release();
    frames.step(1);
    EXPECT_FALSE(dispatcher()->hasEventListener("ev")) << "a destroyed node takes its listeners along";
}

// A layer's fixed-priority listener hears only while the layer is on the stage, keeps its place
// in the order across a removal and a new addition, stays out once something removed it, and goes
// with the layer.
TEST_F(EventDispatcherTest, StageListenersOfALayerPauseOffTheStageAndGoWithIt) {
    Scene* scene = runScene();
    Layer* layer = Layer::create();
    // The layer and the stage listener are both retained so they outlive the removals and the
    // final isRegistered check.
    layer->retain();
    EventListener* stage = listen("ev", "stage");
    stage->retain();
    // Same priority 2 as "later", which is added next; the expected order "stage" then "later" in
    // every round shows the stage listener keeps its earlier place each time it is re-added.
    layer->addStageListener(stage, 2);
    dispatcher()->addEventListenerWithFixedPriority(listen("ev", "later"), 2);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, std::vector<std::string>{"later"}) << "not on the stage yet";

    // Two rounds on and off the stage check that the listener is re-registered on each addition,
    // in the same place relative to "later".
    for (int shown = 0; shown < 2; ++shown) {
        scene->addChild(layer);
        calls.clear();
        dispatcher()->dispatchCustomEvent("ev");
        EXPECT_EQ(calls, (std::vector<std::string>{"stage", "later"})) << "shown " << shown;
        layer->removeFromParentAndCleanup(false);
        calls.clear();
        dispatcher()->dispatchCustomEvent("ev");
        EXPECT_EQ(calls, std::vector<std::string>{"later"});
    }

    // Removed while off the stage, it does not come back with the layer.
    EventListener* removed = listen("ev", "removed");
    // Priority -1 would put it first if it came back, so its absence from the expected list shows
    // the removal is honoured when the layer returns.
    layer->addStageListener(removed, -1);
    dispatcher()->removeEventListener(removed);
    scene->addChild(layer);
    calls.clear();
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, (std::vector<std::string>{"stage", "later"}));

    layer->removeFromParentAndCleanup(false);
    layer->release();
    frames.step(1);
    // The test's own retain keeps the listener object alive so its registration can still be
    // queried after the layer is gone.
    EXPECT_FALSE(stage->isRegistered()) << "the layer took its listener along";
    stage->release();
}

// Removing by target with the recursive flag takes the listeners of a and its child a1; removing
// by event name then leaves "other"; removing by listener type then takes every remaining custom
// listener.
TEST_F(EventDispatcherTest, RemovalByNameTypeAndTarget) {
    Scene* scene = runScene();
    Node* a = child(scene, "a", 0);
    Node* a1 = child(a, "a1", 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("ev", "a"), a);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("ev", "a1"), a1);
    dispatcher()->addEventListenerWithFixedPriority(listen("ev", "fixed"), 1);
    dispatcher()->addEventListenerWithFixedPriority(listen("other", "other"), 1);

    dispatcher()->removeEventListenersForTarget(a, true);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, std::vector<std::string>{"fixed"});

    dispatcher()->removeCustomEventListeners("ev");
    EXPECT_FALSE(dispatcher()->hasEventListener("ev"));
    EXPECT_TRUE(dispatcher()->hasEventListener("other"));

    dispatcher()->removeEventListenersForType(EventListener::Type::CUSTOM);
    EXPECT_FALSE(dispatcher()->hasEventListener("other"));
}

// Neither a disabled listener nor a disabled dispatcher delivers; both are enabled again before
// the last dispatch to show the listener itself still works.
TEST_F(EventDispatcherTest, DisabledListenerAndDisabledDispatcherDeliverNothing) {
    EventListenerCustom* listener = listen("ev", "listener");
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    listener->setEnabled(false);
    dispatcher()->dispatchCustomEvent("ev");
    listener->setEnabled(true);
    dispatcher()->setEnabled(false);
    dispatcher()->dispatchCustomEvent("ev");
    dispatcher()->setEnabled(true);
    EXPECT_TRUE(calls.empty());
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, std::vector<std::string>{"listener"});
}

// Only "once" fires, once: the second add of the same listener and the add with priority 0 are
// both refused, and the log must show "added already" and exactly one assertion across the two
// refused calls.
TEST_F(EventDispatcherTest, ListenerCannotBeAddedTwiceOrWithPriorityZero) {
    testkit::LogCapture capture;
    EventListenerCustom* listener = listen("ev", "once");
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    dispatcher()->addEventListenerWithFixedPriority(listener, 2);
    dispatcher()->addEventListenerWithFixedPriority(listen("ev", "zero"), 0);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, std::vector<std::string>{"once"});
    EXPECT_TRUE(capture.contains("added already"));
    EXPECT_EQ(capture.assertions().size(), 1u);
}

// While the listener runs, the event's current target is the node the listener was attached to;
// after dispatchEvent returns it is back to null.
TEST_F(EventDispatcherTest, CurrentTargetIsTheListenersNode) {
    Scene* scene = runScene();
    Node* a = child(scene, "a", 0);
    Node* seen = nullptr;
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("ev", [&](EventCustom* e) { seen = e->getCurrentTarget(); }), a);
    EventCustom event("ev");
    dispatcher()->dispatchEvent(&event);
    EXPECT_EQ(seen, a);
    EXPECT_EQ(event.getCurrentTarget(), nullptr);
}

// Only the clone is registered, so the "clone" call shows it kept both the event name and the
// callback of the listener it was made from.
TEST_F(EventDispatcherTest, ClonedCustomListenerHearsTheSameName) {
    EventListenerCustom* listener = listen("ev", "clone");
    dispatcher()->addEventListenerWithFixedPriority(listener->clone(), 1);
    dispatcher()->dispatchCustomEvent("ev");
    EXPECT_EQ(calls, std::vector<std::string>{"clone"});
}

// An event whose last other reference a listener drops (a script that held it releases it) is
// delivered to the listeners after it, and goes once the delivery is done; also when the listener
// first delivers another such event. By kind: the event made with one reference, and a listener
// calling the function with the event.
TEST_F(EventDispatcherTest, AListenerThatReleasesTheEventLeavesItToTheOthers) {
    using Hear = std::function<void(Event*)>;
    // One event kind: how to make a fresh event holding a single reference, and how to wrap a
    // callback in a listener of the matching type.
    struct Kind {
        const char* name;
        std::function<Event*()> make;
        std::function<EventListener*(Hear)> listener;
    };
    // Builds a touch event carrying one autoreleased touch with id 1 at (5, 5), so touch listeners
    // have a touch to begin on.
    const auto touchEvent = [] {
        auto* event = new EventTouch();
        auto* touch = new Touch();
        touch->setTouchInfo(1, 5.0f, 5.0f);
        touch->autorelease();
        event->setTouches({touch});
        return event;
    };
    const std::vector<Kind> kinds = {
        {"custom", [] { return new EventCustom("held"); },
         [](Hear hear) { return EventListenerCustom::create("held", [hear](EventCustom* e) { hear(e); }); }},
        {"keyboard", [] { return new EventKeyboard(EventKeyboard::KeyCode::KEY_SPACE, true); },
         [](Hear hear) {
             auto* listener = EventListenerKeyboard::create();
             listener->onKeyPressed = [hear](EventKeyboard::KeyCode, Event* e) { hear(e); };
             return listener;
         }},
        {"mouse", [] { return new EventMouse(EventMouse::MouseEventType::MOUSE_DOWN); },
         [](Hear hear) {
             auto* listener = EventListenerMouse::create();
             listener->onMouseDown = [hear](EventMouse* e) { hear(e); };
             return listener;
         }},
        {"acceleration", [] { return new EventAcceleration(Acceleration()); },
         [](Hear hear) { return EventListenerAcceleration::create([hear](Acceleration*, Event* e) { hear(e); }); }},
        {"touch one by one", touchEvent,
         [](Hear hear) {
             auto* listener = EventListenerTouchOneByOne::create();
             listener->onTouchBegan = [hear](Touch*, Event* e) {
                 hear(e);
                 // Returning false declines the touch; the test only counts that onTouchBegan was
                 // reached.
                 return false;
             };
             return listener;
         }},
        {"touch all at once", touchEvent,
         [](Hear hear) {
             auto* listener = EventListenerTouchAllAtOnce::create();
             listener->onTouchesBegan = [hear](const std::vector<Touch*>&, Event* e) { hear(e); };
             return listener;
         }},
    };
    for (const Kind& kind : kinds) {
        for (bool nested : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (nested ? ", nested" : ""));
            int heard = 0;
            int inner = 0;
            bool dispatchedInner = false;
            Event* event = kind.make();
            // Nested, the first call dispatches a second fresh event from inside the listener.
            // That inner dispatch reaches this listener again, which only counts and releases, and
            // then "after", so inner ends as 2. The outer event then reaches "after", for 4 in
            // all.
            EventListener* releasing = kind.listener([&](Event* e) {
                ++heard;
                if (nested && !dispatchedInner) {
                    dispatchedInner = true;
                    Event* again = kind.make();
                    inner = heard;
                    dispatcher()->dispatchEvent(again);
                    inner = heard - inner;
                }
                // Drops the only reference while the dispatch is still going on; the event must
                // stay usable for the listeners after this one.
                e->release();
            });
            dispatcher()->addEventListenerWithFixedPriority(releasing, 1);
            EventListener* after = kind.listener([&](Event* e) {
                ++heard;
                // The released event must still read as not stopped when it reaches the next
                // listener.
                EXPECT_FALSE(e->isStopped());
            });
            dispatcher()->addEventListenerWithFixedPriority(after, 2);
            dispatcher()->dispatchEvent(event);
            // Both listeners heard the event, and, nested, the inner one too.
            EXPECT_EQ(heard, nested ? 4 : 2);
            EXPECT_EQ(inner, nested ? 2 : 0);
            // Both listeners are removed so the next kind and mode start with no listeners from
            // this round.
            dispatcher()->removeEventListener(releasing);
            dispatcher()->removeEventListener(after);
        }
    }
}

} // namespace
