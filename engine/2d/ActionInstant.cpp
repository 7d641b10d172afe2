/*
 * Actions that finish in a single step: step ignores dt, calls update(1) once and marks the action
 * done, and startWithTarget clears that mark so the action can run again. Each subclass puts its
 * effect in update or execute. CallFunc and CallFuncN call a stored function, CallFuncN passing
 * the target, and then send a script event. Show and Hide set visibility and reverse into each
 * other, and RemoveSelf detaches the target. The factories autorelease what they return.
 */
#include "engine/2d/ActionInstant.h"

#include "engine/2d/Node.h"

#include <new>

namespace cocos2d {

namespace {

template <class T, class... Args>
T* createAction(Args&&... args) {
    // With nothrow, a failed allocation yields null, which is returned as is.
    T* action = new (std::nothrow) T(std::forward<Args>(args)...);
    if (action)
        action->autorelease();
    return action;
}

} // namespace

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Reset so the same action can run again after a restart.
    _done = false;
}

void ActionInstant::step(float dt) {
    // The whole effect happens in the first step, whatever its length.
    update(1.0f);
    _done = true;
}

void ActionInstant::update(float time) {}

// --- CallFunc ---

CallFunc::CallFunc() {
    // The script kind is set only when a script engine is present.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
        _scriptType = engine->getScriptKind();
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    CallFunc* action = new (std::nothrow) CallFunc();
    if (action && action->initWithFunction(function)) {
        action->autorelease();
        return action;
    }
    // Deleting null does nothing, so this also covers a failed allocation.
    delete action;
    return nullptr;
}

bool CallFunc::initWithFunction(const std::function<void()>& function) {
    // An empty function is accepted; execute checks before calling it.
    _function = function;
    return true;
}

void CallFunc::execute() {
    if (_function)
        _function();
    // The script event is sent even when no C++ function is set.
    sendScriptCallFunc();
}

void CallFunc::sendScriptCallFunc() {
    // The script engine looks up the handler registered for this action, if any.
    if (_scriptType == ScriptKind::None)
        return;
    BasicScriptData data(this, _target);
    ScriptEvent event(ScriptEventKind::CallFunc, &data);
    ScriptEngineManager::sendEventToScript(event);
}

void CallFunc::update(float time) {
    execute();
}

CallFunc* CallFunc::clone() const {
    return CallFunc::create(_function);
}

CallFunc* CallFunc::reverse() const {
    // A call has no opposite, so the reverse runs the same function.
    return clone();
}

// --- CallFuncN ---

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    CallFuncN* action = new (std::nothrow) CallFuncN();
    if (action && action->initWithFunction(function)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& function) {
    _functionN = function;
    return true;
}

void CallFuncN::execute() {
    // Passes the node the action runs on.
    if (_functionN)
        _functionN(_target);
    sendScriptCallFunc();
}

CallFuncN* CallFuncN::clone() const {
    return CallFuncN::create(_functionN);
}

// --- Show, Hide, RemoveSelf ---

Show* Show::create() {
    return createAction<Show>();
}

void Show::update(float time) {
    // Does nothing without a target.
    if (_target)
        _target->setVisible(true);
}

Show* Show::clone() const {
    return Show::create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return createAction<Hide>();
}

void Hide::update(float time) {
    if (_target)
        _target->setVisible(false);
}

Hide* Hide::clone() const {
    return Hide::create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* action = createAction<RemoveSelf>();
    // The flag is set only when allocation succeeded.
    if (action)
        action->_cleanup = cleanup;
    return action;
}

void RemoveSelf::update(float time) {
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create(_cleanup);
}

RemoveSelf* RemoveSelf::reverse() const {
    // Removal has no opposite here, so the reverse removes again.
    return clone();
}

} // namespace cocos2d
