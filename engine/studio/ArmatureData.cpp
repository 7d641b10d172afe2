/*
 * Reads an armature file's JSON into ArmatureFileData: the "images" strings, then each armature
 * with its "bones" names and its "movements", and each movement with its frame events. Every
 * reader returns false at the first fault and records it in a Fault with a dotted place. readArray
 * hands each element its own path, so a place can read
 * document.armatures[0].movements[2].frameEvents[1]. The && chains and early returns stop reading
 * there, so readFile logs only that first fault and returns null.
 */
#include "engine/studio/ArmatureData.h"

#include "engine/base/Log.h"
#include "engine/base/data/JsonFields.h"
#include "engine/base/data/JsonFile.h"

#include <algorithm>

namespace cocostudio {

namespace {

using rapidjson::Value;
namespace json = cocos2d::json;

const char* const kReader = "ArmatureDataManager";
// Bounds every array the readers accept; a 5000-item "bones" array fails at its own place and is
// not read.
constexpr rapidjson::SizeType kMaxItems = 4096;
// The upper bound passed to json::intMember for durations and event frames, matching the "1 to
// 1000000" text of the fault messages.
constexpr int kMaxFrames = 1000000;

// The place and text of the first fault.
struct Fault {
    std::string place;
    std::string message;
};

// Returns false so that a reader can record the fault and leave in one statement.
bool fail(Fault* fault, std::string place, const char* message) {
    *fault = Fault{std::move(place), message};
    return false;
}

bool readInt(const Value& object, const char* key, int least, int* out) {
    return json::intMember(object, key, least, kMaxFrames, out);
}

// An optional array of at most kMaxItems; each element goes through `read`.
template <class Read>
bool readArray(const Value& object, const char* key, const std::string& place, Fault* fault, Read read) {
    const Value* array = json::member(object, key);
    // An absent key is no fault, and the result keeps what it had: an armature with no "bones"
    // keeps an empty list.
    if (!array)
        return true;
    if (!array->IsArray() || array->Size() > kMaxItems)
        return fail(fault, place + "." + key, "expected an array of at most 4096 items");
    for (rapidjson::SizeType i = 0; i < array->Size(); ++i)
        if (!read((*array)[i], place + "." + key + "[" + std::to_string(i) + "]"))
            return false;
    return true;
}

bool readStringItem(const Value& value, const std::string& place, Fault* fault, std::vector<std::string>* out) {
    if (!value.IsString())
        return fail(fault, place, "expected a string");
    out->emplace_back(value.GetString(), value.GetStringLength());
    return true;
}

bool readMovement(const Value& value, const std::string& place, Fault* fault, MovementData* out) {
    if (!value.IsObject() || !json::stringMember(value, "name", &out->name))
        return fail(fault, place + ".name", "expected a string");
    // The duration is read before the frame events because each event frame is checked against it
    // below.
    if (!readInt(value, "duration", 1, &out->duration))
        return fail(fault, place + ".duration", "expected a whole number of frames, 1 to 1000000");
    // Without "loop", the movement keeps MovementData's default of false.
    if (const Value* loop = json::member(value, "loop")) {
        if (!loop->IsBool())
            return fail(fault, place + ".loop", "expected true or false");
        out->loop = loop->GetBool();
    }
    const bool read = readArray(value, "frameEvents", place, fault, [&](const Value& item, const std::string& at) {
        FrameEventData event;
        // The frame must be below the duration: with a duration of 30, frames 0 to 29 pass and 30
        // fails.
        if (!item.IsObject() || !json::stringMember(item, "bone", &event.bone) ||
            !json::stringMember(item, "event", &event.event) || !readInt(item, "frame", 0, &event.frame) ||
            event.frame >= out->duration)
            return fail(fault, at, "expected {\"bone\": string, \"frame\": 0 to duration - 1, \"event\": string}");
        out->frameEvents.push_back(std::move(event));
        return true;
    });
    // The stable sort by frame gives frameEvents the by-frame order MovementData declares and
    // keeps file order among events of one frame: frames 5, 2, 5 become 2, 5, 5, with the two 5s
    // in their file order.
    std::stable_sort(out->frameEvents.begin(), out->frameEvents.end(),
                     [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    return read;
}

bool readArmature(const Value& value, const std::string& place, Fault* fault, ArmatureData* out) {
    if (!value.IsObject() || !json::stringMember(value, "name", &out->name))
        return fail(fault, place + ".name", "expected a string");
    return readArray(value, "bones", place, fault,
                     [&](const Value& item, const std::string& at) {
                         return readStringItem(item, at, fault, &out->bones);
                     }) &&
           readArray(value, "movements", place, fault, [&](const Value& item, const std::string& at) {
               // The movement is placed in the vector first and filled in there, so readMovement
               // writes straight into its final slot.
               out->movements.emplace_back();
               return readMovement(item, at, fault, &out->movements.back());
           });
}

} // namespace

// A linear search in file order; with two movements of one name, the first is returned.
const MovementData* ArmatureData::getMovement(const std::string& movementName) const {
    for (const MovementData& movement : movements)
        if (movement.name == movementName)
            return &movement;
    return nullptr;
}

std::unique_ptr<ArmatureFileData> ArmatureFileData::readFile(const std::string& fileName) {
    rapidjson::Document document;
    if (!cocos2d::readFormatFile(fileName, "zant-armature", 1, kReader, document))
        return nullptr;
    auto data = std::make_unique<ArmatureFileData>();
    Fault fault;
    const bool read =
        readArray(document, "images", "document", &fault,
                  [&](const Value& item, const std::string& at) {
                      return readStringItem(item, at, &fault, &data->images);
                  }) &&
        readArray(document, "armatures", "document", &fault, [&](const Value& item, const std::string& at) {
            // Each armature is read completely before it is added, so a failed one never reaches
            // data->armatures.
            auto armature = std::make_shared<ArmatureData>();
            if (!readArmature(item, at, &fault, armature.get()))
                return false;
            data->armatures.push_back(std::move(armature));
            return true;
        });
    if (!read) {
        cocos2d::log("%s: %s: %s: %s", kReader, fileName.c_str(), fault.place.c_str(), fault.message.c_str());
        return nullptr;
    }
    return data;
}

} // namespace cocostudio
