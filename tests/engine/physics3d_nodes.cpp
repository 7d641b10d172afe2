// Physics sprites and their bodies moving together in a running scene made with physics: the
// body starts where the node is (through its parents, with its depth), a falling body carries its
// node, a body without mass is carried by its node, turns included.

#include "engine/2d/Scene.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/PhysicsSprite3D.h"
#include "tests/engine/core_support.h"
#include "tests/kit/TestFiles.h"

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

} // namespace
