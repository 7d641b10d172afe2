#pragma once

// The desktop clipboard through GLFW, owned by one GLFW window. GLFW takes and gives UTF-8;
// a text is cut at its first zero byte on the way in.

#include "os/clipboard/Clipboard.h"

struct GLFWwindow;

namespace zant {
namespace os {

class GlfwClipboard : public Clipboard {
public:
    explicit GlfwClipboard(GLFWwindow* window) : _window(window) {}

    ClipboardAttempt readText(std::string& utf8) override;
    ClipboardAttempt writeText(const std::string& utf8) override;
    GLFWwindow* window() const { return _window; }

private:
    GLFWwindow* _window;
};

} // namespace os
} // namespace zant
