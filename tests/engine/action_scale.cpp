/*
 * Checks how ScaleTo and ScaleBy change a node's scale in a running scene, one 0.25 s frame at a
 * time. SetUp runs a scene, steps one frame, then adds the node. scalesOver steps frames and
 * records the x scale after each one. The first value in each list is the untouched scale, because
 * the first step only starts the action's clock.
 */
#include "engine/2d/ActionScale.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "tests/engine/core_support.h"

using namespace cocos2d;

namespace {

// Steps run at 0.25 s; the first step of an action starts its clock.
class ScaleActionsTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        frames.step(1);
        node = Node::create();
        scene->addChild(node);
    }

    std::vector<float> scalesOver(int steps) {
        std::vector<float> scales;
        for (int i = 0; i < steps; ++i) {
            frames.step(1);
            scales.push_back(node->getScaleX());
        }
        return scales;
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ScaleActionsTest, ScaleToGoesFromTheCurrentScale) {
    node->setScale(2.0f);
    node->runAction(ScaleTo::create(1.0f, 1.0f));
    EXPECT_EQ(scalesOver(6), (std::vector<float>{2.0f, 1.75f, 1.5f, 1.25f, 1.0f, 1.0f}));
    EXPECT_EQ(node->getScaleY(), 1.0f);
}

TEST_F(ScaleActionsTest, ScaleByMultipliesAndReverses) {
    node->setScale(2.0f);
    node->runAction(ScaleBy::create(0.5f, 0.5f));
    EXPECT_EQ(scalesOver(4), (std::vector<float>{2.0f, 1.5f, 1.0f, 1.0f}));
    ScaleBy* back = ScaleBy::create(0.5f, 0.5f)->reverse();
    EXPECT_EQ(back->clone()->getDuration(), 0.5f);
    // The reversed ScaleBy multiplies by 2 over 0.5 s. From 1.0 the clock step leaves 1.0, half
    // time gives 1 × (1 + 1 × 0.5) = 1.5, and the end gives 2.0.
    node->runAction(back);
    EXPECT_EQ(scalesOver(3), (std::vector<float>{1.0f, 1.5f, 2.0f}));
}

} // namespace
