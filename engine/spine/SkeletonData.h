#pragma once

#include <memory>
#include <string>
#include <vector>

namespace spine {

// A named event that an animation fires at a time, with its values.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// One firing of an event: the event and the values it fired with.
struct Event {
    const EventData* data = nullptr;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct TimedEvent {
    float time = 0.0f; // seconds from the start of the animation
    EventData data;
};

struct Animation {
    std::string name;
    float duration = 0.0f;          // seconds, at least 0.001
    std::vector<TimedEvent> events; // by time
};

// The animations of a skeleton file in the small JSON format of README-skeleton-format.md.
class SkeletonData {
public:
    // Null, with a log line naming the file and the fault, when it cannot be read.
    static std::shared_ptr<const SkeletonData> readFile(const std::string& fileName);

    const Animation* findAnimation(const std::string& name) const;
    const std::vector<Animation>& getAnimations() const { return _animations; }

private:
    std::vector<Animation> _animations;
};

} // namespace spine
