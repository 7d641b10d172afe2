#include "client/updater/UpdaterFolders.h"

#include "engine/platform/FileUtils.h"
#include "os/CaBundle.h"

namespace zant {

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

std::string getApplyJournalPath() {
    return cocos2d::FileUtils::getInstance()->getWritablePath() + "auc/ApplyJournal";
}

const char* getCaBundlePath() {
    static const std::string path = os::caBundlePath();
    return path.empty() ? nullptr : path.c_str();
}

} // namespace zant
