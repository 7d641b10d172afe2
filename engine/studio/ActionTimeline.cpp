#include "engine/studio/ActionTimeline.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>

#include "engine/2d/Node.h"

namespace cocostudio {
namespace timeline {

namespace {

constexpr double kFramesPerSecond = 60.0;

// The node named `name` in the tree under `root` (breadth first), the root itself for "".
cocos2d::Node* findNode(cocos2d::Node* root, const std::string& name) {
    if (name.empty())
        return root;
    std::deque<cocos2d::Node*> queue{root};
    while (!queue.empty()) {
        cocos2d::Node* node = queue.front();
        queue.pop_front();
        if (node->getName() == name)
            return node;
        for (cocos2d::Node* child : node->getChildren())
            queue.push_back(child);
    }
    return nullptr;
}

} // namespace

ActionTimeline* ActionTimeline::create() {
    auto* timeline = new (std::nothrow) ActionTimeline();
    if (timeline)
        timeline->autorelease();
    return timeline;
}

void ActionTimeline::addFrame(Frame* frame) {
    if (!frame)
        return;
    const auto after = std::upper_bound(_frames.begin(), _frames.end(), frame->getFrameIndex(),
                                        [](int index, Frame* other) { return index < other->getFrameIndex(); });
    _frames.insert(static_cast<ssize_t>(after - _frames.begin()), frame);
}

int ActionTimeline::clampIndex(int index) const {
    return std::max(0, std::min(index, _duration - 1));
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) {
    gotoFrameAndPlay(startIndex, true);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) {
    gotoFrameAndPlay(startIndex, _duration - 1, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    _startFrame = clampIndex(startIndex);
    _endFrame = std::max(_startFrame, clampIndex(endIndex));
    _currentFrame = _startFrame;
    _time = _startFrame;
    _loop = loop;
    _playing = true;
    _startPending = true;
}

void ActionTimeline::gotoFrameAndPause(int index) {
    _currentFrame = clampIndex(index);
    _time = _currentFrame;
    _playing = false;
    _startPending = false;
    if (_target)
        applyFrames(_currentFrame);
}

void ActionTimeline::emitFrameEvent(Frame* frame) {
    if (FrameEventCallFunc callback = _frameEventCallback)
        callback(frame);
}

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

bool ActionTimeline::applyFrames(int index) {
    // A copy: a frame's callback may change the frames, or stop the action (dropping its target).
    const cocos2d::Vector<Frame*> frames = _frames;
    for (Frame* frame : frames) {
        if (frame->getFrameIndex() != index)
            continue;
        if (!_target)
            return false;
        if (cocos2d::Node* node = findNode(_target, frame->getNodeName()))
            frame->onEnter(this, node);
    }
    return _target != nullptr;
}

void ActionTimeline::step(float delta) {
    if (!_playing || !_target || _duration <= 0)
        return;
    // A frame's callback may stop the action, which may release it.
    retain();
    bool running = !_startPending || applyFrames(_currentFrame);
    _startPending = false;
    const double speed = std::isfinite(_timeSpeed) && _timeSpeed > 0 ? _timeSpeed : 0.0;
    const double seconds = std::isfinite(delta) && delta > 0 ? delta : 0.0;
    _time += seconds * kFramesPerSecond * speed;
    // However long the step, at most one pass over the frames is applied.
    const int span = _endFrame - _startFrame + 1;
    for (int passed = 0; running && _playing && _currentFrame < std::floor(_time) && passed < span; ++passed) {
        if (_currentFrame == _endFrame) {
            if (!_loop) {
                _playing = false;
                break;
            }
            _currentFrame = _startFrame;
            _time -= span;
        } else {
            ++_currentFrame;
        }
        running = applyFrames(_currentFrame);
    }
    if (_currentFrame < std::floor(_time))
        _time = _currentFrame;
    release();
}

} // namespace timeline
} // namespace cocostudio
