#pragma once

#include <functional>

#include "engine/2d/ActionInstant.h"

namespace cocos2d {

// A call-func action whose Lua handler (kind CallFuncAction in ScriptHandlerMgr) travels with
// its clones: a clone gets its own handler id naming the same Lua function.
class LuaCallFunc : public CallFuncN {
public:
    using Callback = std::function<void(void* action, Node* target)>;

    static LuaCallFunc* create(const Callback& callback);

    LuaCallFunc() = default;
    bool initWithCallback(const Callback& callback);
    virtual void execute() override;
    // Null when the action has no Lua handler to carry over.
    LuaCallFunc* clone() const override;

private:
    Callback _callback;
};

} // namespace cocos2d
