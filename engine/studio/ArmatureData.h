#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cocostudio {

// A frame event of a movement: at `frame`, the bone named `bone` reports `event`.
struct FrameEventData {
    std::string bone;
    int frame = 0;
    std::string event;
};

// One movement (animation) of an armature; frames play at 60 a second times the speed scale.
struct MovementData {
    std::string name;
    int duration = 1; // frames
    bool loop = false;
    std::vector<FrameEventData> frameEvents; // by frame
};

struct ArmatureData {
    std::string name;
    std::vector<std::string> bones;
    std::vector<MovementData> movements;

    const MovementData* getMovement(const std::string& movementName) const;
};

// What an armature file (README-armature-format.md) holds.
struct ArmatureFileData {
    std::vector<std::string> images;
    std::vector<std::shared_ptr<const ArmatureData>> armatures;

    // Null, with a log line naming the file and the place of the fault, when it cannot be read.
    static std::unique_ptr<ArmatureFileData> readFile(const std::string& fileName);
};

} // namespace cocostudio
