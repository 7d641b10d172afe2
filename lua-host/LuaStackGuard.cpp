/*
 * Reports a guarded scope that left the Lua stack unbalanced, with the guard's file, line and the
 * distance, then aborts.
 */
#include "lua-host/LuaStackGuard.h"

#include <cstdio>
#include <cstdlib>

namespace cocos2d {

void LuaStackGuard::reportUnbalanced(int difference) const {
    std::fprintf(stderr, "Lua stack unbalanced: the scope guarded at %s:%d left it %s by %d\n", _file, _line,
                 difference > 0 ? "higher" : "lower", difference > 0 ? difference : -difference);
    std::fflush(stderr);
    std::abort();
}

} // namespace cocos2d
