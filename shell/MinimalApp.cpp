/*
 * Creates a fixed 960x640 view at zoom 1.0, gives it to the director at 60 frames a second and
 * runs an empty scene; going to the background stops the director's animation and coming back
 * starts it again.
 */
#include "shell/MinimalApp.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/math/Rect.h"
#include "engine/platform/GLViewImpl.h"

#include <cstdio>

using namespace cocos2d;

namespace {
const char* const viewTitle = "zant-client";
const float frameWidth = 960;
const float frameHeight = 640;
} // namespace

bool MinimalApp::onLaunchFinished() {
    GLViewImpl* view = GLViewImpl::createWithRect(viewTitle, Rect(0, 0, frameWidth, frameHeight), 1.0f);
    // A failed view ends the launch with false before the director is touched.
    if (!view) {
        std::fprintf(stderr, "zant-client: could not create the view\n");
        return false;
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(Scene::create());

    if (view->isHeadless())
        std::printf("zant-client: running headless (no window), frame %.0fx%.0f\n", frameWidth, frameHeight);
    else
        std::printf("zant-client: running windowed, frame %.0fx%.0f, display scale %.2f\n", frameWidth, frameHeight,
                    GLViewImpl::getDisplayContentScale());
    // Flushed so the line shows at once even when stdout is buffered, as with a pipe.
    std::fflush(stdout);
    return true;
}

void MinimalApp::onEnterBackground() { Director::getInstance()->stopAnimation(); }

void MinimalApp::onEnterForeground() { Director::getInstance()->startAnimation(); }

void MinimalApp::setupGLContextAttributes() {
    GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    GLView::setGLContextAttrs(attrs);
}
