#pragma once

#include <functional>

#include "engine/2d/Action.h"
#include "engine/base/data/Vector.h"
#include "engine/studio/Frame.h"

namespace cocostudio {
namespace timeline {

// Plays frames on a node tree: run it on the tree's root (Node::runAction), then play it. Its
// frames are applied as the timeline passes them (60 frames a second times the time speed), in
// order, from its step; it runs until it is stopped.
class ActionTimeline : public cocos2d::Action {
public:
    using FrameEventCallFunc = std::function<void(Frame*)>;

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
    // Applies the frames of the index now (with a target) and stays there.
    void gotoFrameAndPause(int index);
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    int getCurrentFrame() const { return _currentFrame; }
    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }

    void setFrameEventCallFunc(const FrameEventCallFunc& callback) { _frameEventCallback = callback; }
    void clearFrameEventCallFunc() { _frameEventCallback = nullptr; }
    // Called by event frames.
    void emitFrameEvent(Frame* frame);

    ActionTimeline* clone() const override;
    ActionTimeline* reverse() const override { return nullptr; }
    bool isDone() const override { return false; }
    void step(float delta) override;

private:
    ActionTimeline() = default;
    int clampIndex(int index) const;
    // Applies the frames of `index`; false when a frame stopped the timeline.
    bool applyFrames(int index);

    cocos2d::Vector<Frame*> _frames;
    int _duration = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    int _currentFrame = 0;
    double _time = 0.0; // frames
    bool _loop = false;
    bool _playing = false;
    bool _startPending = false;
    float _timeSpeed = 1.0f;
    FrameEventCallFunc _frameEventCallback;
};

} // namespace timeline
} // namespace cocostudio
