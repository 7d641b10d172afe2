/*
 * Keeps a tile layer's words in a TileStore and turns float tile coordinates into grid indices
 * through tileAt before every read or write. A word holds the GID in its low bits and the flip
 * flags in the top three. Reads split the two apart and writes join them again, so a GID's own
 * high bits never reach the store.
 */
#include "engine/experimental/TMXLayer.h"

#include <new>

#include "engine/base/Autoreleased.h"

namespace cocos2d {
namespace experimental {

TMXLayer* TMXLayer::create(const Size& layerSize) {
    // The negated range test also rejects NaN sides. A fractional size is truncated: 10.7 by 3
    // gives 10 columns.
    if (!(layerSize.width >= 0 && layerSize.width <= TileStore::kMaxSide && layerSize.height >= 0 &&
          layerSize.height <= TileStore::kMaxSide))
        return nullptr;
    return autoreleased(new (std::nothrow) TMXLayer(), [&](TMXLayer* layer) {
        // Replaces the 0 by 0 store the constructor made.
        layer->_tiles = TileStore(static_cast<int>(layerSize.width), static_cast<int>(layerSize.height));
        return layer->init();
    });
}

Size TMXLayer::getLayerSize() const {
    return Size(static_cast<float>(_tiles.width()), static_cast<float>(_tiles.height()));
}

bool TMXLayer::tileAt(const Vec2& tileCoordinate, int* x, int* y) const {
    // Range-checked as floats first, so the conversion to int is always defined.
    if (!(tileCoordinate.x >= 0 && tileCoordinate.x < _tiles.width() && tileCoordinate.y >= 0 &&
          tileCoordinate.y < _tiles.height()))
        return false;
    *x = static_cast<int>(tileCoordinate.x);
    *y = static_cast<int>(tileCoordinate.y);
    return true;
}

std::uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) const {
    int x = 0;
    int y = 0;
    // Outside the layer the word is 0, which gives GID 0 and no flags.
    const std::uint32_t word = tileAt(tileCoordinate, &x, &y) ? _tiles.word(x, y) : 0;
    if (flags)
        *flags = word & kTMXFlipedAll;
    // A word 0x80000005 gives GID 5 with the horizontal flag.
    return word & kTMXFlippedMask;
}

void TMXLayer::setTileGID(std::uint32_t gid, const Vec2& tileCoordinate) {
    setTileGID(gid, tileCoordinate, 0);
}

void TMXLayer::setTileGID(std::uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags) {
    int x = 0;
    int y = 0;
    if (tileAt(tileCoordinate, &x, &y))
        _tiles.setWord(x, y, (gid & kTMXFlippedMask) | (flags & kTMXFlipedAll));
}

} // namespace experimental
} // namespace cocos2d
