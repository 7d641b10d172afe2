#pragma once

#include "engine/math/Color.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace cocos2d {

class GLView;
class Ref;
class RenderCommand;

// The frame's drawing queue. Nodes queue commands while the Director visits the scene; the
// Director's clear hook calls clear() before the visit and its render hook calls render() after
// it. Drawing uses the OpenGL compatibility context of the Director's view with fixed-function
// state: an orthographic projection over the design resolution (the view sets the viewport).
// Without a GL context (headless view, or none) commands are still queued and counted, then
// dropped: nodes keep working, nothing GL is called.
class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Queues a command for this frame. `owner` (the node the command belongs to), and the texture
    // of a triangles command, are retained until render() has run the queue: a command that runs
    // a script may remove nodes whose commands are queued after it, or change their textures.
    void addCommand(RenderCommand* command, Ref* owner);

    // Clears the whole frame buffer to the clear colour (no-op without GL).
    void clear();
    // Runs the queue sorted by global z-order (stable), then the post-render callbacks, then
    // empties the queue.
    void render();

    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

    // Runs once, at the end of the next render(), before the view swaps buffers: the frame just
    // drawn is in the current (back) buffer. glReady tells whether a GL context was there.
    void addPostRenderCallback(std::function<void(bool glReady)> callback);

    // Commands queued during the last rendered frame (also counted headless).
    size_t getLastFrameCommandCount() const { return _lastFrameCommandCount; }
    // Commands executed with GL in the last rendered frame (0 headless).
    size_t getLastFrameDrawnCount() const { return _lastFrameDrawnCount; }

    // Copies the whole frame buffer being drawn (RGBA, rows from the bottom). False without GL.
    static bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height);

    // The Director's view when it has a GL context (made current), else null.
    static GLView* currentGLView();

    // Bumped each time a new window (and so a new GL context) is first drawn into; GL objects
    // made under an older number are gone and must be made again.
    static unsigned int getContextGeneration();

    // The largest texture side in pixels: what the GL context reports (asked once per context),
    // or, before any context exists, kFallbackMaxTextureSize. Anything that makes a texture
    // refuses larger sizes before it allocates pixels for them.
    static int getMaxTextureSize();
    static constexpr int kFallbackMaxTextureSize = 16384;

private:
    void runQueue(GLView* view);
    void runPostRenderCallbacks(bool glReady);
    void releaseOwners();

    std::vector<RenderCommand*> _queue;
    std::vector<Ref*> _owners;
    std::vector<std::function<void(bool)>> _postRender;
    Color4F _clearColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    size_t _lastFrameCommandCount = 0;
    size_t _lastFrameDrawnCount = 0;
};

} // namespace cocos2d
