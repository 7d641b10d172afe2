#pragma once

// The built program in a folder of its own, as it is deployed: zant-client and, unless one is left
// out, its modules (toolkit, 3D physics, sound) beside it (hard links to the build's, or copies across file systems),
// with room for the files the program reads beside itself (zant-settings.json, cacert.pem).

#include <string>

#include "tests/kit/TestFiles.h"

namespace testkit {

class ProgramFolder {
public:
    enum Modules { AllModules, WithoutToolkit, WithoutPhysics3D, WithoutAudio };

    explicit ProgramFolder(Modules modules = AllModules);

    // The program's path in the folder.
    std::string program() const { return _folder.path() + "zant-client"; }
    // The folder, with a trailing '/'.
    const std::string& path() const { return _folder.path(); }
    // Writes a file beside the program; answers its path.
    std::string write(const std::string& name, const std::string& contents) const {
        return _folder.write(name, contents);
    }

private:
    TempFolder _folder{"zant-program"};
};

} // namespace testkit
