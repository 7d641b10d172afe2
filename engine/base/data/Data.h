#pragma once

#include <sys/types.h>

namespace cocos2d {

// A block of bytes that owns its buffer. The buffer is always malloc'ed, so it can be handed
// to and taken from C code (fastSet, takeBuffer) that allocates or frees with malloc/free.
class Data {
public:
    static const Data Null;

    Data() = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();

    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return _bytes; }
    ssize_t getSize() const { return _size; }

    // Copies size bytes; a null or empty source leaves the block empty.
    void copy(const unsigned char* bytes, ssize_t size);
    // Takes ownership of a malloc'ed buffer without copying it.
    void fastSet(unsigned char* bytes, ssize_t size);
    void clear();
    bool isNull() const { return _bytes == nullptr || _size == 0; }
    // Gives up the buffer to the caller, who frees it with free(); the block is left empty.
    unsigned char* takeBuffer(ssize_t* size = nullptr);

private:
    unsigned char* _bytes = nullptr;
    ssize_t _size = 0;
};

} // namespace cocos2d
