/*
 * A dialog backend that shows nothing: each call answers at once in its failure form, so callers
 * take the same paths they take without a display.
 */
#include "os/window/UnavailableDialogBackend.h"

namespace zant {
namespace os {

namespace {

class UnavailableDialogBackend : public DialogBackend {
public:
    bool load() override { return false; }

    MessageBoxAnswer showMessageBox(GLFWwindow*, const std::string&, const std::string&, MessageBoxButtons,
                                    MessageBoxIcon) override {
        // Failed rather than Cancel, so callers can tell that no box was shown.
        return MessageBoxAnswer::Failed;
    }
    FileDialogAnswer openFile(const FileDialogRequest&) override { return failed(); }
    FileDialogAnswer saveFile(const FileDialogRequest&) override { return failed(); }
    // Empty is the "none chosen" answer.
    std::string chooseFolder(GLFWwindow*, const std::string&, const std::string&) override { return std::string(); }

    std::unique_ptr<EditWindow> createEditWindow(GLFWwindow*, bool) override { return nullptr; }
    std::shared_ptr<EditFont> createFont(const std::string&, int, unsigned& errorCode) override {
        errorCode = kDialogErrorInitialization;
        return nullptr;
    }
    // Answers the usual desktop resolution, so callers converting point sizes still get a value.
    int verticalPixelsPerInch(GLFWwindow*) override { return kDefaultPixelsPerInch; }

private:
    // chosen stays false and buffer empty. The nonzero code is what tells this failure apart from
    // a user's cancel, which has code 0.
    static FileDialogAnswer failed() {
        FileDialogAnswer answer;
        answer.errorCode = kDialogErrorInitialization;
        return answer;
    }
};

} // namespace

std::unique_ptr<DialogBackend> makeUnavailableDialogBackend() {
    return std::make_unique<UnavailableDialogBackend>();
}

} // namespace os
} // namespace zant
