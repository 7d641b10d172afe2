/*
 * Each check runs one tolua++ type test at an index, which fills _error when it fails, and hands
 * the result to require. On failure, require raises tolua++'s report through tolua_error. Each
 * check returns *this, so checks chain, and the first failure ends the chain.
 */
#include "lua-host/binding/ToluaArguments.h"

#include <string>

#include "lua-host/tolua/tolua_fix.h"

namespace cocos2d::binding {

ToluaArguments& ToluaArguments::require(bool passed) {
    if (!passed) {
        // The Lua error unwinds through here (Lua is built as C++), so the text's storage is
        // released on the way out.
        const std::string message = std::string("#ferror in function '") + _functionName + "'.";
        // The failed test has just filled _error, so the report names that argument; a later test
        // would overwrite it.
        tolua_error(_L, message.c_str(), &_error);
    }
    return *this;
}

ToluaArguments& ToluaArguments::userTable(int index, const char* type) {
    return require(tolua_isusertable(_L, index, type, 0, &_error));
}

ToluaArguments& ToluaArguments::userType(int index, const char* type) {
    return require(tolua_isusertype(_L, index, type, 0, &_error));
}

ToluaArguments& ToluaArguments::string(int index) {
    return require(tolua_isstring(_L, index, 0, &_error));
}

ToluaArguments& ToluaArguments::number(int index) {
    return require(tolua_isnumber(_L, index, 0, &_error));
}

ToluaArguments& ToluaArguments::boolean(int index) {
    return require(tolua_isboolean(_L, index, 0, &_error));
}

ToluaArguments& ToluaArguments::booleanOrAbsent(int index) {
    // The last argument 1 lets a missing value pass, unlike the 0 that the other checks pass.
    return require(tolua_isboolean(_L, index, 1, &_error));
}

ToluaArguments& ToluaArguments::table(int index) {
    return require(tolua_istable(_L, index, 0, &_error));
}

ToluaArguments& ToluaArguments::function(int index) {
    return require(toluafix_check_function(_L, index, "LUA_FUNCTION", 0, &_error));
}

void ToluaArguments::end(int index) {
    // tolua_isnoobj passes only when nothing is at index, so end(3) refuses a third argument.
    require(tolua_isnoobj(_L, index, &_error));
}

} // namespace cocos2d::binding
