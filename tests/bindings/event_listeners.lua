-- The six listener classes: create, registerScriptHandler and clone, with injected events
-- reaching the Lua functions with their arguments.

local dispatcher = cc.Director:getInstance():getEventDispatcher()

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

-- Adds the listener at a fixed priority, runs f, removes it again.
local function listening(listener, f)
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    local ok, err = pcall(f)
    dispatcher:removeEventListener(listener)
    assert(ok, err)
end

-- By kind: the class, the event injection, and a check of the arguments the handler received.
local kinds = {
    [38] = { "EventListenerKeyboard", function() testkit.dispatchKey(7, true) end,
        function(code, event) return code == 7 and tolua.type(event) == "cc.EventKeyboard" end },
    [39] = { "EventListenerKeyboard", function() testkit.dispatchKey(18, false) end,
        function(code, event) return code == 18 and event ~= nil end },
    [48] = { "EventListenerMouse", function() testkit.dispatchMouse(1, 10, 20, 1) end,
        function(event) return event:getCursorX() == 10 and event:getCursorY() == 20 and event:getMouseButton() == 1 end },
    [49] = { "EventListenerMouse", function() testkit.dispatchMouse(2, 3, 4) end,
        function(event) return event:getCursorX() == 3 end },
    [50] = { "EventListenerMouse", function() testkit.dispatchMouse(3, 5, 6) end,
        function(event) return event:getCursorY() == 6 end },
    [51] = { "EventListenerMouse", function() testkit.dispatchMouse(4, 0, 0, 0, -2) end,
        function(event) return event:getScrollY() == -2 end },
}
local touchPhases = { [0] = { 0 }, [1] = { 0, 1 }, [2] = { 0, 2 }, [3] = { 0, 3 } }
for phase = 0, 3 do
    -- Moved, ended and cancelled reach a one-by-one listener only for a claimed touch.
    kinds[40 + phase] = { "EventListenerTouchOneByOne", function()
        for _, code in ipairs(touchPhases[phase]) do testkit.dispatchTouches(code, { { 7, 30, 40 } }) end
    end, function(touch, event)
        return tolua.type(touch) == "cc.Touch" and touch:getId() == 7 and tolua.type(event) == "cc.EventTouch"
    end }
    kinds[44 + phase] = { "EventListenerTouchAllAtOnce", function()
        for _, code in ipairs(touchPhases[phase]) do testkit.dispatchTouches(code, { { 1, 0, 0 }, { 2, 5, 5 } }) end
    end, function(touches, event)
        return #touches == 2 and touches[1]:getId() == 1 and touches[2]:getId() == 2 and event:getEventCode() == phase
    end }
end

testkit.test("every kind of every listener class reaches its handler with its arguments", function()
    for kind, case in pairs(kinds) do
        local listener = cc[case[1]]:create()
        local calls, good = 0, true
        if kind >= 41 and kind <= 43 then
            listener:registerScriptHandler(function() return true end, 40)
        end
        listener:registerScriptHandler(function(...)
            calls = calls + 1
            good = good and case[3](...)
        end, kind)
        listening(listener, case[2])
        assert(calls == 1 and good, string.format("kind %d: %d calls, arguments %s", kind, calls, tostring(good)))
    end
end)

testkit.test("the window's Escape and Menu keys reach keyboard listeners as back and menu", function()
    local listener = cc.EventListenerKeyboard:create()
    local heard = {}
    listener:registerScriptHandler(function(code) heard[#heard + 1] = "down " .. code end, 38)
    listener:registerScriptHandler(function(code) heard[#heard + 1] = "up " .. code end, 39)
    listening(listener, function()
        testkit.pressWindowKey(256, 1)
        testkit.pressWindowKey(256, 0)
        testkit.pressWindowKey(348, 2)
        testkit.pressWindowKey(65, 1)  -- a letter has no engine key code
    end)
    assert(table.concat(heard, ",") == "down 7,up 7,down 18", table.concat(heard, ","))
end)

testkit.test("a kind outside the class attaches nothing and takes no handler", function()
    for _, case in ipairs({ { "EventListenerKeyboard", 99 }, { "EventListenerKeyboard", 40 },
        { "EventListenerMouse", 38 }, { "EventListenerTouchOneByOne", 44 }, { "EventListenerTouchAllAtOnce", 1e300 } }) do
        local listener = cc[case[1]]:create()
        local functions = testkit.registryCount("toluafix_refid_function_mapping")
        listener:registerScriptHandler(function() error("called") end, case[2])
        assert(testkit.registryCount("toluafix_refid_function_mapping") == functions, case[1])
    end
    local keyboard = cc.EventListenerKeyboard:create()
    keyboard:registerScriptHandler(function() error("called") end, 99)
    -- Without any callback the dispatcher refuses the listener.
    dispatcher:addEventListenerWithFixedPriority(keyboard, 1)
    assert(not keyboard:isRegistered())
end)

testkit.test("a second function for a kind replaces the first and releases its id", function()
    local listener = cc.EventListenerKeyboard:create()
    local first, second = 0, 0
    listener:registerScriptHandler(function() first = first + 1 end, 38)
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    listener:registerScriptHandler(function() second = second + 1 end, 38)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
    listening(listener, function() testkit.dispatchKey(7, true) end)
    assert(first == 0 and second == 1)
end)

testkit.test("clone keeps the handlers under new ids and outlives its source", function()
    local source = cc.EventListenerMouse:create()
    local downs, scrolls = 0, 0
    source:registerScriptHandler(function() downs = downs + 1 end, 48)
    source:registerScriptHandler(function() scrolls = scrolls + 1 end, 51)
    source:retain()
    local copy = source:clone()
    assert(tolua.type(copy) == "cc.EventListenerMouse")
    assert(testkit.findHandler(copy, 48) ~= testkit.findHandler(source, 48) and testkit.findHandler(copy, 48) ~= 0)
    assert(testkit.findHandler(copy, 49) == 0)
    listening(copy, function()
        testkit.dispatchMouse(1, 0, 0)
        testkit.dispatchMouse(4, 0, 0)
        testkit.dispatchMouse(2, 0, 0)
    end)
    assert(downs == 1 and scrolls == 1)
    -- Releasing the copy leaves the source's handlers.
    copy = nil
    collectgarbage()
    testkit.stepFrames(1)
    listening(source, function() testkit.dispatchMouse(1, 0, 0) end)
    assert(downs == 2)
    source:release()
end)

testkit.test("a clone keeps working after its source has gone", function()
    local presses = 0
    local source = cc.EventListenerKeyboard:create()
    source:registerScriptHandler(function() presses = presses + 1 end, 38)
    local copy = source:clone()
    copy:retain()
    source = nil
    collectgarbage()
    testkit.stepFrames(1)  -- the autorelease pool lets the source go, and its handlers with it
    listening(copy, function() testkit.dispatchKey(7, true) end)
    assert(presses == 1)
    copy:release()
end)

testkit.test("clone of a one-by-one touch listener keeps its swallow flag", function()
    for _, swallow in ipairs({ true, false }) do
        local listener = cc.EventListenerTouchOneByOne:create()
        listener:setSwallowTouches(swallow)
        assert(listener:clone():isSwallowTouches() == swallow)
    end
end)

testkit.test("touch began claims the touch only for true or a non-zero number", function()
    for _, case in ipairs({ { nil, false }, { false, false }, { true, true }, { 1, true }, { 0, false } }) do
        local listener = cc.EventListenerTouchOneByOne:create()
        local ended = false
        listener:registerScriptHandler(function() return case[1] end, 40)
        listener:registerScriptHandler(function() ended = true end, 42)
        listening(listener, function()
            testkit.dispatchTouches(0, { { 3, 1, 1 } })
            testkit.dispatchTouches(2, { { 3, 1, 1 } })
        end)
        assert(ended == case[2], tostring(case[1]))
    end
end)

testkit.test("an all-at-once touch event with no touches reaches no function", function()
    local listener = cc.EventListenerTouchAllAtOnce:create()
    local calls = 0
    listener:registerScriptHandler(function() calls = calls + 1 end, 44)
    listening(listener, function() testkit.dispatchTouches(0, {}) end)
    assert(calls == 0)
end)

testkit.test("custom and acceleration listeners call the function given at creation", function()
    local names = {}
    local custom = cc.EventListenerCustom:create("game.ready", function(event) names[#names + 1] = event:getEventName() end)
    local unnamed = cc.EventListenerCustom:create(nil, function(event) names[#names + 1] = "<" .. event:getEventName() .. ">" end)
    assert(tolua.type(custom) == "cc.EventListenerCustom")
    listening(custom, function() listening(unnamed, function()
        testkit.dispatchCustom("game.ready")
        testkit.dispatchCustom("")
        testkit.dispatchCustom("other")
    end) end)
    assert(table.concat(names, ",") == "game.ready,<>")
    local reading
    local acceleration = cc.EventListenerAcceleration:create(function(event, x, y, z, t) reading = { x, y, z, t, event } end)
    listening(acceleration, function() testkit.dispatchAcceleration(0.5, -1, 2, 3) end)
    assert(reading[1] == 0.5 and reading[2] == -1 and reading[3] == 2 and reading[4] == 3)
    assert(tolua.type(reading[5]) == "cc.EventAcceleration")
end)

testkit.test("wrong argument counts and receivers", function()
    local keyboard = cc.EventListenerKeyboard:create()
    local cases = {
        { cc.EventListenerKeyboard.create, { cc.EventListenerKeyboard, 1 },
            "cc.EventListenerKeyboard:create has wrong number of arguments: 1, was expecting 0\n" },
        { keyboard.registerScriptHandler, { keyboard, print },
            "cc.EventListenerKeyboard:registerScriptHandler has wrong number of arguments: 1, was expecting 2\n" },
        { keyboard.clone, { keyboard, 1, 2 }, "cc.EventListenerKeyboard:clone has wrong number of arguments: 2, was expecting 0\n" },
        { cc.EventListenerMouse.clone, { cc.EventListenerMouse:create(), 1 },
            "cc.EventListenerMouse:clone has wrong number of arguments: 1, was expecting 0\n" },
        { cc.EventListenerTouchOneByOne.registerScriptHandler, { cc.EventListenerTouchOneByOne:create() },
            "cc.EventListenerTouchOneByOne:registerScriptHandler has wrong number of arguments: 0, was expecting 2\n" },
        { cc.EventListenerTouchAllAtOnce.create, { cc.EventListenerTouchAllAtOnce, 1, 2 },
            "cc.EventListenerTouchAllAtOnce:create has wrong number of arguments: 2, was expecting 0\n" },
        { cc.EventListenerAcceleration.create, { cc.EventListenerAcceleration },
            "cc.EventListenerAcceleration:create has wrong number of arguments: 0, was expecting 1\n" },
        { cc.EventListenerCustom.create, { cc.EventListenerCustom, "x" },
            "cc.EventListenerCustom:create has wrong number of arguments: 1, was expecting 2\n" },
        { keyboard.registerScriptHandler, { cc.Node:create(), print, 38 },
            "invalid 'cobj' in function 'cc.EventListenerKeyboard:registerScriptHandler'" },
        { keyboard.clone, { cc.EventListenerMouse:create() }, "invalid 'cobj' in function 'cc.EventListenerKeyboard:clone'" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2], 1, table.maxn(case[2])))
    end
end)

testkit.test("an event its first listener releases reaches the listeners after it", function()
    local dispatcher = cc.Director:getInstance():getEventDispatcher()
    for _, nested in ipairs({ false, true }) do
        -- Only the script holds each event once the frame's pool has let it go.
        local function held()
            local event = cc.EventCustom:new("held")
            event:retain()
            return event
        end
        local event, again = held(), nested and held()
        testkit.stepFrames(1)
        local heard = {}
        local first = cc.EventListenerCustom:create("held", function(e)
            heard[#heard + 1] = "first"
            if again then
                local inner = again
                again = nil
                dispatcher:dispatchEvent(inner)
            end
            e:release()
        end)
        local after = cc.EventListenerCustom:create("held", function(e)
            heard[#heard + 1] = e:isStopped() and "stopped" or "after"
        end)
        dispatcher:addEventListenerWithFixedPriority(first, 1)
        dispatcher:addEventListenerWithFixedPriority(after, 2)
        dispatcher:dispatchEvent(event)
        dispatcher:removeEventListener(first)
        dispatcher:removeEventListener(after)
        local expected = nested and "first,first,after,after" or "first,after"
        assert(table.concat(heard, ",") == expected, table.concat(heard, ","))
    end
end)
