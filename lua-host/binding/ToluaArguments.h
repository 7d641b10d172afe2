#pragma once

// tolua++'s argument checks, in a chain, for the bindings whose failures are tolua++'s own report
// ("error in function '<name>'." with the bad argument's type and the expected one). The first
// check that fails raises it:
//   ToluaArguments(L, "create").userTable(1, "cc.WebSocket").string(2).end(3);

#include <tolua++.h>

namespace cocos2d::binding {

class ToluaArguments {
public:
    ToluaArguments(lua_State* L, const char* functionName) : _L(L), _functionName(functionName) {}

    ToluaArguments& userTable(int index, const char* type);
    // A user data of `type` or a type deriving from it; nil passes, as in tolua++.
    ToluaArguments& userType(int index, const char* type);
    ToluaArguments& string(int index);
    ToluaArguments& number(int index);
    ToluaArguments& boolean(int index);
    // A boolean, or nothing at `index` (tolua++'s check of an argument with a default).
    ToluaArguments& booleanOrAbsent(int index);
    ToluaArguments& table(int index);
    ToluaArguments& function(int index);
    // Nothing at `index`: no more arguments.
    void end(int index);

private:
    ToluaArguments& require(bool passed);

    lua_State* _L;
    const char* _functionName;
    tolua_Error _error{};
};

} // namespace cocos2d::binding
