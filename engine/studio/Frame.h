#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace cocos2d {
class Node;
}

namespace cocostudio {
namespace timeline {

class ActionTimeline;

// A key of a timeline: at its frame index, it does something to a node of the timeline's target
// (the one named `getNodeName`, the target itself for "").
class Frame : public cocos2d::Ref {
public:
    int getFrameIndex() const { return _frameIndex; }
    void setFrameIndex(int index) { _frameIndex = index; }
    const std::string& getNodeName() const { return _nodeName; }
    void setNodeName(const std::string& name) { _nodeName = name; }

    // The timeline reached the frame; `node` is the node it applies to.
    virtual void onEnter(ActionTimeline* timeline, cocos2d::Node* node) = 0;
    // A new (autoreleased) frame like this one.
    virtual Frame* clone() const = 0;

protected:
    Frame() = default;
    void copyInto(Frame* frame) const;

private:
    int _frameIndex = 0;
    std::string _nodeName;
};

// Hands its event text to the timeline's frame event callback.
class EventFrame : public Frame {
public:
    static EventFrame* create();

    const std::string& getEvent() const { return _event; }
    void setEvent(const std::string& event) { _event = event; }

    void onEnter(ActionTimeline* timeline, cocos2d::Node* node) override;
    Frame* clone() const override;

private:
    std::string _event;
};

// Shows or hides its node.
class VisibleFrame : public Frame {
public:
    static VisibleFrame* create();

    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }

    void onEnter(ActionTimeline* timeline, cocos2d::Node* node) override;
    Frame* clone() const override;

private:
    bool _visible = true;
};

} // namespace timeline
} // namespace cocostudio
