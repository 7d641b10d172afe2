#include "manual/ui/UiModule.h"

#include <lua.hpp>

#include "engine/ui/EditBox.h"
#include "engine/ui/LayoutParameter.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using namespace cocos2d::ui;

namespace {

struct MarginField {
    const char* key;
    float Margin::*field;
};

const MarginField kMarginFields[] = {
    {"left", &Margin::left},
    {"top", &Margin::top},
    {"right", &Margin::right},
    {"bottom", &Margin::bottom},
};

// parameter:getMargin() -> {left = ., top = ., right = ., bottom = .}
int getMargin(lua_State* L) {
    const Margin& margin = receiver<LayoutParameter>(L)->getMargin();
    lua_createtable(L, 0, 4);
    for (const MarginField& field : kMarginFields) {
        lua_pushnumber(L, margin.*field.field);
        lua_setfield(L, -2, field.key);
    }
    return 1;
}

// parameter:setMargin(table): a missing key is 0; other values go through Lua's number
// conversion (a value that is not a number is 0).
int setMargin(lua_State* L) {
    LayoutParameter* self = receiver<LayoutParameter>(L);
    if (!lua_istable(L, 2))
        return raise_invalid_arguments(L, function_name(L));
    Margin margin;
    for (const MarginField& field : kMarginFields) {
        lua_getfield(L, 2, field.key);
        if (!lua_isnil(L, -1))
            margin.*field.field = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    self->setMargin(margin);
    return 0;
}

// box:registerScriptEditBoxHandler(function): the box keeps the handler and calls it; it
// releases the one it had, so a value that is not a function (id 0) leaves it none.
int registerScriptEditBoxHandler(lua_State* L) {
    receiver<EditBox>(L)->registerScriptEditBoxHandler(toluafix_register_function(L, 2));
    return 0;
}

int unregisterScriptEditBoxHandler(lua_State* L) {
    receiver<EditBox>(L)->unregisterScriptEditBoxHandler();
    return 0;
}

constexpr CountText kLayoutParameterCount{"'%s' function of LayoutParameter has", "\n", true};
constexpr CountText kEditBoxCount{"%s function of EditBox  has", "\n"};

const FunctionRow layoutParameterRows[] = {
    {"getMargin", counted<0, getMargin, kLayoutParameterCount>},
    {"setMargin", counted<1, setMargin, kLayoutParameterCount>},
};

const FunctionRow editBoxRows[] = {
    {"registerScriptEditBoxHandler", counted<1, registerScriptEditBoxHandler, kEditBoxCount>},
    {"unregisterScriptEditBoxHandler", counted<0, unregisterScriptEditBoxHandler, kEditBoxCount>},
};

} // namespace

void extend_LayoutParameter(lua_State* L) {
    extend_class(L, "ccui.LayoutParameter", layoutParameterRows);
}

void extend_EditBox(lua_State* L) {
    extend_class(L, "ccui.EditBox", editBoxRows);
}
