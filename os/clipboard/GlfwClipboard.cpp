#include "os/clipboard/GlfwClipboard.h"

#include <GLFW/glfw3.h>

namespace zant {
namespace os {

namespace {

// GLFW reports failures through its per-thread error code; clear it before each call so the
// code read afterwards belongs to that call.
void clearGlfwError() {
    glfwGetError(nullptr);
}

ClipboardAttempt attemptFromError(int code) {
    if (code == GLFW_NO_ERROR)
        return ClipboardAttempt::Done;
    return code == GLFW_FORMAT_UNAVAILABLE ? ClipboardAttempt::NoText : ClipboardAttempt::Busy;
}

} // namespace

ClipboardAttempt GlfwClipboard::readText(std::string& utf8) {
    clearGlfwError();
    const char* text = glfwGetClipboardString(_window);
    if (!text) {
        const ClipboardAttempt failed = attemptFromError(glfwGetError(nullptr));
        return failed == ClipboardAttempt::Done ? ClipboardAttempt::NoText : failed;
    }
    utf8 = text;
    return ClipboardAttempt::Done;
}

ClipboardAttempt GlfwClipboard::writeText(const std::string& utf8) {
    clearGlfwError();
    glfwSetClipboardString(_window, utf8.c_str());
    const ClipboardAttempt result = attemptFromError(glfwGetError(nullptr));
    return result == ClipboardAttempt::NoText ? ClipboardAttempt::Busy : result;
}

} // namespace os
} // namespace zant
