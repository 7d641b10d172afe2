#pragma once

#include <functional>
#include <string>

#include "engine/spine/AnimationState.h"
#include "engine/spine/SkeletonRenderer.h"

namespace spine {

// A skeleton that plays its animations on tracks. Listeners hear what the animations do; they
// are called from `update` (scheduled every frame while the node runs), never while an animation
// is set or added.
class SkeletonAnimation : public SkeletonRenderer {
public:
    using StartListener = std::function<void(int trackIndex)>;
    using EndListener = std::function<void(int trackIndex)>;
    using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
    using EventListener = std::function<void(int trackIndex, Event* event)>;

    SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1.0f);
    static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                             float scale = 1.0f);

    // Null, with a log line, for an animation the skeleton lacks or a track out of range.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.0f);
    TrackEntry* getCurrent(int trackIndex = 0) const { return _state.getCurrent(trackIndex); }
    void clearTracks() { _state.clearTracks(); }
    void clearTrack(int trackIndex = 0) { _state.clearTrack(trackIndex); }

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void setStartListener(const StartListener& listener) { _startListener = listener; }
    void setEndListener(const EndListener& listener) { _endListener = listener; }
    void setCompleteListener(const CompleteListener& listener) { _completeListener = listener; }
    void setEventListener(const EventListener& listener) { _eventListener = listener; }

    void update(float delta) override;

private:
    const Animation* animationNamed(const std::string& name) const;
    void deliver(AnimationNotice& notice);

    AnimationState _state;
    float _timeScale = 1.0f;
    StartListener _startListener;
    EndListener _endListener;
    CompleteListener _completeListener;
    EventListener _eventListener;
};

} // namespace spine
