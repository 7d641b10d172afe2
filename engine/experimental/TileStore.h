#pragma once

#include <cstdint>
#include <vector>

namespace cocos2d {
namespace experimental {

// A tile map file stores each tile as one 32-bit word: the tile's GID in the low bits and how
// the tile is flipped in the top three.
using TMXTileFlags = std::uint32_t;
constexpr TMXTileFlags kTMXTileHorizontalFlag = 0x80000000u;
constexpr TMXTileFlags kTMXTileVerticalFlag = 0x40000000u;
constexpr TMXTileFlags kTMXTileDiagonalFlag = 0x20000000u;
constexpr TMXTileFlags kTMXFlipedAll = kTMXTileHorizontalFlag | kTMXTileVerticalFlag | kTMXTileDiagonalFlag;
constexpr TMXTileFlags kTMXFlippedMask = ~kTMXFlipedAll;

// The tile words of one layer, row by row from the top.
class TileStore {
public:
    static constexpr int kMaxSide = 4096;

    // An empty (all 0) grid; sides beyond 0..kMaxSide are clamped.
    TileStore(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Whether (x, y) names a tile of the grid.
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    // The stored word at a tile of the grid; 0 elsewhere.
    std::uint32_t word(int x, int y) const;
    // Does nothing outside the grid.
    void setWord(int x, int y, std::uint32_t word);

private:
    int _width;
    int _height;
    std::vector<std::uint32_t> _words;
};

} // namespace experimental
} // namespace cocos2d
