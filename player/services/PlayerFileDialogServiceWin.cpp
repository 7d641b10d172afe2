/*
 * Fills a dialog request for the backend and turns its answer into paths. Open-one and
 * open-several share one helper that differs only in buffer size and parsing. Save uses the
 * all-files filter with a one-path buffer, and the folder dialog passes straight through. Cancel
 * or failure gives an empty result, and only answers with an error code are logged.
 */
#include "player/services/PlayerFileDialogServiceWin.h"

#include "engine/base/Log.h"
#include "os/window/DialogBackend.h"
#include "player/services/FileDialogTexts.h"

#include <limits.h>
#include <unistd.h>

using zant::os::FileDialogAnswer;
using zant::os::FileDialogRequest;

namespace player {

namespace {

// Room for one path, and for the folder and names of up to 64 paths.
constexpr size_t kOneFileBuffer = PATH_MAX;
constexpr size_t kSeveralFilesBuffer = 64 * PATH_MAX;

std::string currentFolder() {
    char path[PATH_MAX];
    // If getcwd fails, the empty string goes to the backend as the starting folder.
    return getcwd(path, sizeof(path)) ? path : "";
}

std::string folderOr(const std::string& directory) {
    return directory.empty() ? currentFolder() : directory;
}

// The first zero-ended string of the buffer.
std::string firstPath(const std::string& buffer) {
    // Building from c_str stops at the first zero byte, so anything after the path in the buffer
    // is dropped.
    return std::string(buffer.c_str());
}

} // namespace

std::string PlayerFileDialogServiceWin::openFile(const std::string& title, const std::string& directory,
                                                 const std::string& extensions) {
    const std::vector<std::string> paths = openMultipleInternal(title, directory, extensions, false);
    // In single mode a chosen answer gives exactly one path, possibly empty, so front() is the
    // whole result.
    return paths.empty() ? std::string() : paths.front();
}

std::vector<std::string> PlayerFileDialogServiceWin::openMultiple(const std::string& title,
                                                                  const std::string& directory,
                                                                  const std::string& extensions) {
    return openMultipleInternal(title, directory, extensions, true);
}

std::vector<std::string> PlayerFileDialogServiceWin::openMultipleInternal(const std::string& title,
                                                                          const std::string& directory,
                                                                          const std::string& extensions,
                                                                          bool multiple) {
    FileDialogRequest request;
    request.owner = _window;
    request.title = title;
    request.initialFolder = folderOr(directory);
    request.filter = buildFileDialogFilter(extensions);
    request.bufferSize = multiple ? kSeveralFilesBuffer : kOneFileBuffer;
    request.multiple = multiple;
    const FileDialogAnswer answer = zant::os::dialogBackend()->openFile(request);
    // A plain cancel has no error code and logs nothing. Either way the caller gets an empty list.
    if (!answer.chosen) {
        if (answer.errorCode)
            cocos2d::log("PlayerFileDialogServiceWin::openMultipleInternal() - failed, title (%s),  error code = %u",
                         title.c_str(), answer.errorCode);
        return {};
    }
    // One chosen file in several-files mode comes back as a single full path, which
    // parseMultipleSelection returns unchanged.
    if (multiple)
        return parseMultipleSelection(answer.buffer);
    return {firstPath(answer.buffer)};
}

std::string PlayerFileDialogServiceWin::saveFile(const std::string& title, const std::string& path) {
    FileDialogRequest request;
    request.owner = _window;
    request.title = title;
    request.initialPath = path;
    // Empty extensions give the "All Files (*.*)" filter.
    request.filter = buildFileDialogFilter("");
    request.bufferSize = kOneFileBuffer;
    const FileDialogAnswer answer = zant::os::dialogBackend()->saveFile(request);
    if (!answer.chosen) {
        if (answer.errorCode)
            cocos2d::log("PlayerFileDialogServiceWin::saveFile() - failed, title (%s),  error code = %u", title.c_str(),
                         answer.errorCode);
        return std::string();
    }
    return firstPath(answer.buffer);
}

std::string PlayerFileDialogServiceWin::openDirectory(const std::string& title, const std::string& directory) {
    // The backend's answer is returned as it is, with no logging here.
    return zant::os::dialogBackend()->chooseFolder(_window, title, folderOr(directory));
}

} // namespace player
