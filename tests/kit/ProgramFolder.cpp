/*
 * Builds a folder laid out like a deployment by linking the built client, and each module that the
 * one Modules value does not exclude, into a temporary folder.
 */
#include "tests/kit/ProgramFolder.h"

#include <unistd.h>

#include <filesystem>

namespace testkit {

namespace {

void linkOrCopy(const std::string& from, const std::string& to) {
    // When the hard link fails, for instance across file systems, the file is copied instead.
    if (link(from.c_str(), to.c_str()) != 0)
        std::filesystem::copy_file(from, to);
}

} // namespace

ProgramFolder::ProgramFolder(Modules modules) {
    const std::string built = ZANT_BINARY_DIR "/bin/";
    linkOrCopy(built + "zant-client", program());
    if (modules != WithoutToolkit)
        linkOrCopy(built + "libzant-toolkit.so", path() + "libzant-toolkit.so");
    if (modules != WithoutPhysics3D)
        linkOrCopy(built + "libzant-physics3d.so", path() + "libzant-physics3d.so");
    if (modules != WithoutAudio)
        linkOrCopy(built + "libzant-audio.so", path() + "libzant-audio.so");
}

} // namespace testkit
