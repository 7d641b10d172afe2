#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/studio/ArmatureData.h"

namespace cocostudio {

// A progress callback of an asynchronous load: the share of the load done, 0 to 1.
using SEL_SCHEDULE = void (cocos2d::Ref::*)(float);

// The armatures read from armature files (README-armature-format.md), by name. Main thread.
class ArmatureDataManager : public cocos2d::Ref {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    ~ArmatureDataManager() override;

    // Reads the file and keeps its armatures (replacing ones of the same name); false, with a log
    // line, when it cannot be read.
    bool addArmatureFileInfo(const std::string& configFilePath);
    // The same over later frames, one file a frame: the configuration file, then the pictures it
    // names (checked to exist). After each file the target's selector gets the share done of the
    // files known so far; the last call gets 1. The target is retained until that last call.
    void addArmatureFileInfoAsync(const std::string& configFilePath, cocos2d::Ref* target, SEL_SCHEDULE selector);
    // The same with a picture and a sprite sheet file read first.
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFilePath, cocos2d::Ref* target, SEL_SCHEDULE selector);

    // Null for a name no file gave.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    void removeArmatureData(const std::string& name);

private:
    struct AsyncLoad {
        std::deque<std::string> pictures; // read before the configuration file
        std::string configFile;
        bool configRead = false;
        int done = 0;
        int total = 0;
        cocos2d::Ref* target = nullptr; // retained
        SEL_SCHEDULE selector = nullptr;
    };

    ArmatureDataManager() = default;
    void queue(std::deque<std::string> pictures, const std::string& configFile, cocos2d::Ref* target,
               SEL_SCHEDULE selector);
    void keep(const ArmatureFileData& file);
    // One file of the first load; calls its progress.
    void step();

    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> _armatures;
    std::deque<AsyncLoad> _loads;
};

} // namespace cocostudio
