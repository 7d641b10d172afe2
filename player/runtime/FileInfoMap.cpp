#include "player/runtime/FileInfoMap.h"

#include "engine/base/data/JsonParse.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Whether the JSON writer escapes some character of the text (paths seldom have one).
bool hasEscapes(const std::string& text) {
    const char* characters = text.data();
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(characters[i]);
        if (c < 0x20 || c == '"' || c == '\\')
            return true;
    }
    return false;
}

std::string quoted(const std::string& text) {
    if (!hasEscapes(text))
        return '"' + text + '"';
    return jsonText(rapidjson::Value(rapidjson::StringRef(text.data(), text.size())));
}

// A member's share of the text: its name, its value, a ':' and a ','.
size_t memberBytes(const std::string& name, bool plainName, const std::string& value) {
    return (plainName ? name.size() + 2 : quoted(name).size()) + value.size() + 2;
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
    return grownBytes(path, memberBytes(path, !hasEscapes(path), quoted(time))) <= kMaxBytes;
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

// Pieces appended whole: the text of the largest map is made in a few milliseconds.
std::string FileInfoMap::text() const {
    std::string text;
    text.reserve(_bytes);
    text += '{';
    for (const std::string* name : _order) {
        const Entry& entry = _entries.find(*name)->second;
        if (entry.plainName)
            ((text += '"') += *name) += '"';
        else
            text += quoted(*name);
        ((text += ':') += entry.value) += ',';
    }
    if (_order.empty())
        text += '}';
    else
        text.back() = '}';
    return text;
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
    const bool plainName = !hasEscapes(name);
    const size_t bytes = memberBytes(name, plainName, value);
    _changed = true;
    const auto found = _entries.find(name);
    if (found != _entries.end()) {
        _bytes = _bytes - found->second.bytes + bytes;
        found->second.value = std::move(value);
        found->second.bytes = bytes;
        return;
    }
    const auto added = _entries.emplace(name, Entry{std::move(value), bytes, _order.size(), plainName}).first;
    _order.push_back(&added->first);
    _bytes += bytes;
}
