#include "engine/studio/ArmatureAnimation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Retained.h"
#include "engine/studio/Armature.h"

namespace cocostudio {

const unsigned int ArmatureAnimation::MAX_EVENTS_PER_STEP = 100;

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
    _resumeAt = -1;
    _time = 0.0;
}

void ArmatureAnimation::stop() {
    _playing = false;
    _startPending = false;
}

bool ArmatureAnimation::wrap(std::vector<Notice>& notices) {
    if (!_loop) {
        _frame = _movement->duration - 1;
        notices.push_back(Notice{true, COMPLETE, nullptr, _frame, &_movement->name});
        return false;
    }
    notices.push_back(Notice{true, LOOP_COMPLETE, nullptr, _movement->duration, &_movement->name});
    _frame = 0;
    _time -= _movement->duration;
    return true;
}

int ArmatureAnimation::nextEventFrame() const {
    const auto& events = _movement->frameEvents;
    const auto next = std::upper_bound(events.begin(), events.end(), _frame,
                                       [](int frame, const FrameEventData& event) { return frame < event.frame; });
    return next == events.end() ? INT_MAX : next->frame;
}

bool ArmatureAnimation::noteEvents(std::vector<Notice>& notices, unsigned int& budget) {
    const auto& events = _movement->frameEvents;
    const auto first = std::lower_bound(events.begin(), events.end(), _frame,
                                        [](const FrameEventData& event, int frame) { return event.frame < frame; });
    for (auto event = first + _resumeAt; event != events.end() && event->frame == _frame; ++event, ++_resumeAt) {
        if (budget == 0)
            return false;
        --budget;
        notices.push_back(Notice{false, START, &*event, _frame, &_movement->name});
    }
    _resumeAt = -1;
    return true;
}

void ArmatureAnimation::update(float delta) {
    Armature* const armature = _armature.get();
    if (!isPlaying() || !armature)
        return;
    std::vector<Notice> notices;
    if (_startPending)
        notices.push_back(Notice{true, START, nullptr, 0, &_movement->name});
    _startPending = false;
    const double speed = std::isfinite(_speedScale) && _speedScale > 0 ? _speedScale : 0.0;
    const double seconds = std::isfinite(delta) && delta > 0 ? delta : 0.0;
    _time += seconds * kFramesPerSecond * speed;
    unsigned int budget = MAX_EVENTS_PER_STEP;
    bool going = _resumeAt < 0 || noteEvents(notices, budget);
    // However long the update, at most one pass over the movement is reported.
    const int last = _movement->duration - 1;
    for (int passed = 0; going && budget > 0 && _frame < std::floor(_time) && passed <= _movement->duration;) {
        if (_frame == last) {
            ++passed;
            if (!wrap(notices)) {
                _playing = false;
                _complete = true;
                break;
            }
        } else {
            const int reached = std::floor(_time) < last ? static_cast<int>(std::floor(_time)) : last;
            const int next = nextEventFrame();
            const int to = std::min({reached, next, _frame + 1 + _movement->duration - passed});
            passed += to - _frame;
            _frame = to;
            if (to != next)
                continue;
        }
        _resumeAt = 0;
        going = noteEvents(notices, budget);
    }
    if (_frame < std::floor(_time))
        _time = _frame;
    // A callback may release the armature (and this animation with it) or play another movement.
    const cocos2d::Retained<Armature> owner(armature);
    const cocos2d::Retained<ArmatureAnimation> self(this);
    for (const Notice& notice : notices)
        deliver(notice);
}

void ArmatureAnimation::deliver(const Notice& notice) {
    if (notice.movement) {
        if (MovementCallback callback = _movementCallback)
            callback(_armature.get(), notice.type, *notice.movementId);
        return;
    }
    Bone* bone = _armature.get()->getBone(notice.frameEvent->bone);
    if (!bone || bone->getIgnoreMovementBoneData())
        return;
    // Handing the bone to a script may run another (a finalizer) that takes it off the armature.
    const cocos2d::Retained<Bone> held(bone);
    if (FrameCallback callback = _frameCallback)
        callback(bone, notice.frameEvent->event, notice.frameEvent->frame, notice.currentFrame);
}

} // namespace cocostudio
