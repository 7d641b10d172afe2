/*
 * Draws each frame's queued commands with fixed-function GL and tracks which GL context is in use.
 * contextGeneration is a file-level counter that currentGLView bumps whenever TouchInput reports a
 * newly attached view; GLProgram and getMaxTextureSize compare against it. Triangles are drawn
 * from client-side vertex arrays that point straight into the command's vertex memory. Each
 * command's owner and texture stay retained from addCommand until render() has run the queue.
 * Post-render callbacks run after that, even when no context exists.
 */
#include "engine/renderer/Renderer.h"

#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TouchInput.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TrianglesCommand.h"

// Before GLFW's header, which would otherwise bring GL/gl.h.
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <algorithm>

namespace cocos2d {

namespace {

// 0 means no context has been seen yet; getMaxTextureSize then keeps its fallback.
unsigned int contextGeneration = 0;

// Maps the design resolution to the whole clip space with the origin at the bottom left. Example:
// with a 960x640 design, the point (480, 320) lands at the centre.
void applyProjection(const GLView* view) {
    const Size design = view->getDesignResolutionSize();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, design.width, 0.0, design.height, -1024.0, 1024.0);
    glMatrixMode(GL_MODELVIEW);
}

void applyBlend(const BlendFunc& blend) {
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(blend.src, blend.dst);
}

// False when the command's texture cannot be had: drawing it untextured would show a white block.
bool drawTriangles(const TrianglesCommand& command) {
    const TrianglesCommand::Triangles& triangles = command.getTriangles();
    if (!triangles.verts || triangles.vertCount == 0)
        return false;
    GLuint textureName = 0;
    if (command.getTexture()) {
        textureName = command.getTexture()->getName();
        // A texture whose name is 0 is skipped and not counted, rather than drawn as a white
        // block.
        if (!textureName)
            return false;
    }
    // The stride is the size of one vertex, and each pointer starts at a field of the first
    // vertex, so all three arrays read the same interleaved records.
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &triangles.verts[0].vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &triangles.verts[0].colors);
    if (textureName) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureName);
        // GL_MODULATE multiplies each texel by the vertex colour, so vertex colours tint the
        // texture.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, &triangles.verts[0].texCoords);
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    applyBlend(command.getBlendFunc());
    // Indices are read as 16-bit unsigned values. Without indices, every three vertices in order
    // form one triangle.
    if (triangles.indices)
        glDrawElements(GL_TRIANGLES, GLsizei(triangles.indexCount), GL_UNSIGNED_SHORT, triangles.indices);
    else
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(triangles.vertCount));
    return true;
}

// Switches off the client arrays and texturing that drawTriangles turns on, so GL reads no more
// from a command's vertex memory. Blending is left as the last command set it.
void resetState() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

// Makes the context current only when another one is. attachMouse runs on every call, and the
// generation goes up only when it returns true.
GLView* Renderer::currentGLView() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !view->isOpenGLReady() || !view->getWindow())
        return nullptr;
    if (glfwGetCurrentContext() != view->getWindow())
        glfwMakeContextCurrent(view->getWindow());
    // A window seen for the first time brings a fresh context: older GL names mean nothing in it.
    if (TouchInput::getInstance()->attachMouse(view))
        ++contextGeneration;
    return view;
}

unsigned int Renderer::getContextGeneration() {
    return contextGeneration;
}

// The value is cached in statics. It is queried again only when the generation has changed and a
// context is current, and a non-positive report keeps the previous value. Example: a first context
// reporting 8192 gives 8192 until the generation changes.
int Renderer::getMaxTextureSize() {
    static unsigned int askedGeneration = 0;
    static int maxSize = kFallbackMaxTextureSize;
    if (contextGeneration != 0 && askedGeneration != contextGeneration && glfwGetCurrentContext()) {
        GLint reported = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &reported);
        if (reported > 0)
            maxSize = reported;
        askedGeneration = contextGeneration;
    }
    return maxSize;
}

bool Renderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    GLView* view = currentGLView();
    if (!view)
        return false;
    glfwGetFramebufferSize(view->getWindow(), &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    // The size is computed in size_t: 1920x1080 gives 8,294,400 bytes.
    rgba.resize(size_t(width) * size_t(height) * 4);
    // An alignment of 1 packs the rows tightly for any width, so rows lie back to back in rgba.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // An error flag left by any earlier GL call also makes this return false.
    return glGetError() == GL_NO_ERROR;
}

// Releases owners still held when render() never ran after their commands were queued.
Renderer::~Renderer() {
    releaseOwners();
}

void Renderer::addCommand(RenderCommand* command, Ref* owner) {
    if (!command)
        return;
    // A command that runs a script may give the node a new texture (a label's new text) and
    // free the one this command draws with: the texture is kept like the node.
    Ref* texture = command->getType() == RenderCommand::Type::TRIANGLES
                       ? static_cast<TrianglesCommand*>(command)->getTexture()
                       : nullptr;
    // Each non-null reference is retained once per call, so a node queued twice is retained and
    // released twice. The command pointer itself is not retained.
    for (Ref* kept : {owner, texture}) {
        if (kept) {
            kept->retain();
            _owners.push_back(kept);
        }
    }
    _queue.push_back(command);
}

void Renderer::releaseOwners() {
    // Taken out first: an owner's destructor may reach the renderer.
    std::vector<Ref*> owners;
    // _owners is empty before the first release runs.
    owners.swap(_owners);
    for (Ref* owner : owners)
        owner->release();
}

void Renderer::clear() {
    if (!currentGLView())
        return;
    // Without this, a scissor box left from earlier drawing would limit the clear to that box.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The counts are set before drawing. With no view the queue is dropped undrawn, yet owners are
// still released and callbacks still run, with false.
void Renderer::render() {
    _lastFrameCommandCount = _queue.size();
    _lastFrameDrawnCount = 0;
    GLView* view = currentGLView();
    if (view)
        runQueue(view);
    _queue.clear();
    releaseOwners();
    runPostRenderCallbacks(view != nullptr);
}

void Renderer::runQueue(GLView* view) {
    // Stable, so equal z-orders keep their queuing order. Example: A(0), B(-1), C(0) run as B, A,
    // C.
    std::stable_sort(_queue.begin(), _queue.end(), [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalZOrder() < b->getGlobalZOrder();
    });
    // With depth testing off, the sorted order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    applyProjection(view);
    for (RenderCommand* command : _queue) {
        glMatrixMode(GL_MODELVIEW);
        // The command's matrix replaces the previous one, so no transform carries over from one
        // command to the next.
        glLoadMatrixf(command->getModelView().m);
        switch (command->getType()) {
        case RenderCommand::Type::TRIANGLES:
            if (drawTriangles(*static_cast<TrianglesCommand*>(command)))
                ++_lastFrameDrawnCount;
            break;
        case RenderCommand::Type::CUSTOM: {
            auto* custom = static_cast<CustomCommand*>(command);
            // A custom command without a function is skipped and not counted.
            if (custom->func) {
                custom->func();
                ++_lastFrameDrawnCount;
            }
            // The function may have changed anything; restore what the next command relies on.
            resetState();
            // Projection is set again because the function may have changed it.
            applyProjection(view);
            break;
        }
        }
    }
    resetState();
}

void Renderer::addPostRenderCallback(std::function<void(bool glReady)> callback) {
    if (callback)
        _postRender.push_back(std::move(callback));
}

// A callback registered while these run is kept for the next render().
void Renderer::runPostRenderCallbacks(bool glReady) {
    // Taken out first: a callback may queue one for the next frame.
    std::vector<std::function<void(bool)>> callbacks;
    callbacks.swap(_postRender);
    for (auto& callback : callbacks)
        callback(glReady);
}

} // namespace cocos2d
