#include "os/toolkit/GtkWindowOwner.h"

#include <gdk/gdkx.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

namespace zant {
namespace os {

namespace {

// Pending toolkit work handled per call, at most; the rest waits for the next call.
constexpr int kMaxDispatchesPerPump = 200;
// Input events dropped per dialog, at most: a flood that goes on arriving is not chased.
constexpr int kMaxDroppedEvents = 4096;

// What the player starts on the window: presses of keys and buttons (the wheel included; the
// typed characters come from the key presses) and pointer motion. Releases stay: one of a key or
// button held since before the dialog ends it as usual, and the game ignores the others.
Bool isStartedInput(Display*, XEvent* event, XPointer window) {
    const bool started = event->type == KeyPress || event->type == ButtonPress || event->type == MotionNotify;
    return started && event->xany.window == *reinterpret_cast<const Window*>(window);
}

} // namespace

void belongToGameWindow(GtkWidget* window, GLFWwindow* owner) {
    gtk_widget_realize(window);
    GdkWindow* native = gtk_widget_get_window(window);
    if (!owner || !native || !GDK_IS_X11_WINDOW(native))
        return;
    if (const Window ownerWindow = glfwGetX11Window(owner))
        XSetTransientForHint(GDK_WINDOW_XDISPLAY(native), GDK_WINDOW_XID(native), ownerWindow);
}

void pumpToolkitEvents() {
    for (int i = 0; i < kMaxDispatchesPerPump && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

void dropInputMadeMeanwhile(GLFWwindow* owner) {
    if (!owner)
        return;
    Display* display = glfwGetX11Display();
    Window window = glfwGetX11Window(owner);
    if (!display || !window)
        return;
    // Everything the X server sent the game's connection so far is in its queue after this.
    XSync(display, False);
    XEvent event;
    for (int dropped = 0; dropped < kMaxDroppedEvents &&
                          XCheckIfEvent(display, &event, isStartedInput, reinterpret_cast<XPointer>(&window));
         ++dropped) {
    }
}

} // namespace os
} // namespace zant
