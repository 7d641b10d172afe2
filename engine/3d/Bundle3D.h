#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace cocos2d {

// Reads model files. The stand-in's model format is a triangle file, plain text:
//
//   # a comment
//   zant-triangles 1
//   0 0 0
//   1 0 0
//   0 1 0
//
// The first line that is not blank or a comment is the header "zant-triangles 1"; every later
// line is one vertex "x y z" (finite numbers), and each three vertices are one triangle. Files
// are at most 4 MiB and 3 * 65536 vertices.
class Bundle3D {
public:
    // The vertices of the file's triangles in order, three per triangle; empty when the file is
    // missing or not a triangle file.
    static std::vector<Vec3> getTrianglesList(const std::string& path);
};

} // namespace cocos2d
