/*
 * A node that holds a model's triangles read through Bundle3D, with their model-space box. create
 * runs initWithFile on a new sprite, and createAsync queues that same create on the scheduler's
 * main thread and hands the result to the callback. getAABB rebuilds the world box from the model
 * box on each call.
 */
#include "engine/3d/Sprite3D.h"

#include <new>

#include "engine/3d/Bundle3D.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace cocos2d {

Sprite3D* Sprite3D::create(const std::string& modelPath) {
    return create(modelPath, "");
}

Sprite3D* Sprite3D::create(const std::string& modelPath, const std::string& texturePath) {
    return autoreleased(new (std::nothrow) Sprite3D(),
                        [&](Sprite3D* sprite) { return sprite->initWithFile(modelPath, texturePath); });
}

void Sprite3D::createAsync(const std::string& modelPath, const AsyncCallback& callback, void* param) {
    createAsync(modelPath, "", callback, param);
}

void Sprite3D::createAsync(const std::string& modelPath, const std::string& texturePath, const AsyncCallback& callback,
                           void* param) {
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [modelPath, texturePath, callback, param] { callback(create(modelPath, texturePath), param); });
}

bool Sprite3D::initWithFile(const std::string& modelPath, const std::string& texturePath) {
    if (!Node::init())
        return false;
    _triangles = Bundle3D::getTrianglesList(modelPath);
    // An empty triangle list counts as an unreadable model.
    if (_triangles.empty())
        return false;
    _modelBox.updateMinMax(_triangles.data(), static_cast<ssize_t>(_triangles.size()));
    _texturePath = texturePath;
    return true;
}

const AABB& Sprite3D::getAABB() const {
    // The box is recomputed on each call, so it follows node moves; the reference points at a
    // member that the next call overwrites.
    _worldBox = _modelBox;
    _worldBox.transform(getNodeToWorldTransform());
    return _worldBox;
}

} // namespace cocos2d
