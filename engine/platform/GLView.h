#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <functional>
#include <string>
#include <vector>

struct GLFWwindow;

namespace cocos2d {

class Touch;

// How the design resolution is fitted into the frame. The numbers are part of the scripts'
// interface (scripts pass them as plain integers).
enum class ResolutionPolicy {
    EXACT_FIT = 0,    // stretch each axis on its own; nothing cut, nothing left over
    NO_BORDER = 1,    // one scale, the larger one: fills the frame, cuts one axis
    SHOW_ALL = 2,     // one scale, the smaller one: all visible, bars on one axis
    FIXED_HEIGHT = 3, // height fits; the design width follows the frame's aspect
    FIXED_WIDTH = 4,  // width fits; the design height follows the frame's aspect
    UNKNOWN = 5,
};

// Bit depths of the OpenGL context; only read when a window is created.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The view the Director draws into: frame size in pixels, design resolution in points and the
// mapping between them. The platform part (window or none) lives in the subclass.
class GLView : public Ref {
public:
    using DropFilesHandler = std::function<void(const std::vector<std::string>& paths)>;
    using StateHandler = std::function<void(bool on)>;
    // Answers whether the window may close; the close is cancelled on false.
    using CloseRequestHandler = std::function<bool()>;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    virtual bool isOpenGLReady() = 0;
    virtual void end() = 0;
    virtual void swapBuffers() = 0;
    virtual void pollEvents() = 0;
    virtual bool windowShouldClose() = 0;
    virtual bool isHeadless() const = 0;
    virtual GLFWwindow* getWindow() const = 0;
    virtual void setIMEKeyboardState(bool open) {}

    virtual void setViewName(const std::string& name);
    const std::string& getViewName() const { return _viewName; }

    const Size& getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);

    // Scale from frame pixels to window size on screen; the frame size itself is unchanged.
    virtual void setFrameZoomFactor(float zoomFactor);
    float getFrameZoomFactor() const { return _frameZoomFactor; }

    virtual void setWindowPosition(int x, int y);
    virtual Vec2 getWindowPosition() const;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;
    // Where the design area lands in the frame, in frame pixels (may reach outside the frame).
    const Rect& getViewPortRect() const { return _viewPortRect; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // The touches in progress (TouchInput's), by id.
    std::vector<Touch*> getAllTouches() const;

    void setDropFilesHandler(DropFilesHandler handler) { _onDropFiles = std::move(handler); }
    void setFocusHandler(StateHandler handler) { _onFocus = std::move(handler); }
    void setIconifyHandler(StateHandler handler) { _onIconify = std::move(handler); }
    void setCloseRequestHandler(CloseRequestHandler handler) { _onCloseRequest = std::move(handler); }

    // Another toolkit's windows on the main thread (the client's web view window): its pump runs
    // at every pollEvents, in every state of the loop (drawing, paused, or in the background
    // where the Director stops drawing), and its shutdown runs once, before a window of this
    // view is destroyed (its windows are owned by the game's window), after which the source is
    // forgotten. Keyed; adding a key again replaces that source.
    struct EventSource {
        std::function<void()> pump;
        std::function<void()> shutdown;
    };
    static void addEventSource(const std::string& key, EventSource source);
    static void removeEventSource(const std::string& key);

protected:
    GLView() = default;

    // For the platform part.
    static void pumpEventSources();
    static void shutdownEventSources();

    void notifyDropFiles(const std::vector<std::string>& paths);
    void notifyFocus(bool focused);
    void notifyIconify(bool iconified);
    bool allowClose();

    // Called after the frame-to-design mapping changed, so the platform part can move its viewport.
    virtual void onViewPortChanged() {}

    Size _screenSize;

private:
    void updateDesignResolutionSize();

    std::string _viewName;
    float _frameZoomFactor = 1.0f;
    Vec2 _windowPosition;
    // What the caller asked for; FIXED_WIDTH/HEIGHT derive _designResolutionSize from it.
    Size _requestedDesignSize;
    Size _designResolutionSize;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
    Rect _viewPortRect;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;

    DropFilesHandler _onDropFiles;
    StateHandler _onFocus;
    StateHandler _onIconify;
    CloseRequestHandler _onCloseRequest;
};

} // namespace cocos2d
