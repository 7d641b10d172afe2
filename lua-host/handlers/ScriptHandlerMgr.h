#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lua-host/handlers/ScriptHandlerKind.h"

namespace cocos2d {

// Which Lua handler an object holds for which kind of event. Objects are keyed by the address
// of their cocos2d::Ref part, the address their Lua user data holds. Main thread only.
class ScriptHandlerMgr {
public:
    using HandlerPair = std::pair<ScriptHandlerKind, int>;
    using HandlerList = std::vector<HandlerPair>;

    static ScriptHandlerMgr* getInstance();
    // Drops the registry itself; the handlers it named are not released.
    static void destroyInstance();

    virtual ~ScriptHandlerMgr() = default;

    // Replaces (and releases) the object's handler of that kind.
    void registerScriptHandler(void* object, int handler, ScriptHandlerKind kind);
    // Releases the object's first handler of that kind; the object's entry stays.
    void unregisterScriptHandler(void* object, ScriptHandlerKind kind);
    void removeObjectAllHandlers(void* object);
    // 0 when the object has no handler of that kind.
    int findObjectHandler(void* object, ScriptHandlerKind kind) const;
    // Appends the handler under a new kind of its own: 10000, or one past the object's largest
    // custom kind, so it never lands on a fixed kind or on another custom one.
    ScriptHandlerKind addCustomHandler(void* object, int handler);

    // For tests and tools: the object's pairs in the order they were added (null when none).
    const HandlerList* handlersOf(void* object) const;
    size_t objectCount() const { return _handlers.size(); }

private:
    ScriptHandlerMgr() = default;

    std::unordered_map<void*, HandlerList> _handlers;
};

} // namespace cocos2d
