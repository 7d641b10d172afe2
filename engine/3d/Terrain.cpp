/*
 * A height-field node. initWithData checks the scales and reads the height table as plain numbers.
 * It then requires a rectangular grid of 2 to 1024 per side with grey levels from 0 to 255, turns
 * each level into a height, and copies the other settings. getHeight maps world x and z onto grid
 * coordinates and interpolates bilinearly between the four surrounding points, optionally giving
 * the normal from the local slopes.
 */
#include "engine/3d/Terrain.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/3d/NumberTable.h"
#include "engine/base/Autoreleased.h"

namespace cocos2d {

namespace {

constexpr int kMaxSide = 1024;
constexpr size_t kMaxFileBytes = 8u << 20;

bool positiveFinite(float value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

Terrain* Terrain::create(TerrainData& data, CrackFixedType fixType) {
    return autoreleased(new (std::nothrow) Terrain(),
                        [&](Terrain* terrain) { return terrain->initWithData(data, fixType); });
}

bool Terrain::initWithData(const TerrainData& data, CrackFixedType fixType) {
    if (!Node::init() || !positiveFinite(data._mapScale) || !std::isfinite(data._mapHeight))
        return false;
    NumberTable table;
    // The number cap equals the largest allowed grid, so an oversized table fails while it is
    // read.
    if (!readNumberTable(data._heightMapSrc, false, kMaxFileBytes, static_cast<size_t>(kMaxSide) * kMaxSide, &table))
        return false;
    _rows = static_cast<int>(table.rows.size());
    // The first row sets the width, and every later row must match it.
    _columns = _rows > 0 ? static_cast<int>(table.rows[0].size()) : 0;
    if (_rows < 2 || _rows > kMaxSide || _columns < 2 || _columns > kMaxSide)
        return false;
    for (const std::vector<float>& row : table.rows) {
        if (static_cast<int>(row.size()) != _columns)
            return false;
        for (float grey : row) {
            if (grey < 0 || grey > 255)
                return false;
            // With a grey level of 51 and a _mapHeight of 2, the height is 0.4.
            _heights.push_back(grey / 255.0f * data._mapHeight);
        }
    }
    // At least four heights exist here, so both iterators are valid.
    const auto [lowest, highest] = std::minmax_element(_heights.begin(), _heights.end());
    _minHeight = *lowest;
    _maxHeight = *highest;
    _chunkSize = data._chunkSize;
    _mapHeight = data._mapHeight;
    _mapScale = data._mapScale;
    _skirtHeightRatio = data._skirtHeightRatio;
    // The text is copied, so the record's pointer need not outlive init; null becomes empty.
    _alphaMapSrc = data._alphaMapSrc ? data._alphaMapSrc : "";
    // A negative amount gives no maps, and an amount above kMaxDetailMaps is capped.
    const int amount = std::clamp(data._detailMapAmount, 0, kMaxDetailMaps);
    _detailMaps.assign(data._detailMaps, data._detailMaps + amount);
    _crackFixedType = fixType;
    return true;
}

float Terrain::getHeight(const Vec2& position, Vec3* normal) const {
    return getHeight(position.x, position.y, normal);
}

float Terrain::getHeight(float x, float z, Vec3* normal) const {
    // With 5 columns and _mapScale 0.1, x = 0 gives u = 2 (the middle column) and x = -0.2 gives u
    // = 0.
    const float u = x / _mapScale + (_columns - 1) * 0.5f;
    const float v = z / _mapScale + (_rows - 1) * 0.5f;
    // Negated comparisons also refuse NaN.
    if (!(u >= 0 && u <= _columns - 1 && v >= 0 && v <= _rows - 1)) {
        if (normal)
            normal->set(0, 1, 0);
        return 0;
    }
    // At the far edge, u = columns - 1 falls into the last cell with fu = 1, so column + 1 stays
    // in range.
    const int column = std::min(static_cast<int>(u), _columns - 2);
    const int row = std::min(static_cast<int>(v), _rows - 2);
    const float fu = u - column;
    const float fv = v - row;
    const float h00 = gridHeight(column, row);
    const float h10 = gridHeight(column + 1, row);
    const float h01 = gridHeight(column, row + 1);
    const float h11 = gridHeight(column + 1, row + 1);
    // The code interpolates along x on rows `row` and `row + 1`, then between those two results
    // along z.
    const float near = h00 + (h10 - h00) * fu;
    const float far = h01 + (h11 - h01) * fu;
    if (normal) {
        // The slopes of the bilinear patch at the point, per world unit.
        const float slopeX = ((h10 - h00) * (1 - fv) + (h11 - h01) * fv) / _mapScale;
        // For flat ground both slopes are 0 and the normal is (0, 1, 0).
        const float slopeZ = (far - near) / _mapScale;
        *normal = Vec3(-slopeX, 1, -slopeZ).getNormalized();
    }
    return near + (far - near) * fv;
}

} // namespace cocos2d
