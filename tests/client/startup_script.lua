-- The start-up script's wrappers: the protected "tarn_acount" key of cc.UserDefault, the
-- Platform module's native calls redirected to zant_native, markers against double wrapping,
-- and a TarnTools without a gateway file (no prefetch).

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local fakes = dofile(here .. "lua-support/startup_fakes.lua")

local userDefault = cc.UserDefault:getInstance()
-- The engine's own accessors, which the script's wrappers keep as upvalues.
local function upvalue(f, wanted)
    for i = 1, math.huge do
        local name, value = debug.getupvalue(f, i)
        if name == nil then
            return nil
        elseif name == wanted then
            return value
        end
    end
end
local rawSet = upvalue(cc.UserDefault.setStringForKey, "previousSet")
local rawGet = upvalue(cc.UserDefault.getStringForKey, "previousGet")

testkit.test("cc.UserDefault carries the marker and the native accessors are kept", function()
    assert(rawget(cc.UserDefault, "__zant_secure") == true)
    assert(type(rawSet) == "function" and type(rawGet) == "function")
    assert(debug.getinfo(rawSet, "S").what == "C" and debug.getinfo(rawGet, "S").what == "C")
    assert(cc.UserDefault.setStringForKey ~= rawSet)
end)

testkit.test("tarn_acount is stored protected and read plain", function()
    userDefault:setStringForKey("tarn_acount", "player-42|secret")
    local stored = rawGet(userDefault, "tarn_acount")
    assert(stored:sub(1, 8) == "ZANTDP1:", stored)
    assert(not stored:find("secret", 1, true))
    assert(userDefault:getStringForKey("tarn_acount") == "player-42|secret")
end)

testkit.test("other keys pass through unchanged", function()
    userDefault:setStringForKey("volume", "0.5")
    assert(rawGet(userDefault, "volume") == "0.5")
    assert(userDefault:getStringForKey("volume") == "0.5")
    assert(userDefault:getStringForKey("absent", "fallback") == "fallback")
end)

testkit.test("a plain value stored before protection is returned once and protected", function()
    rawSet(userDefault, "tarn_acount", "legacy-account")
    assert(userDefault:getStringForKey("tarn_acount") == "legacy-account")
    local stored = rawGet(userDefault, "tarn_acount")
    assert(stored:sub(1, 8) == "ZANTDP1:", "not rewritten protected: " .. stored)
    assert(userDefault:getStringForKey("tarn_acount") == "legacy-account")
end)

testkit.test("an empty value is stored empty and read empty", function()
    userDefault:setStringForKey("tarn_acount", "")
    assert(rawGet(userDefault, "tarn_acount") == "")
    assert(userDefault:getStringForKey("tarn_acount") == "")
end)

testkit.test("a protected value that cannot be read gives an empty text", function()
    rawSet(userDefault, "tarn_acount", "ZANTDP1:QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=")
    assert(userDefault:getStringForKey("tarn_acount") == "")
end)

testkit.test("Platform native calls go to zant_native first", function()
    local Platform = fakes.installPlatform(true)
    assert(require("Platform") == Platform and rawget(Platform, "__zant_win") == true)
    fakes.nativeCalls = {}
    assert(Platform:callNativeFunc("PlatformVastel", "contactUs", {}, "()V") == true)
    assert(Platform:callNativeFunc("AppUtils", "getClipText", {}, "()") ~= "previous")
    assert(#fakes.nativeCalls == 0)
    -- Unknown to zant_native (nil): the game's own function answers, with all five arguments.
    local args = {}
    assert(Platform:callNativeFunc("Other", "method", args, "sig") == "previous")
    assert(#fakes.nativeCalls == 1 and fakes.nativeCalls[1][3] == args and fakes.nativeCalls[1][4] == "sig")
    local ok, result = Platform:callNativeFuncNotError("PlatformVastel", "exitGame", {})
    assert(ok == true and result == true)
    ok, result = Platform:callNativeFuncNotError("Other", "method", {})
    assert(ok == false and result == "previous not-error")
end)

testkit.test("a second require wraps nothing twice", function()
    local Platform = require("Platform")
    local wrapped = Platform.callNativeFunc
    package.loaded.Platform = nil
    assert(require("Platform") == Platform and Platform.callNativeFunc == wrapped)
    fakes.nativeCalls = {}
    Platform:callNativeFunc("Other", "method", {})
    assert(#fakes.nativeCalls == 1, "the game's function ran " .. #fakes.nativeCalls .. " times")
end)

testkit.test("a Platform without callNativeFuncNotError does not get one", function()
    local Platform = fakes.installPlatform(false)
    require("Platform")
    assert(Platform.callNativeFuncNotError == nil and rawget(Platform, "__zant_win") == true)
end)

testkit.test("other modules are returned untouched", function()
    package.preload.SomethingElse = function() return { value = 1 } end
    local module = require("SomethingElse")
    assert(module.value == 1 and rawget(module, "__zant_win") == nil)
    assert(require("string") == string)
end)

testkit.test("without a gateway file TarnTools goes to the network", function()
    local TarnTools = fakes.installTarnTools()
    require("TarnTools")
    assert(rawget(TarnTools, "__zant_gwpf") == true)
    assert(#fakes.requests == 0, "a prefetch started without a gateway file")
    assert(TarnTools.httpGetJson("http://gw.test/api", function() end) == "network")
    assert(#fakes.network == 1)
end)
