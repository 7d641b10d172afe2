#pragma once

// Additions to the generated "cc.Terrain" class, and the terrain record read from a Lua table.

#include <string>

#include "engine/3d/Terrain.h"

struct lua_State;

// Fills `out` from the keys of the table at `index` (absent keys keep the record's defaults;
// _chunkSize 32 by 32, _mapHeight 2, _mapScale 0.1, _skirtHeightRatio 1, _detailMapAmount 0).
// The alpha map's name is copied into `alphaMapText`, which `out` then points at. At most the
// record's four detail maps are read; detail entries that are not tables are skipped. Answers
// whether the value is a table; a value that is not leaves `out` as it was.
bool read_terrain_data(lua_State* L, int index, cocos2d::Terrain::TerrainData* out, std::string* alphaMapText,
                       const char* functionName);

void extend_Terrain(lua_State* L);
