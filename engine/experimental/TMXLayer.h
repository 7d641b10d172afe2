#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/experimental/TileStore.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace cocos2d {
namespace experimental {

// One layer of a tile map, over a tile store. Tile coordinates count columns from the left and
// rows from the top; a coordinate's fraction is dropped.
class TMXLayer : public Node {
public:
    // A layer of `layerSize` tiles (each side at most TileStore::kMaxSide), all empty.
    static TMXLayer* create(const Size& layerSize);

    Size getLayerSize() const;
    // The tile's GID without its flip bits; the flip bits go to `flags` when given. Outside the
    // layer: GID 0 and no flags.
    std::uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr) const;
    // Sets the tile's GID (its flip bits dropped) with the given flip bits; nothing happens
    // outside the layer.
    void setTileGID(std::uint32_t gid, const Vec2& tileCoordinate);
    void setTileGID(std::uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags);

private:
    TMXLayer() : _tiles(0, 0) {}
    // False for a coordinate outside the layer (NaN included).
    bool tileAt(const Vec2& tileCoordinate, int* x, int* y) const;

    TileStore _tiles;
};

} // namespace experimental
} // namespace cocos2d
