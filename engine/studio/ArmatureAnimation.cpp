#include "engine/studio/ArmatureAnimation.h"

#include <cmath>
#include <new>
#include <vector>

#include "engine/base/Log.h"
#include "engine/studio/Armature.h"

namespace cocostudio {

namespace {
constexpr double kFramesPerSecond = 60.0;
}

struct ArmatureAnimation::Notice {
    bool movement; // else a frame event
    MovementEventType type;
    const FrameEventData* frameEvent;
    int currentFrame;
    const std::string* movementId; // the movement's name in the armature data
};

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new (std::nothrow) ArmatureAnimation();
    if (!animation)
        return nullptr;
    animation->_armature = armature;
    animation->autorelease();
    return animation;
}

void ArmatureAnimation::play(const std::string& movementName, int, int loop) {
    const MovementData* movement = _data ? _data->getMovement(movementName) : nullptr;
    if (!movement) {
        cocos2d::log("ArmatureAnimation: movement '%s' not found in armature '%s'", movementName.c_str(),
                     _data ? _data->name.c_str() : "");
        return;
    }
    _movement = movement;
    _movementId = movementName;
    _loop = loop < 0 ? movement->loop : loop > 0;
    _playing = true;
    _paused = false;
    _complete = false;
    _startPending = true;
    _frame = -1;
    _time = 0.0;
}

void ArmatureAnimation::stop() {
    _playing = false;
    _startPending = false;
}

bool ArmatureAnimation::advanceFrame(std::vector<Notice>& notices) {
    ++_frame;
    if (_frame >= _movement->duration) {
        if (!_loop) {
            _frame = _movement->duration - 1;
            notices.push_back(Notice{true, COMPLETE, nullptr, _frame, &_movement->name});
            return false;
        }
        notices.push_back(Notice{true, LOOP_COMPLETE, nullptr, _frame, &_movement->name});
        _frame = 0;
        _time -= _movement->duration;
    }
    for (const FrameEventData& event : _movement->frameEvents)
        if (event.frame == _frame)
            notices.push_back(Notice{false, START, &event, _frame, &_movement->name});
    return true;
}

void ArmatureAnimation::update(float delta) {
    if (!isPlaying())
        return;
    std::vector<Notice> notices;
    if (_startPending)
        notices.push_back(Notice{true, START, nullptr, 0, &_movement->name});
    _startPending = false;
    const double speed = std::isfinite(_speedScale) && _speedScale > 0 ? _speedScale : 0.0;
    const double seconds = std::isfinite(delta) && delta > 0 ? delta : 0.0;
    _time += seconds * kFramesPerSecond * speed;
    // However long the update, at most one pass over the movement is reported.
    for (int passed = 0; _frame < std::floor(_time) && passed <= _movement->duration; ++passed) {
        if (!advanceFrame(notices)) {
            _playing = false;
            _complete = true;
            break;
        }
    }
    if (_frame < std::floor(_time))
        _time = _frame;
    // A callback may release the armature (and this animation with it) or play another movement.
    cocos2d::Ref* owner = _armature;
    owner->retain();
    retain();
    for (const Notice& notice : notices)
        deliver(notice);
    release();
    owner->release();
}

void ArmatureAnimation::deliver(const Notice& notice) {
    if (notice.movement) {
        if (MovementCallback callback = _movementCallback)
            callback(_armature, notice.type, *notice.movementId);
        return;
    }
    Bone* bone = _armature->getBone(notice.frameEvent->bone);
    if (!bone || bone->getIgnoreMovementBoneData())
        return;
    if (FrameCallback callback = _frameCallback)
        callback(bone, notice.frameEvent->event, notice.frameEvent->frame, notice.currentFrame);
}

} // namespace cocostudio
