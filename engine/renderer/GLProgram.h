#pragma once

#include "engine/base/Ref.h"

namespace cocos2d {

// A linked GL shader program that nodes draw with, held by its GL name (0 for none yet).
class GLProgram : public Ref {
public:
    explicit GLProgram(unsigned int program = 0) : _program(program) {}

    unsigned int getProgram() const { return _program; }

private:
    unsigned int _program;
};

} // namespace cocos2d
