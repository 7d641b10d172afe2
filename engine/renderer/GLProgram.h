#pragma once

#include "engine/base/Ref.h"
#include "engine/renderer/Uniform.h"
#include "engine/renderer/VertexAttrib.h"

#include <string>
#include <unordered_map>

namespace cocos2d {

// A linked GL shader program that nodes draw with, held by its GL name (0 for none yet).
// Compiling needs the Director's GL context; without one, or when a shader does not compile or
// the program does not link, the failure is logged with GL's own report and the name stays 0.
// The uniform setters make the program current before they set the value.
class GLProgram : public Ref {
public:
    GLProgram() = default;
    ~GLProgram() override;

    // Shader sources read through FileUtils.
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);

    unsigned int getProgram() const { return _program; }
    // The active uniform or vertex attribute of that name after linking, or null.
    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);

    void use();

    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    // `count` vectors or matrices read from `values` (2, 3 or 4 ints; 4, 9 or 16 floats each).
    void setUniformLocationWith2iv(int location, const int* values, unsigned int count);
    void setUniformLocationWith3iv(int location, const int* values, unsigned int count);
    void setUniformLocationWith4iv(int location, const int* values, unsigned int count);
    void setUniformLocationWithMatrix2fv(int location, const float* values, unsigned int count);
    void setUniformLocationWithMatrix3fv(int location, const float* values, unsigned int count);
    void setUniformLocationWithMatrix4fv(int location, const float* values, unsigned int count);

private:
    // True when the program exists in the current GL context and is in use.
    bool useInContext();
    template <class Setter, class... Arguments>
    void whenInUse(Setter setter, Arguments... arguments);
    void readActiveVariables();
    void deleteProgram();

    unsigned int _program = 0;
    unsigned int _generation = 0;
    std::unordered_map<std::string, Uniform> _uniforms;
    std::unordered_map<std::string, VertexAttrib> _attributes;
};

} // namespace cocos2d
