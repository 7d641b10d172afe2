/*
 * Tests the autorelease pool and the Ref lifecycle, then the engine's log sink and assertion
 * routing. Probe appends its name to a shared list when destroyed, so the order of entries shows
 * which objects died and when; its optional hook lets a destructor autorelease another object
 * mid-drain. The RefPoolTest fixture supplies frame stepping and a recording script engine.
 * Assertion tests follow how a failure passes from the script engine to the log and the failure
 * action.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Macros.h"
#include "engine/base/Ref.h"
#include "tests/engine/core_support.h"
#include "tests/kit/LogCapture.h"

#include <thread>

using cocos2d::AutoreleasePool;
using cocos2d::PoolManager;
using cocos2d::Ref;

namespace {

// Tells a shared list when it is destroyed; may autorelease another object as it goes.
class Probe : public Ref {
public:
    // The list is shared by pointer and must outlive the probe; each test declares it before
    // creating probes.
    Probe(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    ~Probe() override {
        // The name is recorded before the hook runs, so anything the hook causes appears after it.
        _log->push_back(_name);
        if (_onDestroy)
            _onDestroy();
    }
    // Public so tests can set a hook after construction.
    std::function<void()> _onDestroy;

private:
    std::vector<std::string>* _log;
    std::string _name;
};

class RefPoolTest : public coretest::CoreTest {};

// kept is both autoreleased and retained, reaching 2, so the drain brings it to 1 and only
// dropped, at 1, is destroyed.
TEST_F(RefPoolTest, PoolDrainReleasesOnlyTheAutoreleasedReference) {
    std::vector<std::string> destroyed;
    auto* kept = new Probe(&destroyed, "kept");
    kept->autorelease();
    kept->retain();
    (new Probe(&destroyed, "dropped"))->autorelease();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(destroyed, std::vector<std::string>{"dropped"});
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"dropped", "kept"}));
}

// One Director frame ends with a pool drain.
TEST_F(RefPoolTest, DirectorFrameDrainsThePool) {
    std::vector<std::string> destroyed;
    (new Probe(&destroyed, "frame object"))->autorelease();
    EXPECT_TRUE(destroyed.empty());
    frames.step(1);
    EXPECT_EQ(destroyed, std::vector<std::string>{"frame object"});
}

// second is autoreleased from inside first's destructor during a clear; it lands in the pool (size
// 1) and is released only by the next clear.
TEST_F(RefPoolTest, ObjectAutoreleasedDuringADrainWaitsForTheNextDrain) {
    std::vector<std::string> destroyed;
    auto* first = new Probe(&destroyed, "first");
    first->_onDestroy = [&destroyed] { (new Probe(&destroyed, "second"))->autorelease(); };
    first->autorelease();
    auto* pool = PoolManager::getInstance()->getCurrentPool();
    pool->clear();
    EXPECT_EQ(destroyed, std::vector<std::string>{"first"});
    EXPECT_EQ(pool->size(), 1u);
    pool->clear();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"first", "second"}));
}

// A stack AutoreleasePool becomes the current pool while it lives, takes objects autoreleased
// meanwhile, releases them when destroyed and makes outer current again.
TEST_F(RefPoolTest, NestedPoolTakesObjectsUntilItEnds) {
    std::vector<std::string> destroyed;
    AutoreleasePool* outer = PoolManager::getInstance()->getCurrentPool();
    {
        AutoreleasePool inner("inner");
        EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), &inner);
        auto* object = new Probe(&destroyed, "inner object");
        object->autorelease();
        EXPECT_TRUE(inner.contains(object));
        EXPECT_FALSE(outer->contains(object));
        EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(object));
    }
    EXPECT_EQ(destroyed, std::vector<std::string>{"inner object"});
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), outer);
}

// Each Ref gets a distinct _ID, while _luaID stays 0 until scripts bind the object.
TEST_F(RefPoolTest, EachObjectGetsItsOwnEngineIdAndNoScriptId) {
    std::vector<std::string> destroyed;
    auto* a = new Probe(&destroyed, "a");
    auto* b = new Probe(&destroyed, "b");
    EXPECT_NE(a->_ID, b->_ID);
    EXPECT_EQ(a->_luaID, 0);
    a->release();
    b->release();
}

// A nonzero _luaID marks an object as known to scripts; only such objects are reported to the
// installed script engine on destruction.
TEST_F(RefPoolTest, DestructorTellsTheScriptEngineOnlyWhenTheObjectReachedScripts) {
    auto record = installScriptEngine();
    std::vector<std::string> destroyed;
    auto* plain = new Probe(&destroyed, "plain");
    auto* scripted = new Probe(&destroyed, "scripted");
    scripted->_luaID = static_cast<int>(scripted->_ID);
    plain->release();
    EXPECT_TRUE(record->removedObjects.empty());
    scripted->release();
    EXPECT_EQ(record->removedObjects, std::vector<Ref*>{scripted});
}

// With no script engine installed, a nonzero _luaID must not stop destruction from finishing.
TEST_F(RefPoolTest, DestructorWithoutScriptEngineIsQuiet) {
    std::vector<std::string> destroyed;
    auto* scripted = new Probe(&destroyed, "scripted");
    scripted->_luaID = 5;
    scripted->release();
    EXPECT_EQ(destroyed, std::vector<std::string>{"scripted"});
}

// The worker is joined before reading, so both lines are present in a fixed order.
TEST_F(RefPoolTest, LogLinesAreCapturedFromAnyThread) {
    testkit::LogCapture capture;
    cocos2d::log("frame %d of %s", 3, "test");
    std::thread worker([] { cocos2d::log("from a worker"); });
    worker.join();
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"frame 3 of test", "from a worker"}));
}

// A false condition writes "Assert failed: " plus the message to the log and hands the message to
// the failure action; a true one reports nothing.
TEST_F(RefPoolTest, FailedAssertionWithoutScriptEngineIsLoggedAndHandedToTheFailureAction) {
    testkit::LogCapture capture;
    CCASSERT(1 + 1 == 3, "arithmetic broke");
    CCASSERT(true, "never reported");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Assert failed: arithmetic broke"});
    EXPECT_EQ(capture.assertions(), std::vector<std::string>{"arithmetic broke"});
}

// When the script engine takes the assertion, nothing reaches the log or the failure action; when
// it declines, the engine still records it and the normal path follows.
TEST_F(RefPoolTest, FailedAssertionGoesToTheScriptEngineFirst) {
    auto record = installScriptEngine();
    testkit::LogCapture capture;
    record->takeAsserts = true;
    CCASSERT(false, "taken by the script");
    EXPECT_EQ(record->asserts, std::vector<std::string>{"taken by the script"});
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(capture.assertions().empty());

    record->takeAsserts = false;
    CCASSERT(false, "declined by the script");
    EXPECT_EQ(record->asserts.size(), 2u);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Assert failed: declined by the script"});
    EXPECT_EQ(capture.assertions(), std::vector<std::string>{"declined by the script"});
}

// The threadsafe style runs the death statement in a fresh process; the default action must abort
// after printing the message.
TEST(RefPoolDeathTest, FailedAssertionAbortsByDefault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({ CCASSERT(false, "fatal by default"); }, "Assert failed: fatal by default");
}

// LogCapture swaps in its own sink and restores the previous one on destruction, so "inside" never
// reaches the outer sink.
TEST_F(RefPoolTest, CaptureRestoresThePreviousSink) {
    std::vector<std::string> outer;
    auto previous = cocos2d::setLogSink([&outer](const std::string& line) { outer.push_back(line); });
    {
        testkit::LogCapture capture;
        cocos2d::log("inside");
    }
    cocos2d::log("outside");
    cocos2d::setLogSink(previous);
    EXPECT_EQ(outer, std::vector<std::string>{"outside"});
}

} // namespace
