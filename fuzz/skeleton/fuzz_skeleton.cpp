// The skeleton reader on any file: read or refused with a log line; a skeleton that is read keeps
// its animations within their limits.

#include "engine/spine/SkeletonData.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto skeleton =
        spine::SkeletonData::readFile(fuzz::writeScratchFile("skeleton.json", fuzz::textOf(data, size)));
    if (!skeleton)
        return 0;
    for (const spine::Animation& animation : skeleton->getAnimations())
        for (const spine::TimedEvent& event : animation.events)
            if (!(event.time >= 0 && event.time <= animation.duration))
                std::abort();
    return 0;
}
