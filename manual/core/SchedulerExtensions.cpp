#include "manual/core/SchedulerExtensions.h"

void extend_Scheduler(lua_State*) {}
