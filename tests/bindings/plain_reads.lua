-- Arguments read the way older scripts were written against: a touch priority or mode, a
-- control's event mask and a child name pattern that are nil or of another kind read as 0 or ""
-- instead of raising; wrong counts and numbers beyond the integer still raise.

local functions = "toluafix_refid_function_mapping"

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

-- The control event kinds (7 to 15) the control has a handler for, as "7,8".
local function controlKinds(control)
    local kinds = {}
    for kind = 7, 15 do
        if testkit.findHandler(control, kind) ~= 0 then
            kinds[#kinds + 1] = kind
        end
    end
    return table.concat(kinds, ",")
end

-- A parent with children named "12" and "a"; the names enumerateChildren(name, ...) hands over,
-- and whether it answered the parent and kept no handler.
local function enumerated(name)
    local parent = cc.Node:create()
    for _, childName in ipairs({ "12", "a" }) do
        local child = cc.Node:create()
        child:setName(childName)
        parent:addChild(child)
    end
    local before = testkit.registryCount(functions)
    local seen = {}
    local result = parent:enumerateChildren(name, function(child)
        seen[#seen + 1] = child:getName()
        return false
    end)
    assert(result == parent, "enumerateChildren answers the node")
    assert(testkit.registryCount(functions) == before, "the enumeration handler is released")
    return table.concat(seen, ",")
end

-- The touch mode after setTouchMode(1) then setTouchMode(mode).
local function touchModeAfter(mode)
    local layer = cc.Layer:create()
    layer:setTouchMode(1)
    layer:setTouchMode(mode)
    return tostring(layer:getTouchMode())
end

-- Registers a touch handler with (false, priority, true) on a staged layer with touch on: the
-- stored mode and swallow flag, and the phases a tap reaches it with (a priority of 0 listens in
-- scene-graph order, so the layer on stage hears it).
local function touchHandlerWithPriority(priority)
    local scene = cc.Scene:create()
    local layer = cc.Layer:create()
    scene:addChild(layer)
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(2)
    local phases = {}
    layer:registerScriptTouchHandler(function(phase)
        phases[#phases + 1] = phase
        return true
    end, false, priority, true)
    layer:setTouchEnabled(true)
    testkit.dispatchTouches(0, { { 1, 10, 20 } })
    testkit.dispatchTouches(2, { { 1, 10, 20 } })
    return string.format("mode %d swallow %s %s", layer:getTouchMode(), tostring(layer:isSwallowsTouches()),
        table.concat(phases, ","))
end

-- registerControlEventHandler(f, events): the kinds registered and the handler ids kept (one per
-- event bit).
local function controlRegistered(events)
    local control = cc.Control:create()
    local before = testkit.registryCount(functions)
    control:registerControlEventHandler(function() end, events)
    return controlKinds(control) .. " ids " .. (testkit.registryCount(functions) - before)
end

-- unregisterControlEventHandler(events) on a control registered for events 3: the kinds left.
local function controlLeftAfterUnregistering(events)
    local control = cc.Control:create()
    control:registerControlEventHandler(function() end, 3)
    control:unregisterControlEventHandler(events)
    return controlKinds(control)
end

testkit.test("numbers and names of another kind read as 0 and the empty name", function()
    local cases = {
        { "touch priority nil", touchHandlerWithPriority, nil, "mode 1 swallow true began,ended" },
        { "touch priority text", touchHandlerWithPriority, "abc", "mode 1 swallow true began,ended" },
        { "touch priority table", touchHandlerWithPriority, {}, "mode 1 swallow true began,ended" },
        { "touch priority 0", touchHandlerWithPriority, 0, "mode 1 swallow true began,ended" },
        { "touch mode nil", touchModeAfter, nil, "0" },
        { "touch mode text", touchModeAfter, "abc", "0" },
        { "touch mode table", touchModeAfter, {}, "0" },
        { "touch mode false", touchModeAfter, false, "0" },
        { "touch mode numeric text", touchModeAfter, "2.7", "2" },
        { "touch mode number", touchModeAfter, -1.5, "-1" },
        { "child name table", enumerated, {}, "" },
        { "child name nil", enumerated, nil, "" },
        { "child name function", enumerated, print, "" },
        { "child name number", enumerated, 12, "12" },
        { "child name text", enumerated, "a", "a" },
        { "control events text", controlRegistered, "abc", " ids 0" },
        { "control events nil", controlRegistered, nil, " ids 0" },
        { "control events table", controlRegistered, {}, " ids 0" },
        { "control events numeric text", controlRegistered, "3", "7,8 ids 2" },
        { "control events number", controlRegistered, 3, "7,8 ids 2" },
        { "control unregister text", controlLeftAfterUnregistering, "abc", "7,8" },
        { "control unregister nil", controlLeftAfterUnregistering, nil, "7,8" },
        { "control unregister table", controlLeftAfterUnregistering, {}, "7,8" },
        { "control unregister number", controlLeftAfterUnregistering, 1, "8" },
    }
    local failures = {}
    for _, case in ipairs(cases) do
        local ok, got = pcall(case[2], case[3])
        if not ok or got ~= case[4] then
            failures[#failures + 1] = string.format("%s: %s, expected %q", case[1], ok and string.format("%q", got) or got, case[4])
        end
    end
    assert(#failures == 0, "\n" .. table.concat(failures, "\n"))
end)

testkit.test("wrong counts and numbers beyond the integer still raise", function()
    local layer = cc.Layer:create()
    local node = cc.Node:create()
    local control = cc.Control:create()
    local cases = {
        { "cc.Layer:setTouchMode has wrong number of arguments: 0, was expecting 1\n", layer.setTouchMode, { layer } },
        { "cc.Layer:setTouchMode: argument 1 is out of range: 1e+20", layer.setTouchMode, { layer, 1e20 } },
        { "cc.Layer:registerScriptTouchHandler: argument 3 is out of range: -1e+20",
          layer.registerScriptTouchHandler, { layer, print, false, -1e20, true } },
        { "enumerateChildren has wrong number of arguments: 1, was expecting 2 \n", node.enumerateChildren, { node, {} } },
        { "cc.Control:registerControlEventHandler function of Control has wrong number of arguments: 1, was expecting 2\n",
          control.registerControlEventHandler, { control, "abc" } },
        { "cc.Control:unregisterControlEventHandler: argument 1 is out of range: 1e+20",
          control.unregisterControlEventHandler, { control, 1e20 } },
    }
    for _, case in ipairs(cases) do
        expect_error(case[1], case[2], unpack(case[3]))
    end
end)
