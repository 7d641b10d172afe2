#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/WeakLink.h"
#include "engine/studio/ArmatureData.h"
#include "engine/studio/FrameJumps.h"

namespace cocostudio {

class Armature;
class Bone;

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

// Plays an armature's movements: 60 frames a second times the speed scale, stepped by the
// armature's update. The callbacks are called from the update, after it has moved the frame:
// a movement's start on the first update after play, its frame events as their frames are passed,
// and its completion (each loop's, or the end of a movement that does not loop). An update jumps
// from frame event to frame event, so its cost follows the events it reports.
class ArmatureAnimation : public cocos2d::Ref {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using FrameCallback = std::function<void(Bone*, const std::string&, int, int)>;

    // The frame events one update reports at most, as the Scheduler bounds an entry's firings in
    // one step: the movement stops at the frame of the last one and drops the rest of the
    // update's time, so the events after it come with the next updates, none lost.
    static const unsigned int MAX_EVENTS_PER_STEP;

    // The animation of `armature`, which owns it (not retained back: once the armature is gone,
    // updates do nothing).
    static ArmatureAnimation* create(Armature* armature);

    void setArmatureData(std::shared_ptr<const ArmatureData> data) { _data = std::move(data); }

    // loop: -1 the movement's own setting, 0 once, above 0 looping. durationTo (blending from the
    // last movement) is not used: the movement starts at once. An unknown movement is logged
    // and changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    void stop();
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPlaying() const { return _playing && !_paused; }
    bool isComplete() const { return _complete; }
    const std::string& getCurrentMovementID() const { return _movementId; }
    int getCurrentFrameIndex() const { return _playhead.frame < 0 ? 0 : _playhead.frame; }
    // Not finite or negative scales stop the clock.
    void setSpeedScale(float scale) { _speedScale = scale; }
    float getSpeedScale() const { return _speedScale; }

    void setMovementEventCallFunc(const MovementCallback& callback) { _movementCallback = callback; }
    void setFrameEventCallFunc(const FrameCallback& callback) { _frameCallback = callback; }

    void update(float delta);

private:
    struct Notice;
    struct Walk;

    ArmatureAnimation() = default;
    // The first frame after `frame` with frame events; INT_MAX when none.
    int nextEventFrame(int frame) const;
    // Notes the frame events of `_playhead.frame` from the `_playhead.resumeAt`-th on while
    // `budget` lasts; false when it ran out first (the rest waits in `_playhead.resumeAt`).
    bool noteEvents(std::vector<Notice>& notices, unsigned int& budget);
    void deliver(const Notice& notice);

    cocos2d::WeakLink<Armature> _armature;
    std::shared_ptr<const ArmatureData> _data;
    const MovementData* _movement = nullptr;
    std::string _movementId;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _complete = false;
    bool _startPending = false;
    // Before the first frame until the first update; the frame events of its frame already noted
    // make its resumeAt.
    Playhead _playhead{-1, 0.0, -1};
    float _speedScale = 1.0f;
    MovementCallback _movementCallback;
    FrameCallback _frameCallback;
};

} // namespace cocostudio
