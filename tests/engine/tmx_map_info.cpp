// The tile map reader: every form of tile data it reads gives the same tiles, whether the data is
// taken straight from the text or left to the XML document; a large map costs memory near its
// text; a map of endless markup is refused before any document is built.

#include "engine/2d/TMXMapInfo.h"

#include "tests/kit/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using cocos2d::TMXMapInfo;

namespace {

using Tiles = std::vector<std::uint32_t>;

std::string mapOf(const std::string& layers) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE map SYSTEM "http://mapeditor.org/dtd/1.0/map.dtd">
<map version="1.0" orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="t"><tile id="0"><properties><property name="k" value="v"/></properties></tile></tileset>
 <!-- a <layer> in a comment is not a layer -->
)" + layers +
           "\n</map>\n";
}

std::string layerOf(const std::string& data, const std::string& size = "width=\"2\" height=\"2\"") {
    return "<layer name=\"ground\" " + size + ">" + data + "</layer>";
}

// What is left of the process's memory high-water mark after it is reset; false when the kernel
// does not let it be reset.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return bool(clear);
}

size_t statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoull(line.substr(std::string(field).size())) * 1024;
    return 0;
}

} // namespace

TEST(TmxMapInfo, EveryFormOfTileDataGivesTheSameTiles) {
    const Tiles four{1, 2, 0x80000003u, 0};
    const struct {
        const char* name;
        std::string layers;
        bool read;
        std::vector<Tiles> tiles;
    } rows[] = {
        {"csv", layerOf("<data encoding=\"csv\">\n1,2,\n2147483651,0\n</data>"), true, {four}},
        {"tile elements",
         layerOf("<data>\n <tile gid=\"1\"/>\n <tile gid='2' />\n<tile gid=\"2147483651\"/><tile/></data>"),
         true,
         {four}},
        {"tile elements with end tags",
         layerOf("<data><tile gid=\"1\"></tile><tile gid=\"2\"/><tile gid=\"2147483651\"> "
                 "</tile><tile></tile></data>"),
         true,
         {four}},
        {"a comment among the tiles",
         layerOf("<data><tile gid=\"1\"/><!-- x --><tile gid=\"2\"/><tile gid=\"2147483651\"/>"
                 "<tile/></data>"),
         true,
         {four}},
        {"a character reference",
         layerOf("<data><tile gid=\"&#49;\"/><tile gid=\"2\"/><tile gid=\"2147483651\"/><tile/>"
                 "</data>"),
         true,
         {four}},
        {"csv with a comment", layerOf("<data encoding=\"csv\"><!-- x -->1,2,2147483651,0</data>"), true, {four}},
        {"two layers",
         layerOf("<data encoding=\"csv\">1,2,2147483651,0</data>") + layerOf("<data><tile gid=\"5\"/>"
                                                                             "<tile/><tile/><tile/></data>"),
         true,
         {four, {5, 0, 0, 0}}},
        {"a GID past 32 bits", layerOf("<data encoding=\"csv\">1,2,4294967296,0</data>"), false, {}},
        {"a GID that is not a number", layerOf("<data><tile gid=\"x\"/><tile/><tile/><tile/></data>"), false, {}},
        {"more tiles than declared", layerOf("<data><tile/><tile/><tile/><tile/><tile/></data>"), false, {}},
        {"fewer tiles than declared", layerOf("<data encoding=\"csv\">1,2,3</data>"), false, {}},
        {"base64", layerOf("<data encoding=\"base64\">AAAA</data>"), false, {}},
        {"no data", layerOf(""), false, {}},
        {"a size out of range",
         layerOf("<data encoding=\"csv\">1</data>", "width=\"5000\" height=\"5000\""),
         false,
         {}},
        {"an attribute twice", layerOf("<data><tile gid=\"1\" gid=\"2\"/><tile/><tile/><tile/></data>"), false, {}},
        {"an end tag that only begins as data's", layerOf("<data><tile/><tile/><tile/><tile/></database>"), false, {}},
        {"an unclosed tile", layerOf("<data><tile gid=\"1\"><tile/><tile/><tile/></data>"), false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TMXMapInfo info;
        ASSERT_EQ(row.read, info.parse(mapOf(row.layers)));
        if (!row.read)
            continue;
        ASSERT_EQ(row.tiles.size(), info.layers.size());
        for (size_t i = 0; i < row.tiles.size(); ++i)
            EXPECT_EQ(row.tiles[i], info.layers[i].tiles);
        EXPECT_EQ("ground", info.layers[0].name);
        EXPECT_EQ(2, info.layers[0].width);
        EXPECT_EQ("v", info.tileProperties.at(1).at("k").asString());
    }
}

// A layer of a million <tile/> elements (15 MiB of text): the reader's peak stays under four
// times the text. Building the whole document first took some ten times.
TEST(TmxMapInfo, ALargeMapCostsMemoryNearItsText) {
    const int side = 1024;
    std::string tiles;
    for (int i = 0; i < side * side; ++i)
        tiles += "<tile gid=\"" + std::to_string(i % 7) + "\"/>\n";
    const std::string map = "<map width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) +
                            "\" tilewidth=\"8\" tileheight=\"8\"><layer name=\"big\" width=\"" + std::to_string(side) +
                            "\" height=\"" + std::to_string(side) + "\"><data>\n" + tiles + "</data></layer></map>";
    tiles.clear();
    tiles.shrink_to_fit();
    if (!resetPeak())
        GTEST_SKIP() << "the memory high-water mark cannot be reset here";
    const size_t before = statusBytes("VmRSS:");
    {
        TMXMapInfo info;
        ASSERT_TRUE(info.parse(map));
        ASSERT_EQ(1u, info.layers.size());
        ASSERT_EQ(size_t(side * side), info.layers[0].tiles.size());
        EXPECT_EQ(std::uint32_t((side * side - 1) % 7), info.layers[0].tiles.back());
    }
    const size_t peak = statusBytes("VmHWM:");
    EXPECT_LT(peak - std::min(peak, before), 4 * map.size()) << "text " << map.size();
}

// Markup without end outside the tile data is refused, with a log line, before a document is
// built for it.
TEST(TmxMapInfo, EndlessMarkupIsRefusedBeforeItIsBuilt) {
    std::string objects;
    for (size_t i = 0; i <= TMXMapInfo::kMaxMarkup; ++i)
        objects += "<object/>";
    testkit::LogCapture log;
    TMXMapInfo info;
    EXPECT_FALSE(info.parse("<map width=\"1\" height=\"1\"><objectgroup>" + objects + "</objectgroup></map>"));
    EXPECT_EQ(1u, log.count("TMX: the map holds more than " + std::to_string(TMXMapInfo::kMaxMarkup) +
                            " tags besides its tile data; not read"));
}
