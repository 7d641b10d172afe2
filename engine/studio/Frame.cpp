/*
 * Makes and copies the two kinds of timeline frame. Each create goes through autoreleased, which
 * gives null when allocation fails. Each clone copies the index and node name through copyInto and
 * then its own field. Reaching an EventFrame hands it to the timeline's emitFrameEvent, and
 * reaching a VisibleFrame sets its node's visibility.
 */
#include "engine/studio/Frame.h"

#include <new>

#include "engine/2d/Node.h"
#include "engine/studio/ActionTimeline.h"

namespace cocostudio {
namespace timeline {

namespace {

template <class F>
F* autoreleased() {
    auto* frame = new (std::nothrow) F();
    if (frame)
        frame->autorelease();
    return frame;
}

} // namespace

void Frame::copyInto(Frame* frame) const {
    frame->_frameIndex = _frameIndex;
    frame->_nodeName = _nodeName;
}

EventFrame* EventFrame::create() {
    return autoreleased<EventFrame>();
}

void EventFrame::onEnter(ActionTimeline* timeline, cocos2d::Node*) {
    timeline->emitFrameEvent(this);
}

Frame* EventFrame::clone() const {
    // When create fails, clone returns that null without copying anything.
    EventFrame* frame = create();
    if (frame) {
        copyInto(frame);
        frame->_event = _event;
    }
    return frame;
}

VisibleFrame* VisibleFrame::create() {
    return autoreleased<VisibleFrame>();
}

void VisibleFrame::onEnter(ActionTimeline*, cocos2d::Node* node) {
    node->setVisible(_visible);
}

Frame* VisibleFrame::clone() const {
    VisibleFrame* frame = create();
    if (frame) {
        copyInto(frame);
        frame->_visible = _visible;
    }
    return frame;
}

} // namespace timeline
} // namespace cocostudio
