// The 3D physics module, opened as the engine opens it: the real one beside the test program gives
// its backend; a missing file, a file that is no library and a library without the entry point
// give none and say why.

#include "engine/physics3d/Physics3DBackend.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace cocos2d;

namespace {

const std::string builtModule = ZANT_BINARY_DIR "/bin/libzant-physics3d.so";

TEST(Physics3DModule, TheBuiltModuleGivesItsBackend) {
    std::string failure;
    const Physics3DBackend* backend = openPhysics3DModule(builtModule, failure);
    ASSERT_NE(backend, nullptr) << failure;
    const auto world = backend->createWorld(Vec3(0, -2, 0));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getGravity().y, -2);
    // Opened again, it is the same module.
    EXPECT_EQ(openPhysics3DModule(builtModule, failure), backend);
}

TEST(Physics3DModule, WhatIsNoModuleIsTurnedAwayWithTheReason) {
    const testkit::TempFolder folder("zant-physics3d");
    const struct {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        {"missing", folder.path() + "libzant-physics3d.so", "No such file"},
        {"not a library", folder.write("libzant-physics3d.so.txt", "not a library\n"), "libzant-physics3d.so.txt"},
        {"no entry point", "libz.so.1", "zant_physics3d_backend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string failure;
        EXPECT_EQ(openPhysics3DModule(c.path, failure), nullptr);
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
    }
}

// Test programs have the module beside them, as the program has.
TEST(Physics3DModule, FoundBesideTheExecutable) {
    testkit::LogCapture log;
    ASSERT_NE(physics3DBackend(), nullptr) << testing::PrintToString(log.lines());
    EXPECT_EQ(physics3DBackend(), physics3DBackend());
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

} // namespace
