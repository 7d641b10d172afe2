#pragma once

// node:setBlendFunc(source, destination) on every class with a blend function; any other
// argument count goes to the class's generated setBlendFunc (one blend-function table).

#include <lua.h>

#include "lua-generated/BlendFuncSetters.h"
#include "lua-host/BindingKit.h"
#include "lua-host/conversions/ScalarConversions.h"

template <class C>
int two_number_setBlendFunc(lua_State* L) {
    // Called directly: looking the function up in the class table would find this one again.
    if (cocos2d::binding::argument_count(L) != 2)
        return generated_setBlendFunc<C>.get()(L);
    C* self = cocos2d::binding::receiver<C>(L);
    int source = 0;
    int destination = 0;
    const char* name = cocos2d::binding::function_name(L);
    if (read_int32(L, 2, &source, name) && read_int32(L, 3, &destination, name))
        self->setBlendFunc(
            cocos2d::BlendFunc{static_cast<unsigned int>(source), static_cast<unsigned int>(destination)});
    return 0;
}

template <class C>
inline constexpr cocos2d::binding::FunctionRow blend_func_row{"setBlendFunc",
                                                              cocos2d::binding::guarded<two_number_setBlendFunc<C>>};
