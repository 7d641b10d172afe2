#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace cocos2d {

// A scene's navigation mesh, named by its mesh file and its geometry file. The stand-in keeps
// the two names; it plans no paths.
class NavMesh : public Ref {
public:
    static NavMesh* create(const std::string& navFilePath, const std::string& geomFilePath);

    const std::string& getNavFilePath() const { return _navFilePath; }
    const std::string& getGeomFilePath() const { return _geomFilePath; }
    bool isDebugDrawEnabled() const { return _debugDraw; }
    void setDebugDrawEnable(bool enabled) { _debugDraw = enabled; }

private:
    NavMesh(const std::string& navFilePath, const std::string& geomFilePath)
        : _navFilePath(navFilePath), _geomFilePath(geomFilePath) {}

    std::string _navFilePath;
    std::string _geomFilePath;
    bool _debugDraw = false;
};

} // namespace cocos2d
