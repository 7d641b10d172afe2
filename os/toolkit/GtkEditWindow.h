#pragma once

// The edit windows and their fonts on GTK, for the GTK dialog backend (which has the toolkit
// started before it asks).

#include "os/window/DialogBackend.h"

namespace zant {
namespace os {

std::unique_ptr<EditWindow> makeGtkEditWindow(GLFWwindow* owner, bool multiLine);
std::shared_ptr<EditFont> makeGtkEditFont(const std::string& face, int pixelHeight, unsigned& errorCode);

} // namespace os
} // namespace zant
