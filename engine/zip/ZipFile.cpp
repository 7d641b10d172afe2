/*
 * Reads a zip archive opened from a path or from a private copy of a buffer, through a minizip
 * handle held in Impl. setFilter rebuilds a map from each entry name starting with the filter to
 * its position in the archive. fileExists and getFileData look names up there. getFirstFilename
 * and getNextFilename move the archive's cursor through filtered entries, and getCurrentFileData
 * reads the entry under it. getFileData tries to put a cursor that was on an entry back where it
 * was.
 */
#include "engine/zip/ZipFile.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "engine/zip/Unzip.h"

namespace cocos2d {

struct ZipFile::Impl {
    // The bytes unzOpenBuffer reads; the destructor body closes the handle before members are
    // destroyed, so they are still valid during unzClose.
    std::vector<unsigned char> memory;
    unzFile file = nullptr;
    std::string filter;
    std::map<std::string, unz_file_pos> entries;

    ~Impl() {
        if (file)
            unzClose(file);
    }

    bool currentInfo(std::string* name, unz_file_info* info) const;
    std::string currentNameOrNext(int status);
    unsigned char* readCurrent(ssize_t* size) const;
    void listEntries();
};

namespace {
constexpr unsigned int kReadChunk = 64 * 1024;

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

bool ZipFile::Impl::currentInfo(std::string* name, unz_file_info* info) const {
    // The first call only learns the name length; the second reads it into a buffer with room for
    // a terminator.
    if (unzGetCurrentFileInfo(file, info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::vector<char> buffer(info->size_filename + 1, '\0');
    if (unzGetCurrentFileInfo(file, info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return false;
    name->assign(buffer.data(), info->size_filename);
    return true;
}

// From a positioning status, the name of the first entry at or after the cursor that passes
// the filter; "" at the end of the archive or on any read error.
std::string ZipFile::Impl::currentNameOrNext(int status) {
    std::string name;
    unz_file_info info;
    while (file && status == UNZ_OK && currentInfo(&name, &info)) {
        // An empty filter passes every name.
        if (startsWith(name, filter))
            return name;
        status = unzGoToNextFile(file);
    }
    return "";
}

// Reads the entry under the cursor whole. Sizes and checksums come from the archive, which may
// be damaged: the data must match the declared size and the stored CRC.
unsigned char* ZipFile::Impl::readCurrent(ssize_t* size) const {
    *size = 0;
    unz_file_info info;
    if (!file || unzGetCurrentFileInfo(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(file) != UNZ_OK)
        return nullptr;
    std::vector<unsigned char> data;
    std::vector<unsigned char> chunk(kReadChunk);
    int count = 0;
    // Reading stops at the end (0), on an error (negative), or when the next chunk would pass the
    // declared size.
    while ((count = unzReadCurrentFile(file, chunk.data(), kReadChunk)) > 0 &&
           data.size() + static_cast<size_t>(count) <= info.uncompressed_size)
        data.insert(data.end(), chunk.begin(), chunk.begin() + count);
    const bool closedClean = unzCloseCurrentFile(file) == UNZ_OK;
    // Example: declared 100 bytes, chunks of 64 and 64; the second would reach 128, so the loop
    // stops with count 64 and nothing is returned.
    if (count != 0 || !closedClean || data.size() != info.uncompressed_size)
        return nullptr;
    // Allocating at least one byte means an empty entry still returns a non-null buffer of size 0.
    // The buffer comes from malloc, so it is released with free.
    auto* bytes = static_cast<unsigned char*>(std::malloc(data.empty() ? 1 : data.size()));
    if (!bytes)
        return nullptr;
    if (!data.empty())
        std::memcpy(bytes, data.data(), data.size());
    *size = static_cast<ssize_t>(data.size());
    return bytes;
}

void ZipFile::Impl::listEntries() {
    entries.clear();
    std::string name;
    unz_file_info info;
    // An archive that is not open yields no entries.
    for (int status = file ? unzGoToFirstFile(file) : UNZ_PARAMERROR; status == UNZ_OK;
         status = unzGoToNextFile(file)) {
        unz_file_pos position;
        if (!currentInfo(&name, &info) || unzGetFilePos(file, &position) != UNZ_OK)
            break;
        // For a repeated name, emplace keeps the first entry.
        if (startsWith(name, filter))
            entries.emplace(name, position);
    }
}

ZipFile::ZipFile() : _impl(std::make_unique<Impl>()) {}

ZipFile::ZipFile(const std::string& zipFile, const std::string& filter) : ZipFile() {
    // An empty path leaves the archive not open.
    _impl->file = zipFile.empty() ? nullptr : unzOpen(zipFile.c_str());
    setFilter(filter);
}

ZipFile::~ZipFile() = default;

ZipFile* ZipFile::createWithBuffer(const void* buffer, unsigned long size) {
    if (!buffer || size == 0)
        return nullptr;
    auto* zip = new ZipFile();
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // The copy lets the caller's buffer go right after the call.
    zip->_impl->memory.assign(bytes, bytes + size);
    zip->_impl->file = unzOpenBuffer(zip->_impl->memory.data(), size);
    // setFilter reports whether the archive opened; a failed open gives no object.
    if (!zip->setFilter("")) {
        delete zip;
        return nullptr;
    }
    return zip;
}

bool ZipFile::isOpen() const {
    return _impl->file != nullptr;
}

bool ZipFile::setFilter(const std::string& filter) {
    _impl->filter = filter;
    _impl->listEntries();
    return isOpen();
}

bool ZipFile::fileExists(const std::string& fileName) const {
    return _impl->entries.count(fileName) != 0;
}

unsigned char* ZipFile::getFileData(const std::string& fileName, ssize_t* size) {
    ssize_t length = 0;
    unsigned char* bytes = nullptr;
    const auto entry = _impl->entries.find(fileName);
    if (entry != _impl->entries.end()) {
        // Keep a walk in progress where it was.
        unz_file_pos walk;
        // When the cursor is not on an entry, there is nothing to restore and it stays on the
        // entry just read.
        const bool hadWalk = unzGetFilePos(_impl->file, &walk) == UNZ_OK;
        unz_file_pos position = entry->second;
        if (unzGoToFilePos(_impl->file, &position) == UNZ_OK)
            bytes = _impl->readCurrent(&length);
        if (hadWalk)
            unzGoToFilePos(_impl->file, &walk);
    }
    // The size is optional and is 0 when the name is unknown or the read fails.
    if (size)
        *size = length;
    return bytes;
}

std::string ZipFile::getFirstFilename() {
    // Both walks return "" when the archive is not open or no later entry passes the filter.
    return _impl->file ? _impl->currentNameOrNext(unzGoToFirstFile(_impl->file)) : "";
}

std::string ZipFile::getNextFilename() {
    return _impl->file ? _impl->currentNameOrNext(unzGoToNextFile(_impl->file)) : "";
}

unsigned char* ZipFile::getCurrentFileData(ssize_t* size) {
    ssize_t length = 0;
    // readCurrent itself returns null when the archive is not open.
    unsigned char* bytes = _impl->readCurrent(&length);
    if (size)
        *size = length;
    return bytes;
}

} // namespace cocos2d
