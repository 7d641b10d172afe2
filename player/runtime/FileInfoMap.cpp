#include "player/runtime/FileInfoMap.h"

#include "engine/base/data/JsonParse.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

std::string textOf(const rapidjson::StringBuffer& buffer) {
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    value.Accept(writer);
    return textOf(buffer);
}

size_t quotedBytes(const std::string& text) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetSize();
}

// A member's share of the text: its name, its value, a ':' and a ','.
size_t memberBytes(const std::string& name, const std::string& value) {
    return quotedBytes(name) + value.size() + 2;
}

std::string quoted(const std::string& text) {
    return jsonText(rapidjson::Value(rapidjson::StringRef(text.data(), text.size())));
}

} // namespace

FileInfoMap::LoadResult FileInfoMap::load(const std::string& text) {
    clear();
    if (text.size() > kMaxBytes)
        return LoadResult::TooLarge;
    rapidjson::Document loaded;
    if (!cocos2d::parseJson(loaded, text) || !loaded.IsObject())
        return LoadResult::NotAnObject;
    if (loaded.MemberCount() > kMaxNames)
        return LoadResult::TooLarge;
    for (auto& member : loaded.GetObject())
        put(std::string(member.name.GetString(), member.name.GetStringLength()), jsonText(member.value));
    // Numbers can be written longer than they were read.
    if (_bytes <= kMaxBytes)
        return LoadResult::Loaded;
    clear();
    return LoadResult::TooLarge;
}

bool FileInfoMap::fits(const std::string& path, const std::string& time) const {
    if (_entries.size() >= kMaxNames && _entries.find(path) == _entries.end())
        return false;
    return grownBytes(path, memberBytes(path, quoted(time))) <= kMaxBytes;
}

bool FileInfoMap::set(const std::string& path, const std::string& time) {
    if (!fits(path, time))
        return false;
    put(path, quoted(time));
    return true;
}

// The last name takes the place of the one removed.
bool FileInfoMap::remove(const std::string& path) {
    const auto found = _entries.find(path);
    if (found == _entries.end())
        return false;
    const size_t position = found->second.position;
    const std::string* last = _order.back();
    _order[position] = last;
    _entries.find(*last)->second.position = position;
    _order.pop_back();
    _bytes -= found->second.bytes;
    _entries.erase(found);
    _changed = true;
    return true;
}

std::string FileInfoMap::text() const {
    rapidjson::StringBuffer buffer;
    buffer.Reserve(_bytes);
    Writer writer(buffer);
    writer.StartObject();
    for (const std::string* name : _order) {
        writer.Key(name->data(), static_cast<rapidjson::SizeType>(name->size()));
        const std::string& value = _entries.find(*name)->second.value;
        writer.RawValue(value.data(), value.size(), rapidjson::kStringType);
    }
    writer.EndObject();
    return textOf(buffer);
}

bool FileInfoMap::takeChanged() {
    const bool changed = _changed;
    _changed = false;
    return changed;
}

void FileInfoMap::clear() {
    _entries.clear();
    _order.clear();
    _bytes = 2;
}

// The map's bytes once name has a member of that size (its old one, when it has one, gone).
size_t FileInfoMap::grownBytes(const std::string& name, size_t bytes) const {
    const auto found = _entries.find(name);
    return _bytes - (found == _entries.end() ? 0 : found->second.bytes) + bytes;
}

// A name already there gets the value in place.
void FileInfoMap::put(const std::string& name, std::string value) {
    const size_t bytes = memberBytes(name, value);
    _changed = true;
    const auto found = _entries.find(name);
    if (found != _entries.end()) {
        _bytes = _bytes - found->second.bytes + bytes;
        found->second.value = std::move(value);
        found->second.bytes = bytes;
        return;
    }
    const auto added = _entries.emplace(name, Entry{std::move(value), bytes, _order.size()}).first;
    _order.push_back(&added->first);
    _bytes += bytes;
}
