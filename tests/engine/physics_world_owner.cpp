// A physics world belongs to its scene. A contact handler or a query callback may drop the last
// reference to that scene while Chipmunk steps, while a body's removal ends its contacts, or
// while a query hands out its shapes: the world lives until it is done, then goes with the scene.

#include "engine/2d/Scene.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/core_support.h"

#include <functional>
#include <string>

using namespace cocos2d;

namespace {

class PhysicsWorldOwner : public coretest::CoreTest {
protected:
    // A physics scene that only this test holds, entered by hand, with a ball resting on a
    // ground edge along y = 100; the ball's body is retained until `finish`.
    void stage() {
        scene = Scene::createWithPhysics();
        ASSERT_NE(scene, nullptr);
        scene->retain();
        scene->onEnter();
        world = scene->getPhysicsWorld();
        world->setGravity(Vec2(0, -500));
        carry(PhysicsBody::createEdgeSegment(Vec2(0, 0), Vec2(400, 0)), Vec2(0, 100));
        ball = PhysicsBody::createCircle(10);
        ball->retain();
        carry(ball, Vec2(200, 110));
        for (int i = 0; i < 5; ++i)
            world->update(1.0f / 60.0f);
    }
    void finish() {
        if (listener)
            director()->getEventDispatcher()->removeEventListener(listener);
        listener = nullptr;
        dropScene();
        ball->release();
    }

    void carry(PhysicsBody* body, const Vec2& at) {
        Node* node = Node::create();
        node->setPosition(at);
        node->setPhysicsBody(body);
        scene->addChild(node);
    }

    // What a script's handler does with the last reference to the scene.
    void dropScene() {
        Scene* last = scene;
        scene = nullptr;
        if (!last)
            return;
        last->onExit();
        last->release();
    }

    void listen(const std::function<void(EventListenerPhysicsContact&)>& set) {
        listener = EventListenerPhysicsContact::create();
        set(*listener);
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    PhysicsBody* ball = nullptr;
    EventListenerPhysicsContact* listener = nullptr;
};

TEST_F(PhysicsWorldOwner, AHandlerMayDropTheSceneDuringAStepARemovalOrAQuery) {
    struct Case {
        std::string name;
        std::function<void()> listen;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a step's pre-solve",
         [this] {
             listen([this](EventListenerPhysicsContact& l) {
                 l.onContactPreSolve = [this](PhysicsContact&, PhysicsContactPreSolve&) {
                     dropScene();
                     return true;
                 };
             });
         },
         [this] { world->update(1.0f / 60.0f); }},
        {"a removal's separate",
         [this] {
             listen([this](EventListenerPhysicsContact& l) {
                 l.onContactSeparate = [this](PhysicsContact&) { dropScene(); };
             });
         },
         [this] { world->removeBody(ball); }},
        {"a query's callback", [] {},
         [this] {
             int calls = 0;
             PhysicsWorld* const queried = world;
             queried->queryRect(
                 [&](PhysicsWorld& each, PhysicsShape&, void*) {
                     EXPECT_EQ(&each, queried) << "the world lives through its query";
                     EXPECT_EQ(each.getAllBodies().size(), 2u);
                     ++calls;
                     dropScene();
                     return true;
                 },
                 Rect(0, 0, 400, 400), nullptr);
             EXPECT_EQ(calls, 2) << "both shapes are handed out";
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        stage();
        each.listen();
        each.run();
        EXPECT_EQ(scene, nullptr) << "the handler ran";
        EXPECT_EQ(ball->getWorld(), nullptr) << "the ball left the world with its scene";
        frames.step(2);
        finish();
    }
}

} // namespace
