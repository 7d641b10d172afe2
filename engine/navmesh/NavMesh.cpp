/*
 * Factory for NavMesh: the nothrow allocation returns null on failure, and otherwise the new mesh
 * is autoreleased.
 */
#include "engine/navmesh/NavMesh.h"

#include <new>

namespace cocos2d {

NavMesh* NavMesh::create(const std::string& navFilePath, const std::string& geomFilePath) {
    NavMesh* mesh = new (std::nothrow) NavMesh(navFilePath, geomFilePath);
    if (mesh)
        mesh->autorelease();
    return mesh;
}

} // namespace cocos2d
