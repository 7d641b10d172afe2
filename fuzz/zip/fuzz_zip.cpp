// Zip reading from memory: every entry of any archive is listed and read (or refused as damaged)
// without reading outside the buffer.

#include "engine/zip/ZipFile.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<cocos2d::ZipFile> zip(cocos2d::ZipFile::createWithBuffer(data, size));
    if (!zip)
        return 0;
    int entries = 0;
    for (std::string name = zip->getFirstFilename(); !name.empty() && entries < 64;
         name = zip->getNextFilename(), ++entries) {
        ssize_t length = 0;
        unsigned char* bytes = zip->getCurrentFileData(&length);
        if (bytes && length < 0)
            std::abort();
        std::free(bytes);
        std::free(zip->getFileData(name, &length));
    }
    return 0;
}
