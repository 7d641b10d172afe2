#include "player/runtime/FileInfoMap.h"

#include "engine/base/data/JsonParse.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

std::string textOf(const rapidjson::Value& name) {
    return std::string(name.GetString(), name.GetStringLength());
}

size_t jsonBytes(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetSize();
}

// A member's share of the text: its name, its value, a ':' and a ','.
size_t memberBytes(const rapidjson::Value& name, const rapidjson::Value& value) {
    return jsonBytes(name) + jsonBytes(value) + 2;
}

} // namespace

FileInfoMap::FileInfoMap() {
    _map.SetObject();
}

bool FileInfoMap::load(const std::string& text) {
    _map.SetObject();
    _positions.clear();
    _bytes = 2;
    rapidjson::Document loaded;
    if (text.size() > kMaxBytes || !cocos2d::parseJson(loaded, text) || !loaded.IsObject())
        return false;
    for (auto& member : loaded.GetObject())
        put(member.name, member.value);
    // Numbers can be written longer than they were read.
    if (_bytes <= kMaxBytes)
        return true;
    load(std::string());
    return false;
}

bool FileInfoMap::fits(const std::string& path, const std::string& time) const {
    return grownBytes(path, rapidjson::Value(rapidjson::StringRef(time.data(), time.size()))) <= kMaxBytes;
}

bool FileInfoMap::set(const std::string& path, const std::string& time) {
    if (!fits(path, time))
        return false;
    auto& allocator = _map.GetAllocator();
    rapidjson::Value name(path.data(), static_cast<rapidjson::SizeType>(path.size()), allocator);
    rapidjson::Value value(time.data(), static_cast<rapidjson::SizeType>(time.size()), allocator);
    put(name, value);
    return true;
}

bool FileInfoMap::remove(const std::string& path) {
    const auto found = _positions.find(path);
    if (found == _positions.end())
        return false;
    erase(found->second);
    _changed = true;
    return true;
}

rapidjson::Value FileInfoMap::copy(rapidjson::Document::AllocatorType& allocator) const {
    return rapidjson::Value(_map, allocator);
}

std::string FileInfoMap::text() const {
    return text(_map);
}

std::string FileInfoMap::text(const rapidjson::Value& map) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    map.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool FileInfoMap::takeChanged() {
    const bool changed = _changed;
    _changed = false;
    return changed;
}

// The map's bytes once path has value (its old value, when it has one, gone).
size_t FileInfoMap::grownBytes(const std::string& path, const rapidjson::Value& value) const {
    const rapidjson::Value name(rapidjson::StringRef(path.data(), path.size()));
    const auto found = _positions.find(path);
    const size_t old = found == _positions.end() ? 0 : entryBytes(found->second);
    return _bytes - old + memberBytes(name, value);
}

// Takes name and value (moved from); an existing member of that name gets the value in place.
void FileInfoMap::put(rapidjson::Value& name, rapidjson::Value& value) {
    auto& allocator = _map.GetAllocator();
    const std::string key = textOf(name);
    _bytes += memberBytes(name, value);
    _changed = true;
    const auto found = _positions.find(key);
    if (found != _positions.end()) {
        _bytes -= entryBytes(found->second);
        (_map.MemberBegin() + found->second)->value.CopyFrom(value, allocator);
        return;
    }
    _positions.emplace(key, _map.MemberCount());
    _map.AddMember(rapidjson::Value(name, allocator), rapidjson::Value(value, allocator), allocator);
}

// The last member takes the place of the one removed.
void FileInfoMap::erase(rapidjson::SizeType position) {
    const auto member = _map.MemberBegin() + position;
    _bytes -= entryBytes(position);
    _positions.erase(textOf(member->name));
    const auto last = _map.MemberEnd() - 1;
    if (member != last)
        _positions[textOf(last->name)] = position;
    _map.RemoveMember(member);
}

size_t FileInfoMap::entryBytes(rapidjson::SizeType position) const {
    const auto member = _map.MemberBegin() + position;
    return memberBytes(member->name, member->value);
}
