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

} // namespace os
} // namespace zant
