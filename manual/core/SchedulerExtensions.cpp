#include "manual/core/CoreExtensions.h"

#include "engine/base/Scheduler.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// scheduler:scheduleScriptFunc(handler, interval, paused) -> entry id
int scheduleScriptFunc(lua_State* L) {
    Scheduler* scheduler = receiver<Scheduler>(L);
    const float interval = finite_float_argument(L, 3, function_name(L));
    const bool paused = lua_toboolean(L, 4);
    const int handler = toluafix_register_function(L, 2);
    push_value(L, scheduler->scheduleScriptFunc(static_cast<unsigned int>(handler), interval, paused));
    return 1;
}

const FunctionRow schedulerRows[] = {
    {"scheduleScriptFunc", counted<3, scheduleScriptFunc>},
    {"unscheduleScriptEntry", remove_by_id<&Scheduler::unscheduleScriptEntry>},
};

} // namespace

void extend_Scheduler(lua_State* L) {
    extend_class(L, "cc.Scheduler", schedulerRows);
}
