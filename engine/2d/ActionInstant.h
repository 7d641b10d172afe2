#pragma once

#include "engine/2d/Action.h"
#include "engine/base/ScriptEngineProtocol.h"

#include <functional>

namespace cocos2d {

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float time) override;

protected:
    bool _done = false;
};

// Calls a function. When created while a script engine is installed it also sends a
// CallFunc script event (the action and its target), which is how script handlers run.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);

    virtual void execute();
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float time) override;

    bool initWithFunction(const std::function<void()>& function);

protected:
    CallFunc();
    void sendScriptCallFunc();

    std::function<void()> _function;
    ScriptKind _scriptType = ScriptKind::None;
};

// Calls a function with the target node.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);

    void execute() override;
    CallFuncN* clone() const override;

    bool initWithFunction(const std::function<void(Node*)>& function);

protected:
    CallFuncN() = default;

    std::function<void(Node*)> _functionN;
};

// Shows, hides or removes the target.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float time) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float time) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float time) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

protected:
    bool _cleanup = true;
};

} // namespace cocos2d
