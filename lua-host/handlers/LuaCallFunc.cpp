/*
 * Implements a call-func action that runs its stored C++ callback when executed, and gives each
 * clone its own duplicate of the original's registered Lua handler so the two actions release
 * their ids separately.
 */
#include "lua-host/handlers/LuaCallFunc.h"

#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"

namespace cocos2d {

LuaCallFunc* LuaCallFunc::create(const Callback& callback) {
    auto* action = new LuaCallFunc();
    if (!action->initWithCallback(callback)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool LuaCallFunc::initWithCallback(const Callback& callback) {
    _callback = callback;
    return true;
}

// With an empty callback the action behaves as a plain CallFuncN.
void LuaCallFunc::execute() {
    if (_callback) {
        _callback(this, getTarget());
    } else {
        CallFuncN::execute();
    }
}

LuaCallFunc* LuaCallFunc::clone() const {
    auto* self = const_cast<LuaCallFunc*>(this);
    const int handler =
        ScriptHandlerMgr::getInstance()->findObjectHandler(static_cast<Ref*>(self), ScriptHandlerKind::CallFuncAction);
    if (handler == 0) {
        return nullptr;
    }
    auto* copy = new LuaCallFunc();
    if (_callback) {
        copy->initWithCallback(_callback);
    }
    copy->autorelease();
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    // A missing script engine counts as a failed duplication: the copy is still returned, but it
    // carries no handler.
    const int duplicate = engine ? engine->duplicateHandler(handler) : -1;
    if (duplicate > 0) {
        ScriptHandlerMgr::getInstance()->registerScriptHandler(static_cast<Ref*>(copy), duplicate,
                                                               ScriptHandlerKind::CallFuncAction);
    }
    return copy;
}

} // namespace cocos2d
