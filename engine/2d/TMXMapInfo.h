#pragma once

#include "engine/base/data/Value.h"
#include "engine/math/Size.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

// The high bits of a tile's GID say how the tile is turned; the rest is the tile number.
enum TMXTileFlags_ : std::uint32_t {
    kTMXTileHorizontalFlag = 0x80000000u,
    kTMXTileVerticalFlag = 0x40000000u,
    kTMXTileDiagonalFlag = 0x20000000u,
    kTMXFlipedAll = kTMXTileHorizontalFlag | kTMXTileVerticalFlag | kTMXTileDiagonalFlag,
    kTMXFlippedMask = ~kTMXFlipedAll,
};
typedef TMXTileFlags_ TMXTileFlags;

// One tile layer: its GIDs row by row from the top left, width x height of them.
struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> tiles;
    ValueMap properties;
};

// What a TMX map file holds that the map nodes use: sizes, tile layers, the properties of the
// map and of single tiles (by GID: the tile set's first GID plus the tile's id).
struct TMXMapInfo {
    Size mapSize;
    Size tileSize;
    std::vector<TMXLayerInfo> layers;
    ValueMap properties;
    std::unordered_map<int, ValueMap> tileProperties;

    // The largest layer (in tiles) a map may declare, so a hostile file cannot make us allocate
    // without bound.
    static constexpr long kMaxLayerTiles = 4096L * 4096L;
    // The most tags (the '<' of start, end and empty tags, comments and the like) a map may hold
    // outside its layers' tile data: the document built from them costs some hundred bytes a tag,
    // so this keeps it near 40 MiB. Tile data, read without the document, has no such bound.
    static constexpr size_t kMaxMarkup = 1u << 18;

    // Reads a TMX document (XML; layer data as CSV or as <tile gid="..."/> elements). False, with
    // a log line, for anything it cannot read: bad XML, sizes out of range, a layer whose data
    // does not hold width x height tiles, base64 data (not read here), more markup than kMaxMarkup.
    bool parse(const std::string& xml);
};

} // namespace cocos2d
