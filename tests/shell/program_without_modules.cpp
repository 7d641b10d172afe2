// The program where one of its modules is missing: it starts and runs all the same.
// - Without the toolkit module the web logins answer "faild" at once, as they do without a
//   display. With the module beside it (and a display) the same script gets its window: see
//   tests/client/pay_web_view_program.cpp.
// - Without the 3D physics module, making a 3D world, shape or body answers nil, and a scene made
//   with physics has its 2D world and no 3D one. The sample's start does not even look for the
//   module: its scene is made with physics but never asks for the 3D world.
// - Without the sound module no sound plays (-1); the sound module with no sound device keeps the
//   sounds' time, says so once, and keeps ALSA's and OpenAL's own complaints off the terminal.
// Why is logged once, however often it is asked.

#include "tests/kit/ChildProcess.h"
#include "tests/kit/ProgramFolder.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using testkit::ProgramFolder;

const char* const kLoginScript = R"(
for round = 1, 2 do
    zant_native("PlatformVastel", "loginTelegram", { function(r) release_print("[login] answer " .. r) end })
end
zant_native("PlatformVastel", "loginGoogle", { function(r) release_print("[login] answer " .. r) end })
)";

const char* const kPhysics3DScript = R"(
local scene = cc.Scene:createWithPhysics()
local made = {
    world = cc.Physics3DWorld:create(),
    box = cc.Physics3DShape:createBox({ x = 1, y = 1, z = 1 }),
    sphere = cc.Physics3DShape:createSphere(1),
    compound = cc.Physics3DShape:createCompoundShape({}),
    body = cc.Physics3DRigidBody:create({ mass = 1 }),
    scene3d = scene:getPhysics3DWorld(),
    again = scene:getPhysics3DWorld(),
}
for _, name in ipairs({ "world", "box", "sphere", "compound", "body", "scene3d", "again" }) do
    release_print("[physics3d] " .. name .. " " .. tostring(made[name]))
end
release_print("[physics3d] 2d world " .. tolua.type(scene:getPhysicsWorld()))
)";

const char* const kSoundScript = R"(
for round = 1, 3 do
    release_print("[sound] " .. ccexp.AudioEngine:play2d(")" ZANT_SOURCE_DIR R"(/sample/res/chime.wav"))
end
)";

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// The program's log of 5 frames of the game in `workdir` (a game of `mainScript` when empty),
// run from `folder`; the run must end cleanly.
std::string runGame(const ProgramFolder& folder, const char* mainScript, std::string workdir = std::string()) {
    const testkit::TempFolder game("zant-game");
    if (workdir.empty()) {
        game.write("src/main.lua", mainScript);
        workdir = game.path();
    }
    setenv("XDG_DATA_HOME", (game.path() + "data").c_str(), 1);
    setenv("ZANT_EXIT_AFTER_FRAMES", "5", 1);
    // A display if the test has one: the module's absence alone must be enough.
    setenv("ZANT_HEADLESS", std::getenv("DISPLAY") ? "0" : "1", 1);

    const std::string output = game.path() + "output.txt";
    EXPECT_EQ(0, testkit::runProgram({folder.program(), "-workdir", workdir}, output, std::chrono::seconds(40)));
    const std::string log = testkit::readFile(output);
    EXPECT_NE(log.find("zant-client: 5 frames ran"), std::string::npos) << log;
    return log;
}

TEST(ProgramWithoutModules, WithoutTheToolkitLoginsAnswerFaildAndTheReasonIsLoggedOnce) {
    const ProgramFolder folder(ProgramFolder::WithoutToolkit);
    const std::string log = runGame(folder, kLoginScript);
    EXPECT_EQ(count(log, "[LUA-print] [login] answer faild"), 3u) << log;
    EXPECT_EQ(count(log, "zant-client: no toolkit module ("), 1u) << log;
    EXPECT_EQ(count(log, folder.path() + "libzant-toolkit.so"), 1u) << log;
}

TEST(ProgramWithoutModules, WithoutPhysics3DCreationsAnswerNilAndTheReasonIsLoggedOnce) {
    const ProgramFolder folder(ProgramFolder::WithoutPhysics3D);
    const std::string log = runGame(folder, kPhysics3DScript);
    for (const char* name : {"world", "box", "sphere", "compound", "body", "scene3d", "again"})
        EXPECT_EQ(count(log, std::string("[LUA-print] [physics3d] ") + name + " nil\n"), 1u) << name << "\n" << log;
    EXPECT_EQ(count(log, "[LUA-print] [physics3d] 2d world cc.PhysicsWorld"), 1u) << log;
    EXPECT_EQ(count(log, "cocos2d: no 3D physics module ("), 1u) << log;
    EXPECT_EQ(count(log, folder.path() + "libzant-physics3d.so"), 1u) << log;
}

TEST(ProgramWithoutModules, WithoutTheSoundModuleNoSoundPlaysAndTheReasonIsLoggedOnce) {
    const ProgramFolder folder(ProgramFolder::WithoutAudio);
    const std::string log = runGame(folder, kSoundScript);
    EXPECT_EQ(count(log, "[LUA-print] [sound] -1\n"), 3u) << log;
    EXPECT_EQ(count(log, "cocos2d: no sound module ("), 1u) << log;
    EXPECT_EQ(count(log, folder.path() + "libzant-audio.so"), 1u) << log;
}

// Without a sound card the libraries' complaints stay off the terminal, unless the user asked
// OpenAL for its log. (A machine with a sound card plays the chime three times and logs nothing.)
TEST(ProgramWithoutModules, WithoutASoundDeviceSoundsKeepTimeAndTheLibrariesStayQuiet) {
    const struct {
        const char* userLogLevel;
        size_t openAlLines;
    } cases[] = {{nullptr, 0}, {"1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userLogLevel ? c.userLogLevel : "no level set");
        if (c.userLogLevel)
            setenv("ALSOFT_LOGLEVEL", c.userLogLevel, 1);
        else
            unsetenv("ALSOFT_LOGLEVEL");
        const std::string log = runGame(ProgramFolder(), kSoundScript);
        unsetenv("ALSOFT_LOGLEVEL");
        for (const char* id : {"0", "1", "2"})
            EXPECT_EQ(count(log, std::string("[LUA-print] [sound] ") + id + "\n"), 1u) << id << "\n" << log;
        EXPECT_EQ(count(log, "ALSA lib"), 0u) << log;
        const size_t noDevice = count(log, "cocos2d: no sound device");
        EXPECT_LE(noDevice, 1u) << log;
        if (noDevice == 1) {
            EXPECT_EQ(count(log, "AL lib: (EE)"), c.openAlLines) << log;
        }
    }
}

TEST(ProgramWithoutModules, TheSampleStartsWithoutLookingForPhysics3D) {
    const std::string log = runGame(ProgramFolder(ProgramFolder::WithoutPhysics3D), nullptr, ZANT_SOURCE_DIR "/sample");
    EXPECT_EQ(log.find("3D physics"), std::string::npos) << log;
}

} // namespace
