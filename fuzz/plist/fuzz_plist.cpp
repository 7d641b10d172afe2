// The property-list reader on any file: an array (empty when refused), never a crash or
// recursion past the nesting limit.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Types.h"
#include "engine/base/data/ArrayFile.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!cocos2d::createArrayWithContentsOfFile(fuzz::writeScratchFile("list.plist", fuzz::textOf(data, size))))
        std::abort();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
