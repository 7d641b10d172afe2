#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ActionScale.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "tests/engine/core_support.h"

using namespace cocos2d;

namespace {

// Steps run at 0.25 s; the first step of an action starts its clock.
class ActionsTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        frames.step(1);
        node = Node::create();
        scene->addChild(node);
    }

    CallFunc* mark(const std::string& label) {
        return CallFunc::create([this, label] { calls.push_back(label); });
    }

    // The node's x scale after each of the next steps.
    std::vector<float> scalesOver(Node* target, int steps) {
        std::vector<float> scales;
        for (int i = 0; i < steps; ++i) {
            frames.step(1);
            scales.push_back(target->getScaleX());
        }
        return scales;
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ActionsTest, MoveByAdvancesWithTheFrameTimeAndFinishes) {
    node->runAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        frames.step(1);
        xs.push_back(node->getPositionX());
    }
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 25.0f, 50.0f, 75.0f, 100.0f, 100.0f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, MoveToReachesThePositionAndKeepsOtherMoves) {
    node->setPosition(10.0f, 10.0f);
    node->runAction(MoveTo::create(0.5f, Vec2(30.0f, 50.0f)));
    frames.step(3);
    EXPECT_EQ(node->getPosition(), Vec2(30.0f, 50.0f));

    // Two moves at once add up.
    node->runAction(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)));
    node->runAction(MoveBy::create(0.5f, Vec2(0.0f, 20.0f)));
    frames.step(3);
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 70.0f));
}

TEST_F(ActionsTest, SequenceRunsEachInstantActionExactlyOnce) {
    node->runAction(Sequence::create(mark("a"), DelayTime::create(0.5f), mark("b"), mark("c"), nullptr));
    frames.step(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    frames.step(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    frames.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    frames.step(3);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, OneLongStepPassesEveryPartOfASequenceOnce) {
    node->runAction(Sequence::create(DelayTime::create(0.25f), mark("a"), DelayTime::create(0.25f), mark("b"),
                                     MoveBy::create(0.25f, Vec2(8.0f, 0.0f)), mark("c"), nullptr));
    frames.step(1);
    testkit::FrameStepper(10.0f).step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(node->getPositionX(), 8.0f);
}

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    node->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10.0f, 0.0f)), mark("cycle"), nullptr), 3));
    frames.step(1);
    testkit::FrameStepper(5.0f).step(1);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatForeverKeepsCycling) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), mark("tick"), nullptr)));
    frames.step(9); // starts the clock, then 2 s
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionsTest, SpawnRunsActionsTogether) {
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), MoveBy::create(1.0f, Vec2(0.0f, 20.0f)),
                                  mark("spawned"), nullptr));
    frames.step(3);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 10.0f));
    EXPECT_EQ(calls, std::vector<std::string>{"spawned"});
    frames.step(2);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ActionsTest, FadeToChangesOpacityOverItsDuration) {
    node->runAction(FadeTo::create(1.0f, 55));
    frames.step(3);
    EXPECT_EQ(node->getOpacity(), 155);
    frames.step(2);
    EXPECT_EQ(node->getOpacity(), 55);
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsNotRunning) {
    Node* loose = Node::create();
    loose->runAction(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)));
    frames.step(1);
    loose->retain();
    frames.step(3);
    EXPECT_EQ(loose->getPositionX(), 0.0f);
    scene->addChild(loose);
    frames.step(3);
    EXPECT_EQ(loose->getPositionX(), 10.0f);
    loose->release();
}

TEST_F(ActionsTest, CallFuncMayStopEveryActionOfItsNode) {
    node->runAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([this] {
                                         calls.push_back("stop");
                                         node->stopAllActions();
                                     }),
                                     nullptr));
    frames.step(5);
    EXPECT_EQ(calls, std::vector<std::string>{"stop"});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(node->getPositionX(), 25.0f);
}

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutOfItsParent) {
    node->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(), nullptr));
    frames.step(3);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ActionsTest, TaggedActionsCanBeFoundAndStopped) {
    Action* move = MoveBy::create(1.0f, Vec2(4.0f, 0.0f));
    move->setTag(9);
    node->runAction(move);
    EXPECT_EQ(node->getActionByTag(9), move);
    node->stopActionByTag(9);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, CloneRunsIndependently) {
    Sequence* original = Sequence::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), mark("done"), nullptr);
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(original);
    other->runAction(original->clone());
    frames.step(3);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(other->getPositionX(), 10.0f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ActionsTest, CallFuncMadeWithAScriptEngineSendsACallFuncEvent) {
    auto record = installScriptEngine();
    CallFunc* scripted = CallFunc::create(nullptr);
    node->runAction(scripted);
    frames.step(1);
    ASSERT_EQ(record->events.size(), 1u);
    EXPECT_EQ(record->events[0].kind, ScriptEventKind::CallFunc);
    EXPECT_EQ(record->events[0].object, scripted);
    EXPECT_EQ(record->events[0].target, node);
}

TEST_F(ActionsTest, CallFuncNGetsItsTarget) {
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&](Node* target) { seen = target; }));
    frames.step(1);
    EXPECT_EQ(seen, node);
}

TEST_F(ActionsTest, ReversedSequenceRunsBackwards) {
    node->runAction(
        Sequence::create(MoveBy::create(0.25f, Vec2(10.0f, 0.0f)), MoveBy::create(0.25f, Vec2(0.0f, 5.0f)), nullptr)
            ->reverse());
    frames.step(2);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, -5.0f));
    frames.step(1);
    EXPECT_EQ(node->getPosition(), Vec2(-10.0f, -5.0f));
}

TEST_F(ActionsTest, ScaleToGoesFromTheCurrentScale) {
    node->setScale(2.0f);
    node->runAction(ScaleTo::create(1.0f, 1.0f));
    EXPECT_EQ(scalesOver(node, 6), (std::vector<float>{2.0f, 1.75f, 1.5f, 1.25f, 1.0f, 1.0f}));
    EXPECT_EQ(node->getScaleY(), 1.0f);
}

TEST_F(ActionsTest, ScaleByMultipliesAndReverses) {
    node->setScale(2.0f);
    node->runAction(ScaleBy::create(0.5f, 0.5f));
    EXPECT_EQ(scalesOver(node, 4), (std::vector<float>{2.0f, 1.5f, 1.0f, 1.0f}));
    ScaleBy* back = ScaleBy::create(0.5f, 0.5f)->reverse();
    EXPECT_EQ(back->clone()->getDuration(), 0.5f);
    node->runAction(back);
    EXPECT_EQ(scalesOver(node, 3), (std::vector<float>{1.0f, 1.5f, 2.0f}));
}

} // namespace
