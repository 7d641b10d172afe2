// The property-file reader on any file, whole and by namespace id: read or refused with a log
// line, never a crash or nesting past its limit.

#include "engine/base/data/Properties.h"
#include "fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratchFile("file.material", fuzz::textOf(data, size));
    std::unique_ptr<cocos2d::Properties> whole(cocos2d::Properties::createNonRefCounted(path));
    if (whole && !whole->getNamespaces().empty())
        std::unique_ptr<cocos2d::Properties>(
            cocos2d::Properties::createNonRefCounted(path + "#" + whole->getNamespaces().front()->getId()));
    return 0;
}
