// What is pushed is what runs: the push area is settled when the runtime registry names it in
// the search paths, so a later change of the writable folder (the console's "writablePath"
// command does one) cannot send pushed files where nothing looks for them.

#include "player/runtime/FileServer.h"
#include "player/runtime/RuntimeEngine.h"

#include "engine/platform/FileUtils.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/player/push_client.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using cocos2d::FileUtils;

TEST(PushArea, APushAfterTheWritableFolderMovedIsWhatTheSearchPathsFind) {
    testkit::LogCapture log;
    testkit::TempFolder game("zant-push-game");
    testkit::TempFolder first("zant-push-first");
    testkit::TempFolder second("zant-push-second");
    game.write("src/main.lua", "-- packaged");
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(first.path());
    ProjectSettings settings;
    settings.setProjectDir(game.path());
    settings.setScriptFile("src/main.lua");
    RuntimeEngine::getInstance()->setProjectSettings(settings);
    EXPECT_EQ(files->getSearchPaths().at(0), first.path() + "debugruntime/");

    files->setWritablePath(second.path());
    FileServer* server = FileServer::getInstance();
    ASSERT_TRUE(server->listen(0));
    {
        playertest::LoopbackClient tool(server->getListenPort());
        EXPECT_EQ(playertest::pushWholeFile(tool, "src/main.lua", "-- pushed"), 0);
    }
    EXPECT_EQ(server->getWritePath(), first.path() + "debugruntime/");
    EXPECT_EQ(files->fullPathForFilename("src/main.lua"), first.path() + "debugruntime/src/main.lua");
    EXPECT_EQ(files->getStringFromFile("src/main.lua"), "-- pushed");
    EXPECT_NE(access((second.path() + "debugruntime").c_str(), F_OK), 0);

    FileServer::destroyInstance();
    files->setSearchPaths({});
    files->setWritablePath("");
}

} // namespace
