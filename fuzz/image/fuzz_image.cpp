// The picture decoders (PNG, JPEG, told apart by content) on any bytes: decoded or refused, never
// a crash or a picture past the pixel budget; a decoded picture has exactly its pixels.

#include "engine/platform/Image.h"
#include "engine/platform/PixelBudget.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* image = new cocos2d::Image();
    if (image->initWithImageData(data, ssize_t(size)) &&
        (!cocos2d::withinPixelBudget(image->getWidth(), image->getHeight()) ||
         image->getDataLen() != ssize_t(image->getWidth()) * image->getHeight() * 4))
        std::abort();
    image->release();
    return 0;
}
