/*
 * Builds a tile layer from parsed layer info and answers GID lookups from a flat row-major vector
 * that always holds width x height entries.
 */
#include "engine/2d/TMXLayer.h"

#include <cmath>
#include <new>

namespace cocos2d {

TMXLayer* TMXLayer::create(const TMXLayerInfo& info) {
    return autoreleasedIfInitialised(new (std::nothrow) TMXLayer(),
                                     [&](TMXLayer* layer) { return layer->initWithInfo(info); });
}

bool TMXLayer::initWithInfo(const TMXLayerInfo& info) {
    if (!Node::init() || info.width <= 0 || info.height <= 0)
        return false;
    _name = info.name;
    setName(info.name);
    _width = info.width;
    _height = info.height;
    _layerSize = Size(float(info.width), float(info.height));
    _properties = info.properties;
    setTiles(info.tiles);
    return true;
}

std::uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) const {
    if (flags)
        *flags = TMXTileFlags(0);
    // Flooring before the range check keeps fractional positions in their tile, and sends -0.5 to
    // column -1, outside the layer, rather than to column 0.
    const double column = std::floor(double(tileCoordinate.x));
    const double row = std::floor(double(tileCoordinate.y));
    // Comparisons with NaN are false, so NaN lands here too.
    if (!(column >= 0 && column < _width && row >= 0 && row < _height))
        return 0;
    // Row-major index: in a 10-wide layer, tile (3, 2) is at 2*10+3 = 23.
    const std::uint32_t gid = _tiles[size_t(row) * size_t(_width) + size_t(column)];
    if (flags)
        *flags = TMXTileFlags(gid & kTMXFlipedAll);
    // A stored 0x80000005 comes back as 5, with the horizontal flag reported.
    return gid & kTMXFlippedMask;
}

void TMXLayer::setTiles(std::vector<std::uint32_t> tiles) {
    // Padding or trimming here keeps the vector matched to the size, which the lookup's index
    // relies on.
    tiles.resize(size_t(_width) * size_t(_height), 0);
    _tiles = std::move(tiles);
}

} // namespace cocos2d
