#include "client/services/SavedLoginStore.h"

#include "client/services/ProtectedBlob.h"
#include "engine/platform/FileUtils.h"
#include "os/FileLock.h"
#include "os/PrivateFile.h"

namespace zant {

namespace {

// The lock file sits beside the saved login; the writable folder is made first when missing.
std::string lockPath() {
    cocos2d::FileUtils::getInstance()->createDirectory(cocos2d::FileUtils::getInstance()->getWritablePath());
    return SavedLoginStore::savedLoginPath() + ".lock";
}

// Both run with the lock held.
bool saveLocked(const SavedLoginMap& entries) {
    const std::string protectedText = ProtectedBlob::protect(formatSavedLogin(entries));
    // Never write the saved login in plain text, and never replace a good file with nothing.
    if (protectedText.empty())
        return false;
    return os::replacePrivateFile(SavedLoginStore::savedLoginPath(), protectedText);
}

SavedLoginMap loadLocked() {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::string path = SavedLoginStore::savedLoginPath();
    const std::string text = files->isFileExist(path) ? files->getStringFromFile(path) : std::string();
    if (hasProtectedPrefix(text)) {
        std::string plain;
        if (ProtectedBlob::unprotect(text, plain) != ProtectedBlob::Unprotected)
            return SavedLoginMap();
        return parseSavedLogin(plain);
    }
    SavedLoginMap entries = parseSavedLogin(text);
    if (!entries.empty())
        saveLocked(entries);  // a legacy plain file is protected on its first read
    return entries;
}

} // namespace

const char* const SavedLoginStore::kFileName = "zant_login.txt";

std::string SavedLoginStore::savedLoginPath() {
    return cocos2d::FileUtils::getInstance()->getWritablePath() + kFileName;
}

std::string SavedLoginStore::get(const std::string& key) {
    os::FileLock lock(lockPath());
    const SavedLoginMap entries = loadLocked();
    const auto found = entries.find(key);
    return found == entries.end() ? std::string() : found->second;
}

void SavedLoginStore::set(const std::string& key, const std::string& value) {
    os::FileLock lock(lockPath());
    SavedLoginMap entries = loadLocked();
    entries[key] = value;
    saveLocked(entries);
}

SavedLoginMap SavedLoginStore::load() {
    os::FileLock lock(lockPath());
    return loadLocked();
}

bool SavedLoginStore::save(const SavedLoginMap& entries) {
    os::FileLock lock(lockPath());
    return saveLocked(entries);
}

} // namespace zant
