#include "manual/extension/ExtensionModule.h"

#include <lua.hpp>

#include "engine/extension/Control.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using cocos2d::extension::Control;

namespace {

constexpr CountText kControlCount{"%s function of Control has", "\n"};
constexpr CountText kControlUnregisterCount{"%s function of Control  has", "\n"};

ScriptHandlerKind control_kind(int bit) {
    return static_cast<ScriptHandlerKind>(static_cast<int>(ScriptHandlerKind::ControlEventFirst) + bit);
}

// control:registerControlEventHandler(function, events). Every event bit gets a handler id of its
// own for the same function, so unregistering one kind (which releases its id) leaves the others
// calling it; with no bit set (events that are not a number read as 0) no id is taken.
int registerControlEventHandler(lua_State* L) {
    Control* self = receiver<Control>(L);
    const int events = plain_argument<int>(L, 3);
    for (int bit = 0; bit < Control::kEventTypeCount; ++bit) {
        if (events & (1 << bit))
            replace_script_handler(L, 2, self, control_kind(bit));
    }
    return 0;
}

// control:unregisterControlEventHandler(events): the lowest set bit only (a non-number: none).
int unregisterControlEventHandler(lua_State* L) {
    Control* self = receiver<Control>(L);
    const int events = plain_argument<int>(L, 2);
    for (int bit = 0; bit < Control::kEventTypeCount; ++bit) {
        if (events & (1 << bit)) {
            ScriptHandlerMgr::getInstance()->unregisterScriptHandler(self, control_kind(bit));
            return 0;
        }
    }
    return 0;
}

const FunctionRow controlRows[] = {
    {"registerControlEventHandler", counted<2, registerControlEventHandler, kControlCount>},
    {"unregisterControlEventHandler", counted<1, unregisterControlEventHandler, kControlUnregisterCount>},
};

} // namespace

void extend_Control(lua_State* L) {
    extend_class(L, "cc.Control", controlRows);
}
