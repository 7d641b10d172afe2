#pragma once

#include "engine/base/Ref.h"

// The object an armature callback's Lua handler is registered against (kind ArmatureEvent): the
// engine calls back into native code, and the wrapper's handler turns the call into a Lua call.
class LuaArmatureWrapper : public cocos2d::Ref {
public:
    // Autoreleased; null when there is no memory for it.
    static LuaArmatureWrapper* create();

    // Releases the wrapper's handler: the wrapper never reaches Lua, so no script object would
    // take it away with it.
    ~LuaArmatureWrapper() override;

    // The target of an asynchronous armature load: hands the share done to the handler.
    virtual void onAsyncLoadProgress(float percent);

private:
    LuaArmatureWrapper() = default;
};

// Hands an armature event record (ArmatureEventKind and its data) to the wrapper's handler
// through the installed script engine; answers the handler's result, 0 when nothing ran.
int send_armature_event(LuaArmatureWrapper* wrapper, int eventKind, void* eventData);
