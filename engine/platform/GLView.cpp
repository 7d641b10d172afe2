/*
 * Implements the platform-independent half of GLView: a process-wide context attribute record, a
 * keyed registry of foreign event sources, and the frame-to-design mapping. setFrameSize and
 * setDesignResolutionSize both end in updateDesignResolutionSize, which recomputes the scales and
 * the centred viewport and then calls onViewPortChanged for the subclass. The visible-area getters
 * read those results, and the notify methods forward window events to whichever handlers are set.
 */
#include "engine/platform/GLView.h"

#include "engine/base/Log.h"
#include "engine/platform/TouchInput.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace cocos2d {

namespace {
// One record for the whole process; setGLContextAttrs overwrites it whole.
GLContextAttrs contextAttrs;

// A function-local static, so the map exists before any static initializer adds a source.
std::map<std::string, GLView::EventSource>& eventSources() {
    static std::map<std::string, GLView::EventSource> sources;
    return sources;
}
} // namespace

void GLView::addEventSource(const std::string& key, EventSource source) {
    eventSources()[key] = std::move(source);
}

void GLView::removeEventSource(const std::string& key) {
    eventSources().erase(key);
}

// A pump may add or remove sources; it works on a copy.
void GLView::pumpEventSources() {
    const auto sources = eventSources();
    for (const auto& entry : sources)
        if (entry.second.pump)
            entry.second.pump();
}

void GLView::shutdownEventSources() {
    // Moved out and cleared first, so a shutdown that adds or removes sources touches an empty
    // registry, and each shutdown runs once.
    auto sources = std::move(eventSources());
    eventSources().clear();
    for (auto& entry : sources)
        if (entry.second.shutdown)
            entry.second.shutdown();
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs;
}

void GLView::setViewName(const std::string& name) {
    _viewName = name;
}

void GLView::setFrameSize(float width, float height) {
    _screenSize = Size(width, height);
    // Until a design resolution is chosen, one point is one frame pixel.
    if (_resolutionPolicy == ResolutionPolicy::UNKNOWN)
        _designResolutionSize = _requestedDesignSize = _screenSize;
    updateDesignResolutionSize();
}

void GLView::setFrameZoomFactor(float zoomFactor) {
    // Zero, negative or NaN factors are ignored and the old factor stays.
    if (zoomFactor > 0.0f)
        _frameZoomFactor = zoomFactor;
}

void GLView::setWindowPosition(int x, int y) {
    _windowPosition = Vec2(float(x), float(y));
}

Vec2 GLView::getWindowPosition() const {
    return _windowPosition;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // UNKNOWN is refused because setFrameSize treats it as "no design resolution chosen yet".
    if (width <= 0.0f || height <= 0.0f || policy == ResolutionPolicy::UNKNOWN) {
        log("GLView: ignored design resolution %.0fx%.0f with policy %d", width, height, int(policy));
        return;
    }
    _requestedDesignSize = Size(width, height);
    _resolutionPolicy = policy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize() {
    // Starts from the request each time, so FIXED_WIDTH/HEIGHT derive the flexible side from the
    // current frame, not from a previous result.
    _designResolutionSize = _requestedDesignSize;
    // With a zero frame or design size the scales and viewport keep their last values and
    // onViewPortChanged is not called.
    if (_screenSize.width <= 0.0f || _screenSize.height <= 0.0f || _designResolutionSize.width <= 0.0f ||
        _designResolutionSize.height <= 0.0f)
        return;

    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (_resolutionPolicy) {
    case ResolutionPolicy::NO_BORDER:
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    // Example: frame 1280x720, design 960x640 gives scale 1.125 and design width ceil(1280 /
    // 1.125) = ceil(1137.8) = 1138.
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
        break;
    case ResolutionPolicy::EXACT_FIT:
    case ResolutionPolicy::UNKNOWN:
        break;
    }

    // Example, frame 1280x720, design 960x640: SHOW_ALL uses 1.125, giving a 1080x720 viewport at
    // (100, 0); NO_BORDER uses 1.333, giving 1280x853 at (0, -67).
    const float viewPortW = _designResolutionSize.width * _scaleX;
    const float viewPortH = _designResolutionSize.height * _scaleY;
    _viewPortRect =
        Rect((_screenSize.width - viewPortW) / 2, (_screenSize.height - viewPortH) / 2, viewPortW, viewPortH);
    onViewPortChanged();
}

// Under NO_BORDER, the part of the design area inside the frame: 1280/1.333 by 720/1.333 = 960x540
// in the example above.
Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

// Centres that part in the design area: 960x540 inside 960x640 gives origin (0, 50).
Vec2 GLView::getVisibleOrigin() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        return Vec2((_designResolutionSize.width - visible.width) / 2,
                    (_designResolutionSize.height - visible.height) / 2);
    }
    return Vec2(0.0f, 0.0f);
}

Rect GLView::getVisibleRect() const {
    const Vec2 origin = getVisibleOrigin();
    const Size size = getVisibleSize();
    return Rect(origin.x, origin.y, size.width, size.height);
}

void GLView::notifyDropFiles(const std::vector<std::string>& paths) {
    if (_onDropFiles)
        _onDropFiles(paths);
}

void GLView::notifyFocus(bool focused) {
    if (_onFocus)
        _onFocus(focused);
}

void GLView::notifyIconify(bool iconified) {
    if (_onIconify)
        _onIconify(iconified);
}

// With no handler set, the close goes ahead.
bool GLView::allowClose() {
    return !_onCloseRequest || _onCloseRequest();
}

std::vector<Touch*> GLView::getAllTouches() const {
    return TouchInput::getInstance()->getAllTouches();
}

} // namespace cocos2d
