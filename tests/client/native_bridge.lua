-- zant_native as scripts call it: class groups by substring, whole method names, the clipboard
-- methods, the platform methods and their single deliveries, the saved-login keys.

local function one(...)
    assert(select("#", ...) == 1, "zant_native must answer exactly one value, got " .. select("#", ...))
    return (...)
end

local function native(class, method, args)
    return one(zant_native(class, method, args))
end

local function functionsInRegistry()
    local count = 0
    for _, value in pairs(debug.getregistry()) do
        if type(value) == "function" then
            count = count + 1
        end
    end
    return count
end

local function savedLoginPath()
    return cc.FileUtils:getInstance():getWritablePath() .. "zant_login.txt"
end

local function writeLegacySavedLogin(text)
    local file = assert(io.open(savedLoginPath(), "wb"))
    file:write(text)
    file:close()
end

local function savedLoginPlainText()
    local file = assert(io.open(savedLoginPath(), "rb"))
    local text = file:read("*a")
    file:close()
    return assert(zant_secure_unprotect(text))
end

testkit.test("an empty clipboard reads as an empty text", function()
    assert(native("AppUtils", "getClipText") == "")
end)

testkit.test("class groups are found by substring, methods by their whole name", function()
    local cases = {
        { "PlatformVastel", "submitLoginInfo", true },
        { "org.game.PlatformVastelBridge", "contactUs", true },
        { "PlatformVaste", "contactUs", nil },
        { "platformvastel", "contactUs", nil },
        { "PlatformVastel", "contactus", nil },
        { "PlatformVastel", "contactUs ", nil },
        { "PlatformVastel", "noSuchMethod", nil },
        { "AppUtils", "loginGoogle", nil },
        { "MyAppControllerX", "loginGoogle", nil },
        { nil, "getClipText", nil },
        { 42, "getClipText", nil },
        { "AppUtils", nil, nil },
        { "", "", nil },
    }
    for i, case in ipairs(cases) do
        local got = native(case[1], case[2], {})
        assert(got == case[3], "case " .. i .. ": " .. tostring(got))
    end
    for _, method in ipairs({ "submitLoginInfo", "contactUs", "faceBookShare", "openCafeForum", "bandPhone", "exitGame" }) do
        assert(native("PlatformVastel", method, { "ignored" }) == true, method)
    end
end)

testkit.test("setClipText takes content, else element 1, else an empty text", function()
    assert(native("AppController", "setClipText", { content = "", "first" }) == true)
    assert(native("AppUtils", "getClipText") == "first")
    assert(native("AppController", "setClipText", { content = "the content", "first" }) == true)
    assert(native("AppUtils", "getClipText") == "the content")
    assert(native("AppUtils", "setClipText", { content = 12.5 }) == true)
    assert(native("AppUtils", "getClipText") == "12.5")
    assert(native("AppUtils", "setClipText") == true)
    assert(native("AppUtils", "getClipText") == "")
    assert(native("AppUtils", "setClipText", { content = "Nạp thẻ 🎮" }) == true)
    assert(native("AppUtils", "getClipText") == "Nạp thẻ 🎮")
    -- Written whole; read back up to the first zero, as the clipboard holds C texts.
    assert(native("AppUtils", "setClipText", { content = "a\0b" }) == true)
    assert(native("AppUtils", "getClipText") == "a")
end)

testkit.test("a class holding both words reaches the platform methods", function()
    writeLegacySavedLogin("method=google\r\ntg_rt=t1\r\ngg_rt=g1\r\nother=kept\r\n")
    assert(native("PlatformVastel", "getSavedMethod") == "google")
    assert(native("AppController+PlatformVastel", "logout") == true)
    assert(native("PlatformVastel", "getSavedMethod") == "")
    assert(savedLoginPlainText() == "gg_rt=\nmethod=\nother=kept\ntg_rt=\n", savedLoginPlainText())
end)

testkit.test("switchAccount and clearSavedLogin clear the same three keys", function()
    for _, method in ipairs({ "switchAccount", "clearSavedLogin" }) do
        writeLegacySavedLogin("method=telegram\ntg_rt=t\ngg_rt=g\n")
        assert(native("PlatformVastel", method) == true)
        assert(savedLoginPlainText() == "gg_rt=\nmethod=\ntg_rt=\n", method)
    end
end)

testkit.test("login flows answer true and deliver once, before the call returns", function()
    writeLegacySavedLogin("method=\n")
    local methods = { "loginTelegram", "loginGoogle", "getGoogleIdToken", "bindTelegram",
        "loginTelegramSilent", "loginGoogleSilent" }
    for _, method in ipairs(methods) do
        local results = {}
        local returned = native("PlatformVastel", method, { function(result) results[#results + 1] = result end })
        assert(returned == true, method)
        -- No web view and no saved token here: every flow fails at once.
        assert(#results == 1 and results[1] == "faild", method .. ": " .. table.concat(results, ","))
    end
end)

testkit.test("flows without a callback still run; references are released", function()
    local before = functionsInRegistry()
    assert(native("PlatformVastel", "loginTelegram", {}) == true)
    assert(native("PlatformVastel", "loginGoogle", { "not a function" }) == true)
    assert(native("PlatformVastel", "loginGoogleSilent") == true)
    assert(native("PlatformVastel", "loginTelegram", { function() error("callback fails") end }) == true)
    assert(native("PlatformVastel", "bindTelegram", { function() end }) == true)
    assert(functionsInRegistry() == before, "a callback reference was kept")
end)

testkit.test("the pay window cannot open here", function()
    assert(native("PlatformVastel", "openPayWebView", { "" }) == false)
    assert(native("PlatformVastel", "openPayWebView", { "https://pay.example.invalid/", "pkg" }) == false)
    assert(native("PlatformVastel", "openPayWebView") == false)
end)

testkit.test("openTelegram answers true, also for a refused address", function()
    assert(native("PlatformVastel", "openTelegram", { "javascript:alert(1)" }) == true)
    assert(native("PlatformVastel", "openTelegram", {}) == true)
end)
