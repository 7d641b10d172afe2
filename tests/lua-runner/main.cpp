// zant-lua-test FILE... [--script-key KEY --script-sign SIGN]
// Boots the Lua host the way the client does and runs Lua test files; prints
// "N passed, N failed" and exits non-zero when anything failed.

#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/LuaEngine.h"
#include "manual/LuaModules.h"
#include "tests/lua-runner/LuaTestFile.h"

using namespace cocos2d;

namespace {

struct Options {
    std::vector<std::string> files;
    const char* key = nullptr;
    const char* sign = nullptr;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--script-key") == 0 && hasValue)
            options.key = argv[++i];
        else if (std::strcmp(argv[i], "--script-sign") == 0 && hasValue)
            options.sign = argv[++i];
        else if (std::strncmp(argv[i], "--", 2) == 0)
            return false;
        else
            options.files.emplace_back(argv[i]);
    }
    return !options.files.empty() && (options.key == nullptr) == (options.sign == nullptr);
}

LuaStack* boot(const Options& options) {
    install_lua_state_registrars();
    LuaEngine* engine = LuaEngine::getInstance();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    LuaStack* stack = engine->getStack();
    open_engine_modules(stack->getState());
    if (options.key)
        stack->setScriptKeyAndSign(options.key, static_cast<int>(std::strlen(options.key)), options.sign,
                                   static_cast<int>(std::strlen(options.sign)));
    stack->clearStack();
    return stack;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: zant-lua-test FILE... [--script-key KEY --script-sign SIGN]\n");
        return 2;
    }
    LuaStack* stack = boot(options);
    LuaTestTally tally;
    for (const std::string& file : options.files)
        run_lua_test_file(stack, file, tally);
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    // The Lua state closes before the process ends: what the scripts still hold (sockets with
    // their network threads, requests) is released and joined in order, not cut off at exit.
    ScriptEngineManager::destroyInstance();
    return tally.failed == 0 ? 0 : 1;
}
