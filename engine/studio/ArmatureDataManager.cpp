/*
 * Holds the armatures read from armature files, by name, and runs asynchronous loads one file per
 * scheduler tick. Loads wait in a queue. One scheduler entry is set when the first load is queued
 * and removed when the queue empties. Each tick moves the front load through its given pictures,
 * its configuration file and then the pictures that file names, and reports the share done to the
 * target's selector. Pictures are only checked to exist.
 */
#include "engine/studio/ArmatureDataManager.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Macros.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"

namespace cocostudio {

namespace {

ArmatureDataManager* s_instance = nullptr;
const char* const kStepKey = "ArmatureDataManager_asyncLoad";

// A picture is not decoded here: the armature is drawn by its bones' own nodes.
void checkPicture(const std::string& file) {
    if (!cocos2d::FileUtils::getInstance()->isFileExist(file))
        cocos2d::log("ArmatureDataManager: picture '%s' not found", file.c_str());
}

} // namespace

// Made on first use; destroyInstance releases it and sets the pointer to null, so a later call
// makes a new one.
ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!s_instance)
        s_instance = new ArmatureDataManager();
    return s_instance;
}

void ArmatureDataManager::destroyInstance() {
    CC_SAFE_RELEASE_NULL(s_instance);
}

ArmatureDataManager::~ArmatureDataManager() {
    // Loads still queued are dropped: the scheduler entry is removed and their targets are
    // released without a final call with 1.
    if (!_loads.empty())
        cocos2d::Director::getInstance()->getScheduler()->unschedule(kStepKey, this);
    for (AsyncLoad& load : _loads)
        load.target->release();
}

void ArmatureDataManager::keep(const ArmatureFileData& file) {
    // An armature with the same name as one already stored replaces it, and anyone still holding
    // the old one keeps it.
    for (const auto& armature : file.armatures)
        _armatures[armature->name] = armature;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    const std::unique_ptr<ArmatureFileData> file = ArmatureFileData::readFile(configFilePath);
    if (!file)
        return false;
    for (const std::string& picture : file->images)
        checkPicture(picture);
    keep(*file);
    return true;
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath, cocos2d::Ref* target,
                                                   SEL_SCHEDULE selector) {
    queue({}, configFilePath, target, selector);
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath, cocos2d::Ref* target,
                                                   SEL_SCHEDULE selector) {
    queue({imagePath, plistPath}, configFilePath, target, selector);
}

void ArmatureDataManager::queue(std::deque<std::string> pictures, const std::string& configFile, cocos2d::Ref* target,
                                SEL_SCHEDULE selector) {
    // With no target or no selector, nothing is queued and no progress is ever reported.
    if (!target || !selector)
        return;
    target->retain();
    // One count for each given picture and one for the configuration file; the pictures the
    // configuration names are added once it is read.
    const int total = static_cast<int>(pictures.size()) + 1;
    _loads.push_back(AsyncLoad{std::move(pictures), configFile, false, 0, total, target, selector});
    // Only the first queued load sets the step; later loads wait behind it on the same entry.
    if (_loads.size() == 1)
        cocos2d::Director::getInstance()->getScheduler()->schedule([this](float) { step(); }, this, 0.0f, false,
                                                                   kStepKey);
}

void ArmatureDataManager::step() {
    AsyncLoad& load = _loads.front();
    // The pictures given, then the configuration file, then the pictures it names.
    if (!load.pictures.empty()) {
        checkPicture(load.pictures.front());
        load.pictures.pop_front();
    } else {
        load.configRead = true;
        if (const std::unique_ptr<ArmatureFileData> file = ArmatureFileData::readFile(load.configFile)) {
            keep(*file);
            load.pictures.assign(file->images.begin(), file->images.end());
            load.total += static_cast<int>(file->images.size());
        }
    }
    // An image and a sprite sheet give a total of 3, so the first calls get 1/3 and then 2/3. If
    // the configuration then names two images, the total becomes 5 and the calls get 3/5, then
    // 4/5, then 1. A configuration file that cannot be read ends the load the same way, with 1.
    ++load.done;
    const bool finished = load.configRead && load.pictures.empty();
    const float share = finished ? 1.0f : static_cast<float>(load.done) / static_cast<float>(load.total);
    // Copied because the load is popped below, which leaves `load` dangling.
    cocos2d::Ref* target = load.target;
    const SEL_SCHEDULE selector = load.selector;
    if (finished) {
        // Off the queue before the call, which may queue another load.
        _loads.pop_front();
        if (_loads.empty())
            cocos2d::Director::getInstance()->getScheduler()->unschedule(kStepKey, this);
    }
    (target->*selector)(share);
    // Released only after the call, so the retain taken in queue keeps the target alive through
    // its last progress call.
    if (finished)
        target->release();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    const auto found = _armatures.find(name);
    return found == _armatures.end() ? nullptr : found->second;
}

void ArmatureDataManager::removeArmatureData(const std::string& name) {
    _armatures.erase(name);
}

} // namespace cocostudio
