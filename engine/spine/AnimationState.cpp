/*
 * Each track has a current entry and a queue of entries waiting to replace it. Setting, adding and
 * clearing only change tracks and record their Start and End notices in _pending. update returns
 * those first, then advances each track in index order. For each track it reports the events
 * passed, any Complete, and the switch to the next queued entry or the end of a finished entry
 * that does not loop. Times are doubles, and loop counts saturate at INT_MAX.
 */
#include "engine/spine/AnimationState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace spine {

namespace {

using Kind = AnimationNotice::Kind;

AnimationNotice notice(Kind kind, int trackIndex, int loopCount = 0) {
    return AnimationNotice{kind, trackIndex, loopCount, Event{}};
}

// Whole loops played by `time` seconds, as an int (a loop played for years saturates).
double loopsAt(double time, double duration) {
    // Time 0 or less is loop 0. Time 2.5 with duration 1 gives 2.
    return time <= 0 ? 0.0 : std::floor(time / duration);
}

int loopCount(double loops) {
    // Saturated before the cast, because converting a double at or above INT_MAX to int is
    // undefined.
    return loops >= INT_MAX ? INT_MAX : static_cast<int>(loops);
}

// The entry's events with times in (low, high], in time order.
void collectEvents(const TrackEntry& entry, double low, double high, std::vector<AnimationNotice>& notices) {
    for (const TimedEvent& timed : entry.animation->events) {
        // The interval is half-open, so an event exactly at low was reported by the earlier
        // update.
        if (timed.time <= low || timed.time > high)
            continue;
        AnimationNotice fired = notice(Kind::Event, entry.trackIndex);
        fired.event = Event{&timed.data, timed.data.intValue, timed.data.floatValue, timed.data.stringValue};
        notices.push_back(std::move(fired));
    }
}

// The events passed between `before` and `after` seconds of the entry. A looping entry wraps;
// when one update spans several loops, only the last loop's events are reported.
void collectPassedEvents(const TrackEntry& entry, double before, double after, std::vector<AnimationNotice>& notices) {
    const double duration = entry.animation->duration;
    const double none = -std::numeric_limits<double>::infinity(); // takes the events at time 0 too
    if (!entry.loop) {
        // A non-looping entry reports nothing past its duration. At before 0 the lower bound is
        // none, so events at time 0 fire.
        collectEvents(entry, before > 0 ? before : none, std::min(after, duration), notices);
        return;
    }
    const double firstLoop = loopsAt(before, duration);
    const double lastLoop = loopsAt(after, duration);
    // Example with duration 1. From 0.2 to 0.7, both loops are 0, so only (0.2, 0.7] is read. From
    // 0.8 to 1.3, it reads (0.8, 1] and then [0, 0.3]. From 0.8 to 3.3, from is 2, so all of loop
    // 2 and then [0, 0.3] of loop 3 are read.
    const double from = std::max(firstLoop, lastLoop - 1);
    for (int step = 0; step < 2; ++step) {
        const double loop = step == 0 ? from : lastLoop;
        // When from is lastLoop, the whole span lies in one loop, read by the first pass.
        if (step == 1 && loop == from)
            break;
        // Only the loop that before lies in starts at before's local time. Any later loop is read
        // from its start.
        const double low = (loop == firstLoop && before > 0) ? before - loop * duration : none;
        const double high = loop == lastLoop ? after - loop * duration : duration;
        collectEvents(entry, low, high, notices);
    }
}

} // namespace

AnimationState::Track* AnimationState::track(int trackIndex, bool create) {
    // Indices outside 0 to kMaxTracks - 1 give null. With create, the vector grows and any lower
    // tracks exist empty.
    if (trackIndex < 0 || trackIndex >= kMaxTracks)
        return nullptr;
    if (static_cast<size_t>(trackIndex) >= _tracks.size()) {
        if (!create)
            return nullptr;
        _tracks.resize(static_cast<size_t>(trackIndex) + 1);
    }
    return &_tracks[static_cast<size_t>(trackIndex)];
}

void AnimationState::start(Track& slot, std::unique_ptr<TrackEntry> entry) {
    // A replaced current entry gets End before the new entry's Start. Both wait in _pending for
    // the next update.
    if (slot.current)
        _pending.push_back(notice(Kind::End, entry->trackIndex));
    _pending.push_back(notice(Kind::Start, entry->trackIndex));
    slot.current = std::move(entry);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop) {
    Track* slot = animation ? track(trackIndex, true) : nullptr;
    if (!slot)
        return nullptr;
    // The queue is dropped so entries queued behind the old entry do not follow the new one.
    slot->queue.clear();
    auto entry = std::make_unique<TrackEntry>();
    *entry = TrackEntry{animation, trackIndex, loop, 0.0, 0.0};
    TrackEntry* result = entry.get();
    start(*slot, std::move(entry));
    return result;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop, float delay) {
    Track* slot = animation ? track(trackIndex, true) : nullptr;
    if (!slot)
        return nullptr;
    // A delay that is not finite counts as 0.
    const double wait = std::isfinite(delay) ? delay : 0.0;
    auto entry = std::make_unique<TrackEntry>();
    *entry = TrackEntry{animation, trackIndex, loop, 0.0, 0.0};
    TrackEntry* result = entry.get();
    if (!slot->current) {
        // The negative time makes the entry wait; advance reports nothing for it until its time
        // passes 0. A delay of 0 or less starts it at once.
        entry->time = -std::max(wait, 0.0);
        start(*slot, std::move(entry));
        return result;
    }
    const TrackEntry& previous = slot->queue.empty() ? *slot->current : *slot->queue.back();
    // The delay is measured from the predecessor's start. For a delay of 0 or less, previous
    // duration 2 and delay -0.5 give 1.5; 0 gives 2; -3 is clamped to 0.
    entry->delay = wait > 0 ? wait : std::max(previous.animation->duration + wait, 0.0);
    slot->queue.push_back(std::move(entry));
    return result;
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    // Never creates a track, unlike track().
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= _tracks.size())
        return nullptr;
    return _tracks[static_cast<size_t>(trackIndex)].current.get();
}

void AnimationState::clearTrack(int trackIndex) {
    Track* slot = track(trackIndex, false);
    // An empty track reports no End.
    if (!slot || !slot->current)
        return;
    slot->queue.clear();
    slot->current.reset();
    _pending.push_back(notice(Kind::End, trackIndex));
}

void AnimationState::clearTracks() {
    for (int index = 0; index < static_cast<int>(_tracks.size()); ++index)
        clearTrack(index);
}

void AnimationState::advance(Track& slot, double delta, std::vector<AnimationNotice>& notices) {
    TrackEntry* entry = slot.current.get();
    if (!entry)
        return;
    // Order within a track: events, then Complete, then the change of entry.
    const double before = entry->time;
    const double after = before + delta;
    const double duration = entry->animation->duration;
    entry->time = after;
    // An entry still waiting, at time 0 or below, reports nothing.
    if (after > 0) {
        collectPassedEvents(*entry, before, after, notices);
        // One Complete per update however many loops passed, carrying the total. Duration 1 from
        // 0.9 to 2.1 gives a single Complete with 2.
        if (entry->loop && loopsAt(after, duration) > loopsAt(before, duration))
            notices.push_back(notice(Kind::Complete, entry->trackIndex, loopCount(loopsAt(after, duration))));
        else if (!entry->loop && before < duration && after >= duration)
            notices.push_back(notice(Kind::Complete, entry->trackIndex, 1));
    }
    // The queued entry takes over once the current time reaches its delay, even if the current
    // entry loops. With delay 1.5 and after 1.6, it starts at 0.1. Its own events wait for the
    // next update.
    if (!slot.queue.empty() && after >= slot.queue.front()->delay) {
        std::unique_ptr<TrackEntry> next = std::move(slot.queue.front());
        slot.queue.pop_front();
        next->time = after - next->delay;
        notices.push_back(notice(Kind::End, entry->trackIndex));
        notices.push_back(notice(Kind::Start, next->trackIndex));
        slot.current = std::move(next);
    } else if (!entry->loop && after >= duration) {
        notices.push_back(notice(Kind::End, entry->trackIndex));
        slot.current.reset();
    }
}

std::vector<AnimationNotice> AnimationState::update(float delta) {
    // Notices from set, add and clear calls come before those of this update; clear makes the
    // moved-from vector usable again.
    std::vector<AnimationNotice> notices = std::move(_pending);
    _pending.clear();
    // Tracks are still advanced at zero seconds, so a queued entry whose delay is already reached
    // still takes over.
    const double seconds = std::isfinite(delta) && delta > 0 ? delta : 0.0;
    for (Track& slot : _tracks)
        advance(slot, seconds, notices);
    return notices;
}

} // namespace spine
