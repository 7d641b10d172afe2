/*
 * Resolves relative names through a search list and reads whole files, with all mutable lookup
 * state in one State record guarded by its mutex. The constructor seeds the root from the working
 * folder. setSearchPaths, addSearchPath and setDefaultResourceRootPath rebuild the resolved list
 * and empty the name cache, which findFile fills with the first regular file it meets.
 * getFileData, getDataFromFile and getStringFromFile all go through fullPathForFilename and then
 * readWholeFile. The singleton pointer has its own mutex, separate from the State's.
 */
#include "engine/platform/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/PosixFiles.h"

namespace cocos2d {

// Reached through the _state pointer, so const methods such as findFile and getWritablePath can
// still lock the mutex and fill the cache.
struct FileUtils::State {
    std::mutex mutex;
    std::string root;
    // original keeps the strings as given and is replayed when the root changes; resolved is what
    // lookups walk, and applySearchPaths may give it one extra entry, the root.
    std::vector<std::string> original;
    std::vector<std::string> resolved;
    // Relative name to the full path found for it; only hits are stored, so a missing name is
    // searched for again on each call.
    std::unordered_map<std::string, std::string> cache;
    // Used when set; otherwise getWritablePath returns defaultWritablePath, built on its first
    // call.
    std::string writablePath;
    std::string defaultWritablePath;
    bool popupNotify = true;

    // Callers hold the mutex.
    std::string resolveSearchPath(const std::string& path) const;
    void applySearchPaths(const std::vector<std::string>& searchPaths);
};

namespace {

// Guards only the creation and deletion of the singleton.
std::mutex instanceMutex;
FileUtils* instance = nullptr;

bool startsWithSlash(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// Empty when the working folder cannot be read or its path does not fit 4096 bytes.
std::string currentFolder() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? posix::withTrailingSlash(buffer) : std::string();
}

// $HOME counts only when absolute; otherwise the password entry of the real user id, and empty
// when neither gives one.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    const struct passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// The per-user data folder of the XDG base directory rules; a relative $XDG_DATA_HOME is ignored.
std::string userDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    return homeFolder() + "/.local/share";
}

// Whole-file read into a malloc'ed buffer; an empty file gives a 1-byte buffer and size 0.
unsigned char* readWholeFile(const std::string& fullPath, ssize_t* size) {
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file)
        return nullptr;
    struct stat info;
    // Capacity is the reported size plus one, so a file that has not grown leaves it short and one
    // read ends the loop. Example: a 10-byte file gets 11 bytes, fread returns 10 and 10 < 11
    // breaks. A zero or unknown size starts at 4096.
    size_t capacity =
        ::fstat(fileno(file), &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 4096;
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    size_t length = 0;
    // Read past the reported size too: the file may grow while we read it.
    while (buffer) {
        length += std::fread(buffer + length, 1, capacity - length, file);
        // A short read means end of file or an error; ferror below tells them apart.
        if (length < capacity)
            break;
        capacity *= 2;
        // When realloc fails the old block is freed and buffer becomes null, which ends the loop
        // and reports failure.
        auto* grown = static_cast<unsigned char*>(std::realloc(buffer, capacity));
        if (!grown)
            std::free(buffer);
        buffer = grown;
    }
    const bool failed = !buffer || std::ferror(file);
    std::fclose(file);
    if (failed) {
        std::free(buffer);
        return nullptr;
    }
    *size = static_cast<ssize_t>(length);
    return buffer;
}

} // namespace

// Created on the first call; a pointer kept across destroyInstance points to a deleted object.
FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new FileUtils();
    return instance;
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    delete instance;
    instance = nullptr;
}

// The root starts as the working folder and is the only resolved path; original stays empty.
FileUtils::FileUtils() : _state(std::make_unique<State>()) {
    _state->root = currentFolder();
    _state->resolved.push_back(_state->root);
}

FileUtils::~FileUtils() = default;

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_state->mutex);
    const std::string root = posix::withTrailingSlash(path);
    // Compared after the slash is added, so "res" and "res/" count as the same root and the cache
    // is kept.
    if (root == _state->root)
        return;
    _state->root = root;
    // Relative search paths hang from the root, so they move with it.
    _state->applySearchPaths(std::vector<std::string>(_state->original));
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->root;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->resolved;
}

std::vector<std::string> FileUtils::getOriginalSearchPaths() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->original;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->applySearchPaths(searchPaths);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_state->mutex);
    // Duplicates are not checked. The cache must be cleared afterwards, since a cached name may
    // now resolve to a file in an earlier folder.
    const std::string resolved = _state->resolveSearchPath(path);
    if (front) {
        _state->original.insert(_state->original.begin(), path);
        _state->resolved.insert(_state->resolved.begin(), resolved);
    } else {
        _state->original.push_back(path);
        _state->resolved.push_back(resolved);
    }
    _state->cache.clear();
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->cache.clear();
}

std::string FileUtils::State::resolveSearchPath(const std::string& path) const {
    // Example: with root "/game/", "res" becomes "/game/res/" while "/opt/data" stays absolute.
    return posix::withTrailingSlash(startsWithSlash(path) ? path : root + path);
}

void FileUtils::State::applySearchPaths(const std::vector<std::string>& searchPaths) {
    original = searchPaths;
    resolved.clear();
    for (const std::string& path : searchPaths)
        resolved.push_back(resolveSearchPath(path));
    // The root is always searched, last unless the list names it earlier.
    if (std::find(resolved.begin(), resolved.end(), root) == resolved.end())
        resolved.push_back(root);
    cache.clear();
}

// Absolute names bypass the cache and the search list; relative ones try each resolved folder in
// order, and the first regular file wins.
std::string FileUtils::findFile(const std::string& filename) const {
    if (filename.empty())
        return "";
    if (isAbsolutePath(filename))
        return posix::isRegularFile(filename) ? filename : "";
    std::lock_guard<std::mutex> lock(_state->mutex);
    // A cached path is returned without checking that the file still exists; purgeCachedEntries
    // drops it.
    const auto cached = _state->cache.find(filename);
    if (cached != _state->cache.end())
        return cached->second;
    for (const std::string& searchPath : _state->resolved) {
        std::string candidate = searchPath + filename;
        if (posix::isRegularFile(candidate)) {
            _state->cache.emplace(filename, candidate);
            return candidate;
        }
    }
    return "";
}

// Same order as findFile but without the cache, so every call checks the disk.
std::string FileUtils::fullPathForDirectory(const std::string& dirPath) const {
    if (dirPath.empty())
        return "";
    if (isAbsolutePath(dirPath))
        return posix::isDirectory(dirPath) ? posix::withTrailingSlash(dirPath) : "";
    std::lock_guard<std::mutex> lock(_state->mutex);
    for (const std::string& searchPath : _state->resolved) {
        const std::string candidate = searchPath + dirPath;
        if (posix::isDirectory(candidate))
            return posix::withTrailingSlash(candidate);
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string fullPath = findFile(filename);
    if (fullPath.empty() && !filename.empty() && isPopupNotify())
        log("cocos2d: fullPathForFilename: No file found at %s. Possible missing file.", filename.c_str());
    return fullPath;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !findFile(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    return !fullPathForDirectory(dirPath).empty();
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return startsWithSlash(path);
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    if (!_state->writablePath.empty())
        return _state->writablePath;
    // Built and created only on the first call; if creation fails it is logged once and the path
    // is still returned.
    if (_state->defaultWritablePath.empty()) {
        _state->defaultWritablePath = userDataFolder() + "/zant-client/";
        // Private to the user: saved logins and downloaded resources live here.
        if (!posix::makeDirectories(_state->defaultWritablePath, 0700))
            log("cocos2d: can not create the writable folder %s", _state->defaultWritablePath.c_str());
    }
    return _state->defaultWritablePath;
}

void FileUtils::setWritablePath(const std::string& writablePath) {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->writablePath = posix::withTrailingSlash(writablePath);
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode, ssize_t* size) const {
    // Files are always opened read-only: on Linux "r" and "rb" read the same bytes, and no mode
    // given here may truncate or create a file.
    (void)mode;
    ssize_t length = 0;
    const std::string fullPath = fullPathForFilename(filename);
    unsigned char* bytes = fullPath.empty() ? nullptr : readWholeFile(fullPath, &length);
    // size may be null; on failure it is set to 0 rather than left unchanged.
    if (size)
        *size = bytes ? length : 0;
    return bytes;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    Data data;
    ssize_t size = 0;
    unsigned char* bytes = getFileData(filename, "rb", &size);
    data.fastSet(bytes, size);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    ssize_t size = 0;
    unsigned char* bytes = getFileData(filename, "rb", &size);
    std::string text;
    if (bytes)
        text.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    // free(nullptr) does nothing, so the failure path needs no branch.
    std::free(bytes);
    return text;
}

long FileUtils::getFileSize(const std::string& filepath) const {
    // Goes through findFile, so a folder or any non-regular file gives -1.
    const std::string fullPath = findFile(filepath);
    struct stat info;
    if (fullPath.empty() || ::stat(fullPath.c_str(), &info) != 0)
        return -1;
    return static_cast<long>(info.st_size);
}

void FileUtils::setPopupNotify(bool notify) {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->popupNotify = notify;
}

bool FileUtils::isPopupNotify() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->popupNotify;
}

} // namespace cocos2d
