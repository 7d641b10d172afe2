#pragma once

#include <string>

namespace cocos2d {

// An active vertex attribute of a linked shader program.
struct VertexAttrib {
    unsigned int index = 0;
    int size = 0;
    unsigned int type = 0;
    std::string name;
};

} // namespace cocos2d
