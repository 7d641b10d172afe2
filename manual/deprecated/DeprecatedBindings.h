#pragma once

// The classes and functions kept for scripts written for the older interface: "CCPoint",
// "CCRect", "CCSize", "CCArray", "CCString", the kmGL matrix-stack functions, the old
// array-taking creators and tolua.cast with the old type names.

struct lua_State;

// The old classes, the old label classes and the matrix-stack functions, into the global
// table; answers 0.
int register_deprecated_bindings(lua_State* L);
// The old creators and tolua.cast; answers 0.
int register_deprecated_extensions(lua_State* L);
