#pragma once

#include <string>

struct lua_State;

namespace cocos2d {

// package.loaders entry: finds a module along package.path (".luac" before ".lua"), decrypting
// it with the engine stack's key when it carries the sign.
int script_module_loader(lua_State* state);

// "a.luac.bak" -> "a", "a.lua" -> "a", "a.lua.txt" unchanged.
std::string stripScriptSuffix(const std::string& name);

} // namespace cocos2d
