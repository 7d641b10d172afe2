#include "engine/studio/ActionTimelineCache.h"

#include "engine/base/Log.h"
#include "engine/studio/SceneFile.h"

namespace cocostudio {
namespace timeline {

namespace {

using rapidjson::Value;

ActionTimelineCache* s_instance = nullptr;
const char* const kReader = "ActionTimelineCache";
constexpr rapidjson::SizeType kMaxFrames = 65536;
constexpr int kMaxDuration = 1000000;

// The frame a frame object describes; null when it is not well formed.
Frame* readFrame(const Value& value, int duration) {
    if (!value.IsObject())
        return nullptr;
    const auto type = value.FindMember("type");
    const auto index = value.FindMember("frame");
    const auto node = value.FindMember("node");
    if (type == value.MemberEnd() || !type->value.IsString() || index == value.MemberEnd() || !index->value.IsInt() ||
        index->value.GetInt() < 0 || index->value.GetInt() >= duration ||
        (node != value.MemberEnd() && !node->value.IsString()))
        return nullptr;
    const std::string kind = type->value.GetString();
    Frame* frame = nullptr;
    if (kind == "event") {
        const auto event = value.FindMember("event");
        if (event == value.MemberEnd() || !event->value.IsString())
            return nullptr;
        EventFrame* eventFrame = EventFrame::create();
        eventFrame->setEvent(std::string(event->value.GetString(), event->value.GetStringLength()));
        frame = eventFrame;
    } else if (kind == "visible") {
        const auto visible = value.FindMember("visible");
        if (visible == value.MemberEnd() || !visible->value.IsBool())
            return nullptr;
        VisibleFrame* visibleFrame = VisibleFrame::create();
        visibleFrame->setVisible(visible->value.GetBool());
        frame = visibleFrame;
    } else {
        return nullptr;
    }
    frame->setFrameIndex(index->value.GetInt());
    if (node != value.MemberEnd())
        frame->setNodeName(node->value.GetString());
    return frame;
}

// The timeline of a scene document; null, with a log line, when it is not well formed.
ActionTimeline* readTimeline(const rapidjson::Document& document, const std::string& fileName) {
    ActionTimeline* timeline = ActionTimeline::create();
    const auto section = document.FindMember("timeline");
    if (section == document.MemberEnd())
        return timeline;
    const Value& value = section->value;
    const auto duration = value.IsObject() ? value.FindMember("duration") : value.MemberEnd();
    if (!value.IsObject() || duration == value.MemberEnd() || !duration->value.IsInt() ||
        duration->value.GetInt() < 1 || duration->value.GetInt() > kMaxDuration) {
        cocos2d::log("%s: %s: timeline.duration: expected 1 to 1000000 frames", kReader, fileName.c_str());
        return nullptr;
    }
    timeline->setDuration(duration->value.GetInt());
    const auto frames = value.FindMember("frames");
    if (frames == value.MemberEnd())
        return timeline;
    if (!frames->value.IsArray() || frames->value.Size() > kMaxFrames) {
        cocos2d::log("%s: %s: timeline.frames: expected an array of at most 65536 frames", kReader, fileName.c_str());
        return nullptr;
    }
    for (rapidjson::SizeType i = 0; i < frames->value.Size(); ++i) {
        Frame* frame = readFrame(frames->value[i], timeline->getDuration());
        if (!frame) {
            cocos2d::log("%s: %s: timeline.frames[%u]: expected {\"type\": \"event\" or \"visible\", \"frame\": 0 "
                         "to duration - 1, \"node\": name, \"event\": text or \"visible\": true/false}",
                         kReader, fileName.c_str(), i);
            return nullptr;
        }
        timeline->addFrame(frame);
    }
    return timeline;
}

ActionTimeline* readTimelineFile(const std::string& fileName) {
    rapidjson::Document document;
    return cocos2d::readSceneFile(fileName, kReader, document) ? readTimeline(document, fileName) : nullptr;
}

} // namespace

ActionTimelineCache* ActionTimelineCache::getInstance() {
    if (!s_instance)
        s_instance = new ActionTimelineCache();
    return s_instance;
}

void ActionTimelineCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithFile(const std::string& fileName) {
    if (ActionTimeline* kept = _animationActions.at(fileName))
        return kept;
    ActionTimeline* timeline = readTimelineFile(fileName);
    if (timeline)
        _animationActions.insert(fileName, timeline);
    return timeline;
}

ActionTimeline* ActionTimelineCache::createAction(const std::string& fileName) {
    ActionTimeline* timeline = loadAnimationActionWithFile(fileName);
    return timeline ? timeline->clone() : nullptr;
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersForSimulator(const std::string& fileName) {
    return readTimelineFile(fileName);
}

} // namespace timeline
} // namespace cocostudio
