#pragma once

// Shared by the engine core tests: a script engine double that records what the engine hands
// it, and a fixture that starts every test with a fresh Director and no script engine.

#include "engine/base/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "tests/kit/FrameStepper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace coretest {

struct ScriptCall {
    cocos2d::ScriptEventKind kind;
    void* object;  // node, action or null
    int action;    // node event action; -1 otherwise
    void* target;  // call-func target
    int handler;   // schedule handler
    float elapsed; // schedule elapsed time
};

// What the double saw; shared so it outlives the engine (the manager deletes the engine).
struct ScriptRecord {
    std::vector<ScriptCall> events;
    std::vector<cocos2d::Ref*> removedObjects;
    std::vector<int> releasedHandlers;
    std::vector<std::string> asserts;
    bool takeAsserts = false;
    // Runs after each event is recorded, as a script handler would: it may change anything. It
    // also hears the events of the fixture's tear-down, so it captures what it uses by value.
    std::function<void(const ScriptCall&)> onEvent;

    std::vector<int> nodeActionsFor(void* node) const {
        std::vector<int> actions;
        for (const auto& call : events)
            if (call.kind == cocos2d::ScriptEventKind::NodeEvent && call.object == node)
                actions.push_back(call.action);
        return actions;
    }
};

class FakeScriptEngine : public cocos2d::ScriptEngineProtocol {
public:
    explicit FakeScriptEngine(std::shared_ptr<ScriptRecord> record) : _record(std::move(record)) {}

    cocos2d::ScriptKind getScriptKind() override { return cocos2d::ScriptKind::Lua; }
    void removeScriptObject(cocos2d::Ref* object) override { _record->removedObjects.push_back(object); }
    void releaseHandler(int handler) override { _record->releasedHandlers.push_back(handler); }
    bool reportAssert(const char* message) override {
        _record->asserts.push_back(message);
        return _record->takeAsserts;
    }
    int sendScriptEvent(cocos2d::ScriptEvent* event) override {
        ScriptCall call{event->kind, nullptr, -1, nullptr, 0, 0.0f};
        switch (event->kind) {
        case cocos2d::ScriptEventKind::NodeEvent: {
            auto* data = static_cast<cocos2d::BasicScriptData*>(event->data);
            call.object = data->nativeObject;
            call.action = *static_cast<int*>(data->value);
            break;
        }
        case cocos2d::ScriptEventKind::CallFunc: {
            auto* data = static_cast<cocos2d::BasicScriptData*>(event->data);
            call.object = data->nativeObject;
            call.target = data->value;
            break;
        }
        case cocos2d::ScriptEventKind::Schedule: {
            auto* data = static_cast<cocos2d::SchedulerScriptData*>(event->data);
            call.handler = data->handler;
            call.elapsed = data->elapse;
            call.object = data->node;
            break;
        }
        default:
            break;
        }
        _record->events.push_back(call);
        if (_record->onEvent) {
            const auto handler = _record->onEvent;
            handler(call);
        }
        return 1;
    }

private:
    std::shared_ptr<ScriptRecord> _record;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::ScriptEngineManager::getInstance()->removeScriptEngine();
        testkit::FrameStepper::resetDirector();
    }
    void TearDown() override {
        testkit::FrameStepper::resetDirector();
        cocos2d::ScriptEngineManager::getInstance()->removeScriptEngine();
    }

    // Installs the double; objects created from now on see a Lua script engine.
    std::shared_ptr<ScriptRecord> installScriptEngine() {
        auto record = std::make_shared<ScriptRecord>();
        cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(new FakeScriptEngine(record));
        return record;
    }

    cocos2d::Director* director() const { return cocos2d::Director::getInstance(); }

    testkit::FrameStepper frames{0.25f};
};

} // namespace coretest
