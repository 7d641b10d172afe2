#include "tests/kit/ProgramFolder.h"

#include <unistd.h>

#include <filesystem>

namespace testkit {

namespace {

void linkOrCopy(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) != 0)
        std::filesystem::copy_file(from, to);
}

} // namespace

ProgramFolder::ProgramFolder(Toolkit toolkit) {
    const std::string built = ZANT_BINARY_DIR "/bin/";
    linkOrCopy(built + "zant-client", program());
    if (toolkit == WithToolkit)
        linkOrCopy(built + "libzant-toolkit.so", path() + "libzant-toolkit.so");
}

} // namespace testkit
