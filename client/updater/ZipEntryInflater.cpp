/*
 * Inflates entries that ZipLayout has already checked, one whole entry per call. The package is
 * opened once, and libdeflate plus two reusable buffers turn an entry's recorded offset and sizes
 * into its bytes, confirmed by CRC. takes() must approve an entry before inflate() is called on
 * it, since inflate trusts the method and size limit.
 */
#include "client/updater/ZipEntryInflater.h"

#include "engine/zip/Unzip.h"

#include <fcntl.h>
#include <unistd.h>

#include <libdeflate.h>

#include <algorithm>

namespace zant {

namespace {

const uint16_t kStored = 0;
const uint16_t kDeflated = 8;

// Exactly length bytes at offset.
bool readAt(int fd, uint64_t offset, unsigned char* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        // pread leaves no shared file position, and a zero or negative result (end of file or
        // error) fails the read, so a short package never loops.
        const ssize_t got = ::pread(fd, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

} // namespace

// If either open or allocation fails, the member stays negative or null, and takes() then refuses
// every entry.
ZipEntryInflater::ZipEntryInflater(const std::string& packageFile)
    : _fd(::open(packageFile.c_str(), O_RDONLY | O_CLOEXEC)), _decompressor(libdeflate_alloc_decompressor()) {}

ZipEntryInflater::~ZipEntryInflater() {
    if (_fd >= 0)
        ::close(_fd);
    if (_decompressor)
        libdeflate_free_decompressor(_decompressor);
}

bool ZipEntryInflater::takes(const ZipLayoutEntry& entry) const {
    const bool method =
        entry.method == kDeflated || (entry.method == kStored && entry.compressedSize == entry.uncompressedSize);
    return _fd >= 0 && _decompressor && method && !entry.encrypted && entry.compressedSize <= kWholeEntryLimit &&
           entry.uncompressedSize <= kWholeEntryLimit;
}

bool ZipEntryInflater::inflate(const ZipLayoutEntry& entry, const unsigned char*& bytes, int& error) {
    const size_t size = static_cast<size_t>(entry.uncompressedSize);
    // One byte more than needed keeps data() valid for an empty entry.
    _output.resize(std::max(_output.size(), size + 1));
    if (entry.method == kStored) {
        if (!readAt(_fd, entry.dataOffset, _output.data(), size)) {
            error = UNZ_ERRNO;
            return false;
        }
    } else {
        const size_t compressed = static_cast<size_t>(entry.compressedSize);
        // Input is sized to the compressed length plus one, for the same reason as the output.
        _input.resize(std::max(_input.size(), compressed + 1));
        if (!readAt(_fd, entry.dataOffset, _input.data(), compressed)) {
            error = UNZ_ERRNO;
            return false;
        }
        // Without a place for the actual size, anything but exactly the declared size fails.
        if (libdeflate_deflate_decompress(_decompressor, _input.data(), compressed, _output.data(), size, nullptr) !=
            LIBDEFLATE_SUCCESS) {
            error = Z_DATA_ERROR;
            return false;
        }
    }
    // The CRC covers exactly the declared size; stored entries are checked the same way as
    // deflated ones.
    if (libdeflate_crc32(0, _output.data(), size) != entry.crc) {
        error = UNZ_CRCERROR;
        return false;
    }
    // The pointer refers into _output and stays valid only until the next inflate resizes it.
    bytes = _output.data();
    return true;
}

} // namespace zant
