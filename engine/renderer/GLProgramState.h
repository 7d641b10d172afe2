#pragma once

#include "engine/base/Macros.h"
#include "engine/base/Ref.h"

#include <string>
#include <sys/types.h>
#include <unordered_map>

namespace cocos2d {

class GLProgram;

// Where a vertex attribute of a program reads its data: as glVertexAttribPointer takes it.
struct VertexAttribPointer {
    int size = 0;
    unsigned int type = 0;
    bool normalized = false;
    int stride = 0;
    const void* pointer = nullptr;
};

// A program with the values a node draws it with: here, the vertex attribute pointers, by name.
class GLProgramState : public Ref {
public:
    // Null for a null program.
    static GLProgramState* create(GLProgram* program);

    GLProgram* getGLProgram() const { return _program; }

    // `pointer` is a client address or, with a bound buffer, an offset into it.
    void setVertexAttribPointer(const std::string& name, int size, unsigned int type, bool normalized, int stride,
                                const void* pointer);
    // The pointer set for `name`, or null.
    const VertexAttribPointer* getVertexAttribPointer(const std::string& name) const;
    ssize_t getVertexAttribCount() const { return static_cast<ssize_t>(_attributes.size()); }

protected:
    GLProgramState() = default;
    ~GLProgramState() override;

    GLProgram* _program = nullptr;
    std::unordered_map<std::string, VertexAttribPointer> _attributes;
};

} // namespace cocos2d
