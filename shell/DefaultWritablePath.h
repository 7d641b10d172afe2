#pragma once

// The writable folder when the command line names no project: "data" beside the executable,
// or, when that cannot be written (a read-only installation), the user's data folder.

#include <string>

// executableFolder + "/data" when that folder exists or can be made and is writable; otherwise
// dataHome + "/" + executableName + "/" (made when missing), with a log line saying so.
std::string chooseDefaultWritablePath(const std::string& executableFolder, const std::string& executableName,
                                      const std::string& dataHome);

// chooseDefaultWritablePath for the running executable and $XDG_DATA_HOME (~/.local/share).
std::string defaultWritablePath();
