/*
 * Registers the old interface for scripts. register_old_class declares a class's usertype and its
 * base, creates the class and fills in its function rows. register_deprecated_bindings runs the
 * old class registrars inside the global module. register_deprecated_extensions adds the old
 * creators and tolua.cast to classes of the current interface.
 */
#include "manual/deprecated/DeprecatedBindings.h"

#include <tolua++.h>

#include "lua-generated/GeneratedModules.h"
#include "manual/deprecated/DeprecatedClasses.h"

void register_old_class(lua_State* L, const char* name, const char* base, const cocos2d::binding::FunctionRow* rows,
                        std::size_t count, lua_CFunction collect) {
    tolua_usertype(L, name);
    // The base usertype is declared only when the base name has characters.
    if (*base)
        tolua_usertype(L, base);
    tolua_cclass(L, name, name, base, collect);
    tolua_beginmodule(L, name);
    cocos2d::binding::add_functions(L, name, rows, count);
    tolua_endmodule(L);
}

int register_deprecated_bindings(lua_State* L) {
    // tolua_open must precede the module calls; the null module name makes the registrars below
    // write into the global table.
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    register_ccpoint_class(L);
    register_ccrect_class(L);
    register_ccsize_class(L);
    register_ccarray_class(L);
    register_ccstring_class(L);
    register_generated_label_bmfont_class(L);
    register_generated_label_ttf_class(L);
    register_matrix_stack_functions(L);
    tolua_endmodule(L);
    return 0;
}

int register_deprecated_extensions(lua_State* L) {
    // A null state registers nothing and still answers 0.
    if (!L)
        return 0;
    register_deprecated_extend_Animation(L);
    register_deprecated_extend_Sequence(L);
    register_deprecated_extend_tolua(L);
    register_deprecated_extend_Menu(L);
    register_deprecated_extend_LayerMultiplex(L);
    return 0;
}
