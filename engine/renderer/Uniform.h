#pragma once

#include <string>

namespace cocos2d {

// An active uniform of a linked shader program.
struct Uniform {
    int location = -1;
    int size = 0;
    unsigned int type = 0;
    std::string name;
};

} // namespace cocos2d
