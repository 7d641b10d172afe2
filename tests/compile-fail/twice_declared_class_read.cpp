// Fails with: declared by exactly one of owned_by_lua, lives_for_program and kept_by
// A binding that reads an object of a class declared both owned by Lua and living for the program.
#include "lua-host/binding/CallKeepers.h"

struct Twice {};
template <>
inline constexpr bool cocos2d::binding::owned_by_lua<Twice> = true;
template <>
inline constexpr bool cocos2d::binding::lives_for_program<Twice> = true;

void read(Twice* object) {
    cocos2d::binding::hold_for_call(object);
}
