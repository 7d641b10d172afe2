/*
 * Loads a map file through FileUtils and parses it into TMXMapInfo. It copies the sizes and
 * properties into the node and adds one TMXLayer child per layer, in file order. Layer lookup by
 * name walks these children, and tile properties are looked up by GID in the copied table.
 */
#include "engine/2d/TMXTiledMap.h"

#include "engine/2d/TMXLayer.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <new>

namespace cocos2d {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(tmxFile);
    if (fullPath.empty()) {
        log("TMX: no map file \"%s\"", tmxFile.c_str());
        return nullptr;
    }
    // The directory keeps its trailing slash. With no slash in the path, find_last_of gives npos,
    // npos+1 wraps to 0, and the directory is empty.
    return createWithXML(files->getStringFromFile(fullPath), fullPath.substr(0, fullPath.find_last_of('/') + 1));
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string&) {
    return autoreleasedIfInitialised(new (std::nothrow) TMXTiledMap(),
                                     [&](TMXTiledMap* map) { return map->initWithXML(tmxString); });
}

bool TMXTiledMap::initWithXML(const std::string& tmxString) {
    TMXMapInfo info;
    if (!Node::init() || !info.parse(tmxString))
        return false;
    _mapSize = info.mapSize;
    _tileSize = info.tileSize;
    _properties = std::move(info.properties);
    _tileProperties = std::move(info.tileProperties);
    for (const TMXLayerInfo& layerInfo : info.layers) {
        TMXLayer* layer = TMXLayer::create(layerInfo);
        if (!layer)
            return false;
        addChild(layer);
    }
    // The content size is tiles times tile size: 40x30 tiles of 32x32 give 1280x960.
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    // When names repeat, the first matching child in child order is returned.
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TMXLayer*>(child); layer && layer->getLayerName() == layerName)
            return layer;
    return nullptr;
}

Value TMXTiledMap::getPropertiesForGID(int GID) const {
    // The key is the GID as given, with no flag bits stripped, so 0x80000005 does not find tile
    // 5's entry.
    auto found = _tileProperties.find(GID);
    return found == _tileProperties.end() ? Value() : Value(found->second);
}

} // namespace cocos2d
