// "ccs.ActionTimelineCache" and the frame events of "ccs.ActionTimeline".

#include <lua.hpp>

#include "engine/studio/ActionTimelineCache.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/ScriptCallbacks.h"
#include "manual/core/ClassExtension.h"
#include "manual/studio/StudioBindings.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using namespace cocostudio::timeline;

namespace {

constexpr CountText kFrameCount{"'setFrameEventCallFunc' function of ActionTimeline has", "\n"};

// ccs.ActionTimelineCache:getInstance(): a plain user type (the cache is no engine object).
int cache_getInstance(lua_State* L) {
    tolua_pushusertype(L, ActionTimelineCache::getInstance(), "ccs.ActionTimelineCache");
    return 1;
}

// timeline:setFrameEventCallFunc(function(frame) ... end): the frame under its own class's type.
// The handler id stays referenced for the life of the Lua state.
int timeline_setFrameEventCallFunc(lua_State* L) {
    ActionTimeline* timeline = receiver<ActionTimeline>(L);
    const int handler = toluafix_register_function(L, 2);
    lua_State* state = owner_state(L);
    timeline->setFrameEventCallFunc(
        [state, handler](Frame* frame) { run_handler_with_object(state, handler, frame, "ccs.Frame"); });
    return 0;
}

const FunctionRow cacheRows[] = {{"getInstance", counted<0, cache_getInstance, kCountC>}};
const FunctionRow timelineRows[] = {
    {"setFrameEventCallFunc", counted<1, timeline_setFrameEventCallFunc, kFrameCount>},
};

} // namespace

void extend_timeline_classes(lua_State* L) {
    extend_class(L, "ccs.ActionTimelineCache", cacheRows);
    extend_class(L, "ccs.ActionTimeline", timelineRows);
}
