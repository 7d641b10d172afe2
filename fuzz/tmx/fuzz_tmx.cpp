// The tile map reader on any text: a map is read or refused with a log line, never a crash, and
// never more tiles than the layer limit.

#include "engine/2d/TMXMapInfo.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/base/AutoreleasePool.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::textOf(data, size);
    cocos2d::TMXMapInfo info;
    if (info.parse(text))
        for (const cocos2d::TMXLayerInfo& layer : info.layers)
            if (long(layer.tiles.size()) > cocos2d::TMXMapInfo::kMaxLayerTiles)
                std::abort();
    cocos2d::TMXTiledMap::createWithXML(text, fuzz::scratchFolder());
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
