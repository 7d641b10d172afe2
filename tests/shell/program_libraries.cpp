// What a start loads: the program's own link line does not name the window toolkit (GTK,
// WebKitGTK and what they bring: GStreamer, libsoup, ...), Bullet, nor the sound libraries, nor
// does anything it links bring them in; the modules, opened on first use, name them and export
// only their entry points. Nor does the start load HTTP and TLS, which the program opens on first
// use, nor GL, which libepoxy and GLFW open with the first window.

#include "tests/kit/ChildProcess.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string binFolder = ZANT_BINARY_DIR "/bin/";
// The window toolkit's, Bullet and the sound libraries (in the program's modules), then the ones
// the program opens on first use, then the two it takes in from their static archives.
const std::vector<std::string> notAtStart{"libgtk-3",  "libgdk-3",   "libwebkit2gtk", "libjavascriptcoregtk",
                                          "libsoup",   "libgst",     "libBullet",     "libLinearMath",
                                          "libopenal", "libsndfile", "libasound",     "libcurl",
                                          "libssl",    "libcrypto",  "libGL.",        "libGLX",
                                          "libsodium", "libprotobuf"};

// The output of a tool run on a file.
std::string toolOutput(const std::vector<std::string>& argv) {
    const testkit::TempFolder folder("zant-libraries");
    const std::string output = folder.path() + "output.txt";
    EXPECT_EQ(testkit::runProgram(argv, output), 0) << testkit::readFile(output);
    return testkit::readFile(output);
}

// The libraries a file names in its dynamic section.
std::vector<std::string> neededLibraries(const std::string& file) {
    std::vector<std::string> needed;
    std::istringstream lines(toolOutput({"readelf", "-d", "-W", file}));
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find("(NEEDED)") == std::string::npos ? std::string::npos : line.find('[');
        if (open != std::string::npos)
            needed.push_back(line.substr(open + 1, line.find(']', open) - open - 1));
    }
    return needed;
}

bool names(const std::vector<std::string>& libraries, const std::string& prefix) {
    for (const std::string& library : libraries)
        if (library.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

TEST(ProgramLibraries, TheProgramLinksNoToolkit) {
    const std::vector<std::string> needed = neededLibraries(binFolder + "zant-client");
    ASSERT_TRUE(names(needed, "liblua5.1-c++")) << "the dynamic section was read";
    for (const std::string& library : notAtStart)
        EXPECT_FALSE(names(needed, library)) << library;
}

// Everything loaded before main, the libraries of the libraries included.
TEST(ProgramLibraries, NothingItLinksBringsThemIn) {
    const std::string loaded = toolOutput({"ldd", binFolder + "zant-client"});
    ASSERT_NE(loaded.find("liblua5.1-c++"), std::string::npos) << loaded;
    for (const std::string& library : notAtStart)
        EXPECT_EQ(loaded.find(library), std::string::npos) << library;
}

TEST(ProgramLibraries, EachModuleHoldsItsLibrariesAndExportsItsEntryOnly) {
    const struct {
        const char* file;
        std::vector<std::string> libraries;
        const char* entry;
    } modules[] = {
        {"libzant-toolkit.so", {"libgtk-3", "libwebkit2gtk-4.1"}, "zant_toolkit_module"},
        {"libzant-physics3d.so",
         {"libBulletDynamics", "libBulletCollision", "libLinearMath"},
         "zant_physics3d_backend"},
        {"libzant-audio.so", {"libopenal", "libsndfile"}, "zant_audio_backend"},
    };
    for (const auto& module : modules) {
        SCOPED_TRACE(module.file);
        const std::vector<std::string> needed = neededLibraries(binFolder + module.file);
        for (const std::string& library : module.libraries)
            EXPECT_TRUE(names(needed, library)) << library;
        std::istringstream symbols(toolOutput({"nm", "-D", "--defined-only", binFolder + module.file}));
        std::vector<std::string> functions;
        for (std::string line; std::getline(symbols, line);)
            if (line.find(" T ") != std::string::npos)
                functions.push_back(line.substr(line.find(" T ") + 3));
        EXPECT_EQ(functions, std::vector<std::string>{module.entry});
    }
}

} // namespace
