#pragma once

// Toolkit windows that belong to the game's window (GLFW, X11): they stay above it and the
// window manager treats them as its dialogs.

#include <gtk/gtk.h>

struct GLFWwindow;

namespace zant {
namespace os {

// Sets the owner as the realised window's transient parent; nothing without an owner.
void belongToGameWindow(GtkWidget* window, GLFWwindow* owner);

// A modal dialog disables its owner: what the player clicked, typed or pointed at on the game's
// window while the dialog ran is still queued for the game's next frame and goes now. The
// window's other events (closing, resizing, focus, exposure) and releases stay for the game.
void dropInputMadeMeanwhile(GLFWwindow* owner);

// Handles what the toolkit has pending (at most a bounded number of events).
void pumpToolkitEvents();

} // namespace os
} // namespace zant
