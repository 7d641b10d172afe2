#pragma once

// A map's tiles are most of its text, and an XML document holds each `<tile/>` element of it in a
// node some twenty times its size. The tile data of every layer is therefore read straight from
// the text, and the document is built from the rest: the map's skeleton.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cocos2d {

// The tile data of one layer, taken out of the text or left in it.
struct TMXTakenTiles {
    bool taken = false;    // false: the data stays in the skeleton, for the document to read
    bool readable = false; // the data held only GIDs, each of at most 32 bits
    std::vector<std::uint32_t> tiles;
};

struct TMXTileScan {
    // The text without the tile data taken; empty when nothing was taken (the text is used as is).
    std::string skeleton;
    // By the order of the <layer> elements of the <map>.
    std::vector<TMXTakenTiles> layers;
};

// Takes out the data of each layer's first <data> element, written as CSV or as <tile gid=".."/>
// elements with nothing else among them. Anything the scan does not follow exactly (comments or
// other markup inside the data, character references, malformed markup) stays in the text, so the
// document reads it, and refuses it, as it always did. `maxTilesPerLayer` bounds what is kept of
// a layer that holds more tiles than it declares.
TMXTileScan takeTileData(const std::string& xml, size_t maxTilesPerLayer);

// A GID as written at `c` (before `end`): blanks, then a decimal number of at most 32 bits; moves
// `c` past it. False, with `c` as it was, for anything else.
bool readTmxGid(const char*& c, const char* end, std::uint32_t* out);

// CSV data: GIDs with commas and blanks between them. False for anything else, or for more than
// `cap` GIDs (those up to it are kept).
bool readCsvGids(std::string_view text, std::vector<std::uint32_t>& tiles, size_t cap);

} // namespace cocos2d
