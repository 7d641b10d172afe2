#pragma once

// Open, save and folder dialogs of the game's window, through the dialog backend
// (os/window/DialogBackend.h).

#include "player/services/PlayerFileDialogServiceProtocol.h"

struct GLFWwindow;

namespace player {

class PlayerFileDialogServiceWin : public PlayerFileDialogServiceProtocol {
public:
    explicit PlayerFileDialogServiceWin(GLFWwindow* window) : _window(window) {}

    // An empty directory starts in the current folder.
    std::string openFile(const std::string& title, const std::string& directory,
                         const std::string& extensions) override;
    std::vector<std::string> openMultiple(const std::string& title, const std::string& directory,
                                          const std::string& extensions) override;
    std::string saveFile(const std::string& title, const std::string& path) override;
    std::string openDirectory(const std::string& title, const std::string& directory) override;

private:
    std::vector<std::string> openMultipleInternal(const std::string& title, const std::string& directory,
                                                  const std::string& extensions, bool multiple);

    GLFWwindow* _window;
};

} // namespace player
