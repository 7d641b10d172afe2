#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// Texture coordinates.
struct Tex2F {
    float u = 0.0f;
    float v = 0.0f;

    Tex2F() = default;
    Tex2F(float uu, float vv) : u(uu), v(vv) {}
};

// A textured, coloured vertex as the renderer's quads and triangles store it.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

} // namespace cocos2d
