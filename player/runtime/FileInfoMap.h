#pragma once

// The file-info map a development tool reads back: pushed file path -> file time as decimal text.
// Its JSON text is bounded, so that the console's answer holding it, with the longest request a
// console line carries, stays within what a client's outbox takes, and so that saving or copying
// it is quick on the main thread. A name is found in constant time, so removing many costs each
// name little. Not locked: its owner guards it.

#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <unordered_map>

class FileInfoMap {
public:
    // The longest JSON text the map may have: some ten thousand files of a project.
    static constexpr size_t kMaxBytes = 512u << 10;

    FileInfoMap();

    // Replaces the map with the text's object (members as they are; a name given twice keeps its
    // last value); false, leaving the map empty, when the text is longer than kMaxBytes or is not
    // a JSON object.
    bool load(const std::string& text);
    // Sets path's time; false, changing nothing, when the map would grow past kMaxBytes.
    bool set(const std::string& path, const std::string& time);
    bool fits(const std::string& path, const std::string& time) const;
    bool remove(const std::string& path);
    rapidjson::Value copy(rapidjson::Document::AllocatorType& allocator) const;
    // The compact JSON text of the map, or of a copy of it.
    std::string text() const;
    static std::string text(const rapidjson::Value& map);
    // At least the length of text().
    size_t bytes() const { return _bytes; }
    // Whether the map changed since the last call.
    bool takeChanged();

private:
    void put(rapidjson::Value& name, rapidjson::Value& value);
    void erase(rapidjson::SizeType position);
    size_t entryBytes(rapidjson::SizeType position) const;
    size_t grownBytes(const std::string& path, const rapidjson::Value& value) const;

    rapidjson::Document _map;
    // Each name's position among the map's members.
    std::unordered_map<std::string, rapidjson::SizeType> _positions;
    size_t _bytes = 2;
    bool _changed = false;
};
