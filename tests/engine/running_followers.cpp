// What a node keeps in step with its running (a layer's stage listeners, a physics scene's step, a
// physics sprite's body in the 3D world) follows the node when a Lua error, here a C++ exception
// thrown by a child's handler, unwinds its turn onto the stage or off it.

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics3d/PhysicsSprite3D.h"
#include "tests/engine/core_support.h"
#include "tests/kit/TestFiles.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace cocos2d;

namespace {

struct ScriptError : std::runtime_error {
    ScriptError() : std::runtime_error("error in a handler") {}
};

// The scene entered and left by hand, the node whose turn the error unwinds (the scene itself or
// a node under it), and whether what follows that node says it runs.
struct Staged {
    Scene* scene = nullptr;
    Node* node = nullptr;
    std::function<bool()> follows;
};

struct Follower {
    const char* name;
    Staged (*stage)(const testkit::FrameStepper& frames, const std::string& model);
};

Staged layerListener(const testkit::FrameStepper&, const std::string&) {
    Staged s;
    s.scene = Scene::create();
    auto* layer = Layer::create();
    auto heard = std::make_shared<bool>(false);
    layer->addStageListener(EventListenerCustom::create("ev", [heard](EventCustom*) { *heard = true; }), 1);
    s.scene->addChild(layer);
    s.node = layer;
    s.follows = [heard, layer] {
        *heard = false;
        layer->getEventDispatcher()->dispatchCustomEvent("ev");
        return *heard;
    };
    return s;
}

// A ball in the world of the scene falls while the scene steps it.
Staged sceneStep(const testkit::FrameStepper& frames, const std::string&) {
    Staged s;
    s.scene = Scene::createWithPhysics();
    s.scene->getPhysicsWorld()->setGravity(Vec2(0, -500));
    Node* ball = Node::create();
    ball->setPosition(100, 100);
    ball->setPhysicsBody(PhysicsBody::createCircle(10));
    s.scene->addChild(ball);
    s.node = s.scene;
    s.follows = [ball, &frames] {
        const float before = ball->getPositionY();
        frames.step(2);
        return ball->getPositionY() < before;
    };
    return s;
}

Staged spriteBody(const testkit::FrameStepper&, const std::string& model) {
    Staged s;
    s.scene = Scene::createWithPhysics();
    Physics3DRigidBodyDes des;
    des.mass = 1;
    des.shape = Physics3DShape::createSphere(0.5f);
    PhysicsSprite3D* sprite = PhysicsSprite3D::create(model, &des);
    if (!sprite)
        return s;
    s.scene->addChild(sprite);
    s.node = sprite;
    s.follows = [sprite] { return sprite->getPhysicsObj()->getPhysicsWorld() != nullptr; };
    return s;
}

const Follower kFollowers[] = {
    {"a layer's stage listener", layerListener},
    {"a physics scene's step", sceneStep},
    {"a physics sprite's body in the 3D world", spriteBody},
};

class RunningFollowers : public coretest::CoreTest {
protected:
    testkit::TempFolder files{"zant-running-followers"};
    const std::string model = files.write("triangle.txt", "zant-triangles 1\n0 0 0\n1 0 0\n0 1 0\n");
};

TEST_F(RunningFollowers, FollowTheNodeWhenAnErrorUnwindsItsEnteringOrLeaving) {
    auto record = installScriptEngine();
    for (const Follower& follower : kFollowers) {
        const Staged s = follower.stage(frames, model);
        ASSERT_NE(s.node, nullptr) << follower.name;
        s.scene->retain();
        Node* child = Node::create();
        s.node->addChild(child);
        int raising = kNodeOnEnter;
        record->onEvent = [child, &raising](const coretest::ScriptCall& call) {
            if (call.object == child && call.action == raising)
                throw ScriptError();
        };

        EXPECT_THROW(s.scene->onEnter(), ScriptError) << follower.name;
        EXPECT_TRUE(s.node->isRunning()) << follower.name;
        EXPECT_TRUE(s.follows()) << follower.name << " after entering";

        raising = kNodeOnExit;
        EXPECT_THROW(s.scene->onExit(), ScriptError) << follower.name;
        EXPECT_FALSE(s.node->isOnStage()) << follower.name;
        EXPECT_FALSE(s.follows()) << follower.name << " after leaving";

        // The next turn goes as usual.
        record->onEvent = nullptr;
        s.scene->onEnter();
        EXPECT_TRUE(s.follows()) << follower.name << " entered again";
        s.scene->onExit();
        EXPECT_FALSE(s.follows()) << follower.name << " left again";
        s.scene->release();
    }
}

} // namespace
