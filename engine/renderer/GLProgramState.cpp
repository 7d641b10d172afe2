/*
 * Pairs a GLProgram with the vertex attribute pointers a node has set for it by name. create
 * passes a fresh state and an init lambda to autoreleasedIfInitialised. The lambda rejects a null
 * program and otherwise retains it; the destructor releases it.
 */
#include "engine/renderer/GLProgramState.h"

#include "engine/renderer/GLProgram.h"

#include <new>

namespace cocos2d {

GLProgramState* GLProgramState::create(GLProgram* program) {
    return autoreleasedIfInitialised(new (std::nothrow) GLProgramState(), [program](GLProgramState* state) {
        if (!program)
            return false;
        program->retain();
        state->_program = program;
        return true;
    });
}

GLProgramState::~GLProgramState() {
    CC_SAFE_RELEASE(_program);
}

void GLProgramState::setVertexAttribPointer(const std::string& name, int size, unsigned int type, bool normalized,
                                            int stride, const void* pointer) {
    // Setting a name again replaces its earlier pointer, so the attribute count does not grow.
    _attributes[name] = VertexAttribPointer{size, type, normalized, stride, pointer};
}

const VertexAttribPointer* GLProgramState::getVertexAttribPointer(const std::string& name) const {
    auto found = _attributes.find(name);
    return found == _attributes.end() ? nullptr : &found->second;
}

} // namespace cocos2d
