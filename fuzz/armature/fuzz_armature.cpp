// The armature reader on any file: read or refused with a log line, never a crash or a member
// of one JSON type read as another.

#include "engine/studio/ArmatureData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocostudio::ArmatureFileData::readFile(fuzz::writeScratchFile("armature.json", fuzz::textOf(data, size)));
    return 0;
}
