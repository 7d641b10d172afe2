// The contact listener's script handlers (kinds 53 to 56).

#include <lua.h>

#include <tolua++.h>

#include "engine/physics/PhysicsContact.h"
#include "lua-host/BindingKit.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/ScriptHandlerMgr.h"
#include "lua-host/tolua_fix.h"
#include "manual/core/ClassExtension.h"
#include "manual/physics/PhysicsBindingParts.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

constexpr CountText kRegisterCount{"'%s' has", "\n", true};

// Runs the handler with the contact and, when given, the solve data under `solveType`; the
// stack is cleared after it. Answers whether the handler returned true or a non-zero number.
bool run_contact_handler(int handler, PhysicsContact& contact, void* solve = nullptr, const char* solveType = nullptr) {
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    stack->pushObject(&contact, "cc.PhysicsContact");
    if (solve)
        tolua_pushusertype(stack->getState(), solve, solveType);
    const int result = stack->runHandler(handler, solve ? 2 : 1);
    stack->clearStack();
    return result != 0;
}

void attach(EventListenerPhysicsContact* listener, ScriptHandlerKind kind, int handler) {
    switch (kind) {
    case ScriptHandlerKind::ContactBegin:
        listener->onContactBegin = [handler](PhysicsContact& contact) { return run_contact_handler(handler, contact); };
        break;
    case ScriptHandlerKind::ContactPreSolve:
        listener->onContactPreSolve = [handler](PhysicsContact& contact, PhysicsContactPreSolve& solve) {
            return run_contact_handler(handler, contact, &solve, "cc.PhysicsContactPreSolve");
        };
        break;
    case ScriptHandlerKind::ContactPostSolve:
        listener->onContactPostSolve = [handler](PhysicsContact& contact, const PhysicsContactPostSolve& solve) {
            run_contact_handler(handler, contact, const_cast<PhysicsContactPostSolve*>(&solve),
                                "cc.PhysicsContactPostSolve");
        };
        break;
    default:
        listener->onContactSeparate = [handler](PhysicsContact& contact) { run_contact_handler(handler, contact); };
        break;
    }
}

// listener:registerScriptHandler(callback, kind); kinds other than 53 to 56 keep nothing.
int listener_registerScriptHandler(lua_State* L) {
    check_count(L, 2, function_name(L), kRegisterCount);
    EventListenerPhysicsContact* self = receiver<EventListenerPhysicsContact>(L);
    const int handler = toluafix_register_function(L, 2);
    int number = 0;
    const bool fits = to_integer(tolua_tonumber(L, 3, 0), &number);
    const auto kind = static_cast<ScriptHandlerKind>(number);
    const bool contactKind =
        fits && kind >= ScriptHandlerKind::ContactBegin && kind <= ScriptHandlerKind::ContactSeparate;
    if (!contactKind || !handler) {
        if (handler)
            LuaEngine::getInstance()->releaseHandler(handler);
        return 0;
    }
    ScriptHandlerMgr::getInstance()->registerScriptHandler(self, handler, kind);
    attach(self, kind, handler);
    return 0;
}

const FunctionRow listenerRows[] = {{"registerScriptHandler", guarded<listener_registerScriptHandler>}};

} // namespace

void add_physics_contact_functions(lua_State* L) {
    extend_class(L, "cc.EventListenerPhysicsContact", listenerRows);
}
