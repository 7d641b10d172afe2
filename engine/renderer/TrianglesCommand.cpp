#include "engine/renderer/TrianglesCommand.h"

namespace cocos2d {

const unsigned short* TrianglesCommand::quadIndices() {
    static const unsigned short indices[6] = {0, 1, 2, 2, 1, 3};
    return indices;
}

void TrianglesCommand::init(float globalZOrder, Texture2D* texture, const BlendFunc& blendFunc,
                            const Triangles& triangles, const Mat4& modelView) {
    setBase(globalZOrder, modelView);
    _texture = texture;
    _blendFunc = blendFunc;
    _triangles = triangles;
}

} // namespace cocos2d
