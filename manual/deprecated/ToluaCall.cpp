#include "manual/deprecated/ToluaCall.h"

namespace deprecated {

int raise_check_failure(lua_State* L, tolua_Error* error) {
    // The Lua error unwinds through here (Lua is built as C++): the text is released on the way.
    const std::string message = std::string("#ferror in function '") + tolua_function_name(L) + "'.";
    tolua_error(L, message.c_str(), error);
    return 0;
}

int raise_invalid_self(lua_State* L) {
    const std::string message = std::string("invalid 'self' in function '") + tolua_function_name(L) + "'";
    tolua_error(L, message.c_str(), nullptr);
    return 0;
}

} // namespace deprecated
