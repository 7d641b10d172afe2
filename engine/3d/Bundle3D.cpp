/*
 * Loads a triangle list from a bounded number table. The table must carry the exact header, have a
 * row count divisible by three, and hold three numbers on every row. Any violation returns an
 * empty list.
 */
#include "engine/3d/Bundle3D.h"

#include "engine/3d/NumberTable.h"

namespace cocos2d {

namespace {

constexpr size_t kMaxFileBytes = 4u << 20;
// This lets at most 3 * 65536 * 3 = 589824 numbers reach the parser.
constexpr size_t kMaxVertices = 3u * 65536u;
const char kHeader[] = "zant-triangles 1";

} // namespace

std::vector<Vec3> Bundle3D::getTrianglesList(const std::string& path) {
    NumberTable table;
    if (!readNumberTable(path, true, kMaxFileBytes, kMaxVertices * 3, &table) || table.header != kHeader ||
        table.rows.size() % 3 != 0)
        return {};
    std::vector<Vec3> vertices;
    vertices.reserve(table.rows.size());
    for (const std::vector<float>& row : table.rows) {
        if (row.size() != 3)
            return {};
        vertices.emplace_back(row[0], row[1], row[2]);
    }
    return vertices;
}

} // namespace cocos2d
