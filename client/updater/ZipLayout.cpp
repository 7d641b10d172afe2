/*
 * Checks a zip package's structure before anything is unpacked from it. It finds the end record
 * (or its zip64 form when fields are escaped) and reads the whole central directory in one read.
 * It walks the declared number of records and compares each one with its local header, recording
 * where each entry's data starts. It rejects any package whose entry spans overlap. Only
 * single-disk archives pass, and the size and count of the directory are bounded before its bytes
 * are read.
 */
#include "client/updater/ZipLayout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace zant {

namespace {

const uint32_t kEndSignature = 0x06054b50;
const uint32_t kZip64EndSignature = 0x06064b50;
const uint32_t kZip64LocatorSignature = 0x07064b50;
const uint32_t kDirectorySignature = 0x02014b50;
const uint32_t kLocalSignature = 0x04034b50;
// Fixed sizes of the end record, zip64 locator, zip64 end record, directory header and local
// header; the offsets read below are relative to the start of each.
const size_t kEndSize = 22;
const size_t kLocatorSize = 20;
const size_t kZip64EndSize = 56;
const size_t kDirectoryHeaderSize = 46;
const size_t kLocalHeaderSize = 30;
const size_t kMaxComment = 0xffff;
const uint32_t kEscape32 = 0xffffffff;
const uint16_t kZip64ExtraId = 0x0001;
const uint16_t kDeferredSizesFlag = 0x0008;
const uint16_t kEncryptedFlag = 0x0001;
// A directory this large would describe millions of entries: no real package has one.
const uint64_t kMaxDirectorySize = 256u << 20;
const unsigned kUnixHost = 3;
const uint32_t kFileTypeMask = 0170000;
const uint32_t kSymlinkType = 0120000;

// Little-endian assembly from single bytes, so the host's byte order and alignment never matter;
// le32 and le64 are built from two halves each.
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(le16(p)) | static_cast<uint32_t>(le16(p + 2)) << 16;
}

uint64_t le64(const unsigned char* p) {
    return static_cast<uint64_t>(le32(p)) | static_cast<uint64_t>(le32(p + 4)) << 32;
}

class PackageFile {
public:
    // If open or fstat fails, _size stays 0, so every later read fails and the package is
    // rejected.
    explicit PackageFile(const std::string& path) : _fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info;
        if (_fd >= 0 && ::fstat(_fd, &info) == 0)
            _size = static_cast<uint64_t>(info.st_size);
    }
    ~PackageFile() {
        if (_fd >= 0)
            ::close(_fd);
    }
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    uint64_t size() const { return _size; }
    // Exactly length bytes at offset, all inside the file.
    bool read(uint64_t offset, size_t length, std::string& bytes) const {
        // The bounds test is written as length > _size - offset, after offset <= _size is known,
        // so offset + length can never overflow.
        if (_fd < 0 || offset > _size || length > _size - offset)
            return false;
        bytes.resize(length);
        size_t done = 0;
        while (done < length) {
            const ssize_t got = ::pread(_fd, &bytes[done], length - done, static_cast<off_t>(offset + done));
            // A zero return (end of file) counts as failure as well as an error, so a file that
            // shrinks under the reader cannot loop forever.
            if (got <= 0)
                return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

private:
    int _fd;
    uint64_t _size = 0;
};

const unsigned char* bytesOf(const std::string& text, size_t at = 0) {
    return reinterpret_cast<const unsigned char*>(text.data()) + at;
}

struct Directory {
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t entries = 0;
};

// The end record is the last thing in the file, followed only by its comment.
bool findDirectory(const PackageFile& file, Directory& directory) {
    // The end record (22 bytes) plus the longest possible comment (65535) is as far from the end
    // as the record can lie; a shorter file is read whole.
    const uint64_t span = std::min<uint64_t>(file.size(), kEndSize + kMaxComment);
    std::string tail;
    if (span < kEndSize || !file.read(file.size() - span, static_cast<size_t>(span), tail))
        return false;
    // Starts one past the last possible record start, so the first decrement lands at tail.size()
    // - 22. The scan runs backwards, and a match counts only when its comment length reaches
    // exactly the end of the file; with a 10-byte comment that is tail.size() - 32.
    size_t at = tail.size() - kEndSize + 1;
    bool found = false;
    while (!found && at > 0) {
        --at;
        found = le32(bytesOf(tail, at)) == kEndSignature && at + kEndSize + le16(bytesOf(tail, at + 20)) == tail.size();
    }
    const unsigned char* end = bytesOf(tail, at);
    // Both disk-number fields must be 0, and the entries on this disk must equal the total, so
    // split archives are refused.
    if (!found || le16(end + 4) != 0 || le16(end + 6) != 0 || le16(end + 8) != le16(end + 10))
        return false;
    const uint64_t endOffset = file.size() - span + at;
    // Directory offset at byte 16, size at 12, entry count at 10 of the end record.
    directory = {le32(end + 16), le32(end + 12), le16(end + 10)};
    // With no field escaped, the directory must lie wholly before the end record.
    if (directory.offset != kEscape32 && directory.size != kEscape32 && directory.entries != 0xffff)
        return directory.offset <= endOffset && directory.size <= endOffset - directory.offset;

    std::string locator;
    std::string record;
    // The locator sits exactly 20 bytes before the end record. Its disk fields must say one disk
    // at most, with the zip64 record on disk 0.
    if (endOffset < kLocatorSize || !file.read(endOffset - kLocatorSize, kLocatorSize, locator) ||
        le32(bytesOf(locator)) != kZip64LocatorSignature || le32(bytesOf(locator, 4)) != 0 ||
        le32(bytesOf(locator, 16)) > 1)
        return false;
    const uint64_t recordOffset = le64(bytesOf(locator, 8));
    // The zip64 record gets the same single-disk checks as the end record: both disk numbers 0,
    // and entries on this disk equal to the total.
    if (!file.read(recordOffset, kZip64EndSize, record) || le32(bytesOf(record)) != kZip64EndSignature ||
        le32(bytesOf(record, 16)) != 0 || le32(bytesOf(record, 20)) != 0 ||
        le64(bytesOf(record, 24)) != le64(bytesOf(record, 32)))
        return false;
    directory = {le64(bytesOf(record, 48)), le64(bytesOf(record, 40)), le64(bytesOf(record, 32))};
    // The directory must end at or before the zip64 record; the subtraction happens only after
    // offset <= recordOffset, so it cannot wrap.
    return directory.offset <= recordOffset && directory.size <= recordOffset - directory.offset;
}

// The 64-bit values that the 32-bit fields escape, in their fixed order.
bool readZip64Extra(const std::string& extra, uint64_t& uncompressed, uint64_t& compressed, uint64_t& offset) {
    // Extra data is a chain of blocks, each with a 2-byte id and a 2-byte length. A block that
    // runs past the end makes the record damaged.
    for (size_t at = 0; at + 4 <= extra.size();) {
        const uint16_t id = le16(bytesOf(extra, at));
        const size_t length = le16(bytesOf(extra, at + 2));
        if (at + 4 + length > extra.size())
            return false;
        if (id == kZip64ExtraId) {
            size_t field = at + 4;
            // Only values escaped as 0xffffffff take 8 bytes, in the order uncompressed,
            // compressed, offset. If only the offset is escaped, the block's first 8 bytes are the
            // offset.
            for (uint64_t* value : {&uncompressed, &compressed, &offset}) {
                if (*value != kEscape32)
                    continue;
                if (field + 8 > at + 4 + length)
                    return false;
                *value = le64(bytesOf(extra, field));
                field += 8;
            }
            return true;
        }
        at += 4 + length;
    }
    // Without a zip64 block the record is valid only when nothing was escaped.
    return uncompressed != kEscape32 && compressed != kEscape32 && offset != kEscape32;
}

struct Record {
    ZipLayoutEntry entry;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressed = 0;
    uint64_t localOffset = 0;
};

bool readRecord(const std::string& directory, size_t& at, Record& record) {
    // at never passes directory.size(), since each step is checked before it advances, so the
    // unsigned subtraction is safe.
    if (directory.size() - at < kDirectoryHeaderSize)
        return false;
    const unsigned char* p = bytesOf(directory, at);
    const size_t nameLength = le16(p + 28);
    const size_t extraLength = le16(p + 30);
    const size_t commentLength = le16(p + 32);
    // The starting disk number (byte 34) must be 0, and the name, extra and comment must all fit
    // in the remaining directory bytes.
    if (le32(p) != kDirectorySignature || le16(p + 34) != 0 ||
        directory.size() - at - kDirectoryHeaderSize < nameLength + extraLength + commentLength)
        return false;
    record.flags = le16(p + 8);
    record.method = le16(p + 10);
    record.crc = le32(p + 16);
    record.compressed = le32(p + 20);
    record.entry.uncompressedSize = le32(p + 24);
    record.localOffset = le32(p + 42);
    record.entry.name = directory.substr(at + kDirectoryHeaderSize, nameLength);
    // Only Unix-made entries (high byte of "version made by" is 3) carry a file mode in the upper
    // 16 bits of the external attributes; type bits equal to the symlink type mark a link.
    record.entry.symlink = (le16(p + 4) >> 8) == kUnixHost && ((le32(p + 38) >> 16) & kFileTypeMask) == kSymlinkType;
    const std::string extra = directory.substr(at + kDirectoryHeaderSize + nameLength, extraLength);
    // at moves past the whole record before the zip64 parse, so the caller's position is right
    // even though a failed parse stops the walk.
    at += kDirectoryHeaderSize + nameLength + extraLength + commentLength;
    return readZip64Extra(extra, record.entry.uncompressedSize, record.compressed, record.localOffset);
}

// The local header must name the same entry the same way; where its data starts is recorded, and
// where it ends is returned.
bool checkLocalHeader(const PackageFile& file, Record& record, uint64_t directoryOffset, uint64_t& dataEnd,
                      std::string& why) {
    std::string header;
    // A local header must start before the directory; otherwise it would point into or past the
    // directory.
    if (record.localOffset > directoryOffset || !file.read(record.localOffset, kLocalHeaderSize, header) ||
        le32(bytesOf(header)) != kLocalSignature) {
        why = "no local header for " + record.entry.name;
        return false;
    }
    const unsigned char* p = bytesOf(header);
    const size_t nameLength = le16(p + 26);
    std::string name;
    const bool sameName = nameLength == record.entry.name.size() &&
                          file.read(record.localOffset + kLocalHeaderSize, nameLength, name) &&
                          name == record.entry.name;
    // Sizes escaped to a zip64 field are checked through the directory's values only.
    const auto agrees = [](uint32_t local, uint64_t central) { return local == kEscape32 || local == central; };
    // With the deferred-sizes flag, the local CRC and sizes may be zero and appear after the data.
    // Then only the name, method and the flag itself are compared.
    const bool deferred = (record.flags & kDeferredSizesFlag) != 0;
    if (!sameName || le16(p + 8) != record.method ||
        (le16(p + 6) & kDeferredSizesFlag) != (record.flags & kDeferredSizesFlag) ||
        (!deferred && (le32(p + 14) != record.crc || !agrees(le32(p + 18), record.compressed) ||
                       !agrees(le32(p + 22), record.entry.uncompressedSize)))) {
        why = "local header disagrees with the directory for " + record.entry.name;
        return false;
    }
    // The local extra length (byte 28) may differ from the central one, so the data start comes
    // from the local header: offset + 30 + name + local extra.
    const uint64_t dataStart = record.localOffset + kLocalHeaderSize + nameLength + le16(p + 28);
    // Data that would reach into the directory is refused. The check is ordered like
    // PackageFile::read so it cannot overflow.
    if (dataStart > directoryOffset || record.compressed > directoryOffset - dataStart) {
        why = "data of " + record.entry.name + " runs into the directory";
        return false;
    }
    dataEnd = dataStart + record.compressed;
    record.entry.dataOffset = dataStart;
    return true;
}

} // namespace

bool readZipLayout(const std::string& path, std::vector<ZipLayoutEntry>& entries, std::string& why) {
    entries.clear();
    const PackageFile file(path);
    Directory found;
    std::string directory;
    // A count above size / 46 cannot fit in the directory. For example, a 460-byte directory holds
    // at most 10 records, so a larger count fails before any record is parsed.
    if (!findDirectory(file, found) || found.size > kMaxDirectorySize ||
        found.entries > found.size / kDirectoryHeaderSize ||
        !file.read(found.offset, static_cast<size_t>(found.size), directory)) {
        why = "no readable central directory";
        return false;
    }
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    size_t at = 0;
    // Exactly the declared number of records is read; any directory bytes left after them are
    // ignored. A package with zero entries returns true with an empty list.
    for (uint64_t k = 0; k < found.entries; ++k) {
        Record record;
        uint64_t dataEnd = 0;
        if (!readRecord(directory, at, record)) {
            why = "damaged directory record";
            return false;
        }
        if (!checkLocalHeader(file, record, found.offset, dataEnd, why))
            return false;
        // Each span covers the local header through the end of the data, so a header overlapping
        // another entry's data is caught as well.
        spans.emplace_back(record.localOffset, dataEnd);
        record.entry.encrypted = (record.flags & kEncryptedFlag) != 0;
        record.entry.method = record.method;
        record.entry.crc = record.crc;
        record.entry.compressedSize = record.compressed;
        entries.push_back(std::move(record.entry));
    }
    // Sorted by start, a span that begins before the previous one ends is an overlap. Spans that
    // merely touch (start equal to the previous end) pass.
    std::sort(spans.begin(), spans.end());
    for (size_t k = 1; k < spans.size(); ++k) {
        if (spans[k].first < spans[k - 1].second) {
            why = "entries overlap";
            return false;
        }
    }
    return true;
}

} // namespace zant
