#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/data/Data.h"

namespace cocos2d {

// The engine's view of the file system. Relative names are resolved through the search paths,
// in order; relative search paths are taken from the default resource root, and the root is
// always the last place searched. Paths are UTF-8 bytes with '/' separators; a path is absolute
// when it starts with '/'.
//
// Safe to call from any thread: the updater's download and unpack threads read, rename and
// remove files while the main thread changes search paths.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance starts from the defaults (used by tests).
    static void destroyInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Resource root (stored with a trailing '/'); defaults to the working folder at start.
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;

    // Search paths as resolved (absolute or root-relative, each ending in '/'), root last.
    std::vector<std::string> getSearchPaths() const;
    // The search paths as they were given.
    std::vector<std::string> getOriginalSearchPaths() const;
    void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& path, bool front = false);
    // Forgets every resolved name; done on every search path or root change.
    void purgeCachedEntries();

    // Full path of a regular file found through the search paths, or "" when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const;

    // Always ends in '/'. Default: $XDG_DATA_HOME (or ~/.local/share) + "/zant-client/".
    std::string getWritablePath() const;
    // An empty path brings back the default.
    void setWritablePath(const std::string& writablePath);

    // Whole-file reads; a missing or unreadable file gives an empty result.
    Data getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // Returns a malloc'ed buffer that the caller frees; nullptr and size 0 on failure.
    // An empty file gives a valid (1-byte) buffer and size 0.
    unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size) const;

    // Writes replace the file atomically: a temporary file beside it, flushed, then renamed.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const Data& data, const std::string& fullPath) const;

    // Creates every missing folder of the path; an existing folder is success.
    bool createDirectory(const std::string& path) const;
    // Removes the folder and everything under it (symbolic links are removed, not followed).
    bool removeDirectory(const std::string& path) const;
    bool removeFile(const std::string& filepath) const;
    // Renames path + oldname to path + name, replacing an existing target.
    bool renameFile(const std::string& path, const std::string& oldname, const std::string& name) const;
    bool renameFile(const std::string& oldfullpath, const std::string& newfullpath) const;
    // Size in bytes of a regular file; -1 when it is missing.
    long getFileSize(const std::string& filepath) const;
    // Full paths of a folder's entries; folders end in '/'. Empty when the folder is missing.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    // When on (the default), a name that cannot be resolved is logged.
    void setPopupNotify(bool notify);
    bool isPopupNotify() const;

private:
    FileUtils();
    ~FileUtils();

    // Lookups without the missing-file notice.
    std::string findFile(const std::string& filename) const;
    std::string fullPathForDirectory(const std::string& dirPath) const;

    struct State;
    std::unique_ptr<State> _state;
};

} // namespace cocos2d
