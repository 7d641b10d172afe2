/*
 * Builds zip archive bytes by hand. It writes each entry's local header and data, then one central
 * directory record per entry, then the end record, with every number stored little-endian. An
 * entry may be raw-deflated, carry a false size or a different directory name, or reuse an earlier
 * entry's header offset.
 */
#include "tests/kit/HostileZip.h"

#include <zlib.h>

#include <stdexcept>

namespace testkit {

namespace {

// Writes the low byte first, as zip requires; bits above 16 are dropped.
void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// Negative window bits give raw deflate without the zlib wrapper, which is the form zip method 8
// stores. deflateBound sizes the buffer so that one Z_FINISH call can finish; any other result
// throws.
std::string rawDeflate(const std::string& data) {
    z_stream stream = {};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

// What each directory record needs to know about the data its entry points at.
struct Written {
    uint32_t offset, crc, compressed, size;
    uint16_t method;
};

} // namespace

std::string rawZip(const std::vector<RawZipEntry>& entries) {
    std::string zip;
    std::vector<Written> written;
    for (const RawZipEntry& entry : entries) {
        // A shared record copies an earlier entry's header facts and writes no local header. at()
        // throws unless sharesDataOf is below this entry's own index.
        if (entry.sharesDataOf >= 0) {
            written.push_back(written.at(static_cast<size_t>(entry.sharesDataOf)));
            continue;
        }
        const std::string data = entry.deflate ? rawDeflate(entry.contents) : entry.contents;
        Written w;
        w.offset = static_cast<uint32_t>(zip.size());
        // The CRC always covers the real contents, even when declaredSize lies about their length.
        w.crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.contents.data()), static_cast<uInt>(entry.contents.size())));
        w.compressed = static_cast<uint32_t>(data.size());
        w.size = static_cast<uint32_t>(entry.declaredSize >= 0 ? entry.declaredSize : entry.contents.size());
        w.method = entry.deflate ? 8 : 0;
        written.push_back(w);
        put32(zip, 0x04034b50);
        put16(zip, 20);
        put16(zip, 0);
        put16(zip, w.method);
        put32(zip, 0);
        put32(zip, w.crc);
        put32(zip, w.compressed);
        put32(zip, w.size);
        put16(zip, static_cast<uint32_t>(entry.name.size()));
        put16(zip, 0);
        zip += entry.name + data;
    }
    // Offset of the central directory, written into the end record.
    const uint32_t directory = static_cast<uint32_t>(zip.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        const RawZipEntry& entry = entries[k];
        const Written& w = written[k];
        const std::string& name = entry.centralName.empty() ? entry.name : entry.centralName;
        put32(zip, 0x02014b50);
        // A high byte of 3 marks the archive as made on Unix, so readers take the top 16 bits of
        // the external attributes as the mode.
        put16(zip, entry.unixMode ? (3u << 8) | 20 : 20);
        put16(zip, 20);
        put16(zip, 0);
        put16(zip, w.method);
        put32(zip, 0);
        put32(zip, w.crc);
        put32(zip, w.compressed);
        put32(zip, w.size);
        put16(zip, static_cast<uint32_t>(name.size()));
        put16(zip, 0);
        put16(zip, 0);
        put16(zip, 0);
        put16(zip, 0);
        put32(zip, entry.unixMode << 16);
        put32(zip, w.offset);
        zip += name;
    }
    const uint32_t directorySize = static_cast<uint32_t>(zip.size()) - directory;
    // Disk numbers are zero, both entry counts equal entries.size(), and the comment is empty.
    put32(zip, 0x06054b50);
    put32(zip, 0);
    put16(zip, static_cast<uint32_t>(entries.size()));
    put16(zip, static_cast<uint32_t>(entries.size()));
    put32(zip, directorySize);
    put32(zip, directory);
    put16(zip, 0);
    return zip;
}

// Every extra record copies entry 0's offset, sizes and CRC, so 10 records over 1 MiB of zeros
// inflate to 10 MiB from one small deflated stream. A records value of 1 or less gives a single
// entry.
std::string overlappingZipBomb(size_t inflatedSize, int records) {
    std::vector<RawZipEntry> entries = {RawZipEntry("bomb0.bin", std::string(inflatedSize, '\0'))};
    for (int k = 1; k < records; ++k) {
        RawZipEntry shared;
        shared.name = "bomb" + std::to_string(k) + ".bin";
        shared.sharesDataOf = 0;
        entries.push_back(shared);
    }
    return rawZip(entries);
}

} // namespace testkit
