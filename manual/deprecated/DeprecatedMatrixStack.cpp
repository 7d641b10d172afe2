// kmGLPushMatrix and its companions: the old matrix-stack functions, as globals.

#include <lua.hpp>

#include "engine/renderer/MatrixStack.h"
#include "manual/deprecated/DeprecatedClasses.h"

using namespace cocos2d;
using cocos2d::binding::ToluaArguments;

namespace {

int push_matrix(lua_State* L) {
    ToluaArguments(L, "kmGLPushMatrix").end(1);
    kmGLPushMatrix();
    return 0;
}

int pop_matrix(lua_State* L) {
    ToluaArguments(L, "kmGLPopMatrix").end(1);
    kmGLPopMatrix();
    return 0;
}

int translate(lua_State* L) {
    ToluaArguments(L, "kmGLTranslatef").number(1).number(2).number(3).end(4);
    kmGLTranslatef(static_cast<float>(lua_tonumber(L, 1)), static_cast<float>(lua_tonumber(L, 2)),
                   static_cast<float>(lua_tonumber(L, 3)));
    return 0;
}

// kmGLLoadMatrix({m1, ..., m16}): the identity with its first elements (storage order) replaced
// by the table's; a matrix has 16, so entries after the 16th are not read.
int load_matrix(lua_State* L) {
    ToluaArguments(L, "kmGLLoadMatrix").table(1).end(2);
    Mat4 matrix = Mat4::IDENTITY;
    const int length = static_cast<int>(lua_objlen(L, 1));
    for (int i = 1; i <= length && i <= 16; ++i) {
        lua_rawgeti(L, 1, i);
        tolua_Error error{};
        if (!tolua_isnumber(L, -1, 0, &error))
            tolua_error(L, "#ferror in function 'kmGLLoadMatrix'.", &error);
        matrix.m[i - 1] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    kmGLLoadMatrix(&matrix);
    return 0;
}

const binding::FunctionRow matrixRows[] = {
    {"kmGLPushMatrix", binding::guarded<push_matrix>},
    {"kmGLTranslatef", binding::guarded<translate>},
    {"kmGLPopMatrix", binding::guarded<pop_matrix>},
    {"kmGLLoadMatrix", binding::guarded<load_matrix>},
};

} // namespace

void register_matrix_stack_functions(lua_State* L) {
    binding::add_functions(L, "", matrixRows);
}
