/*
 * Keeps a layer's words in one row-major vector of width times height entries. Every access is
 * bounds-checked, so reads outside the grid give 0 and writes there are ignored.
 */
#include "engine/experimental/TileStore.h"

#include <algorithm>

namespace cocos2d {
namespace experimental {

TileStore::TileStore(int width, int height)
    : _width(std::clamp(width, 0, kMaxSide)), _height(std::clamp(height, 0, kMaxSide)),
      _words(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0) {}

std::uint32_t TileStore::word(int x, int y) const {
    // Row-major: (3, 2) in a grid 10 wide is index 23.
    return contains(x, y) ? _words[static_cast<size_t>(y) * _width + x] : 0;
}

void TileStore::setWord(int x, int y, std::uint32_t word) {
    if (contains(x, y))
        _words[static_cast<size_t>(y) * _width + x] = word;
}

} // namespace experimental
} // namespace cocos2d
