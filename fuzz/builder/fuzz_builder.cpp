// The node graph reader on any file, with the engine's node classes: a graph is read or refused
// with a log line, never a crash, a member of one JSON type read as another or a node past the
// nesting limit.

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/builder/CCBReader.h"
#include "engine/builder/NodeLoaderLibrary.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratchFile("graph.ccbi", fuzz::textOf(data, size));
    auto* reader = new cocosbuilder::CCBReader(cocosbuilder::NodeLoaderLibrary::getInstance());
    const cocos2d::Node* root = reader->readNodeGraphFromFile(path.c_str(), nullptr, cocos2d::Size(960, 640));
    if (root && fuzz::treeDepth(root) > 65)
        std::abort();
    reader->release();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
