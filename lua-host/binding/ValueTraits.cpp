/*
 * Reads a number or text argument through read_number or read_std_string, and raises the kit's
 * invalid-arguments error when the reader refuses the value at that index.
 */
#include "lua-host/binding/ValueTraits.h"

namespace cocos2d::binding {

double number_argument(lua_State* L, int index, const char* name) {
    double number = 0;
    if (!read_number(L, index, &number, name))
        raise_invalid_arguments(L, name);
    return number;
}

std::string text_argument(lua_State* L, int index, const char* name) {
    std::string text;
    if (!read_std_string(L, index, &text, name))
        raise_invalid_arguments(L, name);
    return text;
}

} // namespace cocos2d::binding
