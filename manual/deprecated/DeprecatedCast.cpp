// tolua.cast for the old type names: "CCNode" is the type "Node"; other names go through the
// short class names (class_lua_names), so "Sprite" becomes "cc.Sprite".

#include <cstring>

#include <lua.hpp>
#include <tolua++.h>

#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/deprecated/DeprecatedClasses.h"

namespace {

// Old names that keep their "CC": they are the classes of the old interface itself.
const char* const kKeptNames[] = {"CCBAnimationManager", "CCString", "CCPoint", "CCRect", "CCSize", "CCArray"};

bool shortened(const char* name) {
    if (std::strncmp(name, "CC", 2) != 0)
        return false;
    for (const char* kept : kKeptNames) {
        if (std::strstr(name, kept))
            return false;
    }
    return true;
}

int tolua_cast_deprecated(lua_State* L) {
    if (lua_type(L, 2) != LUA_TSTRING) {
        lua_pushnil(L);
        return 1;
    }
    const std::string name = lua_tostring(L, 2);
    if (shortened(name.c_str())) {
        toluafix_push_cast(L, 1, name.c_str() + 2);
        return 1;
    }
    const auto mapped = class_lua_names.find(name);
    toluafix_push_cast(L, 1, mapped == class_lua_names.end() ? name.c_str() : mapped->second.c_str());
    return 1;
}

const cocos2d::binding::FunctionRow castRows[] = {{"cast", cocos2d::binding::guarded<tolua_cast_deprecated>}};

} // namespace

void register_deprecated_extend_tolua(lua_State* L) {
    lua_getglobal(L, "_G");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "tolua");
        if (lua_istable(L, -1))
            cocos2d::binding::add_functions(L, "tolua", castRows);
        lua_pop(L, 1); /* tolua */
    }
    lua_pop(L, 1); /* _G */
}
