/*
 * Adds tile-map methods. One reads a tile's GID and flags at a position, one replaces a layer's
 * GIDs from a Lua array, and one fetches the properties of a GID. A failed argument read returns
 * no results. setTiles multiplies the layer size in 64 bits and bounds it before allocating.
 */
#include "manual/core/DrawingExtensions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/2d/TMXLayer.h"
#include "engine/2d/TMXTiledMap.h"
#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "lua-host/conversions/ValueConversions.h"
#include "manual/CountedTable.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// layer:getTileGIDAt(position [, flags]) -> GID, flags (0 without the flags argument)
int getTileGIDAt(lua_State* L) {
    TMXLayer* layer = receiver<TMXLayer>(L);
    // The second script argument is only checked as an unsigned 32-bit number; the flags returned
    // come from the layer itself.
    const bool withFlags = argument_count(L) == 2;
    Vec2 position;
    if (!read_vec2(L, 2, &position, function_name(L)))
        return 0;
    std::uint32_t given = 0;
    if (withFlags && !read_uint32(L, 3, &given, function_name(L)))
        return 0;
    TMXTileFlags flags = TMXTileFlags(0);
    lua_pushnumber(L, layer->getTileGIDAt(position, &flags));
    // Without the flags argument, the second result is always 0.
    lua_pushnumber(L, withFlags ? std::uint32_t(flags) : 0u);
    return 2;
}

// layer:setTiles({gid, ...}): the layer gets exactly width x height GIDs; entries beyond them
// are ignored, missing ones (and nil) are 0.
int setTiles(lua_State* L) {
    TMXLayer* layer = receiver<TMXLayer>(L);
    // A non-table argument counts as length 0 and raises the same error as an empty table.
    const size_t length = lua_istable(L, 2) ? lua_objlen(L, 2) : 0;
    if (length == 0)
        return raise_text(L, "Table's len equal 0");
    const Size& size = layer->getLayerSize();
    // The layer is 5000 tiles when it is 100 by 50. allocate_bounded refuses counts above
    // TMXMapInfo::kMaxLayerTiles.
    const std::uint64_t tiles = std::uint64_t(size.width) * std::uint64_t(size.height);
    std::vector<std::uint32_t> gids;
    if (!allocate_bounded(&gids, tiles, TMXMapInfo::kMaxLayerTiles))
        return raise_text(L, "Allocate uint32_t array in the lua_cocos2dx_TMXLayer_setTiles failed!");
    // Only min(tiles, length) entries are read. With 5000 tiles and a 3000-entry table, entries 1
    // to 3000 fill the start and the rest stay as allocated.
    const std::uint64_t filled = std::min<std::uint64_t>(tiles, length);
    for (std::uint64_t i = 0; i < filled; ++i) {
        // Lua arrays start at 1, so entry i + 1 fills slot i.
        lua_rawgeti(L, 2, int(i + 1));
        // A non-number entry reads as 0 through lua_tonumber before truncation.
        gids[size_t(i)] = lua_conversion::truncate_to_uint32(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    layer->setTiles(std::move(gids));
    lua_settop(L, 1);
    return 1;
}

// map:getPropertiesForGID(gid) -> the tile's properties, or nil
int getPropertiesForGID(lua_State* L) {
    TMXTiledMap* map = receiver<TMXTiledMap>(L);
    int gid = 0;
    if (!read_int32(L, 2, &gid, function_name(L)))
        return 0;
    const cocos2d::Value properties = map->getPropertiesForGID(gid);
    // A GID with no properties gives a null Value, which the script receives as nil.
    if (properties.isNull())
        lua_pushnil(L);
    else
        push_value(L, properties);
    return 1;
}

const FunctionRow layerRows[] = {
    {"getTileGIDAt", counted_between<1, 2, getTileGIDAt, kCountB>},
    {"setTiles", counted<1, setTiles, kCountB>},
};
const FunctionRow mapRows[] = {{"getPropertiesForGID", counted<1, getPropertiesForGID, kCountB>}};

} // namespace

void extend_TMXLayer(lua_State* L) {
    extend_class(L, "cc.TMXLayer", layerRows);
}

void extend_TMXTiledMap(lua_State* L) {
    extend_class(L, "cc.TMXTiledMap", mapRows);
}
