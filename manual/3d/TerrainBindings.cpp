/*
 * Reads a terrain record from a Lua table and adds create and getHeight to the generated Terrain
 * class. Each small reader pushes one field, converts it and pops it again, so the stack ends as
 * it began. terrain_getHeight tries its argument forms in a fixed order and raises the count error
 * when none of them reads.
 */
#include "manual/3d/TerrainBindings.h"

#include <lua.hpp>

#include "lua-host/BindingKit.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Pushes the field `key` of the table at the absolute `index`; answers whether it is present.
bool push_field(lua_State* L, int index, const char* key) {
    lua_getfield(L, index, key);
    if (!lua_isnil(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

void read_number_field(lua_State* L, int index, const char* key, float* out) {
    if (push_field(L, index, key)) {
        *out = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
}

void read_text_field(lua_State* L, int index, const char* key, std::string* out) {
    if (push_field(L, index, key)) {
        // A present value that is neither a string nor a number leaves the field unchanged.
        if (lua_isstring(L, -1))
            *out = lua_tostring(L, -1);
        lua_pop(L, 1);
    }
}

void read_detail_maps(lua_State* L, int index, Terrain::TerrainData* out) {
    if (!push_field(L, index, "_detailMaps"))
        return;
    const int maps = lua_gettop(L);
    const int length = lua_istable(L, maps) ? static_cast<int>(lua_objlen(L, maps)) : 0;
    int stored = 0;
    // Reading stops at the record's capacity, and only table entries take a slot, so {t, 5, t}
    // fills slots 0 and 1.
    for (int i = 1; i <= length && stored < Terrain::kMaxDetailMaps; ++i) {
        lua_rawgeti(L, maps, i);
        if (lua_istable(L, -1)) {
            const int entry = lua_gettop(L);
            Terrain::DetailMap& map = out->_detailMaps[stored++];
            read_text_field(L, entry, "_detailMapSrc", &map._detailMapSrc);
            // Reset first, so an entry without _detailMapSize does not keep a size that was
            // already there.
            map._detailMapSize = 0;
            read_number_field(L, entry, "_detailMapSize", &map._detailMapSize);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

} // namespace

bool read_terrain_data(lua_State* L, int index, Terrain::TerrainData* out, std::string* alphaMapText,
                       const char* functionName) {
    if (!L || !out || !alphaMapText || !lua_istable(L, index))
        return false;
    // The index is made absolute because the field pushes below would shift a negative one.
    const int table = index > 0 ? index : lua_gettop(L) + index + 1;
    if (push_field(L, table, "_chunkSize")) {
        read_size(L, -1, &out->_chunkSize, functionName);
        lua_pop(L, 1);
    }
    read_text_field(L, table, "_heightMapSrc", &out->_heightMapSrc);
    if (push_field(L, table, "_alphaMapSrc")) {
        if (lua_isstring(L, -1)) {
            *alphaMapText = lua_tostring(L, -1);
            // The record holds a C pointer into alphaMapText, so the caller's string must outlive
            // every use of the record.
            out->_alphaMapSrc = alphaMapText->c_str();
        }
        lua_pop(L, 1);
    }
    read_detail_maps(L, table, out);
    read_number_field(L, table, "_mapHeight", &out->_mapHeight);
    read_number_field(L, table, "_mapScale", &out->_mapScale);
    float amount = 0;
    read_number_field(L, table, "_detailMapAmount", &amount);
    // The amount is read as a float and then converted to an integer; when to_integer fails, the
    // amount is 0.
    if (!to_integer(static_cast<double>(amount), &out->_detailMapAmount))
        out->_detailMapAmount = 0;
    read_number_field(L, table, "_skirtHeightRatio", &out->_skirtHeightRatio);
    return true;
}

namespace {

// cc.Terrain:create(data [, crackFixType]); crackFixType 1 (INCREASE_LOWER) when absent.
int terrain_create(lua_State* L) {
    Terrain::TerrainData data;
    std::string alphaMap;
    // The answer is not checked: an argument that is not a table leaves data at its defaults.
    read_terrain_data(L, 2, &data, &alphaMap, function_name(L));
    int fixType = 1;
    // With two arguments, the second one (stack slot 3) is the crack-fix type.
    if (argument_count(L) == 2 && !read_int32(L, 3, &fixType, function_name(L)))
        return raise_invalid_arguments(L, "lua_cocos2dx_3d_Terrain_create");
    push_native_object(L, "cc.Terrain", Terrain::create(data, static_cast<Terrain::CrackFixedType>(fixType)));
    return 1;
}

// terrain:getHeight(position [, normal]) or (x, z [, normal]); see the forms in order below.
int terrain_getHeight(lua_State* L) {
    Terrain* terrain = receiver<Terrain>(L);
    const int count = argument_count(L);
    const char* name = function_name(L);
    Vec2 position;
    Vec3* rawNormal = nullptr;
    double x = 0;
    double z = 0;
    Vec3 normal;
    // The forms, in order: a Vec2; a Vec2 and a cc.Vec3 user data that the normal is written into;
    // two numbers; two numbers and a Vec3 table. The forms with a normal also return that normal.
    if (count == 1 && read_vec2(L, 2, &position, name)) {
        lua_pushnumber(L, terrain->getHeight(position));
        return 1;
    }
    if (count == 2 && read_vec2(L, 2, &position, name) && read_native_object(L, 3, "cc.Vec3", &rawNormal, name) &&
        rawNormal) {
        lua_pushnumber(L, terrain->getHeight(position, rawNormal));
        push_vec3(L, *rawNormal);
        return 2;
    }
    // x and z are read once and shared by the two number forms.
    const bool numbers = count >= 2 && read_number(L, 2, &x, name) && read_number(L, 3, &z, name);
    if (numbers && count == 2) {
        lua_pushnumber(L, terrain->getHeight(static_cast<float>(x), static_cast<float>(z)));
        return 1;
    }
    if (numbers && count == 3 && read_vec3(L, 4, &normal, name)) {
        lua_pushnumber(L, terrain->getHeight(static_cast<float>(x), static_cast<float>(z), &normal));
        push_vec3(L, normal);
        return 2;
    }
    return raise_count(L, kCountB, name, count, 2);
}

const FunctionRow terrainRows[] = {
    {"create", counted_between<1, 2, terrain_create, kCountC>},
    {"getHeight", guarded<terrain_getHeight>},
};

} // namespace

void extend_Terrain(lua_State* L) {
    extend_class(L, "cc.Terrain", terrainRows);
}
