#pragma once

// Shared checks of the value conversion tests: a bare tolua++ state (ToluaTestState) with
// values made from Lua literals, a check that a conversion leaves the stack as it found it (or
// pushes exactly one value), and a canonical text of any Lua value to compare pushed tables
// against (keys sorted; strings quoted; user data by their tolua++ type).

#include <functional>
#include <string>

#include "tests/lua-host/ToluaTestState.h"

class ConversionTest : public ToluaTestState {
protected:
    void SetUp() override {
        ToluaTestState::SetUp();
        ASSERT_EQ("", run(R"lua(
            local function key_order(a, b)
                local ta, tb = type(a), type(b)
                if ta ~= tb then return ta < tb end
                if ta == "number" or ta == "string" then return a < b end
                return tostring(a) < tostring(b)
            end
            function canonical(v)
                local t = type(v)
                if t == "string" then return '"' .. v .. '"' end
                if t == "userdata" then return "<" .. tolua.type(v) .. ">" end
                if t ~= "table" then return tostring(v) end
                local keys = {}
                for k in pairs(v) do keys[#keys + 1] = k end
                table.sort(keys, key_order)
                local parts = {}
                for _, k in ipairs(keys) do
                    local name = type(k) == "string" and k or "[" .. canonical(k) .. "]"
                    parts[#parts + 1] = name .. "=" .. canonical(v[k])
                end
                return "{" .. table.concat(parts, ",") .. "}"
            end)lua"));
        top = lua_gettop(L);
    }

    // Pushes the value of a Lua expression ("nil", "{x = 1}"); answers its absolute index.
    int pushLua(const std::string& expression) {
        const std::string code = "return " + expression;
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            ADD_FAILURE() << "Lua error in " << expression << ": " << lua_tostring(L, -1);
            lua_pop(L, 1);
            lua_pushnil(L);
        }
        return lua_gettop(L);
    }

    // Runs a reader on the value of `expression` (or, for a null expression, on the index just
    // beyond the stack top), checks that the stack is unchanged, and answers the reader's answer.
    bool readLua(const char* expression, const std::function<bool(int index)>& reader) {
        const int before = lua_gettop(L);
        const int index = expression ? pushLua(expression) : before + 1;
        const int pushed = lua_gettop(L);
        const std::string typeBefore = expression ? luaL_typename(L, index) : "";
        const bool answer = reader(index);
        EXPECT_EQ(pushed, lua_gettop(L)) << "reader changed the stack on " << (expression ? expression : "none");
        if (expression) {
            EXPECT_EQ(typeBefore, luaL_typename(L, index)) << "reader changed the value of " << expression;
        }
        lua_settop(L, before);
        return answer;
    }

    // Runs a pusher, checks that it pushed exactly one value, and answers that value's
    // canonical text (popping it).
    std::string pushed(const std::function<void()>& pusher) {
        const int before = lua_gettop(L);
        pusher();
        EXPECT_EQ(before + 1, lua_gettop(L)) << "a pusher must push exactly one value";
        if (lua_gettop(L) <= before)
            return "(nothing)";
        const std::string text = canonicalAt(-1);
        lua_settop(L, before);
        return text;
    }

    std::string canonicalAt(int index) {
        const int absolute = index > 0 ? index : lua_gettop(L) + index + 1;
        lua_getglobal(L, "canonical");
        lua_pushvalue(L, absolute);
        if (lua_pcall(L, 1, 1, 0) != 0) {
            std::string error = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "error: " + error;
        }
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }

    std::string canonicalOf(const std::string& expression) {
        const int index = pushLua(expression);
        std::string text = canonicalAt(index);
        lua_pop(L, 1);
        return text;
    }
};
