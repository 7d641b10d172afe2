#pragma once

#include "engine/math/BlendFunc.h"
#include "engine/math/VertexTypes.h"
#include "engine/renderer/RenderCommand.h"

#include <cstddef>

namespace cocos2d {

class Texture2D;

// Indexed triangles, textured (colour x texel) or, without a texture, solid (vertex colour).
// The vertex and index arrays belong to the queuing node and must outlive the frame.
class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        const V3F_C4B_T2F* verts = nullptr;
        const unsigned short* indices = nullptr;
        size_t vertCount = 0;
        size_t indexCount = 0;
    };

    TrianglesCommand() : RenderCommand(Type::TRIANGLES) {}

    // Indices of one quad given as bottom-left, bottom-right, top-left, top-right (6 indices).
    static const unsigned short* quadIndices();
    // The two triangles of the quad `verts` (4 vertices in the order above).
    static Triangles quad(const V3F_C4B_T2F* verts);

    // texture may be null (solid triangles). The texture is not retained: the node holds it, and
    // the renderer while the command is queued.
    void init(float globalZOrder, Texture2D* texture, const BlendFunc& blendFunc, const Triangles& triangles,
              const Mat4& modelView);

    Texture2D* getTexture() const { return _texture; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    const Triangles& getTriangles() const { return _triangles; }

private:
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Triangles _triangles;
};

} // namespace cocos2d
