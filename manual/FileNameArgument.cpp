/*
 * Reads a file name argument as a std::string and raises a named error when the value has no
 * string form.
 */
#include "manual/FileNameArgument.h"

#include "lua-host/binding/ArgumentErrors.h"

std::string file_name_argument(lua_State* L, int index) {
    if (!lua_isstring(L, index))
        cocos2d::binding::raise_invalid_arguments(L, cocos2d::binding::function_name(L));
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
}
