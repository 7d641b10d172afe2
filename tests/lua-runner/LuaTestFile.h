#pragma once

#include <string>

namespace cocos2d {
class LuaStack;
}

struct LuaTestTally {
    int passed = 0;
    int failed = 0;
};

// Loads the file through the stack's chunk loader (so encrypted files load too), runs its body,
// then each case it registered with testkit.test, each under a traceback. A file that
// registers no case counts as one case itself. Failures are written to standard error.
void run_lua_test_file(cocos2d::LuaStack* stack, const std::string& path, LuaTestTally& tally);
