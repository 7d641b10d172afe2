#include "manual/experimental/ExperimentalBindings.h"

#include "engine/experimental/TMXLayer.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using cocos2d::experimental::TMXLayer;
using cocos2d::experimental::TMXTileFlags;

namespace {

// layer:getTileGIDAt(position [, flags]) -> gid, flags. With one argument no flags are asked
// for and the second result is 0; with two, the flags the layer wrote.
int layer_getTileGIDAt(lua_State* L) {
    TMXLayer* layer = receiver<TMXLayer>(L);
    const bool withFlags = argument_count(L) == 2;
    Vec2 position;
    int given = 0;
    if (!read_vec2(L, 2, &position, function_name(L)) || (withFlags && !read_int32(L, 3, &given, function_name(L))))
        return 0;
    TMXTileFlags flags = static_cast<TMXTileFlags>(given);
    const std::uint32_t gid = layer->getTileGIDAt(position, withFlags ? &flags : nullptr);
    lua_pushnumber(L, gid);
    lua_pushnumber(L, withFlags ? flags : 0);
    return 2;
}

const FunctionRow layerRows[] = {{"getTileGIDAt", counted_between<1, 2, layer_getTileGIDAt, kCountB>}};

// The experimental layer's; the core module has an extend_TMXLayer of its own for "cc.TMXLayer".
void extend_TMXLayer(lua_State* L) {
    extend_class(L, "ccexp.TMXLayer", layerRows);
}

} // namespace

int register_experimental_manual_bindings(lua_State* L) {
    if (L)
        extend_TMXLayer(L);
    return 0;
}
