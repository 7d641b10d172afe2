#pragma once

// What a class's ".collector" deletes. tolua++ calls the collector from its "__gc" event while
// the user data is still listed in its "tolua_gc" table; a script can also reach the function
// (rawget(cc.GLNode, ".collector")) and call it on any user data, which must delete nothing.

#include <lua.h>

namespace cocos2d::binding {

// The object of the user data at index 1 when Lua owns it (listed in "tolua_gc" with the user
// data's own metatable, whose ".collector" is the function running), taken off that list so it
// is deleted once, and the user data holds null from then on; null otherwise.
void* claim_collected(lua_State* L);

template <class T>
int collect_owned(lua_State* L) {
    delete static_cast<T*>(claim_collected(L));
    return 0;
}

} // namespace cocos2d::binding
