/*
 * Plays frames that are kept sorted by frame index, so binary searches can find the frames of one
 * index (applyPending) and the next index that has frames (nextKeyIndex). step wraps the timeline
 * in a Walk and passes it to jumpFrames, which reaches back through deliver, speed, mayGoOn,
 * nextKey and loopBack. `_playhead` is the shared state: its frame and time, plus resumeAt, which
 * holds how far into the current index's frames applying has got, so that a step cut short by its
 * Budget resumes there. Every goto bumps `_generation`, and step and gotoFrameAndPause hold
 * Retained references to the timeline and the tree. Together these let a frame handler stop, move
 * or release the timeline partway through a step.
 */
#include "engine/studio/ActionTimeline.h"

#include <algorithm>
#include <climits>
#include <new>

#include "engine/2d/Node.h"
#include "engine/base/Retained.h"

namespace cocostudio {
namespace timeline {

const unsigned int ActionTimeline::MAX_EVENTS_PER_STEP = 100;
const unsigned int ActionTimeline::MAX_FRAMES_PER_STEP = 65536;

namespace {

// Comparator for upper_bound: finds the first frame whose index is greater than `index`.
bool before(int index, const Frame* frame) {
    return index < frame->getFrameIndex();
}

// Comparator for lower_bound: finds the first frame whose index is at least `index`.
bool after(const Frame* frame, int index) {
    return frame->getFrameIndex() < index;
}

} // namespace

// What a step (or a goto) may still do: key frames to apply, and frame events to deliver counted
// from `eventsAtStart` of the timeline's running count.
struct ActionTimeline::Budget {
    unsigned int frames;
    unsigned int events;
    unsigned int eventsAtStart;

    // The subtraction is unsigned, so the event count is still right after `_eventsDelivered`
    // wraps: with a start of 4294967290 and a count of 4 now, 10 events are counted.
    bool spent(unsigned int eventsDelivered) const { return frames == 0 || eventsDelivered - eventsAtStart >= events; }
};

// A step's moves over the frames (see jumpFrames), within its budget and while no handler has
// stopped or moved the timeline.
struct ActionTimeline::Walk {
    ActionTimeline& timeline;
    cocos2d::Node* root;
    Budget budget;
    unsigned int generation;

    bool deliver() { return timeline.applyPending(root, budget); }
    float speed() const { return timeline._timeSpeed; }
    // The walk stops when the budget is spent, when a handler has paused the timeline, or when a
    // goto has changed the generation.
    bool mayGoOn() const {
        return !budget.spent(timeline._eventsDelivered) && timeline._playing && timeline._generation == generation;
    }
    int nextKey(int index) const { return timeline.nextKeyIndex(index); }
    // When not looping, the timeline stops playing and the walk ends; when looping, `_playing` is
    // left alone.
    bool loopBack() {
        if (!timeline._loop)
            timeline._playing = false;
        return timeline._loop;
    }
};

// Null when allocation fails; otherwise the timeline is autoreleased.
ActionTimeline* ActionTimeline::create() {
    auto* timeline = new (std::nothrow) ActionTimeline();
    if (timeline)
        timeline->autorelease();
    return timeline;
}

void ActionTimeline::addFrame(Frame* frame) {
    if (!frame)
        return;
    // A new frame goes after all frames with the same index: with indices 0,5,5,9, adding a frame
    // at 5 inserts it at position 3.
    const auto at = std::upper_bound(_frames.begin(), _frames.end(), frame->getFrameIndex(), before);
    _frames.insert(static_cast<ssize_t>(at - _frames.begin()), frame);
}

// Keeps the index within 0 to duration - 1; with duration 60, 75 becomes 59 and -3 becomes 0, and
// with duration 0 the result is 0.
int ActionTimeline::clampIndex(int index) const {
    return std::max(0, std::min(index, _duration - 1));
}

// With frames at 2 and 10, index 3 gives 10 and index 10 gives INT_MAX.
int ActionTimeline::nextKeyIndex(int index) const {
    const auto next = std::upper_bound(_frames.begin(), _frames.end(), index, before);
    return next == _frames.end() ? INT_MAX : (*next)->getFrameIndex();
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) {
    gotoFrameAndPlay(startIndex, true);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) {
    gotoFrameAndPlay(startIndex, _duration - 1, loop);
}

// An end before the start is raised to the start; resumeAt 0 leaves every frame of the start index
// for the next step to apply.
void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    ++_generation;
    _startFrame = clampIndex(startIndex);
    _endFrame = std::max(_startFrame, clampIndex(endIndex));
    _playhead.frame = _startFrame;
    _playhead.time = _startFrame;
    _loop = loop;
    _playing = true;
    _playhead.resumeAt = 0;
}

void ActionTimeline::gotoFrameAndPause(int index) {
    ++_generation;
    _playhead.frame = clampIndex(index);
    _playhead.time = _playhead.frame;
    _playing = false;
    _playhead.resumeAt = -1;
    cocos2d::Node* root = getRunningNode();
    if (!root)
        return;
    // A frame's handler may release the timeline and remove the tree.
    const cocos2d::Retained<ActionTimeline> self(this);
    const cocos2d::Retained<cocos2d::Node> tree(root);
    _playhead.resumeAt = 0;
    // No limit on frames or events, so every frame of the paused index is applied in this call.
    Budget budget{UINT_MAX, UINT_MAX, _eventsDelivered};
    applyPending(root, budget);
    // Drops what `_nodes` learned of the tree, since the tree may change before the next call.
    _nodes.forgetTree();
}

// The callback is copied before it is called, so a handler that replaces or clears it does not
// destroy the function that is running; the count moves only when a callback is set.
void ActionTimeline::emitFrameEvent(Frame* frame) {
    if (FrameEventCallFunc callback = _frameEventCallback) {
        ++_eventsDelivered;
        callback(frame);
    }
}

// Only the duration, the speed and clones of the frames are copied; the copy starts paused at
// frame 0 with no callback.
ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* timeline = create();
    if (!timeline)
        return nullptr;
    timeline->_duration = _duration;
    timeline->_timeSpeed = _timeSpeed;
    for (Frame* frame : _frames)
        timeline->_frames.pushBack(frame->clone());
    return timeline;
}

void ActionTimeline::startWithTarget(cocos2d::Node* target) {
    Action::startWithTarget(target);
    // A new target means a different tree, so nothing remembered from the old one is kept.
    _nodes.clear();
}

bool ActionTimeline::applyPending(cocos2d::Node* root, Budget& budget) {
    const unsigned int generation = _generation;
    // first and last bound the frames whose index equals `_playhead.frame`.
    const auto first = std::lower_bound(_frames.begin(), _frames.end(), _playhead.frame, after);
    const auto last = std::upper_bound(first, _frames.end(), _playhead.frame, before);
    const int count = static_cast<int>(last - first);
    int applied = std::min(_playhead.resumeAt, count);
    // A copy: a frame's handler may change the frames.
    cocos2d::Vector<Frame*> due;
    // The frames are copied up to the remaining frame budget; those after the cut-off wait for a
    // later step.
    for (auto frame = first + applied; frame != last && static_cast<unsigned int>(due.size()) < budget.frames; ++frame)
        due.pushBack(*frame);
    for (Frame* frame : due) {
        if (budget.spent(_eventsDelivered))
            return false;
        const unsigned int events = _eventsDelivered;
        // A frame uses up budget even when its node is not found and nothing is applied.
        --budget.frames;
        if (cocos2d::Node* node = _nodes.find(root, frame->getNodeName()))
            frame->onEnter(this, node);
        // A delivered event may have changed the tree, so the remembered nodes are dropped.
        if (_eventsDelivered != events)
            _nodes.forgetTree();
        if (_generation != generation || _target != root || getRunningNode() != root)
            return false;
        // Progress is recorded after each frame. With 5 frames at an index and a budget of 3,
        // resumeAt ends at 3, the function returns false, and the next step starts with the fourth
        // frame.
        _playhead.resumeAt = ++applied;
    }
    if (applied < count)
        return false;
    // -1 marks every frame of this index as applied.
    _playhead.resumeAt = -1;
    return true;
}

void ActionTimeline::step(float delta) {
    cocos2d::Node* root = getRunningNode();
    // Does nothing while paused, while not running on a node, or while the duration is 0.
    if (!_playing || !root || _duration <= 0)
        return;
    // A frame's handler may stop the action, which may release it and the tree.
    const cocos2d::Retained<ActionTimeline> self(this);
    const cocos2d::Retained<cocos2d::Node> tree(root);
    // Each step gets a fresh budget: 65536 frames, and 100 events counted from the current total.
    Walk walk{*this, root, Budget{MAX_FRAMES_PER_STEP, MAX_EVENTS_PER_STEP, _eventsDelivered}, _generation};
    // However long the step, at most one pass over the frames is applied.
    const int span = _endFrame - _startFrame + 1;
    jumpFrames(walk, _playhead, FrameRun{_startFrame, _endFrame, span, span}, delta);
    // The tree may change between steps, so the remembered nodes are dropped.
    _nodes.forgetTree();
}

} // namespace timeline
} // namespace cocostudio
