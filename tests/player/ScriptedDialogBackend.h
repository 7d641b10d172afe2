/*
 * Records every dialog call made through the DialogBackend interface and answers it from public
 * fields that the test sets before the call. Each call appends its arguments to a matching vector,
 * then returns the chosen answer. Font creation fails with fontError whenever that field is
 * non-zero. Edit windows are returned as private Window objects that share an EditWindowRecord
 * with editWindows, so the test can still read the shown rectangles, the font and the destroyed
 * flag after the caller has dropped the window.
 */
#pragma once

// A scripted dialog backend: every request is recorded and answered with what the test chose.

#include "os/window/DialogBackend.h"

#include <string>
#include <vector>

namespace testkit {

class ScriptedDialogBackend : public zant::os::DialogBackend {
public:
    struct MessageBox {
        std::string title;
        std::string message;
        zant::os::MessageBoxButtons buttons;
        zant::os::MessageBoxIcon icon;
    };
    struct FolderRequest {
        std::string title;
        std::string initialFolder;
    };
    struct EditWindowRecord {
        bool multiLine = false;
        std::vector<zant::os::DialogRect> shown;
        std::shared_ptr<zant::os::EditFont> font;
        bool destroyed = false;
    };
    struct Font : zant::os::EditFont {
        Font(std::string face, int pixelHeight) : face(std::move(face)), pixelHeight(pixelHeight) {}
        std::string face;
        int pixelHeight;
    };

    // --- answers the test chooses ---
    zant::os::MessageBoxAnswer messageBoxAnswer = zant::os::MessageBoxAnswer::Ok;
    zant::os::FileDialogAnswer fileAnswer;
    std::string folderAnswer;
    // Zero means success; any other value is written to errorCode by createFont, which then
    // returns nullptr.
    unsigned fontError = 0; // non-zero: fonts fail with this code
    int pixelsPerInch = 96;

    // --- what happened ---
    std::vector<MessageBox> messageBoxes;
    std::vector<zant::os::FileDialogRequest> openRequests;
    std::vector<zant::os::FileDialogRequest> saveRequests;
    std::vector<FolderRequest> folderRequests;
    std::vector<std::shared_ptr<EditWindowRecord>> editWindows;
    std::vector<std::shared_ptr<Font>> fonts;

    // Always reports the backend as ready, so code that checks load before showing dialogs goes
    // ahead.
    bool load() override { return true; }

    zant::os::MessageBoxAnswer showMessageBox(GLFWwindow*, const std::string& title, const std::string& message,
                                              zant::os::MessageBoxButtons buttons,
                                              zant::os::MessageBoxIcon icon) override {
        // The parent window pointer is ignored and not recorded; only the text and the button and
        // icon choices are kept.
        messageBoxes.push_back({title, message, buttons, icon});
        return messageBoxAnswer;
    }

    // Open and save both return the same fileAnswer, so a test that uses both sees the same answer
    // twice.
    zant::os::FileDialogAnswer openFile(const zant::os::FileDialogRequest& request) override {
        openRequests.push_back(request);
        return fileAnswer;
    }

    zant::os::FileDialogAnswer saveFile(const zant::os::FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return fileAnswer;
    }

    // An empty folderAnswer is returned as it stands, with nothing added or changed.
    std::string chooseFolder(GLFWwindow*, const std::string& title, const std::string& initialFolder) override {
        folderRequests.push_back({title, initialFolder});
        return folderAnswer;
    }

    // The record is pushed before the window is built, so editWindows.back() is the record this
    // window writes to; shared ownership keeps it readable after the window is gone.
    std::unique_ptr<zant::os::EditWindow> createEditWindow(GLFWwindow*, bool multiLine) override {
        editWindows.push_back(std::make_shared<EditWindowRecord>());
        editWindows.back()->multiLine = multiLine;
        return std::make_unique<Window>(editWindows.back());
    }

    std::shared_ptr<zant::os::EditFont> createFont(const std::string& face, int pixelHeight,
                                                   unsigned& errorCode) override {
        // On failure errorCode is set and nothing is added to fonts; on success errorCode is left
        // untouched.
        if (fontError) {
            errorCode = fontError;
            return nullptr;
        }
        // fonts keeps each created font alive, and the pointer returned is that same object, so
        // the test can compare it with what setFont later receives.
        fonts.push_back(std::make_shared<Font>(face, pixelHeight));
        return fonts.back();
    }

    int verticalPixelsPerInch(GLFWwindow*) override { return pixelsPerInch; }

private:
    // Every method forwards into the shared record; the window keeps no state of its own.
    class Window : public zant::os::EditWindow {
    public:
        explicit Window(std::shared_ptr<EditWindowRecord> record) : _record(std::move(record)) {}
        // Set when the caller's unique_ptr releases the window, so a test can check that an edit
        // window was closed.
        ~Window() override { _record->destroyed = true; }
        void showAt(const zant::os::DialogRect& rect) override { _record->shown.push_back(rect); }
        // Each call replaces the previously stored font rather than adding to a list.
        void setFont(std::shared_ptr<zant::os::EditFont> font) override { _record->font = std::move(font); }

    private:
        std::shared_ptr<EditWindowRecord> _record;
    };
};

} // namespace testkit
