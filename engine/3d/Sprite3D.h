#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/3d/AABB.h"
#include "engine/math/BlendFunc.h"

namespace cocos2d {

// A node showing a model read from a triangle file (Bundle3D). The stand-in keeps the model's
// triangles and its bounding box; it draws nothing.
class Sprite3D : public Node {
public:
    using AsyncCallback = std::function<void(Sprite3D*, void*)>;

    // Null when the model cannot be read.
    static Sprite3D* create(const std::string& modelPath);
    static Sprite3D* create(const std::string& modelPath, const std::string& texturePath);
    // Reads the model on the next frame, on the main thread, and hands the new sprite (null
    // when the model cannot be read) and `param` to `callback`.
    static void createAsync(const std::string& modelPath, const AsyncCallback& callback, void* param);
    static void createAsync(const std::string& modelPath, const std::string& texturePath, const AsyncCallback& callback,
                            void* param);

    // The model's box in world space, after the node's transform.
    const AABB& getAABB() const;
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    const std::string& getTexturePath() const { return _texturePath; }
    const std::vector<Vec3>& getTriangles() const { return _triangles; }

protected:
    Sprite3D() = default;
    bool initWithFile(const std::string& modelPath, const std::string& texturePath);

private:
    std::vector<Vec3> _triangles;
    AABB _modelBox;
    mutable AABB _worldBox;
    std::string _texturePath;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

} // namespace cocos2d
