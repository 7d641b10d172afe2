#include "client/updater/UpdaterFolders.h"

#include "engine/platform/FileUtils.h"
#include "os/files/CaBundle.h"

namespace zant {

namespace {

std::string besideStaging(const std::string& stagingDir, const char* suffix) {
    const bool slash = !stagingDir.empty() && stagingDir.back() == '/';
    return stagingDir.substr(0, stagingDir.size() - (slash ? 1 : 0)) + suffix;
}

} // namespace

// Computed on every call (not once), so a writable path set after start-up, as tests do, is
// followed; a worker takes both folders once when it is made.
std::string getResourcesDir() {
    return cocos2d::FileUtils::getInstance()->getWritablePath() + "auc/Resources/";
}

std::string getDownloadsDir() {
    return cocos2d::FileUtils::getInstance()->getWritablePath() + "auc/Downloads/";
}

std::string getStagingDir() {
    return cocos2d::FileUtils::getInstance()->getWritablePath() + "auc/Staging/";
}

// Derived from the staging folder rather than the writable path: a place is fixed when its
// worker is made, and its siblings go with it.
std::string heldStagingDirOf(const std::string& stagingDir) {
    return besideStaging(stagingDir, ".held/");
}

std::string nextStagingDirOf(const std::string& stagingDir) {
    return besideStaging(stagingDir, ".next/");
}

std::string getApplyJournalPath() {
    return cocos2d::FileUtils::getInstance()->getWritablePath() + "auc/ApplyJournal";
}

const char* getCaBundlePath() {
    static const std::string path = os::caBundlePath();
    return path.empty() ? nullptr : path.c_str();
}

} // namespace zant
