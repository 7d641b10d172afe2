/*
 * Reads a handler kind from a script and adds the binding's offset.
 */
#include "lua-host/binding/HandlerKindArgument.h"

#include <climits>

#include "lua-host/binding/ValueTraits.h"

namespace cocos2d::binding {

ScriptHandlerKind handler_kind_argument(lua_State* L, int index, const char* name, int offset) {
    const double number = number_argument(L, index, name);
    int kind = 0;
    // The check comes before adding, so the sum never overflows: an offset of 16 allows kind up to
    // INT_MAX - 16, and a negative offset bounds kind from below.
    const bool fits = to_integer(number, &kind) && (offset >= 0 ? kind <= INT_MAX - offset : kind >= INT_MIN - offset);
    if (!fits)
        raise_out_of_range(L, name, index - 1, number);
    return static_cast<ScriptHandlerKind>(kind + offset);
}

} // namespace cocos2d::binding
