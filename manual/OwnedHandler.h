#pragma once

// A handler id that belongs to one engine callback: the script's function stays referenced while
// the engine may still call it, and not a moment longer. The engine drops a callback it will
// never call (a stopped sound, a callback replaced, the engine ended), so the callback holds the
// id in this owner, shared by its copies: the last copy to go releases it. A callback that runs
// once releases it right after its call (`release`).

#include <memory>

struct lua_State;

namespace cocos2d {
class LuaStack;
}

class OwnedHandler {
public:
    // Takes `handler`, registered in `state` (the main state, see owner_state).
    static std::shared_ptr<OwnedHandler> take(lua_State* state, int handler);

    ~OwnedHandler();
    OwnedHandler(const OwnedHandler&) = delete;
    OwnedHandler& operator=(const OwnedHandler&) = delete;

    int id() const { return _handler; }
    // The installed Lua stack when it is still the one of the state the handler belongs to;
    // null once the scripts were shut down or replaced (the id then means nothing).
    cocos2d::LuaStack* stack() const;
    // Lets the script's function go now; releasing needs the handler's own state to be live.
    void release();

private:
    OwnedHandler(lua_State* state, int handler) : _state(state), _handler(handler) {}

    lua_State* _state;
    int _handler;
};
