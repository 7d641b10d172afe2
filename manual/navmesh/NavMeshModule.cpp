/*
 * Adds a move with an arrival callback to the navigation agent, and opens the navmesh module with
 * the generated bindings plus that addition.
 */
#include "manual/navmesh/NavMeshModule.h"

#include "engine/navmesh/NavMeshAgent.h"
#include "lua-generated/GeneratedModules.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/ModuleEntry.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// agent:move(destination [, handler]) -> agent. The handler, called on arrival with the agent
// and the time the move took, stays registered against the agent.
int agent_move(lua_State* L) {
    NavMeshAgent* agent = receiver<NavMeshAgent>(L);
    // The function is registered before the destination is read, so the failure path below must
    // release it again.
    const int handler = argument_count(L) == 2 ? toluafix_register_function(L, 3) : 0;
    Vec3 destination;
    if (!read_vec3(L, 2, &destination, function_name(L))) {
        if (handler)
            LuaEngine::getInstance()->releaseHandler(handler);
        return raise_invalid_arguments(L, "lua_cocos2dx_navmesh_NavMeshAgent_move");
    }
    if (argument_count(L) == 1) {
        agent->move(destination);
    } else {
        // The lambda holds only the handler id; on arrival it pushes the agent and the elapsed
        // time and runs the handler with those two arguments.
        agent->move(destination, [handler](NavMeshAgent* arrived, float totalTime) {
            LuaStack* stack = LuaEngine::getInstance()->getStack();
            push_native_object(stack->getState(), "cc.NavMeshAgent", arrived);
            stack->pushFloat(totalTime);
            stack->runHandler(handler, 2);
        });
        // The id is also registered against the agent in ScriptHandlerMgr.
        ScriptHandlerMgr::getInstance()->addCustomHandler(agent, handler);
    }
    // Cutting the stack down to the receiver returns the agent itself, so calls can be chained.
    lua_settop(L, 1);
    return 1;
}

const FunctionRow agentRows[] = {{"move", counted_between<1, 2, agent_move, kCountB>}};

int extend_navmesh_classes(lua_State* L) {
    extend_NavMeshAgent(L);
    return 0;
}

} // namespace

void extend_NavMeshAgent(lua_State* L) {
    extend_class(L, "cc.NavMeshAgent", agentRows);
}

int open_navmesh_module(lua_State* L) {
    return open_module_with(L, {register_generated_navmesh_module, extend_navmesh_classes});
}
