#include "os/toolkit/GtkStart.h"

#include "os/toolkit/ModuleHost.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace zant {
namespace os {

namespace {

bool startOnce() {
    // GTK would otherwise switch the whole process to the user's locale, and Lua reads and
    // writes numbers by the C library's locale.
    gtk_disable_setlocale();
    // The game's window is an X11 window (GLFW); the toolkit's windows belong to it.
    gdk_set_allowed_backends("x11");
    if (gtk_init_check(nullptr, nullptr))
        return true;
    const char* display = std::getenv("DISPLAY");
    moduleHost().log(std::string("zant-client: GTK did not start on the display \"") + (display ? display : "") +
                     "\": web views and dialogs are unavailable");
    return false;
}

} // namespace

bool startGtk() {
    static const bool started = startOnce();
    return started;
}

} // namespace os
} // namespace zant
