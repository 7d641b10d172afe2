/*
 * Tests actions stepped frame by frame on nodes in a running scene: moves, fades, sequences,
 * spawns, repeats, call-funcs, tags, clones and reversal. It also tests the refusals and bounds
 * that keep a script's mistakes from breaking a frame. Time comes from the fixture's 0.25 s
 * stepper or from a FrameStepper with a longer step. Results are read from positions, scales,
 * opacity, running-action counts, captured log lines and the events and assertions that the
 * installed script engine records. stepWithin adds a watchdog thread, so a frame that never
 * returns ends the program instead of stalling the suite.
 */
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ActionScale.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "tests/engine/core_support.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/Slowdown.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>

using namespace cocos2d;

namespace {

// Steps run at 0.25 s; the first step of an action starts its clock.
class ActionsTest : public coretest::CoreTest {
protected:
    // The node is added only after the scene has been run and stepped once, so every test starts
    // from a stepped scene holding one node with no actions.
    void SetUp() override {
        CoreTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        frames.step(1);
        node = Node::create();
        scene->addChild(node);
    }

    CallFunc* mark(const std::string& label) {
        // The lambda captures this, so a marked action must not run after the fixture is gone.
        // Tests read both the order and the number of runs from calls.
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
    // The first step starts the clock and leaves x at 0. Each later 0.25 s step adds a quarter of
    // 100. By the sixth step the action has finished and been removed, so the count is 0.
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
    // One step starts the clock and two more cover the 0.5 s.
    frames.step(3);
    EXPECT_EQ(node->getPosition(), Vec2(30.0f, 50.0f));

    // Two moves at once add up.
    node->runAction(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)));
    node->runAction(MoveBy::create(0.5f, Vec2(0.0f, 20.0f)));
    // Each MoveBy adds its own delta to the position it finds, so (30, 50) plus (10, 0) and (0,
    // 20) gives (40, 70).
    frames.step(3);
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 70.0f));
}

TEST_F(ActionsTest, SequenceRunsEachInstantActionExactlyOnce) {
    node->runAction(Sequence::create(mark("a"), DelayTime::create(0.5f), mark("b"), mark("c"), nullptr));
    // Step one starts the clock and runs a at time 0. Step two reaches 0.25 s, inside the 0.5 s
    // delay. Step three reaches 0.5 s, which ends the delay and runs b and c in the same step.
    // Later steps must not run any mark again.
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
    // After the clock step, one 10 s step passes all three 0.25 s parts at once. Each call-func
    // still runs once and in order, and the move lands on its full 8.
    testkit::FrameStepper(10.0f).step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(node->getPositionX(), 8.0f);
}

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    node->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10.0f, 0.0f)), mark("cycle"), nullptr), 3));
    frames.step(1);
    // Each cycle lasts 0.25 s, so one 5 s step finishes all three. The move adds 10 three times,
    // the mark runs three times, and the repeat is removed.
    testkit::FrameStepper(5.0f).step(1);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatForeverKeepsCycling) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), mark("tick"), nullptr)));
    // Eight 0.25 s steps after the clock step cover 2 s, which is four 0.5 s cycles, each ending
    // in a tick. The repeat never finishes, so one action keeps running.
    frames.step(9); // starts the clock, then 2 s
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionsTest, SpawnRunsActionsTogether) {
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), MoveBy::create(1.0f, Vec2(0.0f, 20.0f)),
                                  mark("spawned"), nullptr));
    // The spawn lasts as long as its longest part, 1 s. After the clock step and two more steps,
    // the 0.5 s move is done (x 10) and the 1 s move is half way (y 10). The instant mark runs
    // only once, at the start.
    frames.step(3);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 10.0f));
    EXPECT_EQ(calls, std::vector<std::string>{"spawned"});
    frames.step(2);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ActionsTest, FadeToChangesOpacityOverItsDuration) {
    node->runAction(FadeTo::create(1.0f, 55));
    // From the node's starting opacity, half of the 1 s gives 155, and two more steps reach 55.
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
    // While the loose node is in no running scene, its move stays at 0 across these steps. Once it
    // is added, it covers its 0.5 s in three steps.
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
    // The move reaches 25 on the step that ends the 0.25 s delay. The call-func then stops every
    // action of the node, including the sequence it belongs to, so x stays at 25.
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
    // The tag finds the same action object that was run. Stopping by that tag leaves the node with
    // none.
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
    // The clone has its own move and call-func, so both nodes reach 10 and the mark runs once per
    // node.
    other->runAction(original->clone());
    frames.step(3);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(other->getPositionX(), 10.0f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ActionsTest, CallFuncMadeWithAScriptEngineSendsACallFuncEvent) {
    // With the script engine installed, a CallFunc created with a null function sends one CallFunc
    // event on its first step. The event names the action as object and the node as target.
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
    // The reverse plays the last part first, negated. The first 0.25 s after the clock step moves
    // y by -5, and the next step moves x by -10.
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

// The log lines of the refusals: a script's mistake is refused without an assertion, so the script
// goes on.
const std::string kElsewhere = "runAction: refused, the action runs on another node; an action runs on one node at "
                               "a time, so create a new action for each node";
// Logged when runAction is given an action that is already running on that same node; the node
// keeps its single copy.
const std::string kAgain = "runAction: refused, the action is running on this node already";

// An action runs on one node at a time. By case: what runs on the first node and what is then
// started on the second, made from one move.
TEST_F(ActionsTest, AnActionRunningOnANodeIsRefusedOnAnother) {
    auto record = installScriptEngine();
    // With takeAsserts set, the record collects assertions in asserts, which each case then
    // expects to find empty.
    record->takeAsserts = true;
    testkit::LogCapture log;
    using Make = std::function<std::pair<Action*, Action*>(FiniteTimeAction*)>;
    const auto delay = [] { return DelayTime::create(0.1f); };
    // Each case turns one fresh move into a pair: the action run on a first, and the action then
    // given to b. In every case the move runs under a and also sits inside what b is given, so b
    // must be refused.
    const std::vector<std::pair<std::string, Make>> cases = {
        {"the action itself", [](FiniteTimeAction* m) { return std::make_pair<Action*, Action*>(m, m); }},
        {"a part of a running sequence",
         [&](FiniteTimeAction* m) {
             return std::make_pair<Action*, Action*>(Sequence::create(m, delay(), nullptr), m);
         }},
        {"a part of a running repeat",
         [](FiniteTimeAction* m) { return std::make_pair<Action*, Action*>(Repeat::create(m, 3), m); }},
        {"a part of a running spawn",
         [&](FiniteTimeAction* m) { return std::make_pair<Action*, Action*>(Spawn::create(m, delay(), nullptr), m); }},
        {"a part deep inside a running repeat forever",
         [&](FiniteTimeAction* m) {
             return std::make_pair<Action*, Action*>(
                 RepeatForever::create(Sequence::create(delay(), Repeat::create(m, 2), nullptr)), m);
         }},
        {"a running action put into a new sequence",
         [&](FiniteTimeAction* m) {
             return std::make_pair<Action*, Action*>(m, Sequence::create(delay(), m, nullptr));
         }},
        {"a part of a running sequence put into a new spawn",
         [&](FiniteTimeAction* m) {
             return std::make_pair<Action*, Action*>(Sequence::create(m, delay(), nullptr),
                                                     Spawn::create(delay(), m, nullptr));
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        Node* a = Node::create();
        Node* b = Node::create();
        scene->addChild(a);
        scene->addChild(b);
        auto [first, second] = make(MoveBy::create(10.0f, Vec2(5.0f, 5.0f)));
        // second stays alive through the refusal and the later frames until c runs it. It is
        // released at the end of the case.
        second->retain();
        a->runAction(first);
        // One step starts first on a, so its parts are bound to a before b tries to run second.
        frames.step(1);
        log.clear();
        b->runAction(second);
        EXPECT_EQ(log.lines(), std::vector<std::string>{kElsewhere});
        EXPECT_TRUE(record->asserts.empty());
        EXPECT_EQ(b->getNumberOfRunningActions(), 0);
        EXPECT_EQ(a->getNumberOfRunningActions(), 1);
        // Only the tree holds b: it goes, and the first node's action goes on.
        b->removeFromParent();
        // The 10 s move keeps advancing on a, which shows that the refused attempt on b left a's
        // action running.
        frames.step(4);
        EXPECT_GT(a->getPositionX(), 0.0f);
        // Stopped, it may run elsewhere.
        a->stopAllActions();
        log.clear();
        Node* c = Node::create();
        scene->addChild(c);
        // Once a has stopped, the same action runs on c with no log line.
        c->runAction(second);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(c->getNumberOfRunningActions(), 1);
        frames.step(2);
        // Removing a and c leaves the scene as it was, so the next case starts clean.
        a->removeFromParent();
        c->removeFromParent();
        second->release();
    }
}

TEST_F(ActionsTest, AnActionRunningOnItsNodeIsNotAddedTwice) {
    auto record = installScriptEngine();
    record->takeAsserts = true;
    testkit::LogCapture log;
    MoveBy* move = MoveBy::create(1.0f, Vec2(8.0f, 0.0f));
    // The second runAction of the same running action is refused with kAgain and raises no
    // assertion. The move covers its 8 once, not twice.
    node->runAction(move);
    node->runAction(move);
    EXPECT_EQ(log.lines(), std::vector<std::string>{kAgain});
    EXPECT_TRUE(record->asserts.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    frames.step(6);
    EXPECT_EQ(node->getPositionX(), 8.0f);
}

// An action out of its manager, and each of its parts, has no target, however it left; while its
// step is under way (its own call-func removed it) it keeps it.
TEST_F(ActionsTest, AnActionOutOfItsManagerHasNoTarget) {
    using Leave = std::function<void(Node*, Action*)>;
    // Each case takes the repeat off its node in a different way, the last by letting its 1.25 s
    // run out. Afterwards the repeat, its sequence and the inner move must all report no target,
    // no original target and no running node.
    const std::vector<std::pair<std::string, Leave>> cases = {
        {"stopped", [](Node* n, Action*) { n->stopAllActions(); }},
        {"stopped by itself", [](Node* n, Action* a) { n->stopAction(a); }},
        {"stopped by tag", [](Node* n, Action*) { n->stopActionByTag(7); }},
        {"its node removed", [](Node* n, Action*) { n->removeFromParent(); }},
        {"done", [this](Node*, Action*) { frames.step(8); }},
    };
    for (const auto& [name, leave] : cases) {
        SCOPED_TRACE(name);
        Node* target = Node::create();
        scene->addChild(target);
        // Retaining target keeps it alive through the case that removes it from the scene.
        target->retain();
        MoveBy* move = MoveBy::create(1.0f, Vec2(4.0f, 0.0f));
        Repeat* repeat = Repeat::create(Sequence::create(move, DelayTime::create(0.25f), nullptr), 1);
        repeat->setTag(7);
        // Retaining repeat lets it and its parts still be read after their manager has dropped
        // them.
        repeat->retain();
        target->runAction(repeat);
        // Two steps start the move, so its target is set before the case takes the repeat away.
        frames.step(2);
        ASSERT_EQ(move->getTarget(), target);
        leave(target, repeat);
        for (const Action* each : std::vector<const Action*>{repeat, repeat->getParts()[0], move}) {
            EXPECT_EQ(each->getTarget(), nullptr);
            EXPECT_EQ(each->getOriginalTarget(), nullptr);
            EXPECT_EQ(each->getRunningNode(), nullptr);
        }
        target->removeFromParent();
        target->release();
        repeat->release();
    }

    Node* seen = nullptr;
    Sequence* removing = nullptr;
    // The call-func removes the node while the sequence's step is still under way. Inside that
    // step the sequence still reports the node, and only after the step returns is its target
    // cleared.
    removing = Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                    node->removeFromParent();
                                    seen = removing->getTarget();
                                }),
                                nullptr);
    removing->retain();
    node->runAction(removing);
    frames.step(3);
    EXPECT_EQ(seen, node);
    EXPECT_EQ(removing->getTarget(), nullptr);
    removing->release();
}

// A sequence's call-func stops the sequence and starts it again: elsewhere it is refused until
// the step under way returns; on its own node the sequence starts over.
TEST_F(ActionsTest, ASequenceStartedAgainFromItsOwnCallFunc) {
    auto record = installScriptEngine();
    record->takeAsserts = true;
    testkit::LogCapture log;
    // The same sequence is restarted from its own call-func: first on another node, then on its
    // own.
    for (bool elsewhere : {true, false}) {
        SCOPED_TRACE(elsewhere ? "on another node" : "on its node");
        Node* a = Node::create();
        Node* b = Node::create();
        scene->addChild(a);
        scene->addChild(b);
        Sequence* sequence = nullptr;
        int runs = 0;
        // The call-func runs at the end of each 0.25 s move. It stops the very sequence that is
        // calling it, then runs it again on b or back on a.
        sequence = Sequence::create(MoveBy::create(0.25f, Vec2(4.0f, 0.0f)), CallFunc::create([&, a, b] {
                                        ++runs;
                                        a->stopAction(sequence);
                                        (elsewhere ? b : a)->runAction(sequence);
                                    }),
                                    nullptr);
        sequence->retain();
        a->runAction(sequence);
        log.clear();
        // The clock step plus 1.5 s lets a sequence that restarts on a pass its end several times.
        frames.step(7);
        EXPECT_TRUE(record->asserts.empty());
        if (elsewhere) {
            // The restart on b is refused while a's step is still under way, so the sequence ran
            // once and runs on neither node. After the step has returned, b may run it.
            EXPECT_EQ(runs, 1);
            EXPECT_EQ(log.lines(), std::vector<std::string>{kElsewhere});
            EXPECT_EQ(a->getNumberOfRunningActions() + b->getNumberOfRunningActions(), 0);
            b->runAction(sequence);
            EXPECT_EQ(b->getNumberOfRunningActions(), 1);
            b->stopAllActions();
        } else {
            // On a, each restart starts the sequence over, so it runs at least twice and adds at
            // least 4 each time.
            EXPECT_GE(runs, 2);
            EXPECT_TRUE(log.lines().empty());
            EXPECT_EQ(a->getNumberOfRunningActions(), 1);
            EXPECT_GE(a->getPositionX(), 8.0f);
            a->stopAllActions();
        }
        a->removeFromParent();
        b->removeFromParent();
        sequence->release();
    }
}

// Steps frames; a frame that has not ended within the limit ends the program with a message
// instead of holding the suite until its time-out.
void stepWithin(const testkit::FrameStepper& stepper, int count, const std::string& what) {
    std::mutex mutex;
    std::condition_variable ended;
    // done, written under the mutex, tells the watchdog that the steps returned. The predicate
    // form of wait_for also ignores wakeups before that.
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(10 * testkit::kSanitizerSlowdown), [&] { return done; })) {
            std::fprintf(stderr, "FAILED: %s: a frame did not end within %d s\n", what.c_str(),
                         10 * testkit::kSanitizerSlowdown);
            // _Exit ends the process at once, without unwinding. A stuck frame is still running on
            // this thread, so the watchdog could not be joined any other way.
            std::_Exit(1);
        }
    });
    // The frames run on the calling thread, like any other frame; only the watch runs beside them.
    stepper.step(count);
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
}

using ActionCases = std::vector<std::pair<std::string, std::function<Action*()>>>;

// Runs each case's action on a node of its own for four frames, each under the watchdog: no
// frame may count more than `most` calls.
void expectCallsPerFrameAtMost(Scene* scene, const testkit::FrameStepper& frames, const ActionCases& cases, int& calls,
                               int most) {
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        Node* target = Node::create();
        scene->addChild(target);
        target->runAction(make());
        for (int frame = 0; frame < 4; ++frame) {
            // calls is shared with the actions' lambdas by reference. Resetting it each frame
            // makes the bound apply per frame rather than in total, including the frame that
            // starts the clock.
            calls = 0;
            stepWithin(frames, 1, name);
            EXPECT_LE(calls, most);
        }
        target->removeFromParent();
    }
}

// Repeating actions whose cycles are far shorter than a frame, or too many: every frame ends, and
// no frame completes more cycles (here, call-funcs) than a step may.
TEST_F(ActionsTest, RepeatingActionsCompleteABoundedNumberOfCyclesPerFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    int calls = 0;
    const auto call = [&calls] { return CallFunc::create([&calls] { ++calls; }); };
    const auto cycle = [&](float duration) { return Sequence::create(DelayTime::create(duration), call(), nullptr); };
    // The cases are cycles far shorter than a frame, counts up to UINT_MAX, nested and sequenced
    // huge repeats, and delays of NaN, infinity, a negative value and zero. Every frame must
    // return and count at most MAX_CYCLES_PER_STEP calls.
    const ActionCases cases = {
        {"forever, a tiny delay", [] { return RepeatForever::create(DelayTime::create(1e-30f)); }},
        {"forever, a tiny delay then a call", [&] { return RepeatForever::create(cycle(1e-30f)); }},
        {"forever, two tiny delays",
         [] {
             return RepeatForever::create(
                 Sequence::create(DelayTime::create(1e-30f), DelayTime::create(1e-30f), nullptr));
         }},
        {"a call 2^31 times", [&] { return Repeat::create(call(), 1u << 31); }},
        {"a tiny cycle UINT_MAX times", [&] { return Repeat::create(cycle(1e-30f), UINT_MAX); }},
        {"repeats nested", [&] { return Repeat::create(Repeat::create(call(), 100000), 100000); }},
        {"huge repeats in a sequence",
         [&] { return Sequence::create(Repeat::create(call(), UINT_MAX), Repeat::create(call(), UINT_MAX), nullptr); }},
        {"forever, a huge repeat", [&] { return RepeatForever::create(Repeat::create(call(), UINT_MAX)); }},
        {"forever, a delay of NaN", [&] { return RepeatForever::create(cycle(nan)); }},
        {"forever, an infinite delay", [&] { return RepeatForever::create(cycle(infinity)); }},
        {"forever, a negative delay", [&] { return RepeatForever::create(cycle(-1.0f)); }},
        {"forever, no delay", [&] { return RepeatForever::create(cycle(0.0f)); }},
        {"a NaN move repeated", [nan] { return Repeat::create(MoveBy::create(nan, Vec2(1.0f, 1.0f)), 1u << 31); }},
    };
    expectCallsPerFrameAtMost(scene, frames, cases, calls, static_cast<int>(ActionInterval::MAX_CYCLES_PER_STEP));
}

// Cycles of a heavy action (many leaf actions a pass) count what they visit: a frame repeating
// one of the heaviest actions allowed stops after a few cycles, not a thousand.
TEST_F(ActionsTest, RepeatingAHeavyActionVisitsABoundedNumberOfLeavesPerFrame) {
    int calls = 0;
    const auto heavy = [&calls] {
        FiniteTimeAction* action = CallFunc::create([&calls] { ++calls; });
        // Each pass makes a spawn of the action with itself, doubling its weight from the single
        // call-func's 1, until it reaches half of MAX_WEIGHT.
        while (action->getWeight() < Action::MAX_WEIGHT / 2)
            action = Spawn::createWithTwoActions(action, action);
        return action;
    };
    const ActionCases cases = {
        {"a repeat", [&] { return Repeat::create(heavy(), 1000); }},
        {"forever, after a short delay",
         [&] { return RepeatForever::create(Sequence::create(DelayTime::create(1e-6f), heavy(), nullptr)); }},
    };
    // A pass that opens the step, then the cycles the step may complete.
    expectCallsPerFrameAtMost(scene, frames, cases, calls,
                              static_cast<int>(ActionInterval::MAX_LEAVES_PER_STEP + Action::MAX_WEIGHT));
}

// Repeats far within the bound run every cycle, also when one step passes them all.
TEST_F(ActionsTest, RepeatsWithinTheBoundRunEveryCycle) {
    // 500 instant cycles fit in one step, so the first step runs them all and the repeat ends.
    node->runAction(Repeat::create(mark("cycle"), 500));
    frames.step(1);
    EXPECT_EQ(calls.size(), 500u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// The calls one frame makes.
int callsIn(const testkit::FrameStepper& stepper, const int& calls) {
    const int before = calls;
    stepper.step(1);
    return calls - before;
}

// Every cycle of a repeat completes, in order: those past a step's budget in the next steps. The
// repeat (and what waits for it) is done only once the last has.
TEST_F(ActionsTest, RepeatsPastTheBudgetCompleteEveryCycleOverFrames) {
    int calls = 0;
    int callsWhenDone = -1;
    const auto call = [&calls] { return CallFunc::create([&calls] { ++calls; }); };
    const auto after = [&] { return CallFunc::create([&] { callsWhenDone = calls; }); };
    struct Case {
        std::string name;
        std::function<Action*()> make;
        int calls;
        // The call-func after the repeat saw every cycle done.
        bool waits = false;
    };
    const std::vector<Case> cases = {
        {"a call 5000 times", [&] { return Repeat::create(call(), 5000); }, 5000},
        {"repeats nested", [&] { return Repeat::create(Repeat::create(call(), 100), 20); }, 2000},
        {"a short cycle 3000 times",
         [&] { return Repeat::create(Sequence::create(DelayTime::create(0.001f), call(), nullptr), 3000); }, 3000},
        {"a sequence after the repeat",
         [&] { return Sequence::create(Repeat::create(call(), 2500), after(), nullptr); }, 2500, true},
        {"a spawn beside the repeat",
         [&] {
             return Sequence::create(Spawn::create(Repeat::create(call(), 2500), call(), nullptr), after(), nullptr);
         },
         2501, true},
        {"a repeat of sequences waiting for repeats",
         [&] { return Repeat::create(Sequence::create(Repeat::create(call(), 1500), call(), nullptr), 2); }, 3002},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        calls = 0;
        callsWhenDone = -1;
        Node* target = Node::create();
        scene->addChild(target);
        target->runAction(each.make());
        // The clock starts, then one long frame passes every cycle, then frames follow; no frame
        // completes more cycles than a step may.
        std::vector<int> perFrame;
        // A 0.25 s step starts the clock, then a 5 s step passes the time of every cycle at once.
        // The cycles beyond that step's budget must complete in later frames, with at most 100
        // frames in all.
        for (const float dt : {0.25f, 5.0f})
            perFrame.push_back(callsIn(testkit::FrameStepper(dt), calls));
        while (target->getNumberOfRunningActions() > 0 && perFrame.size() < 100)
            perFrame.push_back(callsIn(frames, calls));
        EXPECT_LE(*std::max_element(perFrame.begin(), perFrame.end()),
                  static_cast<int>(ActionInterval::MAX_CYCLES_PER_STEP) + 1);
        EXPECT_EQ(calls, each.calls);
        EXPECT_EQ(target->getNumberOfRunningActions(), 0);
        // after() records calls when it runs. Cases without it must leave -1. For the others it
        // must equal the full count, which shows the call-func waited for the last cycle.
        EXPECT_EQ(callsWhenDone, each.waits ? each.calls : -1);
        target->removeFromParent();
    }
}

// A list of actions is folded as a balanced tree: far more than Action::MAX_DEPTH actions make a
// sequence, and it runs each at its time.
TEST_F(ActionsTest, ASequenceOfALongListRunsEachActionAtItsTime) {
    const int pairs = 5000;
    const float delay = 0.0013f;
    int calls = 0;
    Vector<FiniteTimeAction*> actions;
    for (int i = 0; i < pairs; ++i) {
        actions.pushBack(DelayTime::create(delay));
        actions.pushBack(CallFunc::create([&calls, i] {
            EXPECT_EQ(calls, i);
            ++calls;
        }));
    }
    // The 10000 actions fold into a balanced tree. The weight counts each leaf (2 × 5000), while
    // the depth stays at 16 or below instead of growing with the list.
    Sequence* sequence = Sequence::create(actions);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getWeight(), 2u * pairs);
    EXPECT_LE(sequence->getDepth(), 16u);
    node->runAction(sequence);
    frames.step(1);
    // Second by second, the calls whose delays have passed.
    const testkit::FrameStepper seconds(1.0f);
    for (int second = 1; second <= 6; ++second) {
        seconds.step(1);
        // After the given number of seconds, the delays up to second / 0.0013 have passed; for
        // example, 1 s gives 769 calls. Each call-func also checks that it runs in order.
        EXPECT_EQ(calls, static_cast<int>(second / delay)) << "after " << second << " s";
    }
    // The pairs total 5000 × 0.0013 = 6.5 s, so a seventh second ends the sequence.
    seconds.step(1);
    EXPECT_EQ(calls, pairs);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// An action nested in itself level after level is refused once it would hold more than
// Action::MAX_WEIGHT actions; the levels within run every part, and copy and reverse.
TEST_F(ActionsTest, NestingAnActionInItselfIsRefusedPastTheBound) {
    using Nest = std::function<FiniteTimeAction*(FiniteTimeAction*)>;
    const std::vector<std::pair<std::string, Nest>> cases = {
        {"spawn", [](FiniteTimeAction* a) { return Spawn::createWithTwoActions(a, a); }},
        {"sequence", [](FiniteTimeAction* a) { return Sequence::createWithTwoActions(a, a); }},
        {"sequence of a list",
         [](FiniteTimeAction* a) {
             return Sequence::create(Vector<FiniteTimeAction*>{a, a});
         }},
        {"spawn of a list",
         [](FiniteTimeAction* a) {
             return Spawn::create(Vector<FiniteTimeAction*>{a, a});
         }},
    };
    int calls = 0;
    for (const auto& [name, nest] : cases) {
        SCOPED_TRACE(name);
        FiniteTimeAction* action = CallFunc::create([&calls] { ++calls; });
        int levels = 0;
        // Each level nests the current action in itself, doubling its weight from 1. Level 16
        // reaches 2^16, which is MAX_WEIGHT. Level 17 is refused with nullptr, which ends the
        // loop.
        for (FiniteTimeAction* deeper = nest(action); deeper && levels < 40; deeper = nest(action)) {
            action = deeper;
            ++levels;
        }
        ASSERT_EQ(levels, 16);
        EXPECT_EQ(action->getWeight(), Action::MAX_WEIGHT);
        for (FiniteTimeAction* copy : {action->clone(), action->reverse()}) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->getWeight(), Action::MAX_WEIGHT);
        }
        // Repeats weigh what they repeat.
        Repeat* repeat = Repeat::create(action, 2);
        // Repeating twice does not double the weight, so RepeatForever stays at MAX_WEIGHT. A
        // sequence that adds even one delay would pass the bound, so it is refused.
        EXPECT_EQ(RepeatForever::create(repeat)->getWeight(), Action::MAX_WEIGHT);
        EXPECT_EQ(Sequence::createWithTwoActions(repeat, DelayTime::create(0.0f)), nullptr);
        calls = 0;
        node->runAction(action);
        stepWithin(frames, 1, name);
        // The single call-func is reached MAX_WEIGHT times through the all-instant tree, so one
        // step runs it that often and the action ends within that step.
        EXPECT_EQ(calls, static_cast<int>(Action::MAX_WEIGHT));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
}

// A spawn evens out parts of different lengths with a wait, which counts too.
TEST_F(ActionsTest, TheWaitOfASpawnCountsTowardsTheBound) {
    FiniteTimeAction* half = DelayTime::create(0.1f);
    for (int i = 0; i < 15; ++i)
        half = Spawn::createWithTwoActions(half, half);
    ASSERT_EQ(half->getWeight(), Action::MAX_WEIGHT / 2);
    Spawn* evened = Spawn::createWithTwoActions(half, Sequence::create(DelayTime::create(1.0f), nullptr));
    ASSERT_NE(evened, nullptr);
    // The padding wait that evens the 0.1 s half against the 1 s sequence is counted, giving three
    // more than half.
    EXPECT_EQ(evened->getWeight(), Action::MAX_WEIGHT / 2 + 3);
    EXPECT_EQ(evened->clone()->reverse()->getWeight(), evened->getWeight());
    // Adding another half would pass MAX_WEIGHT by that padding, so it is refused. Two plain
    // halves make exactly MAX_WEIGHT and are allowed.
    EXPECT_EQ(Spawn::createWithTwoActions(evened, half), nullptr);
    EXPECT_NE(Spawn::createWithTwoActions(half, half), nullptr);
}

} // namespace
