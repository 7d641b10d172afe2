// The scene loader on any file, in whichever form its first bytes name (JSON text, XML project,
// binary): the tree and the timeline are read or refused, never a crash, an allocation beyond
// the file's size or recursion past the nesting limits. A tree that is read keeps its nesting
// limit.

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/CSLoader.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratchFile("scene.csb", fuzz::textOf(data, size));
    if (const cocos2d::Node* root = cocos2d::CSLoader::createNode(path); root && fuzz::treeDepth(root) > 64)
        std::abort();
    cocostudio::timeline::ActionTimelineCache::getInstance()->createActionWithFlatBuffersForSimulator(path);
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
