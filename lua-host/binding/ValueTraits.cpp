#include "lua-host/binding/ValueTraits.h"

#include <cmath>

namespace cocos2d::binding {

double number_argument(lua_State* L, int index, const char* name) {
    double number = 0;
    if (!read_number(L, index, &number, name))
        raise_invalid_arguments(L, name);
    return number;
}

float finite_float_argument(lua_State* L, int index, const char* name) {
    const double number = number_argument(L, index, name);
    const float value = lua_conversion::round_to_float(number);
    if (!std::isfinite(value))
        raise_out_of_range(L, name, index - 1, number);
    return value;
}

std::string text_argument(lua_State* L, int index, const char* name) {
    std::string text;
    if (!read_std_string(L, index, &text, name))
        raise_invalid_arguments(L, name);
    return text;
}

} // namespace cocos2d::binding
