#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/spine/SkeletonData.h"

namespace spine {

// An animation playing, or queued to play, on a track.
struct TrackEntry {
    const Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    // For a queued entry: seconds after its predecessor's start at which it replaces it.
    double delay = 0.0;
    // Seconds the entry has played (negative while it waits to start); a double, so a loop that
    // plays for days keeps its precision.
    double time = 0.0;
};

// What happened during an update, in order, for the listeners.
struct AnimationNotice {
    enum class Kind { Start, End, Complete, Event };
    Kind kind;
    int trackIndex;
    int loopCount; // Complete: loops finished so far
    Event event;   // Event only
};

// The tracks of a skeleton and their entries. Nothing is reported while entries are set or
// added: what they cause (an interrupted entry's end, the new entry's start) is reported by the
// next update, with what that update causes.
class AnimationState {
public:
    // Tracks 0 to kMaxTracks - 1; other track indices are refused.
    static constexpr int kMaxTracks = 64;

    // Replaces the track's current entry and drops its queue; null for a refused track.
    TrackEntry* setAnimation(int trackIndex, const Animation* animation, bool loop);
    // Queues an entry after the track's last one; it starts `delay` seconds after that one
    // starts (for a delay of 0 or less, when it ends, plus the delay). On an empty track it
    // becomes the current entry at once, after `delay` seconds.
    TrackEntry* addAnimation(int trackIndex, const Animation* animation, bool loop, float delay);
    TrackEntry* getCurrent(int trackIndex) const;
    void clearTrack(int trackIndex);
    void clearTracks();

    // Advances every track by `delta` seconds (not finite or negative: no time passes) and
    // answers what happened.
    std::vector<AnimationNotice> update(float delta);

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
    };

    Track* track(int trackIndex, bool create);
    void start(Track& track, std::unique_ptr<TrackEntry> entry);
    void advance(Track& track, double delta, std::vector<AnimationNotice>& notices);

    std::vector<Track> _tracks;
    std::vector<AnimationNotice> _pending;
};

} // namespace spine
