// The contact listener's script handlers (kinds 53 to 56).

#include <lua.h>

#include "engine/physics/PhysicsContact.h"
#include "lua-host/BindingKit.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "manual/core/ClassExtension.h"
#include "manual/physics/PhysicsBindingParts.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

constexpr CountText kRegisterCount{"'%s' has", "\n", true};

// Runs the handler with the contact and, when given, the solve data under `solveType` (a value
// that is released when the solve data goes, right after the call); the stack is cleared after
// it. Answers whether the handler returned true or a non-zero number.
template <class Solve = PhysicsContactPreSolve>
bool run_contact_handler(int handler, PhysicsContact& contact, Solve* solve = nullptr,
                         const char* solveType = nullptr) {
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    stack->pushObject(&contact, "cc.PhysicsContact");
    if (solve)
        push_native_object(stack->getState(), solveType, solve);
    const int result = stack->runHandler(handler, solve ? 2 : 1);
    stack->clearStack();
    return result != 0;
}

// Sets a callback of the listener to `function`, which runs the handler. Handler id 0 (a cleared
// handler) takes the callback away instead, so the world treats the contact as it does for a
// listener without one: a begin or pre-solve callback that ran no function would answer false
// and reject every contact.
template <class Callback, class Function>
void set_callback(Callback& slot, int handler, Function function) {
    if (handler)
        slot = function;
    else
        slot = nullptr;
}

void attach(EventListenerPhysicsContact* listener, ScriptHandlerKind kind, int handler) {
    switch (kind) {
    case ScriptHandlerKind::ContactBegin:
        set_callback(listener->onContactBegin, handler,
                     [handler](PhysicsContact& contact) { return run_contact_handler(handler, contact); });
        break;
    case ScriptHandlerKind::ContactPreSolve:
        set_callback(listener->onContactPreSolve, handler,
                     [handler](PhysicsContact& contact, PhysicsContactPreSolve& solve) {
                         return run_contact_handler(handler, contact, &solve, "cc.PhysicsContactPreSolve");
                     });
        break;
    case ScriptHandlerKind::ContactPostSolve:
        set_callback(listener->onContactPostSolve, handler,
                     [handler](PhysicsContact& contact, const PhysicsContactPostSolve& solve) {
                         run_contact_handler(handler, contact, const_cast<PhysicsContactPostSolve*>(&solve),
                                             "cc.PhysicsContactPostSolve");
                     });
        break;
    default:
        set_callback(listener->onContactSeparate, handler,
                     [handler](PhysicsContact& contact) { run_contact_handler(handler, contact); });
        break;
    }
}

// listener:registerScriptHandler(callback, kind); kinds other than 53 to 56 keep nothing (and
// take no handler id). The kind is read plainly: no number is 0, beyond an int no kind.
int listener_registerScriptHandler(lua_State* L) {
    check_count(L, 2, function_name(L), kRegisterCount);
    EventListenerPhysicsContact* self = receiver<EventListenerPhysicsContact>(L);
    int number = 0;
    const bool fits = entry_id_argument<int, PlainReads>(L, 3, function_name(L), &number);
    const auto kind = static_cast<ScriptHandlerKind>(number);
    if (!fits || kind < ScriptHandlerKind::ContactBegin || kind > ScriptHandlerKind::ContactSeparate)
        return 0;
    attach(self, kind, replace_script_handler(L, 2, self, kind));
    return 0;
}

const FunctionRow listenerRows[] = {{"registerScriptHandler", guarded<listener_registerScriptHandler>}};

} // namespace

void add_physics_contact_functions(lua_State* L) {
    extend_class(L, "cc.EventListenerPhysicsContact", listenerRows);
}
