// A node's stage (off, entering, running) while handlers of its children's life-cycle events move
// it, its parent or its parent's parent: each node hears "enter" once each time it enters and
// "exit" once each time it leaves, and stands where the handler put it.

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "tests/engine/core_support.h"

#include <iterator>
#include <map>
#include <stdexcept>

using namespace cocos2d;

namespace {

// The scene runs; g > p > c enters it or leaves it; c's handler moves a node once.
struct Tree {
    Node* scene = nullptr;
    Node* g = nullptr;
    Node* p = nullptr;
    Node* c = nullptr;
    Node* onStage = nullptr;  // a node of the scene
    Node* offStage = nullptr; // a node off the scene
};

void move(Node* node, Node* to) {
    node->retain();
    node->removeFromParent();
    to->addChild(node);
    node->release();
}

struct Move {
    const char* name;
    void (*act)(const Tree&);
    // The node moved and the parent it has once the change that set off the handler is over.
    Node* Tree::*moved;
    Node* Tree::*to;
};

const Move kMoves[] = {
    {"moves its parent elsewhere on the stage", [](const Tree& s) { move(s.p, s.onStage); }, &Tree::p, &Tree::onStage},
    {"moves its parent off the stage", [](const Tree& s) { move(s.p, s.offStage); }, &Tree::p, &Tree::offStage},
    {"moves its grandparent elsewhere on the stage", [](const Tree& s) { move(s.g, s.onStage); }, &Tree::g,
     &Tree::onStage},
    {"puts its parent back where it was", [](const Tree& s) { move(s.p, s.g); }, &Tree::p, &Tree::g},
    {"puts its grandparent back where it was", [](const Tree& s) { move(s.g, s.scene); }, &Tree::g, &Tree::scene},
    {"puts itself back where it was", [](const Tree& s) { move(s.c, s.p); }, &Tree::c, &Tree::p},
};

// Whether g enters the scene or leaves it, and which of c's events runs the move.
struct Change {
    const char* name;
    bool entering;
    int event;
};

const Change kChanges[] = {
    {"entering, on enter", true, kNodeOnEnter},
    {"entering, on enterTransitionFinish", true, kNodeOnEnterTransitionDidFinish},
    {"leaving, on exitTransitionStart", false, kNodeOnExitTransitionDidStart},
    {"leaving, on exit", false, kNodeOnExit},
    {"leaving, on cleanup", false, kNodeOnCleanup},
};

// "enters/exits/cleanups" that g, p and c hear from the change on: a row per move (in the order
// of kMoves), a column per change (in the order of kChanges). A node taken off the stage while
// its children enter hears "exit" without "enter"; one moved before it left never leaves; a
// removal in a handler cleans up once more.
const char* const kCounts[std::size(kMoves)][std::size(kChanges)] = {
    // parent elsewhere on the stage
    {"1/0/0 1/1/1 2/1/1", "1/0/0 2/1/1 2/1/1", "0/1/1 1/1/1 1/1/1", "0/1/1 1/1/1 1/1/1", "0/1/1 1/1/2 1/1/2"},
    // parent off the stage
    {"1/0/0 0/1/1 1/1/1", "1/0/0 1/1/1 1/1/1", "0/1/1 0/1/1 0/1/1", "0/1/1 0/1/1 0/1/1", "0/1/1 0/1/2 0/1/2"},
    // grandparent elsewhere on the stage
    {"1/1/1 1/1/1 2/1/1", "2/1/1 2/1/1 2/1/1", "0/0/0 0/0/0 0/0/0", "1/1/0 1/1/0 1/1/0", "1/1/1 1/1/1 1/1/1"},
    // parent back where it was
    {"1/0/0 1/1/1 2/1/1", "1/0/0 2/1/1 2/1/1", "0/1/1 1/2/2 1/2/2", "0/1/1 0/1/2 0/1/2", "0/1/1 0/1/2 0/1/2"},
    // grandparent back where it was
    {"1/1/1 1/1/1 2/1/1", "2/1/1 2/1/1 2/1/1", "0/0/0 0/0/0 0/0/0", "1/1/0 1/1/0 1/1/0", "1/1/1 1/1/1 1/1/1"},
    // itself back where it was
    {"1/0/0 1/0/0 2/1/1", "1/0/0 1/0/0 2/1/1", "0/1/1 0/1/1 1/2/2", "0/1/1 0/1/1 0/1/2", "0/1/1 0/1/1 0/1/2"},
};

class NodeStageTest : public coretest::CoreTest {
protected:
    Node* named(const char* name) {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }

    Tree build() {
        Tree s;
        Scene* scene = Scene::create();
        s.scene = scene;
        director()->replaceScene(scene);
        frames.step(2);
        s.g = named("g");
        s.p = named("p");
        s.c = named("c");
        s.onStage = named("onStage");
        s.offStage = named("offStage");
        s.scene->addChild(s.onStage);
        s.g->addChild(s.p);
        s.p->addChild(s.c);
        // The test holds what is off the stage.
        s.g->retain();
        s.offStage->retain();
        return s;
    }

    static void release(const Tree& s) {
        s.g->release();
        s.offStage->release();
    }

    static std::vector<int> lifeEvents(const coretest::ScriptRecord& record, const Node* node) {
        std::vector<int> out;
        for (int action : record.nodeActionsFor(const_cast<Node*>(node)))
            if (action == kNodeOnEnter || action == kNodeOnExit || action == kNodeOnCleanup)
                out.push_back(action);
        return out;
    }

    static std::string counts(const std::vector<int>& events) {
        std::map<int, int> n;
        for (int action : events)
            ++n[action];
        return std::to_string(n[kNodeOnEnter]) + "/" + std::to_string(n[kNodeOnExit]) + "/" +
               std::to_string(n[kNodeOnCleanup]);
    }

    // Enters and exits alternate; a node runs when it heard "enter" last, and then heard no
    // "cleanup" after it; it runs exactly when its parent does.
    static void expectTold(const std::vector<int>& events, const Node* node, const std::string& where) {
        int last = -1;
        bool cleanedSinceEnter = false;
        for (int action : events) {
            if (action == kNodeOnCleanup) {
                cleanedSinceEnter = true;
                continue;
            }
            EXPECT_NE(action, last) << where << ": " << node->getName() << " heard the same event twice in a row";
            last = action;
            cleanedSinceEnter = cleanedSinceEnter && action != kNodeOnEnter;
        }
        const Node* parent = node->getParent();
        EXPECT_EQ(node->isRunning(), parent && parent->isRunning()) << where << ": " << node->getName();
        if (last != -1) {
            EXPECT_EQ(node->isRunning(), last == kNodeOnEnter) << where << ": " << node->getName();
        }
        EXPECT_FALSE(node->isRunning() && cleanedSinceEnter) << where << ": " << node->getName() << " cleaned up";
    }
};

TEST_F(NodeStageTest, HandlersMovingTheTreeLeaveEachNodeToldOncePerTurn) {
    auto record = installScriptEngine();
    for (size_t m = 0; m < std::size(kMoves); ++m) {
        for (size_t k = 0; k < std::size(kChanges); ++k) {
            const Move& mv = kMoves[m];
            const Change& change = kChanges[k];
            const std::string where = std::string(change.name) + ", " + mv.name;
            const Tree s = build();
            if (!change.entering)
                s.scene->addChild(s.g);
            record->events.clear();
            bool fired = false;
            record->onEvent = [s, change, &mv, &fired](const coretest::ScriptCall& call) {
                if (call.object == s.c && call.action == change.event && !fired) {
                    fired = true;
                    mv.act(s);
                }
            };
            if (change.entering)
                s.scene->addChild(s.g);
            else
                s.g->removeFromParent();
            record->onEvent = nullptr;
            EXPECT_TRUE(fired) << where;
            EXPECT_EQ((s.*mv.moved)->getParent(), s.*mv.to) << where;
            std::string told;
            for (const Node* node : {s.g, s.p, s.c}) {
                const std::vector<int> events = lifeEvents(*record, node);
                expectTold(events, node, where);
                told += (told.empty() ? "" : " ") + counts(events);
            }
            EXPECT_EQ(told, kCounts[m][k]) << where;
            release(s);
        }
    }
}

// A child's "enter" handler moves its entering parent: the parent hears "exit" for the turn it was
// taken off on, then "enter" once.
TEST_F(NodeStageTest, AParentMovedByItsEnteringChildHearsEnterOnce) {
    auto record = installScriptEngine();
    const Tree s = build();
    record->events.clear();
    record->onEvent = [s](const coretest::ScriptCall& call) {
        if (call.object == s.c && call.action == kNodeOnEnter && s.p->getParent() == s.g)
            move(s.p, s.onStage);
    };
    s.scene->addChild(s.g);
    record->onEvent = nullptr;
    EXPECT_EQ(record->nodeActionsFor(s.p), (std::vector<int>{kNodeOnExitTransitionDidStart, kNodeOnExit, kNodeOnCleanup,
                                                             kNodeOnEnter, kNodeOnEnterTransitionDidFinish}));
    EXPECT_TRUE(s.p->isRunning());
    EXPECT_EQ(record->nodeActionsFor(s.g), (std::vector<int>{kNodeOnEnter, kNodeOnEnterTransitionDidFinish}));
    release(s);
}

// A Lua error is a C++ exception here: one thrown by a handler unwinds through the tree's steps.
struct ScriptError : std::runtime_error {
    ScriptError() : std::runtime_error("error in a handler") {}
};

TEST_F(NodeStageTest, AnErrorWhileChildrenEnterLeavesTheNodeRunningAndResumed) {
    auto record = installScriptEngine();
    const Tree s = build();
    Node* d = named("d");
    s.p->addChild(d);
    int ticks = 0;
    s.p->schedule([&ticks](float) { ++ticks; }, "tick");
    record->onEvent = [s](const coretest::ScriptCall& call) {
        if (call.object == s.c && call.action == kNodeOnEnter)
            throw ScriptError();
    };
    EXPECT_THROW(s.scene->addChild(s.g), ScriptError);
    record->onEvent = nullptr;
    EXPECT_TRUE(s.g->isRunning());
    EXPECT_TRUE(s.p->isRunning());
    EXPECT_TRUE(s.c->isRunning());
    // The child after the one whose handler failed never entered.
    EXPECT_FALSE(d->isOnStage());
    frames.step(2);
    EXPECT_EQ(ticks, 2);

    // The next turns go as usual.
    record->events.clear();
    s.g->removeFromParent();
    EXPECT_FALSE(s.p->isOnStage());
    EXPECT_FALSE(s.c->isOnStage());
    s.scene->addChild(s.g);
    EXPECT_TRUE(d->isRunning());
    EXPECT_EQ(record->nodeActionsFor(s.c), (std::vector<int>{kNodeOnExitTransitionDidStart, kNodeOnExit, kNodeOnCleanup,
                                                             kNodeOnEnter, kNodeOnEnterTransitionDidFinish}));
    release(s);
}

TEST_F(NodeStageTest, ANodeWhoseExitAnErrorEndedHearsItBeforeItEntersAgain) {
    auto record = installScriptEngine();
    const Tree s = build();
    s.scene->addChild(s.g);
    record->events.clear();
    record->onEvent = [s](const coretest::ScriptCall& call) {
        if (call.object == s.c && call.action == kNodeOnExit)
            throw ScriptError();
    };
    EXPECT_THROW(s.g->removeFromParent(), ScriptError);
    record->onEvent = nullptr;
    EXPECT_FALSE(s.g->isOnStage());
    EXPECT_FALSE(s.p->isOnStage());
    EXPECT_FALSE(s.c->isOnStage());
    s.g->removeFromParent();
    s.scene->addChild(s.g);
    EXPECT_TRUE(s.c->isRunning());
    for (const Node* node : {s.g, s.p}) {
        std::vector<int> told;
        for (int action : record->nodeActionsFor(const_cast<Node*>(node)))
            if (action == kNodeOnEnter || action == kNodeOnExit)
                told.push_back(action);
        EXPECT_EQ(told, (std::vector<int>{kNodeOnExit, kNodeOnEnter})) << node->getName();
    }
    release(s);
}

// An error before the node left (while its children heard "exitTransitionStart") leaves it running
// under its parent; removing it again takes it off the stage in full.
TEST_F(NodeStageTest, ANodeWhoseRemovalAnErrorEndedIsRemovedInFullNextTime) {
    auto record = installScriptEngine();
    const Tree s = build();
    s.scene->addChild(s.g);
    record->onEvent = [s](const coretest::ScriptCall& call) {
        if (call.object == s.c && call.action == kNodeOnExitTransitionDidStart)
            throw ScriptError();
    };
    EXPECT_THROW(s.g->removeFromParent(), ScriptError);
    record->onEvent = nullptr;
    EXPECT_EQ(s.g->getParent(), s.scene);
    EXPECT_TRUE(s.c->isRunning());
    record->events.clear();
    s.g->removeFromParent();
    EXPECT_EQ(s.g->getParent(), nullptr);
    for (const Node* node : {s.g, s.p, s.c}) {
        EXPECT_FALSE(node->isOnStage()) << node->getName();
        EXPECT_EQ(lifeEvents(*record, node), (std::vector<int>{kNodeOnExit, kNodeOnCleanup})) << node->getName();
    }
    release(s);
}

} // namespace
