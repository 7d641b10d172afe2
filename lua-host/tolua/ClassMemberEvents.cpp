// Class member assignment over tolua++: scripts may replace members of bound classes, and the
// native function a base class had stays reachable through its ".backup" table and
// "tolua.getcfunction".

#include "lua-host/tolua/tolua_fix.h"

// tolua++'s own, behind the link's wrap of it below.
extern "C" void __real_tolua_classevents(lua_State* L);

namespace {

// Longest metatable chain walked; a chain made cyclic by a script ends here instead of hanging.
constexpr int kMaxChainDepth = 64;

// Replaces the metatable on top of the stack by its own metatable, or by nil.
void step_to_metatable(lua_State* L) {
    if (!lua_getmetatable(L, -1))
        lua_pushnil(L);
    lua_remove(L, -2);
}

// Pushes raw table[-1][name], where the table is on top of the stack.
void push_raw_field(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, -2);
}

// Stores (key, value) at stack positions 2 and 3 in the peer table of the user data at 1.
void store_in_peer(lua_State* L) {
    lua_getfenv(L, 1);
    if (lua_rawequal(L, -1, TOLUA_NOPEER) || !lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfenv(L, 1);
    }
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// With a metatable on top: when its ".set" table has a native setter for the key at 2, calls it
// with (subject at 1, value at 3) and answers true. Leaves the stack as it found it.
bool call_native_setter(lua_State* L) {
    push_raw_field(L, ".set");
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1)) {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 3);
            lua_call(L, 2, 0);
            lua_pop(L, 2);
            return true;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return false;
}

void assign_to_object(lua_State* L) {
    if (!lua_getmetatable(L, 1)) {
        store_in_peer(L);
        return;
    }
    if (lua_isnumber(L, 2)) {
        push_raw_field(L, ".seti");
        if (lua_isfunction(L, -1)) {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 2);
            lua_pushvalue(L, 3);
            lua_call(L, 3, 0);
            return;
        }
        lua_settop(L, 3);
        store_in_peer(L);
        return;
    }
    for (int depth = 0; depth < kMaxChainDepth && lua_istable(L, -1); ++depth) {
        if (call_native_setter(L))
            return;
        step_to_metatable(L);
    }
    lua_settop(L, 3);
    store_in_peer(L);
}

void assign_to_class(lua_State* L) {
    lua_getmetatable(L, 1);
    if (lua_istable(L, -1) && call_native_setter(L))
        return;
    lua_settop(L, 3);
    backup_class_member(L);
    // The member belongs to the class assigned to, never to its base: `cc.Sprite.foo = f`
    // must not give every node a foo.
    lua_rawset(L, 1);
}

} // namespace

int class_newindex_metamethod(lua_State* L) {
    lua_settop(L, 3);
    switch (lua_type(L, 1)) {
    case LUA_TUSERDATA:
        assign_to_object(L);
        break;
    case LUA_TTABLE:
        assign_to_class(L);
        break;
    default:
        break;
    }
    return 0;
}

void backup_class_member(lua_State* L) {
    const int top = lua_gettop(L);
    if (!lua_getmetatable(L, 1))
        return;
    for (int depth = 0; depth < kMaxChainDepth && lua_istable(L, -1); ++depth) {
        push_raw_field(L, ".backup"); // mt backup
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            const bool saved = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (saved)
                break;
        }
        lua_pop(L, 1); // mt
        lua_pushvalue(L, 2);
        lua_rawget(L, -2); // mt current
        if (!lua_isnil(L, -1)) {
            lua_pushstring(L, ".backup");
            lua_rawget(L, -3); // mt current backup
            if (!lua_istable(L, -1)) {
                lua_pop(L, 1);
                lua_newtable(L);
                lua_pushstring(L, ".backup");
                lua_pushvalue(L, -2);
                lua_rawset(L, -5);
            }
            lua_pushvalue(L, 2);
            lua_pushvalue(L, -3);
            lua_rawset(L, -3); // backup[key] = current
            break;
        }
        lua_pop(L, 1); // mt
        step_to_metatable(L);
    }
    lua_settop(L, top);
}

int toluafix_getcfunction(lua_State* L) {
    if (!lua_isstring(L, 2))
        return luaL_error(L, "Invalid argument #2 to getcfunction: string expected.");
    if (!lua_getmetatable(L, 1))
        return luaL_error(L, "Invalid argument #1 to getcfunction: class or object expected.");
    for (int depth = 0; depth < kMaxChainDepth && lua_istable(L, -1); ++depth) {
        push_raw_field(L, ".backup");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1))
                return 1;
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        step_to_metatable(L);
    }
    return 0;
}

namespace {

// tolua++'s "__index" and "__gc" events take argument 1 for one of its objects (a full user data
// holding an address) and count on the two arguments the Lua VM passes: a script calling them
// directly with other values made them read through a null pointer or past the stack top.

// Raises unless the value at 1 is a full user data big enough to hold an object's address.
void check_object_argument(lua_State* L, const char* event, bool tableAllowed) {
    const int type = lua_type(L, 1);
    if (type == LUA_TUSERDATA ? lua_objlen(L, 1) >= sizeof(void*) : tableAllowed && type == LUA_TTABLE)
        return;
    luaL_error(L, "bad argument #1 to '%s' (%s expected, got %s)", event, tableAllowed ? "object or class" : "object",
               luaL_typename(L, 1));
}

// Runs tolua++'s event kept at upvalue 1 on the arguments as they stand. A C function without
// upvalues is called in place: "__index" runs for every method lookup, and a call through Lua
// would cost each one. Anything else is called through Lua so that it sees its own upvalues.
int run_tolua_event(lua_State* L) {
    if (lua_toboolean(L, lua_upvalueindex(2)))
        return lua_tocfunction(L, lua_upvalueindex(1))(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int checked_index_event(lua_State* L) {
    lua_settop(L, 2);
    check_object_argument(L, "__index", true);
    return run_tolua_event(L);
}

// Whether the metatable of the user data at index 1 has a ".collector" of its own (the one
// tolua++'s "__gc" event would call).
bool has_own_collector(lua_State* L) {
    if (!lua_getmetatable(L, 1))
        return false;
    lua_pushliteral(L, ".collector");
    lua_rawget(L, -2);
    const bool found = lua_isfunction(L, -1);
    lua_pop(L, 2);
    return found;
}

// Takes the object of the user data at index 1 off tolua++'s list of objects Lua owns.
void drop_ownership(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_gc");
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, *static_cast<void**>(lua_touserdata(L, 1)));
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// Lua owns objects only of classes with a collector; tolua++ would free() any other one it was
// told to own (tolua.takeownership on an engine object made with new and reference counted):
// such an object is left to its reference count.
int checked_gc_event(lua_State* L) {
    lua_settop(L, 1);
    check_object_argument(L, "__gc", false);
    if (!has_own_collector(L)) {
        drop_ownership(L);
        return 0;
    }
    return run_tolua_event(L);
}

bool has_upvalues(lua_State* L, int index) {
    if (!lua_getupvalue(L, index, 1))
        return false;
    lua_pop(L, 1);
    return true;
}

// Replaces the event `name` of the metatable on top of the stack by `check` in front of it.
void put_check_in_front(lua_State* L, const char* name, lua_CFunction check) {
    lua_pushstring(L, name);
    lua_pushstring(L, name);
    lua_rawget(L, -3); /* mt name event */
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 2);
        return;
    }
    lua_pushboolean(L, lua_iscfunction(L, -1) && !has_upvalues(L, -1));
    lua_pushcclosure(L, check, 2);
    lua_rawset(L, -3);
}

// The events every class metatable gets, made once per state: a template table in the registry
// from which each metatable copies them. tolua++ makes its events anew for every metatable, some
// fifteen closures for each of the engine's several hundred classes at every start.
const char* const kClassEventsKey = "zant.class_events";

void push_class_events(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kClassEventsKey);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    __real_tolua_classevents(L);
    lua_pushstring(L, "__newindex");
    lua_pushcfunction(L, class_newindex_metamethod);
    lua_rawset(L, -3);
    put_check_in_front(L, "__index", checked_index_event);
    put_check_in_front(L, "__gc", checked_gc_event);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kClassEventsKey);
}

} // namespace

// tolua++ builds every class metatable through tolua_classevents; the link wraps it so each one
// also gets our "__newindex" event and argument checks in front of tolua++'s "__index" and "__gc".
extern "C" void __wrap_tolua_classevents(lua_State* L) {
    push_class_events(L); /* mt events */
    lua_pushnil(L);
    while (lua_next(L, -2)) { /* mt events name event */
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -5);
    }
    lua_pop(L, 1);
}
