// The debugger preload: "debugger" in package.preload holds the compiled chunk itself, a chunk
// that does not compile leaves its message there instead, and the module is a working DBGp
// client (driven here through a scripted transport standing in for the IDE's socket).

#include "client/services/DebuggerPreload.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

class DebuggerPreload : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
    }
    void TearDown() override { lua_close(L); }

    void run(const std::string& code) {
        ASSERT_EQ(0, luaL_loadbuffer(L, code.data(), code.size(), "=test") || lua_pcall(L, 0, 0, 0))
            << lua_tostring(L, -1);
    }
    int preloadType(const char* name) {
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "preload");
        lua_getfield(L, -1, name);
        const int type = lua_type(L, -1);
        lua_pop(L, 3);
        return type;
    }

    lua_State* L = nullptr;
};

TEST_F(DebuggerPreload, StoresTheCompiledChunk) {
    const int top = lua_gettop(L);
    zant::preloadDebuggerModule(L);
    EXPECT_EQ(top, lua_gettop(L));
    EXPECT_EQ(LUA_TFUNCTION, preloadType("debugger"));
    run(R"(
        local chunk = package.preload.debugger
        assert(debug.getinfo(chunk, "S").source == "debugger")
        local start = require "debugger"
        assert(type(start) == "function", "the module is the start function")
        assert(type(package.preload["debugger.transport.luasocket"]) == "function")
    )");
}

TEST_F(DebuggerPreload, LoaderLeavesOneValue) {
    const int top = lua_gettop(L);
    EXPECT_EQ(1, zant::loadDebuggerChunk(L));
    EXPECT_EQ(top + 1, lua_gettop(L));
    EXPECT_TRUE(lua_isfunction(L, -1));
}

int loadBrokenChunk(lua_State* L) {
    luaL_loadstring(L, "this is not lua");
    return 1;
}

TEST_F(DebuggerPreload, ChunkThatDoesNotCompileMakesRequireFail) {
    const zant::DebuggerPreloadEntry entries[] = {{"broken", loadBrokenChunk}, {nullptr, nullptr}};
    zant::preloadModules(L, entries);
    EXPECT_EQ(LUA_TSTRING, preloadType("broken"));
    run(R"(
        local ok, message = pcall(require, "broken")
        assert(not ok and message:find("module 'broken' not found", 1, true), message)
        assert(message:find("'=' expected", 1, true), message)
    )");
}

// A stand-in for the IDE: answers each read with the next scripted command and keeps every
// packet the debugger sends.
const char* const kScriptedIde = R"(
    local function b64(text)
        local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
        return ((text:gsub(".", function(c)
            local bits, byte = "", c:byte()
            for i = 8, 1, -1 do bits = bits .. (byte % 2 ^ i - byte % 2 ^ (i - 1) > 0 and "1" or "0") end
            return bits
        end) .. "0000"):gsub("%d%d%d?%d?%d?%d?", function(bits)
            if #bits < 6 then return "" end
            local n = 0
            for i = 1, 6 do n = n * 2 + (bits:sub(i, i) == "1" and 1 or 0) end
            return alphabet:sub(n + 1, n + 1)
        end) .. ({ "", "==", "=" })[#text % 3 + 1])
    end
    ide = { packets = {}, commands = {}, pending = "" }
    package.preload["test.transport"] = function()
        return { create = function()
            local connection = {}
            function connection:settimeout() end
            function connection:connect(host, port)
                ide.host, ide.port = host, port
                return port ~= 1 and 1 or nil, "connection refused"
            end
            function connection:send(data)
                local length, xml = data:match("^(%d+)%z(.*)%z$")
                assert(tonumber(length) == #xml, "bad framing")
                ide.packets[#ide.packets + 1] = xml
                return #data
            end
            function connection:receive(count)
                if ide.pending == "" then
                    local command = table.remove(ide.commands, 1)
                    if command == nil then return nil, "closed" end
                    ide.pending = command .. "\0"
                end
                local char = ide.pending:sub(1, 1)
                ide.pending = ide.pending:sub(2)
                return char
            end
            function connection:close() ide.closed = true end
            return connection
        end }
    end
    function packetFor(transaction)
        for _, packet in ipairs(ide.packets) do
            if packet:find('transaction_id="' .. transaction .. '"', 1, true) then return packet end
        end
        error("no answer to transaction " .. transaction)
    end
    function has(packet, text) assert(packet:find(text, 1, true), "missing " .. text .. " in " .. packet) end
    B64 = b64
)";

TEST_F(DebuggerPreload, SpeaksDbgpThroughBreakpointsSteppingAndInspection) {
    zant::preloadDebuggerModule(L);
    run(kScriptedIde);
    run(R"(
        ide.commands = {
            "feature_set -i 1 -n max_depth -v 2",
            "breakpoint_set -i 2 -t line -f file:///game/src/main.lua -n 3",
            "run -i 3",
            "stack_get -i 4",
            "context_get -i 5 -d 0 -c 0",
            "eval -i 6 -- " .. B64("a + b * 10"),
            "step_over -i 7",
            "context_get -i 8 -d 0 -c 0",
            "breakpoint_list -i 9",
            "nonsense -i 10",
            "detach -i 11",
        }
        local start = require "debugger"
        assert(start("10.0.0.1", 9000, "mykey", "test.transport", "unix", "/game"))
        local f = assert(loadstring("local a = 1\nlocal b = 2\nlocal c = a + b\nreturn c\n", "@src/main.lua"))
        result = f()
    )");
    run(R"(
        assert(result == 3 and ide.closed and ide.host == "10.0.0.1" and ide.port == 9000)
        has(ide.packets[1], '<init ')
        has(ide.packets[1], 'idekey="mykey"')
        has(ide.packets[1], 'language="Lua"')
        has(packetFor(1), 'success="1"')
        has(packetFor(2), 'id="1"')
        has(packetFor(3), 'status="break"')
        has(packetFor(3), 'filename="file:///game/src/main.lua" lineno="3"')
        has(packetFor(4), '<stack level="0" type="file" filename="file:///game/src/main.lua" lineno="3"')
        has(packetFor(5), 'name="a"')
        has(packetFor(5), '>' .. B64("1") .. '<')
        has(packetFor(5), 'name="b"')
        assert(not packetFor(5):find('name="c"', 1, true), "c is not alive before line 3 ran")
        has(packetFor(6), '>' .. B64("21") .. '<')
        has(packetFor(7), 'lineno="4"')
        has(packetFor(8), 'name="c"')
        has(packetFor(9), 'lineno="3"')
        has(packetFor(10), 'code="4"')
        has(packetFor(11), 'status="stopping"')
        assert(debug.gethook() == nil, "the hook stays after detach")
    )");
}

TEST_F(DebuggerPreload, StepOverSkipsCallsAndStepOutReturns) {
    zant::preloadDebuggerModule(L);
    run(kScriptedIde);
    run(R"(
        ide.commands = {
            "breakpoint_set -i 1 -t line -f file:///work/steps.lua -n 5",
            "run -i 2",
            "step_over -i 3",
            "step_into -i 4",
            "step_out -i 5",
            "detach -i 6",
        }
        assert(require("debugger")("h", 9000, "k", "test.transport", "unix", "/work"))
        local f = assert(loadstring(
            "local function g(x)\n  local y = x * 2\n  return y\nend\nlocal a = g(1)\nlocal b = g(a)\nreturn b\n",
            "@steps.lua"))
        result = f()
    )");
    run(R"(
        assert(result == 4)
        has(packetFor(2), 'lineno="5"')
        has(packetFor(3), 'lineno="6"')
        has(packetFor(4), 'lineno="2"')
        has(packetFor(5), 'lineno="7"')
    )");
}

TEST_F(DebuggerPreload, BreakpointsAreReadUpdatedAndRemovedById) {
    zant::preloadDebuggerModule(L);
    run(kScriptedIde);
    run(R"(
        ide.commands = {
            "breakpoint_set -i 1 -t line -f file:///game/src/main.lua -n 3",
            "breakpoint_get -i 2 -d 1",
            "breakpoint_update -i 3 -d 1 -n 5 -s disabled",
            "breakpoint_get -i 4 -d 1",
            "breakpoint_remove -i 5 -d 1",
            "breakpoint_get -i 6 -d 1",
            "breakpoint_update -i 7 -d 1 -n 2",
            "breakpoint_remove -i 8 -d 1",
            "breakpoint_list -i 9",
            "detach -i 10",
        }
        assert(require("debugger")("h", 9000, "k", "test.transport", "unix", "/game"))
    )");
    run(R"(
        has(packetFor(2), 'state="enabled"')
        has(packetFor(2), 'filename="file:///game/src/main.lua" lineno="3"')
        has(packetFor(3), 'command="breakpoint_update"')
        assert(not packetFor(3):find("<error", 1, true), packetFor(3))
        has(packetFor(4), 'state="disabled"')
        has(packetFor(4), 'lineno="5"')
        assert(not packetFor(5):find("<error", 1, true), packetFor(5))
        for _, transaction in ipairs({ 6, 7, 8 }) do
            has(packetFor(transaction), 'code="205"')
        end
        assert(not packetFor(9):find("<breakpoint ", 1, true), packetFor(9))
    )");
}

TEST_F(DebuggerPreload, UnreachableIdeIsReported) {
    zant::preloadDebuggerModule(L);
    run(kScriptedIde);
    run(R"(
        local ok, message = require("debugger")("127.0.0.1", 1, nil, "test.transport")
        assert(ok == nil and message:find("cannot reach the IDE at 127.0.0.1:1", 1, true), message)
        assert(debug.gethook() == nil)
    )");
}

TEST_F(DebuggerPreload, EnvironmentFillsMissingArguments) {
    zant::preloadDebuggerModule(L);
    run(kScriptedIde);
    setenv("DBGP_IDEHOST", "192.0.2.5", 1);
    setenv("DBGP_IDEPORT", "9100", 1);
    setenv("DBGP_IDEKEY", "fromenv", 1);
    setenv("DBGP_TRANSPORT", "test.transport", 1);
    run(R"(
        ide.commands = { "detach -i 1" }
        assert(require("debugger")())
        assert(ide.host == "192.0.2.5" and ide.port == 9100)
        has(ide.packets[1], 'idekey="fromenv"')
    )");
    for (const char* name : {"DBGP_IDEHOST", "DBGP_IDEPORT", "DBGP_IDEKEY", "DBGP_TRANSPORT"})
        unsetenv(name);
}

} // namespace
