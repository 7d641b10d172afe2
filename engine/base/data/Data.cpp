/*
 * Keeps Data's ownership of one malloc'ed buffer. Copies allocate a fresh buffer through copy, and
 * moves steal the pointer and leave the source empty. clear releases with free, which matches the
 * malloc used for every buffer made here.
 */
#include "engine/base/data/Data.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace cocos2d {

const Data Data::Null;

Data::Data(const Data& other) {
    copy(other._bytes, other._size);
}

Data::Data(Data&& other) noexcept
    : _bytes(std::exchange(other._bytes, nullptr)), _size(std::exchange(other._size, 0)) {}

Data::~Data() {
    clear();
}

Data& Data::operator=(const Data& other) {
    // The guard skips a pointless reallocation; copy alone would also survive self-assignment.
    if (this != &other)
        copy(other._bytes, other._size);
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    if (this != &other) {
        clear();
        _bytes = std::exchange(other._bytes, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

void Data::copy(const unsigned char* bytes, ssize_t size) {
    // Allocate before freeing, so copying from inside our own buffer stays valid.
    unsigned char* fresh = nullptr;
    if (bytes != nullptr && size > 0) {
        fresh = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
        if (fresh != nullptr)
            std::memcpy(fresh, bytes, static_cast<size_t>(size));
    }
    clear();
    _bytes = fresh;
    // If malloc fails, the block ends up empty with size 0 rather than holding a size with no
    // bytes.
    _size = fresh ? size : 0;
}

void Data::fastSet(unsigned char* bytes, ssize_t size) {
    // If the caller passes the same buffer back, only the size changes; clearing first would free
    // the buffer being kept.
    if (bytes == _bytes) {
        _size = bytes ? size : 0;
        return;
    }
    clear();
    _bytes = bytes;
    _size = bytes ? size : 0;
}

void Data::clear() {
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

unsigned char* Data::takeBuffer(ssize_t* size) {
    if (size)
        *size = _size;
    // Nothing is freed, because the caller now owns the bytes.
    _size = 0;
    return std::exchange(_bytes, nullptr);
}

} // namespace cocos2d
