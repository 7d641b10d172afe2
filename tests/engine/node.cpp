/*
 * Tests the scene graph node, with a script engine double installed. The double records lifecycle
 * and schedule events, and optionally runs a handler in the middle of an event. NodeTest creates
 * scenes through director() and advances them one frame at a time through frames.step. nodeEvents
 * turns the record into "name:action" strings, using the event numbers 0 to 4 aliased at the top.
 * The tests cover event order on entering and leaving, child order by z and by order of adding,
 * lookup by tag, name and pattern, refusal of re-parenting, depth limits and cycles, transforms,
 * scheduling, visit order, and handlers that change the tree while events are being sent.
 */
#include "engine/2d/Node.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Scene.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/core_support.h"
#include "tests/kit/LogCapture.h"

#include <cmath>

using namespace cocos2d;

namespace {

// The expected strings in the tests use these numbers: 0 enter, 1 exit, 2 enter finished, 3 exit
// started, 4 cleanup.
constexpr int kEnter = kNodeOnEnter;
constexpr int kExit = kNodeOnExit;
constexpr int kEnterDone = kNodeOnEnterTransitionDidFinish;
constexpr int kExitStart = kNodeOnExitTransitionDidStart;
constexpr int kCleanup = kNodeOnCleanup;

class NodeTest : public coretest::CoreTest {
protected:
    Node* named(const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }

    // A running scene whose events, and those of everything below it, reach the double from now.
    Scene* runningScene(const std::shared_ptr<coretest::ScriptRecord>& record) {
        Scene* scene = Scene::create();
        director()->runWithScene(scene);
        frames.step(1);
        // Clearing after the first frame drops the scene's own enter events, so a test's expected
        // list starts with the nodes it adds.
        record->events.clear();
        return scene;
    }

    // "name:action" for every node event, in order.
    std::vector<std::string> nodeEvents(const coretest::ScriptRecord& record) {
        // The cast is valid only because node events carry the node as their object. Events of
        // other kinds are skipped.
        std::vector<std::string> out;
        for (const auto& call : record.events)
            if (call.kind == ScriptEventKind::NodeEvent)
                out.push_back(static_cast<Node*>(call.object)->getName() + ":" + std::to_string(call.action));
        return out;
    }
};

TEST_F(NodeTest, NodeEventNumbersMatchTheScriptInterface) {
    EXPECT_EQ(kEnter, 0);
    EXPECT_EQ(kExit, 1);
    EXPECT_EQ(kEnterDone, 2);
    EXPECT_EQ(kExitStart, 3);
    EXPECT_EQ(kCleanup, 4);
}

// Entering goes bottom-up, with child before parent before scene, for both enter and enter
// finished. Removal runs exit started and exit from the bottom up too, but cleanup from the top
// down: parent before child.
TEST_F(NodeTest, LifeCycleEventsReachTheScriptEngineInTreeOrder) {
    auto record = installScriptEngine();
    Scene* scene = Scene::create();
    scene->setName("scene");
    Node* parent = named("parent");
    Node* child = named("child");
    parent->addChild(child);
    scene->addChild(parent);
    director()->runWithScene(scene);
    frames.step(1);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(nodeEvents(*record),
              (std::vector<std::string>{"child:0", "parent:0", "scene:0", "child:2", "parent:2", "scene:2"}));

    record->events.clear();
    // The retain keeps parent alive after the scene drops it, so isRunning can still be asked. It
    // is balanced by the release at the end.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(nodeEvents(*record),
              (std::vector<std::string>{"child:3", "parent:3", "child:1", "parent:1", "parent:4", "child:4"}));
    parent->release();
}

TEST_F(NodeTest, ChildAddedToARunningParentEntersAtOnce) {
    auto record = installScriptEngine();
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frames.step(1);
    record->events.clear();
    Node* late = named("late");
    scene->addChild(late);
    EXPECT_TRUE(late->isRunning());
    // Adding to a running parent sends both enter and enter finished during the addChild call
    // itself.
    EXPECT_EQ(nodeEvents(*record), (std::vector<std::string>{"late:0", "late:2"}));
}

TEST_F(NodeTest, NodesMadeWithoutAScriptEngineSendNothing) {
    Node* quiet = named("quiet");
    auto record = installScriptEngine();
    Scene* scene = Scene::create();
    scene->setName("scene");
    scene->addChild(quiet);
    director()->runWithScene(scene);
    frames.step(1);
    // quiet was created before the engine was installed, so it has no script type. It enters with
    // the scene but sends no events, while the scene, created afterwards, does.
    EXPECT_EQ(quiet->getScriptType(), ScriptKind::None);
    EXPECT_EQ(nodeEvents(*record), (std::vector<std::string>{"scene:0", "scene:2"}));
}

TEST_F(NodeTest, ChildrenSortByZOrderThenOrderOfAdding) {
    Node* root = Node::create();
    Node* a = named("a");
    Node* b = named("b");
    Node* c = named("c");
    Node* d = named("d");
    root->addChild(a, 2);
    root->addChild(b, -1);
    root->addChild(c, 2);
    root->addChild(d, 0);
    root->sortAllChildren();
    std::vector<std::string> order;
    for (Node* n : root->getChildren())
        order.push_back(n->getName());
    // The sort is stable by z. b at -1 comes first, then d at 0, then a and c at 2 in the order
    // they were added.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c"}));

    a->setLocalZOrder(2); // unchanged: keeps its place
    d->setLocalZOrder(2); // moves after the others of z 2
    root->sortAllChildren();
    order.clear();
    for (Node* n : root->getChildren())
        order.push_back(n->getName());
    // Setting a to the z it already has leaves it in place. d newly set to 2 is placed after a and
    // c.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST_F(NodeTest, TagsNamesAndRemoval) {
    Node* root = Node::create();
    Node* tagged = Node::create();
    root->addChild(tagged, 0, 42);
    Node* namedChild = named("x");
    root->addChild(namedChild, 1, "label");
    EXPECT_EQ(root->getChildByTag(42), tagged);
    // The name passed to addChild replaces the node's own name "x", so "x" is no longer found.
    EXPECT_EQ(root->getChildByName("label"), namedChild);
    EXPECT_EQ(root->getChildByName("x"), nullptr);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(tagged->getParent(), root);

    root->removeChildByTag(42);
    EXPECT_EQ(root->getChildByTag(42), nullptr);
    root->removeChildByName("label");
    EXPECT_EQ(root->getChildrenCount(), 0);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    testkit::LogCapture capture;
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // The second addChild is refused. child stays under first, and the refusal shows up as exactly
    // one captured assertion.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0);
    EXPECT_EQ(capture.assertions().size(), 1u);
}

TEST_F(NodeTest, EnumerateChildrenMatchesPatternsAndStopsOnTrue) {
    Node* root = Node::create();
    for (const char* name : {"item1", "item2", "other", "item3"})
        root->addChild(named(name));
    root->getChildByName("other")->addChild(named("item9"));

    std::vector<std::string> seen;
    // The pattern has to match a whole name and searches direct children only. "other" does not
    // match, and item9, a grandchild, is not reached.
    root->enumerateChildren("item[0-9]", [&](Node* n) {
        seen.push_back(n->getName());
        return false;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"item1", "item2", "item3"}));

    seen.clear();
    // Returning true from the callback stops the walk after the first match.
    root->enumerateChildren("item.*", [&](Node* n) {
        seen.push_back(n->getName());
        return true;
    });
    EXPECT_EQ(seen, std::vector<std::string>{"item1"});

    seen.clear();
    // A leading "//" searches the whole subtree, so the grandchild item9 is found under "other".
    root->enumerateChildren("//item9", [&](Node* n) {
        seen.push_back(n->getParent()->getName());
        return false;
    });
    EXPECT_EQ(seen, std::vector<std::string>{"other"});

    seen.clear();
    root->enumerateChildren("other/item9", [&](Node* n) {
        seen.push_back(n->getName());
        return false;
    });
    EXPECT_EQ(seen, std::vector<std::string>{"item9"});

    testkit::LogCapture capture;
    // An invalid pattern logs the error and matches nothing.
    root->enumerateChildren("item[", [&](Node*) { return false; });
    EXPECT_TRUE(capture.contains("not a valid name pattern"));
}

// One pattern path and the names its walk must visit, in order.
struct NamePathCase {
    const char* path;
    std::vector<std::string> found;
};

// Under a tree top -> middle -> {x1 .. x4, aa..ab (32 letters)}, searched from middle.
const NamePathCase kNamePathCases[] = {
    {"x[24]", {"x2", "x4"}},
    {"x3/..", {"middle"}},
    {"../middle/x1", {"x1"}},
    {"//x.", {"x1", "x2", "x3", "x4"}},
    // Exponential for a backtracking matcher.
    {"(a*)*b", {std::string(31, 'a') + "b"}},
    // 4^20 paths down and back up, each ending at x1: reported once.
    {"x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../"
     "x.*/../x.*/../x.*/../x.*/../x.*/../x.*/../x1",
     {"x1"}},
};

// The tree is top, then middle, then middle's children: x1 to x4, 32 a's, and 31 a's followed by
// b. "(a*)*b" would take exponential time in a backtracking matcher. The long path goes down and
// back up 20 times, with 4 choices each way, about 10^12 routes. All of them end at x1, which must
// be reported once and quickly.
TEST_F(NodeTest, NamePathsMatchInLinearTimeAndVisitEachNodeOnce) {
    Node* top = named("top");
    Node* middle = named("middle");
    top->addChild(middle);
    for (const std::string& name : {std::string("x1"), std::string("x2"), std::string("x3"), std::string("x4"),
                                    std::string(32, 'a'), std::string(31, 'a') + "b"})
        middle->addChild(named(name));
    for (const NamePathCase& c : kNamePathCases) {
        std::vector<std::string> seen;
        middle->enumerateChildren(c.path, [&](Node* n) {
            seen.push_back(n->getName());
            return false;
        });
        EXPECT_EQ(seen, c.found) << c.path;
    }
    testkit::LogCapture capture;
    // A back-reference is rejected as an invalid escape, so the whole walk logs and matches
    // nothing.
    middle->enumerateChildren("(a)\\1", [](Node*) { return true; });
    EXPECT_TRUE(capture.contains("not a valid name pattern (invalid escape sequence"));
}

TEST_F(NodeTest, TreesStopAtTheDepthLimitWhereANodeIsAdded) {
    auto record = installScriptEngine();
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frames.step(1);
    testkit::LogCapture capture;
    Node* deepest = scene;
    // The scene is depth 1. Up to MAX_TREE_DEPTH + 10 levels are attempted, and every add beyond
    // the limit is refused.
    for (int depth = 2; depth <= Node::MAX_TREE_DEPTH + 10; ++depth) {
        Node* child = Node::create();
        deepest->addChild(child);
        // A refused child has no parent, so deepest stays at the last level that was accepted.
        if (child->getParent())
            deepest = child;
    }
    int depth = 1;
    for (Node* node = deepest; node->getParent(); node = node->getParent())
        ++depth;
    // Counting parents up from deepest back to the scene must give exactly MAX_TREE_DEPTH.
    EXPECT_EQ(depth, Node::MAX_TREE_DEPTH);
    EXPECT_TRUE(deepest->isRunning());
    EXPECT_TRUE(capture.contains("the tree would be more than 256 nodes deep"));

    // A subtree of two refused below the level that can take one.
    Node* pair = Node::create();
    // pair is two levels deep. Under deepest's parent, its child would land one level past the
    // limit, so the whole subtree is refused, not just the part that would not fit.
    pair->addChild(Node::create());
    deepest->getParent()->addChild(pair);
    EXPECT_EQ(pair->getParent(), nullptr);

    // A node added below itself.
    Node* top = Node::create();
    // top already has bottom as a child, so making top a child of bottom would create a cycle.
    Node* bottom = Node::create();
    top->addChild(bottom);
    bottom->addChild(top);
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_TRUE(capture.contains("a node cannot be added below itself"));

    // A tree at the limit enters, draws, leaves and is freed.
    frames.step(2);
    // The retain keeps deepest alive while the old scene and every node above it are freed after
    // replaceScene.
    deepest->retain();
    director()->replaceScene(Scene::create());
    frames.step(2);
    EXPECT_FALSE(deepest->isRunning());
    // The chain above it was freed, parent by parent.
    EXPECT_EQ(deepest->getParent(), nullptr);
    // With the chain above it gone, this release frees the deepest node. It must have received
    // each lifecycle event exactly once.
    deepest->release();
    EXPECT_EQ(record->nodeActionsFor(deepest), (std::vector<int>{kEnter, kEnterDone, kExitStart, kExit, kCleanup}));
}

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The parent sits at (100,50) with scale 2 and the child at (10,0). The child's origin is at 100 +
// 2*10 = 120 in world space. Going the other way, (120,52) maps to ((120-100)/2 - 10, (52-50)/2) =
// (0,1).
TEST_F(NodeTest, TransformsFollowPositionAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100.0f, 50.0f);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition(10.0f, 0.0f);
    parent->addChild(child);
    expectNear(child->convertToWorldSpace(Vec2::ZERO), Vec2(120.0f, 50.0f));
    expectNear(child->convertToNodeSpace(Vec2(120.0f, 52.0f)), Vec2(0.0f, 1.0f));

    // The anchor lands on the position.
    Node* box = Node::create();
    // With the anchor at the centre of a 40 by 20 box placed at the origin, the bounding box
    // starts at (-20,-10).
    box->setContentSize(Size(40.0f, 20.0f));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(0.0f, 0.0f);
    const Rect bounds = box->getBoundingBox();
    EXPECT_FLOAT_EQ(bounds.origin.x, -20.0f);
    EXPECT_FLOAT_EQ(bounds.origin.y, -10.0f);

    // Positive rotation turns clockwise.
    Node* turned = Node::create();
    turned->setRotation(90.0f);
    // A rotation of 90 degrees sends (1,0) to (0,-1). That is clockwise, the opposite of Mat4's
    // rotation about z.
    expectNear(turned->convertToWorldSpace(Vec2(1.0f, 0.0f)), Vec2(0.0f, -1.0f));
}

TEST_F(NodeTest, CallbacksArePausedUntilTheNodeRunsAndStopAtCleanup) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frames.step(1);
    Node* node = Node::create();
    node->retain();
    int ticks = 0;
    // The callback is registered before the node is in any running tree. It stays paused, with no
    // ticks over two frames, until the node enters.
    node->schedule([&](float) { ++ticks; }, "tick");
    frames.step(2);
    EXPECT_EQ(ticks, 0);
    scene->addChild(node);
    frames.step(2);
    // After the node enters, each frame ticks once: two frames give two ticks.
    EXPECT_EQ(ticks, 2);
    node->removeFromParentAndCleanup(true);
    // Cleanup removes the scheduled callback, so later frames add no ticks.
    EXPECT_FALSE(node->isScheduled("tick"));
    frames.step(2);
    EXPECT_EQ(ticks, 2);
    node->release();
}

TEST_F(NodeTest, ScriptUpdateHandlerGetsScheduleEventsAndIsReleased) {
    auto record = installScriptEngine();
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frames.step(1);
    Node* node = Node::create();
    scene->addChild(node);
    record->events.clear();
    // Handler 17 receives one Schedule event per frame, with the node as its object. The test
    // expects an elapsed time of 0.25 on each.
    node->scheduleUpdateWithPriorityLua(17, 0);
    frames.step(2);
    std::vector<std::pair<int, float>> updates;
    for (const auto& call : record->events)
        if (call.kind == ScriptEventKind::Schedule) {
            updates.emplace_back(call.handler, call.elapsed);
            EXPECT_EQ(call.object, node);
        }
    EXPECT_EQ(updates, (std::vector<std::pair<int, float>>{{17, 0.25f}, {17, 0.25f}}));
    node->unscheduleUpdate();
    // unscheduleUpdate passes handler 17 to the engine to be released, once.
    EXPECT_EQ(record->releasedHandlers, std::vector<int>{17});
}

TEST_F(NodeTest, PositionGetterWithTwoNumbersAndCascadedOpacity) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(3.0f, 4.0f);
    float x = 0, y = 0;
    // The two-pointer getter writes x and y separately.
    child->getPosition(&x, &y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);

    parent->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // With cascading on, the displayed value is 128 * 128 / 255 = 64.25, kept as 64, while the
    // child's own opacity stays 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

// A node whose draw only appends its name to a log held outside it, so a visit can be checked for
// draw order.
class DrawRecorder : public Node {
public:
    static DrawRecorder* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new DrawRecorder();
        node->_log = log;
        node->setName(name);
        node->autorelease();
        return node;
    }
    void draw(Renderer*, const Mat4&, uint32_t) override { _log->push_back(getName()); }

private:
    // The log is not owned by the node and has to outlive it.
    std::vector<std::string>* _log = nullptr;
};

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsInvisibleSubtrees) {
    std::vector<std::string> drawn;
    DrawRecorder* root = DrawRecorder::create(&drawn, "root");
    root->retain();
    root->addChild(DrawRecorder::create(&drawn, "front"), 1);
    root->addChild(DrawRecorder::create(&drawn, "back"), -1);
    DrawRecorder* hidden = DrawRecorder::create(&drawn, "hidden");
    hidden->addChild(DrawRecorder::create(&drawn, "under hidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    // draw ignores its renderer, so null is enough here.
    root->visit(nullptr, Mat4::IDENTITY, 0);
    // Children with negative z draw before their parent, and the rest after it. The hidden child
    // and everything under it are skipped entirely.
    EXPECT_EQ(drawn, (std::vector<std::string>{"back", "root", "front"}));
    root->release();
}

// Node handlers that change the tree while it is telling them of a change.

TEST_F(NodeTest, ANodeTakenOffTheStageWhileItsChildrenEnterStopsEntering) {
    // The handler removes parent while first is entering. first enters, then first and parent exit
    // with exit started before exit. All three nodes are cleaned up, parent first. second never
    // enters. Assertions raised along the way are collected in record->asserts, which must stay
    // empty.
    auto record = installScriptEngine();
    record->takeAsserts = true;
    Scene* scene = runningScene(record);
    Node* parent = named("parent");
    Node* first = named("first");
    Node* second = named("second");
    parent->addChild(first);
    parent->addChild(second);
    // The retain keeps parent alive after the handler's removeFromParent drops it from the scene.
    parent->retain();
    // The lambda copies the node pointers by value, so it does not depend on local variables that
    // go out of scope.
    record->onEvent = [=](const coretest::ScriptCall& call) {
        if (call.object == first && call.action == kEnter)
            parent->removeFromParent();
    };
    scene->addChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(nodeEvents(*record), (std::vector<std::string>{"first:0", "first:3", "parent:3", "first:1", "parent:1",
                                                             "parent:4", "first:4", "second:4"}));
    parent->release();
    EXPECT_TRUE(record->asserts.empty());
    // Clearing the handler stops it from running for any event after the test's checks.
    record->onEvent = nullptr;
}

TEST_F(NodeTest, ANodeAddedWhileItsParentEntersEntersToo) {
    auto record = installScriptEngine();
    Scene* scene = runningScene(record);
    Node* parent = named("parent");
    Node* first = named("first");
    Node* late = named("late");
    parent->addChild(first);
    // late is added while first is entering, before parent has finished entering. It must still
    // get both enter and enter finished.
    record->onEvent = [=](const coretest::ScriptCall& call) {
        if (call.object == first && call.action == kEnter)
            parent->addChild(late);
    };
    scene->addChild(parent);
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(record->nodeActionsFor(late), (std::vector<int>{kEnter, kEnterDone}));
    record->onEvent = nullptr;
}

TEST_F(NodeTest, RemovingAllChildrenLeavesAChildThatAHandlerAddedBack) {
    auto record = installScriptEngine();
    Scene* scene = runningScene(record);
    Node* first = named("first");
    Node* second = named("second");
    scene->addChild(first);
    scene->addChild(second);
    // During removeAllChildren, first's exit handler takes second off and adds it back. second
    // must survive the removal as a running child.
    record->onEvent = [=](const coretest::ScriptCall& call) {
        if (call.object != first || call.action != kExit)
            return;
        // The retain keeps second alive between its removal and being added back.
        second->retain();
        second->removeFromParent();
        scene->addChild(second);
        second->release();
    };
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 1);
    EXPECT_TRUE(scene->getChildren().contains(second));
    EXPECT_EQ(second->getParent(), scene);
    EXPECT_TRUE(second->isRunning());
    record->onEvent = nullptr;
}

TEST_F(NodeTest, ANodeCountsAsRunningOnceItsChildrenHaveEntered) {
    auto record = installScriptEngine();
    Scene* scene = Scene::create();
    Node* parent = named("parent");
    Node* child = named("child");
    Node* late = named("late");
    parent->addChild(child);
    scene->addChild(parent);
    // What the child's and the parent's "enter" see: child, parent, scene, and the node the child
    // adds; then parent and scene.
    auto seen = std::make_shared<std::vector<bool>>();
    // The child's enter records child, parent, scene and late. parent's enter then adds parent and
    // scene.
    record->onEvent = [=](const coretest::ScriptCall& call) {
        if (call.action != kEnter)
            return;
        if (call.object == child) {
            parent->addChild(late);
            *seen = {child->isRunning(), parent->isRunning(), scene->isRunning(), late->isRunning()};
        } else if (call.object == parent) {
            seen->insert(seen->end(), {parent->isRunning(), scene->isRunning()});
        }
    };
    director()->runWithScene(scene);
    frames.step(1);
    // At child's enter, child and the late node it just added already count as running, while
    // parent and scene do not. At parent's enter, parent counts as running but scene does not yet.
    // A node is marked running once its children have entered, before its own enter is reported.
    EXPECT_EQ(*seen, (std::vector<bool>{true, false, false, true, true, false}));
    EXPECT_TRUE(scene->isRunning());
    EXPECT_TRUE(late->isRunning());
    record->onEvent = nullptr;
}

} // namespace
