-- The layer input emulation: settings kept in the layer's user dictionary, engine listeners
-- installed from them, and the classic layer events reaching the layer's Lua handlers.

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

-- A running scene holding a fresh layer, so scene-graph listeners hear events.
local function stagedLayer()
    local scene = cc.Scene:create()
    local layer = cc.Layer:create()
    scene:addChild(layer)
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(2)
    assert(layer:isRunning())
    return layer
end

-- Touch 1 begins and ends at (x, y); the phases the layer's handler saw.
local function touchOnce(layer)
    local phases = {}
    layer:registerScriptTouchHandler(function(phase, ...)
        phases[#phases + 1] = phase
        return true
    end, layer.__multi, layer.__priority, layer.__swallow)
    testkit.dispatchTouches(0, { { 1, 10, 20 } })
    testkit.dispatchTouches(2, { { 1, 10, 20 } })
    return table.concat(phases, ",")
end

testkit.test("a fresh layer has no settings; registering a handler stores mode and swallow only", function()
    local layer = stagedLayer()
    for _, getter in ipairs({ "isTouchEnabled", "getTouchMode", "isSwallowsTouches", "isKeyboardEnabled", "isAccelerometerEnabled" }) do
        assert(select("#", layer[getter](layer)) == 0, getter)
    end
    layer:registerScriptTouchHandler(function() return true end)
    assert(layer:getTouchMode() == 1 and layer:isSwallowsTouches() == true and layer:isTouchEnabled() == false)
    assert(layer:getUserObject() ~= nil)
    layer:setTouchEnabled(false)
    assert(layer:isTouchEnabled() == false)
end)

-- {mode} x {priority} x {swallow} x {enabled}: what the handler hears and whether a listener
-- behind the layer still gets the touch.
testkit.test("touch mode, priority, swallow and enabled decide what reaches the handler", function()
    for _, multi in ipairs({ false, true }) do
        for _, priority in ipairs({ 0, -5 }) do
            for _, swallow in ipairs({ false, true }) do
                for _, enabled in ipairs({ false, true }) do
                    local layer = stagedLayer()
                    local heard = {}
                    layer:registerScriptTouchHandler(function(phase, a, b)
                        heard[#heard + 1] = phase .. ":" .. type(a)
                        return true
                    end, multi, priority, swallow)
                    layer:setTouchEnabled(enabled)
                    -- A listener behind everything (the largest fixed priority) sees unswallowed touches.
                    local behind = cc.EventListenerTouchOneByOne:create()
                    local behindCount = 0
                    behind:registerScriptHandler(function() behindCount = behindCount + 1 return false end, 40)
                    cc.Director:getInstance():getEventDispatcher():addEventListenerWithFixedPriority(behind, 1000)
                    testkit.dispatchTouches(0, { { 1, 10, 20 } })
                    testkit.dispatchTouches(2, { { 1, 10, 20 } })
                    cc.Director:getInstance():getEventDispatcher():removeEventListener(behind)
                    local label = string.format("multi %s priority %d swallow %s enabled %s", tostring(multi), priority,
                        tostring(swallow), tostring(enabled))
                    local expected = not enabled and "" or (multi and "began:table,ended:table" or "began:number,ended:number")
                    assert(table.concat(heard, ",") == expected, label .. ": " .. table.concat(heard, ","))
                    local swallowed = enabled and not multi and swallow
                    assert(behindCount == (swallowed and 0 or 1), label .. " behind " .. behindCount)
                end
            end
        end
    end
end)

testkit.test("a user object set by a script is kept, and the layer then has no input settings", function()
    local layer = stagedLayer()
    local own = cc.Node:create()
    layer:setUserObject(own)
    layer:registerScriptTouchHandler(function() return true end)
    layer:setTouchEnabled(true)
    layer:setKeyboardEnabled(true)
    assert(layer:getUserObject() == own and layer:isTouchEnabled() == nil)
end)

testkit.test("changing the mode while touch is on replaces the listener at once", function()
    local layer = stagedLayer()
    local heard = {}
    layer:registerScriptTouchHandler(function(phase, a) heard[#heard + 1] = type(a) return true end, true)
    layer:setTouchEnabled(true)
    assert(layer:getTouchMode() == 0)
    layer:setTouchMode(1)
    layer:setTouchMode(1.9)
    testkit.dispatchTouches(0, { { 1, 1, 1 } })
    testkit.dispatchTouches(3, { { 1, 1, 1 } })
    assert(table.concat(heard, ",") == "number,number", table.concat(heard, ","))
end)

testkit.test("a fixed-priority layer listener goes when the layer leaves the stage", function()
    local layer = stagedLayer()
    local calls = 0
    layer:registerScriptTouchHandler(function() calls = calls + 1 return true end, false, 5)
    layer:setTouchEnabled(true)
    testkit.dispatchTouches(0, { { 1, 1, 1 } })
    testkit.dispatchTouches(2, { { 1, 1, 1 } })
    assert(calls == 2)
    layer:removeFromParent()
    testkit.dispatchTouches(0, { { 1, 1, 1 } })
    assert(calls == 2)
end)

testkit.test("unregistering the touch handler removes the listeners and keeps the flags", function()
    local layer = stagedLayer()
    local calls = 0
    layer:registerScriptTouchHandler(function() calls = calls + 1 return true end)
    layer:setTouchEnabled(true)
    layer:unregisterScriptTouchHandler()
    testkit.dispatchTouches(0, { { 1, 1, 1 } })
    assert(calls == 0 and layer:isTouchEnabled() == true)
    assert(testkit.findHandler(layer, 4) == 0)
end)

testkit.test("the keypad handler hears the back and menu keys on release only", function()
    local layer = stagedLayer()
    local heard = {}
    layer:registerScriptKeypadHandler(function(name) heard[#heard + 1] = name end)
    layer:setKeyboardEnabled(true)
    assert(layer:isKeyboardEnabled())
    testkit.dispatchKey(7, true)
    testkit.dispatchKey(7, false)
    testkit.dispatchKey(18, false)
    assert(table.concat(heard, ",") == "backClicked,menuClicked", table.concat(heard, ","))
    layer:setKeyboardEnabled(false)
    testkit.dispatchKey(7, false)
    assert(#heard == 2)
    layer:setKeyboardEnabled(true)
    layer:unregisterScriptKeypadHandler()
    testkit.dispatchKey(7, false)
    assert(#heard == 2 and layer:isKeyboardEnabled())
end)

testkit.test("the accelerometer handler hears readings while it is switched on", function()
    local layer = stagedLayer()
    local readings = {}
    layer:registerScriptAccelerateHandler(function(x, y, z, t) readings[#readings + 1] = { x, y, z, t } end)
    layer:setAccelerometerEnabled(true)
    layer:setAccelerometerInterval(0.1)
    testkit.dispatchAcceleration(1, 2, 3, 4)
    assert(#readings == 1 and readings[1][1] == 1 and readings[1][4] == 4)
    layer:setAccelerometerEnabled(false)
    testkit.dispatchAcceleration(1, 2, 3, 4)
    assert(#readings == 1 and layer:isAccelerometerEnabled() == false)
end)

testkit.test("layer input errors", function()
    local layer = cc.Layer:create()
    local cases = {
        { "registerScriptTouchHandler", {}, 0, 1 },
        { "registerScriptTouchHandler", { print, true, 0, true, 1 }, 5, 1 },
        { "unregisterScriptTouchHandler", { 1 }, 1, 0 },
        { "registerScriptKeypadHandler", {}, 0, 1 },
        { "unregisterScriptKeypadHandler", { 1 }, 1, 0 },
        { "registerScriptAccelerateHandler", { print, 1 }, 2, 1 },
        { "unregisterScriptAccelerateHandler", { 1 }, 1, 0 },
        { "setTouchEnabled", {}, 0, 1 },
        { "isTouchEnabled", { 1 }, 1, 0 },
        { "setTouchMode", {}, 0, 1 },
        { "getTouchMode", { 1 }, 1, 0 },
        { "setSwallowsTouches", { 1, 2 }, 2, 1 },
        { "isSwallowsTouches", { 1 }, 1, 0 },
        { "setKeyboardEnabled", {}, 0, 1 },
        { "isKeyboardEnabled", { 1 }, 1, 0 },
        { "setAccelerometerEnabled", {}, 0, 1 },
        { "isAccelerometerEnabled", { 1 }, 1, 0 },
        { "setAccelerometerInterval", {}, 0, 1 },
    }
    for _, case in ipairs(cases) do
        expect_error(string.format("cc.Layer:%s has wrong number of arguments: %d, was expecting %d\n", case[1], case[3], case[4]),
            layer[case[1]], layer, unpack(case[2]))
    end
    expect_error("invalid 'cobj' in function 'cc.Layer:setTouchEnabled'", layer.setTouchEnabled, cc.Node:create(), true)
end)
