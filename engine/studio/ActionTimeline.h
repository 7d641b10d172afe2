#pragma once

#include <functional>

#include "engine/2d/Action.h"
#include "engine/base/data/Vector.h"
#include "engine/studio/Frame.h"
#include "engine/studio/FrameJumps.h"
#include "engine/studio/TimelineNodes.h"

namespace cocostudio {
namespace timeline {

// Plays frames on a node tree: run it on the tree's root (Node::runAction), then play it. Its
// frames are applied as the timeline passes them (60 frames a second times the time speed), in
// order, from its step; it runs until it is stopped. A step jumps from key frame to key frame,
// so its cost follows the frames it applies, not the frames it passes.
class ActionTimeline : public cocos2d::Action {
public:
    using FrameEventCallFunc = std::function<void(Frame*)>;

    // The frame events one step delivers at most, as the Scheduler bounds an entry's firings in
    // one step: the timeline stops at the frame of the last one and drops the rest of the step's
    // time, so the events after it come with the next steps, none lost.
    static const unsigned int MAX_EVENTS_PER_STEP;
    // The key frames one step applies at most (a file holds as many), bounded the same way.
    static const unsigned int MAX_FRAMES_PER_STEP;

    static ActionTimeline* create();

    // Keeps the frame in frame index order (after frames of the same index).
    void addFrame(Frame* frame);
    const cocos2d::Vector<Frame*>& getFrames() const { return _frames; }
    // The last frame index is duration - 1.
    void setDuration(int duration) { _duration = duration; }
    int getDuration() const { return _duration; }

    // Plays from startIndex (its frames applied by the next step) to endIndex (default: the last
    // frame), then stops there or starts again. Indices are clamped into the timeline.
    void gotoFrameAndPlay(int startIndex);
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    // Applies the frames of the index now (while it runs on a node) and stays there.
    void gotoFrameAndPause(int index);
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    int getCurrentFrame() const { return _playhead.frame; }
    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }

    void setFrameEventCallFunc(const FrameEventCallFunc& callback) { _frameEventCallback = callback; }
    void clearFrameEventCallFunc() { _frameEventCallback = nullptr; }
    // Called by event frames.
    void emitFrameEvent(Frame* frame);

    ActionTimeline* clone() const override;
    ActionTimeline* reverse() const override { return nullptr; }
    bool isDone() const override { return false; }
    void startWithTarget(cocos2d::Node* target) override;
    void step(float delta) override;

private:
    struct Budget;
    struct Walk;

    ActionTimeline() = default;
    int clampIndex(int index) const;
    // The first frame index after `index` that has frames; INT_MAX when none.
    int nextKeyIndex(int index) const;
    // Applies the frames of the current index from the `_playhead.resumeAt`-th on, within the
    // budget; false when the step must end: the budget ran out (the rest waits in
    // `_playhead.resumeAt`), or a frame's handler stopped the timeline, moved it or took it off
    // `root`.
    bool applyPending(cocos2d::Node* root, Budget& budget);

    cocos2d::Vector<Frame*> _frames;
    TimelineNodes _nodes;
    int _duration = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    // Its frame is the current index; the frames of it already applied make its resumeAt.
    Playhead _playhead;
    bool _loop = false;
    bool _playing = false;
    // Moved on by every goto, so a step or goto under way sees that a handler moved the timeline.
    unsigned int _generation = 0;
    unsigned int _eventsDelivered = 0; // counts on, wrapping
    float _timeSpeed = 1.0f;
    FrameEventCallFunc _frameEventCallback;
};

} // namespace timeline
} // namespace cocostudio
