#include "manual/core/CoreExtensions.h"

#include "engine/base/Scheduler.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// scheduler:scheduleScriptFunc(handler, interval, paused) -> entry id. An interval that is no
// number is 0 (every frame), as scripts have long passed nil for it.
int scheduleScriptFunc(lua_State* L) {
    Scheduler* scheduler = receiver<Scheduler>(L);
    const float interval = finite_float_argument<PlainReads>(L, 3, function_name(L));
    const bool paused = lua_toboolean(L, 4);
    const int handler = toluafix_register_function(L, 2);
    push_value(L, scheduler->scheduleScriptFunc(static_cast<unsigned int>(handler), interval, paused));
    return 1;
}

const FunctionRow schedulerRows[] = {
    {"scheduleScriptFunc", counted<3, scheduleScriptFunc>},
    // A script clears timers it may never have started (nil): that, like an id no entry has
    // (0, -1, one already cleared), clears nothing.
    {"unscheduleScriptEntry", remove_by_id<&Scheduler::unscheduleScriptEntry, kCountA, PlainReads>},
};

} // namespace

void extend_Scheduler(lua_State* L) {
    extend_class(L, "cc.Scheduler", schedulerRows);
}
