// The player's dialogs on GTK 3 (X11): GtkMessageDialog for message boxes, GtkFileChooserDialog
// for the open, save and folder dialogs, each run modally (gtk_dialog_run) and made a dialog of
// the game's window; the edit windows are in GtkEditWindow.cpp.

#include "os/toolkit/GtkDialogBackend.h"
#include "os/toolkit/GtkEditWindow.h"
#include "os/toolkit/GtkStart.h"
#include "os/toolkit/GtkWindowOwner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace zant {
namespace os {

namespace {

// One button of a message box: its mnemonic label and the response gtk_dialog_run returns when it
// is pressed.
struct ButtonRow {
    const char* label;
    int response;
};

// Rows are in display order, and showMessageBox makes the first one the default response. Ok, and
// any value not listed, falls to a single OK row.
std::vector<ButtonRow> buttonsOf(MessageBoxButtons buttons) {
    switch (buttons) {
    case MessageBoxButtons::OkCancel:
        return {{"_OK", GTK_RESPONSE_OK}, {"_Cancel", GTK_RESPONSE_CANCEL}};
    case MessageBoxButtons::YesNo:
        return {{"_Yes", GTK_RESPONSE_YES}, {"_No", GTK_RESPONSE_NO}};
    case MessageBoxButtons::YesNoCancel:
        return {{"_Yes", GTK_RESPONSE_YES}, {"_No", GTK_RESPONSE_NO}, {"_Cancel", GTK_RESPONSE_CANCEL}};
    case MessageBoxButtons::Ok:
        break;
    }
    return {{"_OK", GTK_RESPONSE_OK}};
}

// Cancel has no case of its own: GTK_RESPONSE_CANCEL and the close responses both take the default
// branch, so Cancel in YesNoCancel gives Cancel.
MessageBoxAnswer answerOf(int response, MessageBoxButtons buttons) {
    switch (response) {
    case GTK_RESPONSE_OK:
        return MessageBoxAnswer::Ok;
    case GTK_RESPONSE_YES:
        return MessageBoxAnswer::Yes;
    case GTK_RESPONSE_NO:
        return MessageBoxAnswer::No;
    default:
        // Closed: Ok for a box with only Ok, otherwise Cancel.
        return buttons == MessageBoxButtons::Ok ? MessageBoxAnswer::Ok : MessageBoxAnswer::Cancel;
    }
}

// Texts from the game may not be UTF-8; the toolkit takes nothing else.
std::string validText(const std::string& text) {
    // Invalid bytes are replaced rather than refused, so a title in another encoding still shows,
    // with replacement marks.
    gchar* valid = g_utf8_make_valid(text.c_str(), gssize(text.size()));
    std::string result = valid;
    g_free(valid);
    return result;
}

// Runs the dialog modally as a dialog of the owner, which takes no input meanwhile; `read` sees
// the answered dialog before it goes, which it has when this returns.
int runModal(GtkWidget* dialog, GLFWwindow* owner, const std::function<void(int response)>& read = nullptr) {
    // The transient hint is set before the run, so the window manager keeps the dialog above the
    // game's window.
    belongToGameWindow(dialog, owner);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    if (read)
        read(response);
    gtk_widget_destroy(dialog);
    // Pumping handles the destroy now, so the dialog's window disappears before control returns to
    // the game.
    pumpToolkitEvents();
    // Clicks and keys the player aimed at the game while the dialog was up are dropped, so they do
    // not act on the game after it closes.
    dropInputMadeMeanwhile(owner);
    return response;
}

// Pieces end at each zero, and text after the last zero is dropped: "a\0b\0\0" gives "a", "b", "",
// while "a\0b" gives only "a".
std::vector<std::string> splitAtZeros(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "*.*" stands for every file, as on the system the filters were written for.
void addPatterns(GtkFileFilter* filter, const std::string& patterns) {
    // The loop runs while start is at most the size, so a final pattern without a trailing ';' is
    // still taken; "*.png;*.jpg" adds "*.png" and "*.jpg", and empty pieces are skipped.
    size_t start = 0;
    while (start <= patterns.size()) {
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty())
            gtk_file_filter_add_pattern(filter, pattern == "*.*" ? "*" : pattern.c_str());
        start = end + 1;
    }
}

// The pairs of the filter text, up to the first empty string.
void addFilters(GtkFileChooser* chooser, const std::string& filterText) {
    const std::vector<std::string> parts = splitAtZeros(filterText);
    // Walks name and pattern pairs: "Images\0*.png\0All\0*.*\0\0" gives the filters Images and
    // All, the latter matching "*". A lone trailing name, or an empty name or pattern, stops the
    // walk.
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty() && !parts[i + 1].empty(); i += 2) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, validText(parts[i]).c_str());
        addPatterns(filter, parts[i + 1]);
        // The chooser takes ownership of the new filter, so it is not released here.
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

std::vector<std::string> chosenPaths(GtkFileChooser* chooser) {
    std::vector<std::string> paths;
    // The list and each name belong to the caller, hence both are freed after copying.
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* name = names; name; name = name->next)
        paths.emplace_back(static_cast<const char*>(name->data));
    g_slist_free_full(names, g_free);
    return paths;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

bool isUnder(const std::string& path, const std::string& folder) {
    // The prefix ends in a slash, so "/a/bc" does not count as under "/a/b".
    const std::string prefix = folder == "/" ? folder : folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

// Several files: their common folder, then each path relative to it (the chooser may show
// files of several folders, as in its recent and search views); one file: its full path.
std::string folderAndNames(const std::vector<std::string>& paths) {
    if (paths.size() == 1)
        return paths.front() + '\0' + '\0';
    // The folder climbs until every path lies under it, and "/" holds every absolute path; for
    // /home/u/a.txt and /home/u/docs/b.txt it stays /home/u.
    std::string folder = folderOf(paths.front());
    for (const std::string& path : paths) {
        while (!isUnder(path, folder))
            folder = folderOf(folder);
    }
    // The skip drops the folder and its slash, or under "/" only the leading slash, giving
    // "/home/u\0a.txt\0docs/b.txt\0\0" for that example.
    const size_t skip = folder == "/" ? 1 : folder.size() + 1;
    std::string buffer = folder + '\0';
    for (const std::string& path : paths)
        buffer += path.substr(skip) + '\0';
    return buffer + '\0';
}

FileDialogAnswer failure(unsigned code) {
    FileDialogAnswer answer;
    answer.errorCode = code;
    return answer;
}

FileDialogAnswer answerOf(const std::string& buffer, size_t bufferSize) {
    // A composed answer longer than the caller's room, counting its zeros, becomes an error rather
    // than being cut.
    if (buffer.size() > bufferSize)
        return failure(kDialogErrorBufferTooSmall);
    FileDialogAnswer answer;
    answer.chosen = true;
    answer.buffer = buffer;
    return answer;
}

GtkWidget* newChooser(const std::string& title, GtkFileChooserAction action, const char* acceptLabel) {
    // The dialog is created without a parent; runModal ties it to the game's window through the
    // X11 hint instead.
    return gtk_file_chooser_dialog_new(validText(title).c_str(), nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL,
                                       acceptLabel, GTK_RESPONSE_ACCEPT, nullptr);
}

class GtkDialogBackend : public DialogBackend {
public:
    bool load() override {
        // startGtk caches its first outcome, so a failed start stays failed for the whole process
        // even though load tries again.
        if (_loaded)
            return true;
        _loaded = startGtk();
        // Files chosen in the player's dialogs are not added to the user's recent files.
        if (_loaded)
            g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
        return _loaded;
    }

    MessageBoxAnswer showMessageBox(GLFWwindow* owner, const std::string& title, const std::string& message,
                                    MessageBoxButtons buttons, MessageBoxIcon icon) override {
        if (!load())
            return MessageBoxAnswer::Failed;
        GtkWidget* dialog = gtk_message_dialog_new(
            nullptr, GTK_DIALOG_MODAL, icon == MessageBoxIcon::Question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
            GTK_BUTTONS_NONE, "%s", validText(message).c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), validText(title).c_str());
        const std::vector<ButtonRow> rows = buttonsOf(buttons);
        for (const ButtonRow& row : rows)
            gtk_dialog_add_button(GTK_DIALOG(dialog), row.label, row.response);
        // The first row is the default, so Enter gives OK or Yes.
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), rows.front().response);
        // Yes or No must be answered.
        if (buttons == MessageBoxButtons::YesNo) {
            gtk_window_set_deletable(GTK_WINDOW(dialog), FALSE);
            // Neither the window system's close nor Escape (the dialog's "close") ends it.
            g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
            // The unary plus turns the captureless lambda into a plain function pointer, as
            // G_CALLBACK needs.
            g_signal_connect(
                dialog, "close",
                G_CALLBACK(+[](GtkDialog* self, gpointer) { g_signal_stop_emission_by_name(self, "close"); }), nullptr);
        }
        return answerOf(runModal(dialog, owner), buttons);
    }

    FileDialogAnswer openFile(const FileDialogRequest& request) override {
        if (!load())
            return failure(kDialogErrorInitialization);
        GtkWidget* dialog = newChooser(request.title, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        gtk_file_chooser_set_select_multiple(chooser, request.multiple);
        if (!request.initialFolder.empty())
            gtk_file_chooser_set_current_folder(chooser, request.initialFolder.c_str());
        addFilters(chooser, request.filter);
        return finish(dialog, request, [&](const std::vector<std::string>& paths) {
            // A multiple selection answers in the folder-and-names form, even with one file chosen
            // (a full path then two zeros). A single selection answers with the first path and one
            // zero.
            return request.multiple ? folderAndNames(paths) : paths.front() + '\0';
        });
    }

    FileDialogAnswer saveFile(const FileDialogRequest& request) override {
        if (!load())
            return failure(kDialogErrorInitialization);
        GtkWidget* dialog = newChooser(request.title, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        // The chooser asks nothing about overwriting; an existing name is returned as chosen.
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
        const std::string& path = request.initialPath;
        // An initial path with a slash splits into the folder shown and the name typed in, so
        // "/tmp/save.dat" opens /tmp with "save.dat". A bare name fills only the name field.
        if (path.find('/') != std::string::npos) {
            gtk_file_chooser_set_current_folder(chooser, folderOf(path).c_str());
            gtk_file_chooser_set_current_name(chooser, validText(path.substr(path.rfind('/') + 1)).c_str());
        } else if (!path.empty()) {
            gtk_file_chooser_set_current_name(chooser, validText(path).c_str());
        }
        addFilters(chooser, request.filter);
        return finish(dialog, request, [](const std::vector<std::string>& paths) { return paths.front() + '\0'; });
    }

    std::string chooseFolder(GLFWwindow* owner, const std::string& title, const std::string& initialFolder) override {
        if (!load())
            return std::string();
        GtkWidget* dialog = newChooser(title, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select");
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        gtk_file_chooser_set_create_folders(chooser, FALSE);
        if (!initialFolder.empty())
            gtk_file_chooser_set_filename(chooser, initialFolder.c_str());
        std::string folder;
        runModal(dialog, owner, [&](int response) {
            // Paths are read inside the callback, before runModal destroys the dialog that chooser
            // points into.
            const std::vector<std::string> paths = chosenPaths(chooser);
            if (response == GTK_RESPONSE_ACCEPT && !paths.empty())
                folder = paths.front();
        });
        return folder;
    }

    std::unique_ptr<EditWindow> createEditWindow(GLFWwindow* owner, bool multiLine) override {
        if (!load())
            return nullptr;
        return makeGtkEditWindow(owner, multiLine);
    }

    std::shared_ptr<EditFont> createFont(const std::string& face, int pixelHeight, unsigned& errorCode) override {
        if (!load()) {
            errorCode = kDialogErrorInitialization;
            return nullptr;
        }
        return makeGtkEditFont(face, pixelHeight, errorCode);
    }

    int verticalPixelsPerInch(GLFWwindow*) override {
        // A failed start, or a resolution GDK does not know (below 1), falls back to
        // kDefaultPixelsPerInch; 95.6 rounds to 96.
        const double resolution = load() ? gdk_screen_get_resolution(gdk_screen_get_default()) : -1.0;
        return resolution > 0 ? int(std::lround(resolution)) : kDefaultPixelsPerInch;
    }

private:
    // The chosen paths, composed into the answer's buffer.
    template <class Compose>
    static FileDialogAnswer finish(GtkWidget* dialog, const FileDialogRequest& request, Compose compose) {
        std::vector<std::string> paths;
        runModal(dialog, request.owner, [&](int response) {
            if (response == GTK_RESPONSE_ACCEPT)
                paths = chosenPaths(GTK_FILE_CHOOSER(dialog));
        });
        // Cancel, close, or an accept with nothing chosen gives a default-constructed answer; only
        // answerOf sets chosen.
        if (paths.empty())
            return FileDialogAnswer();
        return answerOf(compose(paths), request.bufferSize);
    }

    bool _loaded = false;
};

} // namespace

// Each call gives a new backend whose toolkit start is tried on first use.
std::unique_ptr<DialogBackend> makeGtkDialogBackend() {
    return std::make_unique<GtkDialogBackend>();
}

} // namespace os
} // namespace zant
