/*
 * Loads the timeline section of scene files and keeps one timeline per file name. readTimelineFile
 * has readSceneFile parse the document; readTimeline checks the duration and builds the frames
 * through readFrame, and a single bad frame rejects the whole file with a log line.
 * loadAnimationActionWithFile keeps a timeline that was read in the Map under its file name, and
 * createAction hands out clones of it, so the kept timeline itself is never run. The simulator
 * path reads the file afresh and keeps nothing. The cache is a lazily made singleton that
 * destroyInstance deletes.
 */
#include "engine/studio/ActionTimelineCache.h"

#include "engine/base/Log.h"
#include "engine/base/data/JsonFields.h"
#include "engine/studio/SceneFile.h"

#include <algorithm>
#include <vector>

namespace cocostudio {
namespace timeline {

namespace {

using rapidjson::Value;
namespace json = cocos2d::json;

ActionTimelineCache* s_instance = nullptr;
const char* const kReader = "ActionTimelineCache";
constexpr rapidjson::SizeType kMaxFrames = 65536;
constexpr int kMaxDuration = 1000000;

// The frame a frame object describes; null when it is not well formed.
Frame* readFrame(const Value& value, int duration) {
    std::string kind;
    int index = 0;
    std::string node;
    // "node" is optional, but when present it must be a string.
    const bool named = json::member(value, "node") != nullptr;
    // The frame index must lie within the timeline: with duration 60, 0 to 59.
    if (!json::stringMember(value, "type", &kind) || !json::intMember(value, "frame", 0, duration - 1, &index) ||
        (named && !json::stringMember(value, "node", &node)))
        return nullptr;
    Frame* frame = nullptr;
    // The type chooses the frame class, and any type other than "event" or "visible" is rejected.
    // The frame is created only after its own member has been checked.
    if (kind == "event") {
        std::string event;
        if (!json::stringMember(value, "event", &event))
            return nullptr;
        EventFrame* eventFrame = EventFrame::create();
        eventFrame->setEvent(event);
        frame = eventFrame;
    } else if (kind == "visible") {
        bool visible = false;
        if (!json::boolMember(value, "visible", &visible))
            return nullptr;
        VisibleFrame* visibleFrame = VisibleFrame::create();
        visibleFrame->setVisible(visible);
        frame = visibleFrame;
    } else {
        return nullptr;
    }
    frame->setFrameIndex(index);
    // Without "node", the frame keeps its default node name.
    if (named)
        frame->setNodeName(node);
    return frame;
}

// The timeline of a scene document; null, with a log line, when it is not well formed.
ActionTimeline* readTimeline(const rapidjson::Document& document, const std::string& fileName) {
    // The timeline is created first, so a document with no "timeline" section yields an empty
    // timeline with duration 0. On a later fault it is dropped, being autoreleased.
    ActionTimeline* timeline = ActionTimeline::create();
    const Value* section = json::member(document, "timeline");
    if (!section)
        return timeline;
    int duration = 0;
    // The duration is required once the section exists, and must be from 1 to 1000000 frames.
    if (!json::intMember(*section, "duration", 1, kMaxDuration, &duration)) {
        cocos2d::log("%s: %s: timeline.duration: expected 1 to 1000000 frames", kReader, fileName.c_str());
        return nullptr;
    }
    timeline->setDuration(duration);
    const Value* frames = json::member(*section, "frames");
    if (!frames)
        return timeline;
    if (!frames->IsArray() || frames->Size() > kMaxFrames) {
        cocos2d::log("%s: %s: timeline.frames: expected an array of at most 65536 frames", kReader, fileName.c_str());
        return nullptr;
    }
    std::vector<Frame*> read; // autoreleased
    read.reserve(frames->Size());
    for (rapidjson::SizeType i = 0; i < frames->Size(); ++i) {
        Frame* frame = readFrame((*frames)[i], duration);
        if (!frame) {
            cocos2d::log("%s: %s: timeline.frames[%u]: expected {\"type\": \"event\" or \"visible\", \"frame\": 0 "
                         "to duration - 1, \"node\": name, \"event\": text or \"visible\": true/false}",
                         kReader, fileName.c_str(), i);
            return nullptr;
        }
        read.push_back(frame);
    }
    // In index order first, so each frame joins the timeline at its end: a file listing its
    // frames backwards costs no more than one in order.
    std::stable_sort(read.begin(), read.end(),
                     [](const Frame* a, const Frame* b) { return a->getFrameIndex() < b->getFrameIndex(); });
    for (Frame* frame : read)
        timeline->addFrame(frame);
    return timeline;
}

ActionTimeline* readTimelineFile(const std::string& fileName) {
    rapidjson::Document document;
    // Null when readSceneFile fails; readTimeline is called only on a parsed document.
    return cocos2d::readSceneFile(fileName, kReader, document) ? readTimeline(document, fileName) : nullptr;
}

} // namespace

ActionTimelineCache* ActionTimelineCache::getInstance() {
    if (!s_instance)
        s_instance = new ActionTimelineCache();
    return s_instance;
}

void ActionTimelineCache::destroyInstance() {
    // Deleting the cache drops its Map along with the timelines it kept; the next getInstance
    // builds an empty cache.
    delete s_instance;
    s_instance = nullptr;
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithFile(const std::string& fileName) {
    // A file found in the Map is returned without being read again. A failed read is not kept, so
    // the next call tries the file again.
    if (ActionTimeline* kept = _animationActions.at(fileName))
        return kept;
    ActionTimeline* timeline = readTimelineFile(fileName);
    if (timeline)
        _animationActions.insert(fileName, timeline);
    return timeline;
}

ActionTimeline* ActionTimelineCache::createAction(const std::string& fileName) {
    ActionTimeline* timeline = loadAnimationActionWithFile(fileName);
    // Each caller gets its own clone, so playing it leaves the kept timeline untouched.
    return timeline ? timeline->clone() : nullptr;
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersForSimulator(const std::string& fileName) {
    // The result is not inserted, so any timeline already kept under this name stays as it was.
    return readTimelineFile(fileName);
}

} // namespace timeline
} // namespace cocostudio
