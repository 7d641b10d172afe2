/*
 * Runs one Lua test file and adds its results to the tally. It reads the file, opens the test kit
 * so the chunk can register cases into a local list, then loads and runs the chunk body. Each
 * registered case is then called with debug.traceback as the error handler. After each case the
 * stack is reset to the height it had on entry, and a case that leaves extra values fails. Every
 * report first clears the current autorelease pool, and failures are printed to stderr.
 */
#include "tests/lua-runner/LuaTestFile.h"

#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "lua-host/LuaStack.h"
#include "tests/lua-runner/LuaTestKit.h"

namespace {

// Reads the whole file in binary mode. It answers false only when the file cannot be opened.
bool read_file(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Calls the function on top of the stack with debug.traceback as error handler. Answers the
// error text, empty on success. Leaves the stack as it was below the function.
std::string call_with_traceback(lua_State* L) {
    // Puts the traceback function below the called function, so the traceback's index is the
    // `function` index that pcall takes as its handler. The handler is removed afterwards to
    // restore the stack.
    const int function = lua_gettop(L);
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    lua_remove(L, -2);
    lua_insert(L, function);
    std::string error;
    if (lua_pcall(L, 0, 0, function) != 0) {
        error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error object is not a string)";
        lua_pop(L, 1);
    }
    lua_remove(L, function);
    return error;
}

// An empty error counts as a pass, and any other error counts as a failure printed with its path
// and name.
void report(const std::string& path, const std::string& name, const std::string& error, LuaTestTally& tally) {
    // Objects the case made and did not keep go now, as at the end of a frame.
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    if (error.empty()) {
        ++tally.passed;
        return;
    }
    ++tally.failed;
    std::fprintf(stderr, "FAIL %s: %s\n%s\n", path.c_str(), name.c_str(), error.c_str());
}

} // namespace

void run_lua_test_file(cocos2d::LuaStack* stack, const std::string& path, LuaTestTally& tally) {
    lua_State* L = stack->getState();
    const int top = lua_gettop(L);
    std::string bytes;
    if (!read_file(path, bytes)) {
        report(path, "(file)", "cannot read the file", tally);
        return;
    }
    std::vector<LuaTestCase> cases;
    open_lua_test_kit(L, &cases);
    // The "@" prefix makes Lua show the chunk name as a file path in error messages.
    const std::string chunkName = "@" + path;
    if (stack->loadChunk(L, bytes.data(), static_cast<int>(bytes.size()), chunkName.c_str()) != 0) {
        const std::string error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(load error)";
        lua_settop(L, top);
        report(path, "(load)", error, tally);
        return;
    }
    const std::string bodyError = call_with_traceback(L);
    // If the body failed or registered no case, the file gets a report of its own. That report is
    // a failure carrying the traceback, or a pass when the body ran cleanly.
    if (!bodyError.empty() || cases.empty()) {
        report(path, "(file)", bodyError, tally);
    }
    for (const LuaTestCase& test : cases) {
        // The case function is fetched and its registry reference released straight away, so each
        // case runs once and the registry does not keep it.
        lua_rawgeti(L, LUA_REGISTRYINDEX, test.function);
        luaL_unref(L, LUA_REGISTRYINDEX, test.function);
        std::string error = call_with_traceback(L);
        // A case that returns without error but leaves values on the stack is still reported as a
        // failure.
        if (error.empty() && lua_gettop(L) != top)
            error = "the Lua stack was left unbalanced";
        lua_settop(L, top);
        report(path, test.name, error, tally);
    }
    close_lua_test_kit();
}
