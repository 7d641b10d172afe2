/*
 * minizip file functions that read an archive from a caller's memory. unzOpenBuffer passes a
 * MemoryArchive with the byte range in place of a file name, along with these callbacks.
 * openMemory copies it into a heap MemoryCursor that serves as the stream for read, tell and seek,
 * and closeMemory frees it. Writing moves no bytes, the error check always reports none, and only
 * read mode opens.
 */
#include "engine/zip/Unzip.h"

#include <cstring>
#include <new>

namespace cocos2d {

namespace {

struct MemoryArchive {
    const unsigned char* bytes;
    ZPOS64_T size;
};

// One open stream over a MemoryArchive; minizip opens the archive once and closes it in unzClose.
struct MemoryCursor {
    MemoryArchive archive;
    ZPOS64_T position;
};

voidpf ZCALLBACK openMemory(voidpf, const void* archive, int mode) {
    // Requests for writing, and a null descriptor, get no stream.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || archive == nullptr)
        return nullptr;
    return new (std::nothrow) MemoryCursor{*static_cast<const MemoryArchive*>(archive), 0};
}

uLong ZCALLBACK readMemory(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* cursor = static_cast<MemoryCursor*>(stream);
    const ZPOS64_T left = cursor->archive.size - cursor->position;
    // Example: size 100, position 90, a request for 64 copies 10 bytes; at the end it copies 0.
    const uLong count = left < size ? static_cast<uLong>(left) : size;
    std::memcpy(buffer, cursor->archive.bytes + cursor->position, count);
    cursor->position += count;
    return count;
}

uLong ZCALLBACK writeMemory(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK tellMemory(voidpf, voidpf stream) {
    return static_cast<MemoryCursor*>(stream)->position;
}

long ZCALLBACK seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* cursor = static_cast<MemoryCursor*>(stream);
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = cursor->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = cursor->archive.size;
        break;
    default:
        return -1;
    }
    // Offsets from a damaged archive can point anywhere; never move outside the bytes.
    if (offset > cursor->archive.size - base)
        return -1;
    cursor->position = base + offset;
    return 0;
}

int ZCALLBACK closeMemory(voidpf, voidpf stream) {
    delete static_cast<MemoryCursor*>(stream);
    return 0;
}

int ZCALLBACK errorMemory(voidpf, voidpf) {
    return 0;
}

} // namespace

unzFile unzOpenBuffer(const void* buffer, unsigned long size) {
    // Null or empty input is refused before minizip sees it.
    if (buffer == nullptr || size == 0)
        return nullptr;
    MemoryArchive archive{static_cast<const unsigned char*>(buffer), size};
    zlib_filefunc64_def functions{openMemory, readMemory,  writeMemory, tellMemory,
                                  seekMemory, closeMemory, errorMemory, nullptr};
    return ::unzOpen2_64(&archive, &functions);
}

} // namespace cocos2d
