// The "cc" classes of the engine's navigation mesh module.

#include "engine/navmesh/NavMeshAgent.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"
#include "lua-host/conversions/StudioNavConversions.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// cc.NavMeshAgent:create(param table)
int createAgent(lua_State* L) {
    NavMeshAgentParam param;
    // The parameter table is read from argument 2, after the class at 1; if it cannot be read,
    // raise_invalid_arguments ends the call and no agent is created.
    if (!read_navmesh_agent_param(L, 2, &param, function_name(L)))
        return raise_invalid_arguments(L, function_name(L));
    push_value(L, NavMeshAgent::create(param));
    return 1;
}

// Only create is hand-written, because its single argument is a Lua table converted to
// NavMeshAgentParam; every other row binds an agent member directly.
const GeneratedClass navMeshClasses[] = {
    {"NavMeshAgent",
     "cc.NavMeshAgent",
     "cc.Ref",
     typeid(NavMeshAgent),
     {{"create", counted<1, createAgent>},
      {"getPosition", method<&NavMeshAgent::getPosition>},
      {"setPosition", method<&NavMeshAgent::setPosition>},
      {"getMaxSpeed", method<&NavMeshAgent::getMaxSpeed>},
      {"setMaxSpeed", method<&NavMeshAgent::setMaxSpeed>},
      {"isMoving", method<&NavMeshAgent::isMoving>},
      {"stop", method<&NavMeshAgent::stop>}}},
};

} // namespace

int register_generated_navmesh_module(lua_State* L) {
    register_generated_classes(L, "cc", navMeshClasses);
    return 1;
}
