#pragma once

// Zip archives that lie, written byte by byte for tests of the unpacker: a central directory
// that disagrees with the local headers, records that share one entry's data (the overlapping
// zip bomb), sizes declared smaller than the data, symbolic links and traversal names.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

struct RawZipEntry {
    RawZipEntry() = default;
    RawZipEntry(std::string entryName, std::string entryContents, bool deflated = true)
        : name(std::move(entryName)), contents(std::move(entryContents)), deflate(deflated) {}

    std::string name; // in the local header, and in the directory unless centralName is set
    std::string contents;
    bool deflate = true;
    std::string centralName;   // the directory's name when not empty
    int64_t declaredSize = -1; // uncompressed size in both headers; -1: the real one
    uint32_t unixMode = 0;     // with a Unix "made by" (e.g. 0120777 for a symbolic link); 0: none
    int sharesDataOf = -1;     // a directory record only, pointing at this earlier entry's header
};

// The archive's bytes: local headers and data in entry order, then the directory.
std::string rawZip(const std::vector<RawZipEntry>& entries);

// The overlapping bomb: one deflated entry of inflatedSize zero bytes, and records more
// directory records that point at its data under other names.
std::string overlappingZipBomb(size_t inflatedSize, int records);

} // namespace testkit
