#include "client/services/SavedLoginStore.h"

#include "client/services/ProtectedBlob.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "os/files/FileLock.h"
#include "os/secrets/PrivateFile.h"

namespace zant {

namespace {

// The lock file sits beside the saved login; the writable folder is made first when missing.
std::string lockPath() {
    cocos2d::FileUtils::getInstance()->createDirectory(cocos2d::FileUtils::getInstance()->getWritablePath());
    return SavedLoginStore::savedLoginPath() + ".lock";
}

// An entry that would not read back as itself (a value cut at its line break, with the rest as
// a line of its own) is refused before the file is touched. The log names a refused value's key
// but never the value (a refresh token); a refused key is not named, it may hold a line break.
bool isStorable(const std::string& key, const std::string& value) {
    if (!isStorableKey(key)) {
        cocos2d::log("[ZANT] saved login: refused a key holding \"=\" or a line break; the file is unchanged");
        return false;
    }
    if (!isStorableValue(value)) {
        cocos2d::log("[ZANT] saved login: refused the value of \"%s\", it holds a line break; the file is unchanged",
                     key.c_str());
        return false;
    }
    return true;
}

bool allStorable(const SavedLoginMap& entries) {
    for (const auto& entry : entries) {
        if (!isStorable(entry.first, entry.second))
            return false;
    }
    return true;
}

// Both run with the lock held.
bool saveLocked(const SavedLoginMap& entries) {
    const std::string protectedText = ProtectedBlob::protect(formatSavedLogin(entries));
    if (protectedText.empty()) {
        // Never write the saved login in plain text, and leave none behind: a legacy plain file,
        // or tokens that a logout was clearing, must not outlive a key that cannot be used.
        cocos2d::log("[ZANT] saved login: the protection key cannot be used; the saved login is emptied");
        os::replacePrivateFile(SavedLoginStore::savedLoginPath(), std::string());
        return false;
    }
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
        saveLocked(entries); // a legacy plain file is protected on its first read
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
    if (!isStorable(key, value))
        return;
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
    if (!allStorable(entries))
        return false;
    os::FileLock lock(lockPath());
    return saveLocked(entries);
}

} // namespace zant
