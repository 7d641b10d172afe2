/*
 * Reads a skeleton file into a SkeletonData. readFile has readFormatFile parse and check the
 * document, then requires an "animations" array and passes each entry to readAnimation, which
 * takes its name and duration and hands each member of an optional "events" array to readEvent.
 * The first fault ends the whole read with one log line naming the file, the animation index and
 * the member path, and readFile returns null rather than partial data. Each animation's events are
 * left sorted by time, and findAnimation looks animations up by name.
 */
#include "engine/spine/SkeletonData.h"

#include "engine/base/Log.h"
#include "engine/base/data/JsonFields.h"
#include "engine/base/data/JsonFile.h"

#include <algorithm>
#include <cmath>

namespace spine {

namespace {

using rapidjson::Value;
namespace json = cocos2d::json;

const char* const kReader = "SkeletonData";
constexpr rapidjson::SizeType kMaxAnimations = 1024;
constexpr rapidjson::SizeType kMaxEvents = 4096;
// Shorter animations would loop thousands of times a frame.
constexpr float kMinDuration = 0.001f;

// Writes `out` only when the member is a number from 0 to 1e6 seconds; the double is narrowed to
// float afterwards.
bool readSeconds(const Value& object, const char* key, float* out) {
    double seconds = 0;
    if (!json::numberMember(object, key, 0, 1e6, &seconds))
        return false;
    *out = static_cast<float>(seconds);
    return true;
}

// An optional member of one JSON type; false when it is there with another type.
template <class Check, class Read>
bool optional(const Value& object, const char* key, Check check, Read read) {
    const Value* member = json::member(object, key);
    if (!member)
        return true;
    if (!check(*member))
        return false;
    read(*member);
    return true;
}

// False, with the fault in `fault`, for an event that is not well formed.
bool readEvent(const Value& value, float duration, TimedEvent* out, const char** fault) {
    *fault = "expected {\"time\": seconds within the duration, \"name\": string, \"int\", \"float\", \"string\"}";
    // The fault text is set before any check, so every false return carries it; a time equal to
    // the duration is accepted, one past it is not.
    if (!value.IsObject() || !readSeconds(value, "time", &out->time) || out->time > duration)
        return false;
    if (!json::stringMember(value, "name", &out->data.name))
        return false;
    // The three members are checked in order and the chain stops at the first mistyped one;
    // "float" also rejects non-finite numbers, and the values land in the EventData defaults.
    return optional(
               value, "int", [](const Value& v) { return v.IsInt(); },
               [&](const Value& v) { out->data.intValue = v.GetInt(); }) &&
           optional(
               value, "float", [](const Value& v) { return v.IsNumber() && std::isfinite(v.GetDouble()); },
               [&](const Value& v) { out->data.floatValue = static_cast<float>(v.GetDouble()); }) &&
           optional(
               value, "string", [](const Value& v) { return v.IsString(); },
               [&](const Value& v) { out->data.stringValue.assign(v.GetString(), v.GetStringLength()); });
}

// The name is read first so that later faults can be prefixed with it, as in "walk.events[3]:
// ...".
bool readAnimation(const Value& value, Animation* out, std::string* fault) {
    if (!json::stringMember(value, "name", &out->name)) {
        *fault = "expected an object with a \"name\" string";
        return false;
    }
    // A duration of 0.0005 fails here even though readSeconds accepts it, because it is below
    // kMinDuration.
    if (!readSeconds(value, "duration", &out->duration) || out->duration < kMinDuration) {
        *fault = out->name + ".duration: expected at least 0.001 seconds";
        return false;
    }
    const Value* events = json::member(value, "events");
    // An animation without an "events" member is valid and has no events.
    if (!events)
        return true;
    if (!events->IsArray() || events->Size() > kMaxEvents) {
        *fault = out->name + ".events: expected an array of at most 4096 events";
        return false;
    }
    for (rapidjson::SizeType i = 0; i < events->Size(); ++i) {
        TimedEvent event;
        const char* message = nullptr;
        if (!readEvent((*events)[i], out->duration, &event, &message)) {
            *fault = out->name + ".events[" + std::to_string(i) + "]: " + message;
            return false;
        }
        out->events.push_back(std::move(event));
    }
    // Sorting is stable, so events with the same time keep their file order.
    std::stable_sort(out->events.begin(), out->events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    return true;
}

} // namespace

// Version 1 of the format is required; an "animations" member that is missing, not an array or
// longer than 1024 entries rejects the file.
std::shared_ptr<const SkeletonData> SkeletonData::readFile(const std::string& fileName) {
    rapidjson::Document document;
    if (!cocos2d::readFormatFile(fileName, "zant-skeleton", 1, kReader, document))
        return nullptr;
    const Value* animations = json::arrayMember(document, "animations");
    if (!animations || animations->Size() > kMaxAnimations) {
        cocos2d::log("%s: %s: animations: expected an array of at most 1024 animations", kReader, fileName.c_str());
        return nullptr;
    }
    // The data is returned only after every animation has been read.
    auto data = std::make_shared<SkeletonData>();
    for (rapidjson::SizeType i = 0; i < animations->Size(); ++i) {
        Animation animation;
        std::string fault;
        if (!readAnimation((*animations)[i], &animation, &fault)) {
            cocos2d::log("%s: %s: animations[%u]: %s", kReader, fileName.c_str(), i, fault.c_str());
            return nullptr;
        }
        data->_animations.push_back(std::move(animation));
    }
    return data;
}

// A linear search; when two animations share a name, the first one in the file wins.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const Animation& animation : _animations)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

} // namespace spine
