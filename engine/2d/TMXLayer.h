#pragma once

#include "engine/2d/Node.h"
#include "engine/2d/TMXMapInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d {

// One tile layer of a map: a GID per tile, row by row from the top left. Here the layer holds
// and answers its tiles; it does not draw them.
class TMXLayer : public Node {
public:
    static TMXLayer* create(const TMXLayerInfo& info);

    const std::string& getLayerName() const { return _name; }
    // In tiles.
    const Size& getLayerSize() const { return _layerSize; }
    const ValueMap& getProperties() const { return _properties; }

    // The GID at the tile position (column, row; fractions dropped) without its flag bits, and
    // the flags when asked for; 0 and no flags outside the layer.
    std::uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr) const;
    // Replaces every tile: the layer keeps exactly width x height GIDs, so extra ones are
    // dropped and missing ones are 0.
    void setTiles(std::vector<std::uint32_t> tiles);
    const std::vector<std::uint32_t>& getTiles() const { return _tiles; }

protected:
    TMXLayer() = default;
    bool initWithInfo(const TMXLayerInfo& info);

    std::string _name;
    Size _layerSize;
    int _width = 0;
    int _height = 0;
    std::vector<std::uint32_t> _tiles;
    ValueMap _properties;
};

} // namespace cocos2d
