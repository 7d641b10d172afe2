#pragma once

// The file-info map a development tool reads back: pushed file path -> file time as decimal text.
// The entries live in a container of their own, each name and value held once, so setting a name
// again replaces its value in place; the JSON text is written when asked. The map is bounded in
// text and in names, far beyond a real project (some 200,000 files), so that the console's answer
// holding it has a known largest size and a hostile file costs bounded memory. A name is found in
// constant time, so removing many costs each name little. Not locked: its owner guards it.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class FileInfoMap {
public:
    // The longest JSON text the map may have: 200,000 names of 80 bytes each as text.
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr size_t kMaxNames = 1u << 18;

    FileInfoMap() = default;
    // The order list points into the entries: a copy would point into the original.
    FileInfoMap(const FileInfoMap&) = delete;
    FileInfoMap& operator=(const FileInfoMap&) = delete;

    enum class LoadResult {
        Loaded,
        NotAnObject, // not JSON, or not an object: there is no map in it
        TooLarge,    // a map past kMaxBytes or kMaxNames
    };

    // Replaces the map with the text's object (members as they are, values of any JSON type; a
    // name given twice keeps its first place and its last value); the map is left empty unless
    // it loaded.
    LoadResult load(const std::string& text);
    // Sets path's time; false, changing nothing, when the map would grow past its bounds.
    bool set(const std::string& path, const std::string& time);
    bool fits(const std::string& path, const std::string& time) const;
    bool remove(const std::string& path);
    // The compact JSON text of the map, members in their order.
    std::string text() const;
    // At least the length of text().
    size_t bytes() const { return _bytes; }
    size_t size() const { return _order.size(); }
    // Whether the map changed since the last call.
    bool takeChanged();

private:
    struct Entry {
        std::string value; // JSON text
        size_t bytes;      // the member's share of the map's text
        size_t position;   // in _order
        bool plainName;    // written as it is, between quotes
    };

    void clear();
    void put(const std::string& name, std::string value);
    size_t grownBytes(const std::string& name, size_t memberBytes) const;

    std::unordered_map<std::string, Entry> _entries;
    // The names in the text's order; a removed name's place goes to the last one.
    std::vector<const std::string*> _order;
    size_t _bytes = 2;
    bool _changed = false;
};
