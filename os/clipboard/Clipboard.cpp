/*
 * Picks the clipboard systemClipboard hands out: the test override when set, else a GLFW clipboard
 * bound to the engine's current window, else one memory clipboard for the whole process. When the
 * window changes, the GlfwClipboard is rebuilt and the old one destroyed, so callers should not
 * keep the returned pointer across a window change.
 */
#include "os/clipboard/Clipboard.h"

#include <memory>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "os/clipboard/GlfwClipboard.h"
#include "os/clipboard/MemoryClipboard.h"

namespace zant {
namespace os {

namespace {

Clipboard* overrideClipboard = nullptr;

GLFWwindow* engineWindow() {
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    return view ? view->getWindow() : nullptr;
}

} // namespace

Clipboard* systemClipboard() {
    if (overrideClipboard)
        return overrideClipboard;
    // Made on first use and kept for the whole process, so text written while there is no window
    // is still there the next time there is none.
    static MemoryClipboard memory;
    static std::unique_ptr<GlfwClipboard> desktop;
    GLFWwindow* window = engineWindow();
    if (!window)
        return &memory;
    // The engine may have replaced its window; the clipboard follows the current one.
    if (!desktop || desktop->window() != window)
        desktop = std::make_unique<GlfwClipboard>(window);
    return desktop.get();
}

void setClipboardOverride(Clipboard* clipboard) {
    overrideClipboard = clipboard;
}

} // namespace os
} // namespace zant
