#pragma once

// Zip archives for tests, written with minizip's zip.h: from a list of entries (any names,
// including hostile ones) or from the files of a folder.

#include <map>
#include <string>
#include <vector>

namespace testkit {

struct ZipEntry {
    std::string name; // as stored; a name ending in '/' is a folder entry
    std::string contents;
};

// Writes the archive in entry order. stored: no compression. Throws std::runtime_error.
void writeZip(const std::string& path, const std::vector<ZipEntry>& entries, bool stored = false);

// Every file under folder, names relative with '/' separators, sorted.
std::map<std::string, std::string> readTree(const std::string& folder);

// The files of a tree as archive entries, in name order.
std::vector<ZipEntry> entriesOf(const std::map<std::string, std::string>& tree);

} // namespace testkit
