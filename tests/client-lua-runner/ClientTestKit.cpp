/*
 * Gives Lua tests two engine-driven helpers in a "clienttest" table. httpGet pins a Lua callback
 * in the registry, sends a GET through the shared HTTP client, and releases the callback after its
 * single run. stepUntil runs the director's main loop frame by frame until a Lua predicate
 * succeeds or the time runs out. open_client_test_kit must run on a state whose stack the engine's
 * LuaStack also uses, since the response callback runs through that stack.
 */
#include "tests/client-lua-runner/ClientTestKit.h"

#include <lua.hpp>

#include <chrono>
#include <thread>

#include "engine/base/Director.h"
#include "engine/network/HttpClient.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/tolua_fix.h"

using namespace cocos2d;

namespace {

int httpGet(lua_State* L) {
    const char* url = luaL_checkstring(L, 1);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    // Registering the function keeps it alive after httpGet returns; the handle is released inside
    // the response callback, so each GET calls its function exactly once.
    const int handler = toluafix_register_function(L, 2);
    auto* request = new network::HttpRequest();
    request->setUrl(url);
    request->setRequestType(network::HttpRequest::Type::GET);
    request->setResponseCallback([handler](network::HttpClient*, network::HttpResponse* response) {
        LuaStack* stack = LuaEngine::getInstance()->getStack();
        lua_State* state = stack->getState();
        const std::vector<char>* body = response->getResponseData();
        stack->pushInt(static_cast<int>(response->getResponseCode()));
        lua_pushlstring(state, body->data(), body->size());
        // The handler gets two arguments, the status code first and then the body bytes as a Lua
        // string.
        stack->runHandler(handler, 2);
        toluafix_release_function(state, handler);
    });
    network::HttpClient::getInstance()->send(request);
    request->release();
    return 0;
}

int stepUntil(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    // The limit may be fractional, so 0.5 gives a 500 ms deadline; with zero or a negative number
    // the loop never runs and the result is false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(luaL_checknumber(L, 2));
    while (std::chrono::steady_clock::now() < deadline) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        lua_pushvalue(L, 1);
        // An error raised by the predicate leaves through lua_call and ends stepUntil with that
        // error.
        lua_call(L, 0, 1);
        const bool done = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        if (done) {
            lua_pushboolean(L, 1);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    lua_pushboolean(L, 0);
    return 1;
}

const luaL_Reg kit[] = {
    {"httpGet", httpGet},
    {"stepUntil", stepUntil},
    {nullptr, nullptr},
};

} // namespace

void open_client_test_kit(lua_State* L) {
    // luaL_register leaves the new table on the stack, and the pop keeps the caller's stack
    // balanced.
    luaL_register(L, "clienttest", kit);
    lua_pop(L, 1);
}
