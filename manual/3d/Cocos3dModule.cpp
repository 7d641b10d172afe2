/*
 * Opens the 3D module by passing open_module_with three steps: the generated registration, the
 * hand-written class additions, and the box and ray value classes.
 */
#include "manual/3d/Cocos3dModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/3d/TerrainBindings.h"
#include "manual/ModuleEntry.h"

namespace {

int extend_3d_classes(lua_State* L) {
    extend_Sprite3D(L);
    extend_Terrain(L);
    extend_Bundle3D(L);
    return 0;
}

} // namespace

int open_3d_module(lua_State* L) {
    return open_module_with(L, {register_generated_3d_module, extend_3d_classes, register_3d_value_classes});
}
