#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace cocos2d {

// Reads the entries of a zip archive from a file or from memory. A damaged or truncated
// archive never crashes the reader: it opens empty, or its entries answer nullptr/false.
// Entry data comes back in a malloc'ed buffer that the caller frees.
class ZipFile {
public:
    // Only entries whose names begin with filter are listed and readable.
    explicit ZipFile(const std::string& zipFile, const std::string& filter = std::string());
    ~ZipFile();

    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    // Copies the bytes, so the caller may free them at once. nullptr when they are no archive.
    static ZipFile* createWithBuffer(const void* buffer, unsigned long size);

    bool isOpen() const;
    // Rebuilds the entry list for a new name prefix; false when the archive is not open.
    bool setFilter(const std::string& filter);
    bool fileExists(const std::string& fileName) const;
    // nullptr and size 0 when the entry is missing or cannot be read whole; an empty entry
    // gives a valid buffer and size 0.
    unsigned char* getFileData(const std::string& fileName, ssize_t* size);

    // Walk over the entries in archive order; "" after the last one.
    std::string getFirstFilename();
    std::string getNextFilename();
    // Data of the entry that the walk stands on.
    unsigned char* getCurrentFileData(ssize_t* size);

private:
    ZipFile();

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace cocos2d
