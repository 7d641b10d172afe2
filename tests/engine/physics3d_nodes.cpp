// Physics sprites and their bodies moving together in a running scene made with physics: the
// body starts where the node is (through its parents, with its depth), a falling body carries its
// node, a body without mass is carried by its node, turns included, out of the plane too.

#include "engine/2d/Scene.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/PhysicsSprite3D.h"
#include "tests/engine/core_support.h"
#include "tests/kit/TestFiles.h"

#include <algorithm>
#include <cmath>

using namespace cocos2d;

namespace {

class Physics3DNodes : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = Scene::createWithPhysics();
        director()->runWithScene(scene);
        frames.step(1);
    }

    PhysicsSprite3D* sprite(float mass) {
        Physics3DRigidBodyDes des;
        des.mass = mass;
        des.shape = Physics3DShape::createSphere(0.5f);
        PhysicsSprite3D* made = PhysicsSprite3D::create(model, &des);
        EXPECT_NE(made, nullptr);
        return made;
    }

    static Vec3 bodyPosition(PhysicsSprite3D* node) {
        Vec3 position;
        node->getPhysicsObj()->getWorldTransform().getTranslation(&position);
        return position;
    }

    static Quaternion rotationOf(const Mat4& transform) {
        Quaternion rotation;
        EXPECT_TRUE(transform.getRotation(&rotation));
        return rotation;
    }

    // Radians between two rotations; a quaternion and its negation are the same rotation.
    static float angleBetween(const Quaternion& a, const Quaternion& b) {
        const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return 2 * std::acos(std::min(1.0f, dot));
    }

    static Quaternion aboutX(float radians) { return Quaternion(std::sin(radians / 2), 0, 0, std::cos(radians / 2)); }

    testkit::TempFolder files{"zant-physics3d-nodes"};
    const std::string model = files.write("triangle.txt", "zant-triangles 1\n0 0 0\n1 0 0\n0 1 0\n");
    Scene* scene = nullptr;
};

TEST_F(Physics3DNodes, AFallingBodyCarriesItsNodeInItsParentsSpaceAndDepth) {
    Node* parent = Node::create();
    parent->setPosition(10, 0);
    parent->setRotation(90);
    scene->addChild(parent);
    PhysicsSprite3D* ball = sprite(1);
    ball->setPosition3D(Vec3(0, 5, 2));
    parent->addChild(ball);

    // Turned a quarter clockwise, (0, 5) in the parent is (5, 0) from the parent's place.
    const Vec3 start = bodyPosition(ball);
    EXPECT_NEAR(start.x, 15, 1e-4);
    EXPECT_NEAR(start.y, 0, 1e-4);
    EXPECT_NEAR(start.z, 2, 1e-4);

    testkit::FrameStepper(1.0f / 60.0f).step(30);
    const Vec3 fallen = bodyPosition(ball);
    EXPECT_LT(fallen.y, -1) << "half a second of falling";
    EXPECT_NEAR(fallen.x, 15, 1e-3);
    // Down in the world is along x in the turned parent.
    const Vec3 local = ball->getPosition3D();
    EXPECT_NEAR(local.x, -fallen.y, 1e-3);
    EXPECT_NEAR(local.y, 5, 1e-3);
    EXPECT_NEAR(local.z, 2, 1e-3);
    EXPECT_NEAR(ball->getRotation(), 0, 1e-3) << "the body turned with the parent, not within it";
}

TEST_F(Physics3DNodes, ABodyWithoutMassIsCarriedByItsNodeTurnsIncluded) {
    PhysicsSprite3D* paddle = sprite(0);
    scene->addChild(paddle);
    paddle->setPosition3D(Vec3(3, 4, -1));
    paddle->setRotation(30);
    frames.step(1);

    const Mat4 body = paddle->getPhysicsObj()->getWorldTransform();
    EXPECT_NEAR(body.m[12], 3, 1e-4);
    EXPECT_NEAR(body.m[13], 4, 1e-4);
    EXPECT_NEAR(body.m[14], -1, 1e-4);
    // Thirty degrees clockwise about the depth axis.
    EXPECT_NEAR(std::atan2(body.m[1], body.m[0]), -M_PI / 6, 1e-4);
    EXPECT_EQ(paddle->getPosition3D(), Vec3(3, 4, -1)) << "the simulation does not move it";
}

TEST_F(Physics3DNodes, ATumblingBodyTiltsItsNodeOnScreen) {
    // In the plane of the scene and inside a parent turned about the depth axis.
    for (const float parentTurn : {0.0f, 90.0f}) {
        SCOPED_TRACE(parentTurn);
        Node* parent = Node::create();
        parent->setPosition(-4, 2);
        parent->setRotation(parentTurn);
        scene->addChild(parent);
        PhysicsSprite3D* ball = sprite(1);
        parent->addChild(ball);
        auto* body = static_cast<Physics3DRigidBody*>(ball->getPhysicsObj());
        body->setAngularVelocity(Vec3(static_cast<float>(M_PI) / 2, 0, 0));

        testkit::FrameStepper(1.0f / 60.0f).step(30);
        const Quaternion turned = rotationOf(body->getWorldTransform());
        // The body started turned with its parent, then turned a quarter turn a second about the
        // world's x for half a second.
        EXPECT_LT(angleBetween(turned, aboutX(static_cast<float>(M_PI) / 4) * parent->getRotationQuat()), 0.03f);
        EXPECT_LT(angleBetween(parent->getRotationQuat() * ball->getRotationQuat(), turned), 1e-4f)
            << "the node's quaternion is the body's turn within its parent";
        EXPECT_LT(angleBetween(rotationOf(ball->getNodeToWorldTransform()), turned), 1e-4f) << "and on screen";
    }
}

TEST_F(Physics3DNodes, ABodyWithoutMassFollowsItsNodeTiltedOutOfThePlane) {
    PhysicsSprite3D* paddle = sprite(0);
    scene->addChild(paddle);
    paddle->setPosition3D(Vec3(1, 2, 3));
    paddle->setRotationQuat(aboutX(static_cast<float>(M_PI) / 3));
    frames.step(1);

    const Mat4 body = paddle->getPhysicsObj()->getWorldTransform();
    EXPECT_LT(angleBetween(rotationOf(body), aboutX(static_cast<float>(M_PI) / 3)), 1e-4f);
    EXPECT_NEAR(body.m[12], 1, 1e-4);
    EXPECT_NEAR(body.m[13], 2, 1e-4);
    EXPECT_NEAR(body.m[14], 3, 1e-4);
    EXPECT_LT(angleBetween(paddle->getRotationQuat(), aboutX(static_cast<float>(M_PI) / 3)), 1e-6f)
        << "the simulation does not turn it";
}

} // namespace
