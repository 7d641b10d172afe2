#pragma once

// The player's dialogs and edit windows, with the shape of the window system's calls they were
// first written for: a modal message box by style, the common open and save dialogs filled from
// a request and answering in a buffer, the folder browser, and edit windows that sit over the
// game's window at a rectangle of its content area.
//
// The real backend is GTK, from the toolkit module; tests put in a scripted one. Plain C++ here:
// no toolkit header is needed to use it. Main thread only; the dialogs are modal (the call
// returns when the user has answered).

#include <memory>
#include <string>

struct GLFWwindow;

namespace zant {
namespace os {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageBoxIcon { Information, Question };
// Closing the box counts as Cancel when it has one, as Ok for a box with only Ok; a box of Yes
// and No cannot be closed without an answer. Failed: the box could not be shown.
enum class MessageBoxAnswer { Failed, Ok, Cancel, Yes, No };

// Codes of a dialog that could not do its work (0: none, the user cancelled).
constexpr unsigned kDialogErrorInitialization = 0x0002; // no toolkit or no display
constexpr unsigned kDialogErrorBufferTooSmall = 0x3003; // the answer does not fit the buffer
// The usual desktop resolution, where the screen's own is unknown.
constexpr int kDefaultPixelsPerInch = 96;

struct FileDialogRequest {
    GLFWwindow* owner = nullptr;
    std::string title;
    // Empty: the toolkit's choice.
    std::string initialFolder;
    // Save dialogs: the path the name field starts with (may be a bare name).
    std::string initialPath;
    // Pairs of zero-ended strings (description, then ';'-separated patterns), ended by one more
    // zero byte. "*.*" means every file.
    std::string filter;
    // Bytes the answer may take, its ending zero bytes included.
    size_t bufferSize = 0;
    // Open dialogs: several files may be chosen.
    bool multiple = false;
    // Save dialogs: whether the folder must exist (a chosen name may be new).
    bool pathMustExist = true;
};

struct FileDialogAnswer {
    // False: cancelled, or failed with errorCode.
    bool chosen = false;
    // One zero-ended path; or, for several files, the folder and then each name relative to it,
    // each zero-ended, and one more zero byte. Several files also come as one full path when only
    // one was chosen.
    std::string buffer;
    unsigned errorCode = 0;
};

struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A font for edit windows, made by the backend and shared by the windows that use it.
class EditFont {
public:
    virtual ~EditFont() = default;
};

// A window for typing text, owned by the game's window, hidden until shown.
class EditWindow {
public:
    virtual ~EditWindow() = default;
    // Moves it to the rectangle (pixels of the owner's content area), shows it and gives it the
    // keyboard.
    virtual void showAt(const DialogRect& rect) = 0;
    // Null: the toolkit's font.
    virtual void setFont(std::shared_ptr<EditFont> font) = 0;
};

class DialogBackend {
public:
    virtual ~DialogBackend() = default;

    // Whether dialogs can be shown here (a display, the toolkit initialised).
    virtual bool load() = 0;

    virtual MessageBoxAnswer showMessageBox(GLFWwindow* owner, const std::string& title, const std::string& message,
                                            MessageBoxButtons buttons, MessageBoxIcon icon) = 0;
    virtual FileDialogAnswer openFile(const FileDialogRequest& request) = 0;
    virtual FileDialogAnswer saveFile(const FileDialogRequest& request) = 0;
    // The chosen folder; empty when none was chosen.
    virtual std::string chooseFolder(GLFWwindow* owner, const std::string& title, const std::string& initialFolder) = 0;

    // Null when the toolkit cannot make windows.
    virtual std::unique_ptr<EditWindow> createEditWindow(GLFWwindow* owner, bool multiLine) = 0;
    // Null with errorCode set when the font cannot be made.
    virtual std::shared_ptr<EditFont> createFont(const std::string& face, int pixelHeight, unsigned& errorCode) = 0;
    // Pixels per inch of the owner's screen, top to bottom.
    virtual int verticalPixelsPerInch(GLFWwindow* owner) = 0;
};

// The process-wide backend: GTK from the toolkit module (or, when the module cannot be opened,
// one that shows nothing), unless one was put in its place.
DialogBackend* dialogBackend();
// Replaces the process-wide backend (tests); the old one goes first.
void setDialogBackend(std::unique_ptr<DialogBackend> backend);

} // namespace os
} // namespace zant
