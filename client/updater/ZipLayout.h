#pragma once

// The layout of a downloaded package, read from its own bytes before anything is unpacked: the
// central directory, and for every entry its local header, which must say the same (name,
// method, and the digest and sizes when they are not deferred to a data descriptor). Entries
// whose bytes overlap one another or the directory are refused, so one deflated stream cannot be
// unpacked under many names, and every entry's inflated size is the one declared here.

#include <cstdint>
#include <string>
#include <vector>

namespace zant {

struct ZipLayoutEntry {
    std::string name;              // as stored in the central directory
    uint64_t uncompressedSize = 0; // declared; unpacking never writes more
    bool symlink = false;          // made on Unix with the symbolic-link file type
    bool encrypted = false;
    uint16_t method = 0; // 0 stored, 8 deflated, others unsupported
    uint32_t crc = 0;    // of the uncompressed bytes, from the central directory
    uint64_t compressedSize = 0;
    uint64_t dataOffset = 0; // where the entry's (compressed) bytes start in the archive
};

// False with a short reason when the archive is unreadable, spans disks, overlaps itself, or
// when a local header disagrees with its directory record.
bool readZipLayout(const std::string& path, std::vector<ZipLayoutEntry>& entries, std::string& why);

} // namespace zant
