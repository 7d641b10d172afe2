#pragma once

// The values that bindings hand to LuaEngine::handleScriptEvent and
// handleScriptEventWithResult, by handler kind, as BasicScriptData{object, value}.

#include <string>
#include <sys/types.h>
#include <vector>

namespace cocos2d {

class Acceleration;
class Event;
class Ref;
class Touch;

// Kinds 21-26: `value` is the cell (null for 21 and 22). Kinds 27-29: `value` points to the
// cell index (ssize_t).
struct TableViewScriptValue {
    void* value;
};

// Kinds 31 and 33: the progress percentage or the error code. Kind 32 reads nothing.
struct AssetsManagerScriptValue {
    int value;
};

// Kind 35.
enum class ArmatureEventKind : int { Movement = 0, Frame = 1, LoadProgress = 2 };

struct ArmatureScriptValue {
    int eventType;   // an ArmatureEventKind
    void* eventData; // one of the three records below
};

struct ArmatureMovementData {
    Ref* armature;
    int movementType;
    std::string movementId;
};

struct ArmatureFrameData {
    Ref* bone;
    std::string frameEventName;
    int originFrameIndex;
    int currentFrameIndex;
};

struct ArmatureLoadProgressData {
    float progress;
};

// Kind 36.
struct AccelerationListenerValue {
    Acceleration* acceleration;
    Event* event;
};

// Kind 37: the value is the cocos2d::EventCustom itself.

// Kinds 38 and 39.
struct KeyboardListenerValue {
    int keyCode;
    Event* event;
};

// Kinds 40-43.
struct TouchListenerValue {
    Touch* touch;
    Event* event;
};

// Kinds 44-47.
struct TouchesListenerValue {
    std::vector<Touch*> touches;
    Event* event;
};

// Kinds 48-51.
struct MouseListenerValue {
    Event* event;
};

} // namespace cocos2d
