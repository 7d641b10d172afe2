#pragma once

#include "player/services/PlayerServiceProtocol.h"

#include <string>
#include <vector>

namespace player {

class PlayerFileDialogServiceProtocol : public PlayerServiceProtocol {
public:
    // The extensions text: groups separated by ';', each "description|patterns" or just the
    // patterns, several patterns separated by ','; empty means all files. Empty results mean
    // the user cancelled (or the dialog failed).
    virtual std::string openFile(const std::string& title, const std::string& directory,
                                 const std::string& extensions) = 0;
    virtual std::vector<std::string> openMultiple(const std::string& title, const std::string& directory,
                                                  const std::string& extensions) = 0;
    virtual std::string saveFile(const std::string& title, const std::string& path) = 0;
    virtual std::string openDirectory(const std::string& title, const std::string& directory) = 0;
};

} // namespace player
