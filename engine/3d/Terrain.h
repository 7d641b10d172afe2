#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// A height field node. The stand-in's height map is a height table, plain text: one row of grey
// levels (0 to 255) per line, at least 2 rows of the same length of at least 2, at most 1024 by
// 1024; blank lines and '#' comments are skipped. Grid point (i, j) (column i, row j) lies at
// x = (i - (width - 1) / 2) * mapScale, z = (j - (height - 1) / 2) * mapScale, at the height
// grey / 255 * mapHeight. Chunks, skirts and detail maps are kept as given; nothing is drawn.
class Terrain : public Node {
public:
    enum class CrackFixedType { SKIRT = 0, INCREASE_LOWER = 1 };

    struct DetailMap {
        std::string _detailMapSrc;
        float _detailMapSize = 0;
    };

    static constexpr int kMaxDetailMaps = 4;

    struct TerrainData {
        Size _chunkSize{32, 32};
        std::string _heightMapSrc;
        // Not owned: points at text that must outlive the call that hands the record over.
        const char* _alphaMapSrc = nullptr;
        DetailMap _detailMaps[kMaxDetailMaps];
        float _mapHeight = 2;
        float _mapScale = 0.1f;
        int _detailMapAmount = 0;
        float _skirtHeightRatio = 1;
    };

    // Null when the height table cannot be read or the scales are not positive finite numbers.
    static Terrain* create(TerrainData& data, CrackFixedType fixType = CrackFixedType::INCREASE_LOWER);

    // Height at (x, z), bilinear between grid points; 0 (and an upward normal) off the map.
    float getHeight(float x, float z, Vec3* normal = nullptr) const;
    float getHeight(const Vec2& position, Vec3* normal = nullptr) const;
    float getMaxHeight() const { return _maxHeight; }
    float getMinHeight() const { return _minHeight; }
    Size getChunkSize() const { return _chunkSize; }
    float getMapHeight() const { return _mapHeight; }
    float getMapScale() const { return _mapScale; }
    float getSkirtHeightRatio() const { return _skirtHeightRatio; }
    const std::string& getAlphaMapSrc() const { return _alphaMapSrc; }
    // The detail maps in use: the record's amount, at most kMaxDetailMaps.
    int getDetailMapAmount() const { return static_cast<int>(_detailMaps.size()); }
    CrackFixedType getCrackFixedType() const { return _crackFixedType; }

protected:
    Terrain() = default;
    bool initWithData(const TerrainData& data, CrackFixedType fixType);

private:
    float gridHeight(int column, int row) const { return _heights[static_cast<size_t>(row) * _columns + column]; }

    std::vector<float> _heights;
    int _columns = 0;
    int _rows = 0;
    float _maxHeight = 0;
    float _minHeight = 0;
    Size _chunkSize;
    float _mapHeight = 0;
    float _mapScale = 0;
    float _skirtHeightRatio = 0;
    std::string _alphaMapSrc;
    std::vector<DetailMap> _detailMaps;
    CrackFixedType _crackFixedType = CrackFixedType::INCREASE_LOWER;
};

} // namespace cocos2d
