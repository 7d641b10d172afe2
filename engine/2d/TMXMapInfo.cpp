/*
 * Turns TMX text into a TMXMapInfo. takeTileData first lifts the layers' tile data out of the
 * text. The remaining skeleton is bounded by its tag count and then parsed with tinyxml2. Each
 * <layer> element is matched by position with the scan's entry for it, so it either uses the GIDs
 * read from the text or reads its data from the document. Map sizes and the properties of the map
 * and of tile-set tiles come from the same document, and a layer that fails stops the parse with
 * false.
 */
#include "engine/2d/TMXMapInfo.h"

#include "engine/2d/TMXTileData.h"
#include "engine/base/Log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

using tinyxml2::XMLElement;

namespace cocos2d {

namespace {

// <properties><property name="..." value="..."/>...</properties> under `owner`; values as text.
ValueMap readProperties(const XMLElement* owner) {
    ValueMap properties;
    const XMLElement* list = owner->FirstChildElement("properties");
    for (const XMLElement* p = list ? list->FirstChildElement("property") : nullptr; p;
         p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        const char* value = p->Attribute("value");
        if (name)
            properties[name] = Value(value ? value : (p->GetText() ? p->GetText() : ""));
    }
    return properties;
}

// A GID as written: a decimal number of at most 32 bits; false for anything else.
bool parseGid(const char* text, std::uint32_t* out) {
    // readTmxGid moves its cursor, so a copy is passed; leading blanks and a plus sign are
    // accepted.
    const char* c = text;
    return readTmxGid(c, text + std::strlen(text), out);
}

bool readTileElements(const XMLElement* data, std::vector<std::uint32_t>& tiles, size_t expected) {
    for (const XMLElement* tile = data->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        std::uint32_t gid = 0;
        const char* text = tile->Attribute("gid");
        // Checked before each tile is stored, so one element beyond width x height fails at once;
        // a tile without a gid attribute counts as 0.
        if (tiles.size() == expected || (text && !parseGid(text, &gid)))
            return false;
        tiles.push_back(gid);
    }
    return true;
}

// `taken`: the layer's data as read from the text, when it was taken out of the document.
bool readLayer(const XMLElement* element, TMXLayerInfo& layer, TMXTakenTiles* taken) {
    layer.name = element->Attribute("name") ? element->Attribute("name") : "";
    layer.width = element->IntAttribute("width");
    layer.height = element->IntAttribute("height");
    // The size is checked against kMaxLayerTiles before any room is made for tiles.
    if (layer.width <= 0 || layer.height <= 0 || long(layer.width) * layer.height > TMXMapInfo::kMaxLayerTiles) {
        log("TMX: layer \"%s\" has a size out of range: %dx%d", layer.name.c_str(), layer.width, layer.height);
        return false;
    }
    const size_t expected = size_t(layer.width) * size_t(layer.height);
    const XMLElement* data = element->FirstChildElement("data");
    const char* encoding = data ? data->Attribute("encoding") : nullptr;
    bool read = false;
    // Scanned data comes first: once the scan took this layer's data, the skeleton no longer holds
    // it. readable says whether every GID fit in 32 bits and within the cap.
    if (taken && taken->taken) {
        read = taken->readable;
        layer.tiles = std::move(taken->tiles);
    } else if (!data)
        log("TMX: layer \"%s\" has no data", layer.name.c_str());
    else if (!encoding)
        read = readTileElements(data, layer.tiles, expected);
    else if (std::string(encoding) == "csv")
        read = readCsvGids(data->GetText() ? data->GetText() : "", layer.tiles, expected);
    else
        log("TMX: layer \"%s\": the encoding \"%s\" is not read", layer.name.c_str(), encoding);
    // This also catches short data: 6 CSV GIDs for a 4x2 layer read as true but hold 6, not 8, so
    // the layer fails.
    if (read && layer.tiles.size() != expected) {
        log("TMX: layer \"%s\" holds %zu tiles, not %zu", layer.name.c_str(), layer.tiles.size(), expected);
        read = false;
    }
    layer.properties = readProperties(element);
    return read;
}

void readTileSet(const XMLElement* set, std::unordered_map<int, ValueMap>& tileProperties) {
    const int firstGid = set->IntAttribute("firstgid");
    for (const XMLElement* tile = set->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        // The sum is taken in long and kept only within 0..0x7fffffff so it fits the int key. For
        // example, firstgid 1 and id 4 give GID 5.
        const long gid = long(firstGid) + tile->IntAttribute("id");
        ValueMap properties = readProperties(tile);
        if (!properties.empty() && gid >= 0 && gid <= 0x7fffffffL)
            tileProperties[int(gid)] = std::move(properties);
    }
}

} // namespace

bool TMXMapInfo::parse(const std::string& xml) {
    // The cap per layer is the largest size a layer may declare, so no layer keeps more tiles than
    // that.
    TMXTileScan scan = takeTileData(xml, size_t(kMaxLayerTiles));
    // An empty skeleton means nothing was taken, and the original text is parsed.
    const std::string& skeleton = scan.skeleton.empty() ? xml : scan.skeleton;
    // Counting '<' bounds the document's cost before it is built; the tile data already taken out
    // is not counted.
    if (size_t(std::count(skeleton.begin(), skeleton.end(), '<')) > kMaxMarkup) {
        log("TMX: the map holds more than %zu tags besides its tile data; not read", kMaxMarkup);
        return false;
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(skeleton.data(), skeleton.size()) != tinyxml2::XML_SUCCESS) {
        log("TMX: not a readable XML document: %s", document.ErrorStr());
        return false;
    }
    const XMLElement* map = document.FirstChildElement("map");
    if (!map) {
        log("TMX: no <map> element");
        return false;
    }
    mapSize = Size(float(map->IntAttribute("width")), float(map->IntAttribute("height")));
    tileSize = Size(float(map->IntAttribute("tilewidth")), float(map->IntAttribute("tileheight")));
    properties = readProperties(map);
    for (const XMLElement* set = map->FirstChildElement("tileset"); set; set = set->NextSiblingElement("tileset"))
        readTileSet(set, tileProperties);
    size_t ordinal = 0;
    for (const XMLElement* element = map->FirstChildElement("layer"); element;
         element = element->NextSiblingElement("layer"), ++ordinal) {
        TMXLayerInfo layer;
        // Layers pair with the scan's entries by their order among the map's <layer> children; a
        // layer without an entry reads its data from the document.
        if (!readLayer(element, layer, ordinal < scan.layers.size() ? &scan.layers[ordinal] : nullptr))
            return false;
        layers.push_back(std::move(layer));
    }
    return true;
}

} // namespace cocos2d
