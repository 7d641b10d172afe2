/*
 * Builds the index data of a quad and fills a command with its texture, blend function and
 * triangles once setBase has recorded the z order and transform.
 */
#include "engine/renderer/TrianglesCommand.h"

namespace cocos2d {

const unsigned short* TrianglesCommand::quadIndices() {
    // Triangles 0,1,2 and 2,1,3 share the edge between vertices 1 and 2. The array is static, so
    // every quad points to it.
    static const unsigned short indices[6] = {0, 1, 2, 2, 1, 3};
    return indices;
}

TrianglesCommand::Triangles TrianglesCommand::quad(const V3F_C4B_T2F* verts) {
    Triangles triangles;
    triangles.verts = verts;
    triangles.vertCount = 4;
    triangles.indices = quadIndices();
    triangles.indexCount = 6;
    return triangles;
}

void TrianglesCommand::init(float globalZOrder, Texture2D* texture, const BlendFunc& blendFunc,
                            const Triangles& triangles, const Mat4& modelView) {
    setBase(globalZOrder, modelView);
    _texture = texture;
    _blendFunc = blendFunc;
    _triangles = triangles;
}

} // namespace cocos2d
