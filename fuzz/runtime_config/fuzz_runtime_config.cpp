// The runtime settings file ("config.json"): any file is read into the settings or refused, and
// the settings it leaves are usable (sizes finite, ports positive, every listed screen size
// readable).

#include "fuzz/FuzzSupport.h"
#include "player/settings/RuntimeConfigFile.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratchFile("config.json", fuzz::textOf(data, size));
    RuntimeConfigFile::destroyInstance();
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    config->load(path);
    const cocos2d::Size initial = config->getInitialSize();
    if (!std::isfinite(initial.width) || !std::isfinite(initial.height))
        std::abort();
    if (config->getConsolePort() <= 0 || config->getUploadPort() <= 0 || config->getDebugPort() <= 0)
        std::abort();
    for (int i = 0; i < config->getScreenSizeCount(); ++i)
        config->getScreenSize(i);
    return 0;
}
