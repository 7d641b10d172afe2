// zant-client-lua-test FILE...
// Runs Lua test files in a Lua host booted the way the client's boot step boots it: the
// engine's module entry points, then the client's script services (the "pb" module, the script
// key and sign, the pay web view, the native bridge with zant_native, the protected-string
// globals and the start-up script, the text-input hooks).
// Prints "N passed, N failed" and exits non-zero when anything failed.
//
// Everything the services write stays in a private temporary folder, removed at exit:
//   XDG_DATA_HOME                 <temp>/data   (the data-protection key)
//   the engine's writable path    <temp>/writable/   (saved login, user defaults)
//   ZANT_TEST_RESOURCES           <temp>/resources/, first search path, with an empty rova/

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/boot/BootModules.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "lua-host/LuaEngine.h"
#include "tests/kit/TestFiles.h"
#include "tests/lua-runner/LuaTestFile.h"

using namespace cocos2d;

namespace {

void isolateFiles(const std::string& temp) {
    FileUtils* files = FileUtils::getInstance();
    setenv("XDG_DATA_HOME", (temp + "data").c_str(), 1);
    files->createDirectory(temp + "writable/");
    files->setWritablePath(temp + "writable/");
    files->createDirectory(temp + "resources/rova/");
    files->addSearchPath(temp + "resources/", true);
    setenv("ZANT_TEST_RESOURCES", (temp + "resources/").c_str(), 1);
}

LuaStack* boot() {
    zant::prepareLuaHost();
    LuaEngine* engine = LuaEngine::getInstance();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    LuaStack* stack = engine->getStack();
    zant::registerBootModules(stack->getState());
    stack->clearStack();
    return stack;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zant-client-lua-test FILE...\n");
        return 2;
    }
    const std::string temp = testkit::makeTempFolder("zant-client-lua");
    isolateFiles(temp);
    LuaStack* stack = boot();
    LuaTestTally tally;
    for (int i = 1; i < argc; ++i)
        run_lua_test_file(stack, argv[i], tally);
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    // The Lua state closes before the process ends: what the scripts still hold (sockets with
    // their network threads, requests) is released and joined in order, not cut off at exit.
    ScriptEngineManager::destroyInstance();
    testkit::removeTree(temp);
    return tally.failed == 0 ? 0 : 1;
}
