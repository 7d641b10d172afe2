/*
 * A skeleton node that plays animations through an AnimationState. Names are looked up in the
 * loaded skeleton data, and entries are set or queued on the state. Each scheduled update advances
 * the state by the scaled delta and hands the resulting notices to the matching listeners, in
 * order.
 */
#include "engine/spine/SkeletonAnimation.h"

#include <new>

#include "engine/base/Log.h"

namespace spine {

SkeletonAnimation::SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
    : SkeletonRenderer(skeletonDataFile, atlasFile, scale) {
    // Scheduled at construction, so update runs each frame once the node is running.
    scheduleUpdate();
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                     float scale) {
    // Allocation failure gives null instead of throwing; on success the caller gets an
    // autoreleased node.
    auto* node = new (std::nothrow) SkeletonAnimation(skeletonDataFile, atlasFile, scale);
    if (node)
        node->autorelease();
    return node;
}

const Animation* SkeletonAnimation::animationNamed(const std::string& name) const {
    const SkeletonData* data = getSkeletonData();
    // Missing skeleton data or an unknown name gives null and a log line, and the callers then
    // return null without touching the state.
    const Animation* animation = data ? data->findAnimation(name) : nullptr;
    if (!animation)
        cocos2d::log("Spine: Animation not found: %s", name.c_str());
    return animation;
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    const Animation* animation = animationNamed(name);
    return animation ? _state.setAnimation(trackIndex, animation, loop) : nullptr;
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    const Animation* animation = animationNamed(name);
    return animation ? _state.addAnimation(trackIndex, animation, loop, delay) : nullptr;
}

// A listener may replace itself, or set animations, while it runs: it is called through a copy.
void SkeletonAnimation::deliver(AnimationNotice& notice) {
    using Kind = AnimationNotice::Kind;
    switch (notice.kind) {
    case Kind::Start:
        if (StartListener listener = _startListener)
            listener(notice.trackIndex);
        break;
    case Kind::End:
        if (EndListener listener = _endListener)
            listener(notice.trackIndex);
        break;
    case Kind::Complete:
        if (CompleteListener listener = _completeListener)
            listener(notice.trackIndex, notice.loopCount);
        break;
    case Kind::Event:
        if (EventListener listener = _eventListener)
            listener(notice.trackIndex, &notice.event);
        break;
    }
}

void SkeletonAnimation::update(float delta) {
    Node::update(delta);
    // The time scale is applied first. A negative scale makes the delta negative, which the state
    // treats as no time. Scale 0.5 over 1/60 s gives 1/120 s.
    std::vector<AnimationNotice> notices = _state.update(delta * _timeScale);
    // Notices are delivered after the whole state update. Entries a listener sets are reported by
    // the next update.
    for (AnimationNotice& notice : notices)
        deliver(notice);
}

} // namespace spine
