/*
 * Plays one movement of the armature data. play selects the movement and places the playhead
 * before its first frame; update then has jumpFrames walk it through a Walk, which collects
 * Notices for start, loop completion, completion and frame events. The notices are delivered only
 * after the walk, once the playhead stands where the update leaves it. An update collects at most
 * MAX_EVENTS_PER_STEP frame events; if it stops partway through a frame's events, resumeAt keeps
 * the position. The binary searches rely on frameEvents being sorted by frame.
 */
#include "engine/studio/ArmatureAnimation.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Retained.h"
#include "engine/studio/Armature.h"

namespace cocostudio {

const unsigned int ArmatureAnimation::MAX_EVENTS_PER_STEP = 100;

// For frame-event notices, `type` is unused; only `frameEvent` and `currentFrame` are read.
struct ArmatureAnimation::Notice {
    bool movement; // else a frame event
    MovementEventType type;
    const FrameEventData* frameEvent;
    int currentFrame;
    const std::string* movementId; // the movement's name in the armature data
};

// An update's moves over the movement (see jumpFrames), noting what they pass for delivery once
// the movement stands where the update leaves it.
struct ArmatureAnimation::Walk {
    ArmatureAnimation& animation;
    std::vector<Notice>& notices;
    unsigned int budget;

    bool deliver() { return animation.noteEvents(notices, budget); }
    float speed() const { return animation._speedScale; }
    bool mayGoOn() const { return budget > 0; }
    int nextKey(int frame) const { return animation.nextEventFrame(frame); }
    // Without looping, a COMPLETE notice reports the current frame and play stops; with looping,
    // LOOP_COMPLETE reports the movement's duration as its frame.
    bool loopBack() {
        const MovementData& movement = *animation._movement;
        if (!animation._loop) {
            notices.push_back(Notice{true, COMPLETE, nullptr, animation._playhead.frame, &movement.name});
            animation._playing = false;
            animation._complete = true;
            return false;
        }
        notices.push_back(Notice{true, LOOP_COMPLETE, nullptr, movement.duration, &movement.name});
        return true;
    }
};

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new (std::nothrow) ArmatureAnimation();
    if (!animation)
        return nullptr;
    animation->_armature = armature;
    animation->autorelease();
    return animation;
}

// The second argument is ignored. A negative loop takes the movement's own setting, 0 plays once,
// and a positive value loops. An unknown movement is logged and leaves the current play unchanged.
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
    // The START notice goes out with the next update; frame -1 lets that update pass frame 0 and
    // note its events.
    _startPending = true;
    _playhead.frame = -1;
    _playhead.resumeAt = -1;
    _playhead.time = 0.0;
}

void ArmatureAnimation::stop() {
    _playing = false;
    // Clearing `_startPending` drops a START notice that has not yet been delivered.
    _startPending = false;
}

int ArmatureAnimation::nextEventFrame(int frame) const {
    const auto& events = _movement->frameEvents;
    const auto next = std::upper_bound(events.begin(), events.end(), frame,
                                       [](int at, const FrameEventData& event) { return at < event.frame; });
    return next == events.end() ? INT_MAX : next->frame;
}

bool ArmatureAnimation::noteEvents(std::vector<Notice>& notices, unsigned int& budget) {
    const auto& events = _movement->frameEvents;
    const auto first = std::lower_bound(events.begin(), events.end(), _playhead.frame,
                                        [](const FrameEventData& event, int frame) { return event.frame < frame; });
    // Starts at the resumeAt-th event of the current frame. With 3 events at frame 4 and a budget
    // of 2, two are noted and the function returns false with resumeAt at 2.
    for (auto event = first + _playhead.resumeAt; event != events.end() && event->frame == _playhead.frame;
         ++event, ++_playhead.resumeAt) {
        if (budget == 0)
            return false;
        --budget;
        notices.push_back(Notice{false, START, &*event, _playhead.frame, &_movement->name});
    }
    _playhead.resumeAt = -1;
    return true;
}

void ArmatureAnimation::update(float delta) {
    Armature* const armature = _armature.get();
    // Nothing happens when the animation is not playing or the armature is gone.
    if (!isPlaying() || !armature)
        return;
    std::vector<Notice> notices;
    if (_startPending)
        notices.push_back(Notice{true, START, nullptr, 0, &_movement->name});
    _startPending = false;
    Walk walk{*this, notices, MAX_EVENTS_PER_STEP};
    // From before the first frame (a new movement's start), a whole pass and back to the first.
    const int duration = _movement->duration;
    jumpFrames(walk, _playhead, FrameRun{0, duration - 1, duration, duration + 1}, delta);
    // A callback may release the armature (and this animation with it) or play another movement.
    const cocos2d::Retained<Armature> owner(armature);
    const cocos2d::Retained<ArmatureAnimation> self(this);
    // Notices are delivered in the order they were noted; a callback that stops the animation or
    // plays another movement does not cancel the rest.
    for (const Notice& notice : notices)
        deliver(notice);
}

// Movement notices go to the movement callback with the movement name. Frame events go to the
// frame callback only when the named bone exists and does not ignore movement bone data.
void ArmatureAnimation::deliver(const Notice& notice) {
    if (notice.movement) {
        // The callback is copied, so a callback that replaces itself does not destroy the one that
        // is running.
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
