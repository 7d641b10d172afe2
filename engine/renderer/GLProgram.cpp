/*
 * Compiles and links a vertex and a fragment shader into a GL program, then records the program's
 * active uniforms and attributes by name so callers can look them up. initWithFilenames only reads
 * the two sources and passes them to initWithByteArrays, which drops any earlier program before it
 * builds a new one. A linked program is stamped with the renderer's context generation.
 * useInContext and deleteProgram compare that stamp with the current generation, so a name left
 * from an older context is neither bound nor deleted. Each uniform setter goes through whenInUse,
 * which binds the program first and skips the GL call when it cannot.
 */
#include "engine/renderer/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"

#include <epoxy/gl.h>

#include <vector>

namespace cocos2d {

namespace {

// GL's report for a shader or program (`get` is glGetShaderInfoLog or glGetProgramInfoLog).
template <class GetLength, class GetLog>
std::string infoLog(GLuint object, GetLength getLength, GetLog getLog) {
    // GL counts the terminating null in this length; zero or a negative value means there is no
    // report, and the log line then ends empty.
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return std::string();
    // One byte more than GL asked for, all zero, so the text is null-terminated even if the driver
    // writes none.
    std::vector<GLchar> text(size_t(length) + 1, '\0');
    getLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// The compiled shader, or 0 after logging GL's report.
GLuint compileShader(GLenum kind, const char* source) {
    // The shader object exists even when compiling fails, so the failure path must delete it
    // below.
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    // Any kind other than GL_VERTEX_SHADER is reported as the fragment shader.
    log("GLProgram: the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
        infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
    glDeleteShader(shader);
    return 0;
}

// Not a plain query: currentGLView makes the view's context current and may bump the context
// generation.
bool glContextCurrent() {
    return Renderer::currentGLView() != nullptr;
}

} // namespace

// Frees the GL name only if the context it was made in is still current; otherwise the name is
// just forgotten.
GLProgram::~GLProgram() {
    deleteProgram();
}

// An empty file counts as a failure, the same as a missing one. The two strings outlive the call
// below, so their c_str pointers stay valid while it compiles.
bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string vertex = files->getStringFromFile(vertexFile);
    const std::string fragment = files->getStringFromFile(fragmentFile);
    if (vertex.empty() || fragment.empty()) {
        log("GLProgram: no shader source in \"%s\" or \"%s\"", vertexFile.c_str(), fragmentFile.c_str());
        return false;
    }
    return initWithByteArrays(vertex.c_str(), fragment.c_str());
}

// deleteProgram runs before any check, so a failed or null-source init also leaves the object with
// no program (name 0) and empty maps.
bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    deleteProgram();
    if (!vertexSource || !fragmentSource)
        return false;
    if (!glContextCurrent()) {
        log("GLProgram: no GL context to compile shaders in");
        return false;
    }
    // Both shaders are compiled even if the vertex shader fails, so both reports reach the log.
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    GLint linked = GL_FALSE;
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            log("GLProgram: the program does not link: %s",
                infoLog(program, glGetProgramiv, glGetProgramInfoLog).c_str());
            // On a failed link, linked stays GL_FALSE, so _program is left at 0 below.
            glDeleteProgram(program);
        }
    }
    // Flagged for deletion; the linked program keeps what it needs.
    glDeleteShader(vertex);
    // glDeleteShader ignores a zero name, so a shader that failed to compile needs no special case
    // here.
    glDeleteShader(fragment);
    if (!linked)
        return false;
    _program = program;
    // Read after glContextCurrent, which may have bumped it, so the stamp names the context the
    // program was built in.
    _generation = Renderer::getContextGeneration();
    // The maps were emptied by deleteProgram, so they now hold only this program's variables.
    readActiveVariables();
    return true;
}

// Asks GL for the count and the longest name of the active uniforms, then of the active
// attributes, and reads each one into a buffer of that length plus one. A uniform array reported
// as "u_lights[0]" is stored under "u_lights", with the location of element 0.
void GLProgram::readActiveVariables() {
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The floor of 1 keeps the buffer non-empty and terminated when GL reports no names at all.
    std::vector<GLchar> name(size_t(longest > 0 ? longest : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        Uniform uniform;
        GLenum type = 0;
        glGetActiveUniform(_program, GLuint(i), GLsizei(name.size()), nullptr, &uniform.size, &type, name.data());
        uniform.type = type;
        std::string key(name.data());
        // An array is reported as "name[0]"; scripts ask for "name".
        if (key.size() > 3 && key.compare(key.size() - 3, 3, "[0]") == 0)
            key.resize(key.size() - 3);
        uniform.name = key;
        // Looked up with the full reported name (with any "[0]"), which gives the location of the
        // first element.
        uniform.location = glGetUniformLocation(_program, name.data());
        _uniforms[key] = uniform;
    }
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &longest);
    name.assign(size_t(longest > 0 ? longest : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        VertexAttrib attrib;
        GLenum type = 0;
        glGetActiveAttrib(_program, GLuint(i), GLsizei(name.size()), nullptr, &attrib.size, &type, name.data());
        attrib.type = type;
        attrib.name = name.data();
        attrib.index = GLuint(glGetAttribLocation(_program, name.data()));
        _attributes[attrib.name] = attrib;
    }
}

// The pointer refers to the map entry itself, so it stays valid until deleteProgram or the next
// init clears the map.
Uniform* GLProgram::getUniform(const std::string& name) {
    auto found = _uniforms.find(name);
    return found == _uniforms.end() ? nullptr : &found->second;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    auto found = _attributes.find(name);
    return found == _attributes.end() ? nullptr : &found->second;
}

// Calls the GL setter only when the program is current in the context it was made in.
template <class Setter, class... Arguments>
void GLProgram::whenInUse(Setter setter, Arguments... arguments) {
    if (useInContext())
        setter(arguments...);
}

// Three conditions must hold: a program exists, it was linked under the current context
// generation, and the Director's view has a GL context, which the check also makes current.
bool GLProgram::useInContext() {
    if (!_program || _generation != Renderer::getContextGeneration() || !glContextCurrent())
        return false;
    glUseProgram(_program);
    return true;
}

// The result is dropped; a caller that needs to know whether the program is bound cannot learn it
// here.
void GLProgram::use() {
    useInContext();
}

// A name from an older generation is not passed to GL, since the context that owned it is gone.
// Clearing the maps makes getUniform and getVertexAttrib return null until the next successful
// init.
void GLProgram::deleteProgram() {
    if (_program && _generation == Renderer::getContextGeneration() && glContextCurrent())
        glDeleteProgram(_program);
    _program = 0;
    _uniforms.clear();
    _attributes.clear();
}

// Like every setter below, this does nothing when the program cannot be bound; the location is
// normally a Uniform::location read after linking.
void GLProgram::setUniformLocationWith1f(int location, float f1) {
    whenInUse(glUniform1f, location, f1);
}

void GLProgram::setUniformLocationWith2f(int location, float f1, float f2) {
    whenInUse(glUniform2f, location, f1, f2);
}

void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3) {
    whenInUse(glUniform3f, location, f1, f2, f3);
}

void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4) {
    whenInUse(glUniform4f, location, f1, f2, f3, f4);
}

// Example: count 2 reads 4 ints here; count is cast to GLsizei unchanged.
void GLProgram::setUniformLocationWith2iv(int location, const int* values, unsigned int count) {
    whenInUse(glUniform2iv, location, GLsizei(count), values);
}

void GLProgram::setUniformLocationWith3iv(int location, const int* values, unsigned int count) {
    whenInUse(glUniform3iv, location, GLsizei(count), values);
}

void GLProgram::setUniformLocationWith4iv(int location, const int* values, unsigned int count) {
    whenInUse(glUniform4iv, location, GLsizei(count), values);
}

// The transpose flag is GL_FALSE, so GL reads each matrix in column-major order.
void GLProgram::setUniformLocationWithMatrix2fv(int location, const float* values, unsigned int count) {
    whenInUse(glUniformMatrix2fv, location, GLsizei(count), GLboolean(GL_FALSE), values);
}

void GLProgram::setUniformLocationWithMatrix3fv(int location, const float* values, unsigned int count) {
    whenInUse(glUniformMatrix3fv, location, GLsizei(count), GLboolean(GL_FALSE), values);
}

void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* values, unsigned int count) {
    whenInUse(glUniformMatrix4fv, location, GLsizei(count), GLboolean(GL_FALSE), values);
}

} // namespace cocos2d
