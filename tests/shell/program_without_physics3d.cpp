// The program where its 3D physics module is missing: it starts and runs all the same; making a
// 3D world, shape or body answers nil, a scene made with physics has its 2D world and no 3D one,
// and why is logged once, however often it is asked. The sample's start does not even look for
// the module: its scene is made with physics but never asks for the 3D world.

#include "tests/kit/ChildProcess.h"
#include "tests/kit/ProgramFolder.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kMainScript = R"(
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

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(ProgramWithoutPhysics3D, CreationsAnswerNilAndTheReasonIsLoggedOnce) {
    const testkit::ProgramFolder folder(testkit::ProgramFolder::WithoutPhysics3D);
    const testkit::TempFolder game("zant-no-physics3d-game");
    game.write("src/main.lua", kMainScript);
    setenv("XDG_DATA_HOME", (game.path() + "data").c_str(), 1);
    setenv("ZANT_EXIT_AFTER_FRAMES", "3", 1);
    setenv("ZANT_HEADLESS", "1", 1);

    const std::string output = game.path() + "output.txt";
    EXPECT_EQ(0, testkit::runProgram({folder.program(), "-workdir", game.path()}, output, std::chrono::seconds(40)));
    const std::string log = testkit::readFile(output);
    for (const char* name : {"world", "box", "sphere", "compound", "body", "scene3d", "again"})
        EXPECT_EQ(count(log, std::string("[LUA-print] [physics3d] ") + name + " nil\n"), 1u) << name << "\n" << log;
    EXPECT_EQ(count(log, "[LUA-print] [physics3d] 2d world cc.PhysicsWorld"), 1u) << log;
    EXPECT_EQ(count(log, "cocos2d: no 3D physics module ("), 1u) << log;
    EXPECT_EQ(count(log, folder.path() + "libzant-physics3d.so"), 1u) << log;
    EXPECT_NE(log.find("zant-client: 3 frames ran"), std::string::npos) << log;
}

TEST(ProgramWithoutPhysics3D, TheSampleStartsWithoutLookingForTheModule) {
    const testkit::ProgramFolder folder(testkit::ProgramFolder::WithoutPhysics3D);
    const testkit::TempFolder data("zant-no-physics3d-data");
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    setenv("ZANT_EXIT_AFTER_FRAMES", "3", 1);
    setenv("ZANT_HEADLESS", "1", 1);

    const std::string output = data.path() + "output.txt";
    EXPECT_EQ(0, testkit::runProgram({folder.program(), "-workdir", ZANT_SOURCE_DIR "/sample"}, output,
                                     std::chrono::seconds(40)));
    const std::string log = testkit::readFile(output);
    EXPECT_NE(log.find("zant-client: 3 frames ran"), std::string::npos) << log;
    EXPECT_EQ(log.find("3D physics"), std::string::npos) << log;
}

} // namespace
