#pragma once

#include "engine/2d/Node.h"
#include "engine/2d/TMXMapInfo.h"

#include <string>
#include <unordered_map>

namespace cocos2d {

class TMXLayer;

// A tile map read from a TMX file: one TMXLayer child per tile layer, in file order, plus the
// map's and the tiles' properties.
class TMXTiledMap : public Node {
public:
    // Found through FileUtils. Null, with a log line, when the file is missing or unreadable.
    static TMXTiledMap* create(const std::string& tmxFile);
    // From the document itself; resourcePath is where its tile pictures are (the layers do not
    // draw here, so none is loaded).
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXLayer* getLayer(const std::string& layerName) const;
    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    const ValueMap& getProperties() const { return _properties; }
    // The properties of the tile with that GID (flag bits not removed) as a map value; a null
    // value when the tile has none.
    Value getPropertiesForGID(int GID) const;

protected:
    TMXTiledMap() = default;
    bool initWithXML(const std::string& tmxString);

    Size _mapSize;
    Size _tileSize;
    ValueMap _properties;
    std::unordered_map<int, ValueMap> _tileProperties;
};

} // namespace cocos2d
