-- Arguments read the way older scripts were written against: a touch priority or mode, a
-- control's event mask, a child name pattern, a scheduler's entry id and interval and the other
-- numbers taken as they come, that are nil or of another kind, read as 0 or "" instead of
-- raising; wrong counts and numbers beyond the integer still raise.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local functions = "toluafix_refid_function_mapping"
local scheduler = cc.Director:getInstance():getScheduler()
local red = { r = 1, g = 0, b = 0, a = 1 }
local square = { { x = 0, y = 0 }, { x = 10, y = 0 }, { x = 10, y = 10 }, { x = 0, y = 10 } }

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

-- A node on stage whose exit handler clears the timer `id` (one it never started): whether the
-- handler went on past that call.
local function exitHandlerAfterUnscheduling(id)
    local scene = cc.Scene:create()
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(2)
    local node = cc.Node:create()
    scene:addChild(node)
    local outcome = "not run"
    node:registerScriptHandler(function(event)
        if event == "exit" then
            outcome = "ended"
            scheduler:unscheduleScriptEntry(id)
            outcome = "went on"
        end
    end)
    node:removeFromParent()
    return outcome
end

-- unscheduleScriptEntry(id) beside a running every-frame entry: that entry's calls over two frames.
local function entryCallsAfterUnscheduling(id)
    local calls = 0
    local entry = scheduler:scheduleScriptFunc(function() calls = calls + 1 end, 0, false)
    scheduler:unscheduleScriptEntry(id)
    testkit.stepFrames(2)
    scheduler:unscheduleScriptEntry(entry)
    return tostring(calls)
end

-- scheduleScriptFunc(f, interval, false): the kind of what it answers, and f's calls over three
-- frames of 1/60 s.
local function callsWithInterval(interval)
    local calls = 0
    local entry = scheduler:scheduleScriptFunc(function() calls = calls + 1 end, interval, false)
    testkit.stepFrames(3)
    scheduler:unscheduleScriptEntry(entry)
    return type(entry) .. " " .. calls
end

-- What an orbit camera's sphericalRadius(v, v, v) answers.
local function orbitAnswers(v)
    local orbit = cc.OrbitCamera:create(1, 10, 0, 90, 0, 0, 0)
    return table.concat({ orbit:sphericalRadius(v, v, v) }, ",")
end

-- A number field of the object make() answers, after writing 1 and then v (0 written back, as
-- the audio profile is the engine's own).
local function fieldAfter(make, field)
    return function(v)
        local object = make()
        object[field] = 1
        object[field] = v
        local got = object[field]
        object[field] = 0
        return tostring(got)
    end
end
local function profile() return ccexp.AudioEngine:getDefaultProfile() end
local function request() return cc.XMLHttpRequest:new() end

-- The vertices a draw node adds for a polygon with the border width v.
local function polygonWithBorder(width)
    local node = cc.DrawNode:create()
    node:drawPolygon(square, 4, red, width, red)
    return tostring(node:getVertexCount())
end

-- The Lua type of a skeleton created with the scale v.
local function skeletonOfScale(v)
    return tolua.type(sp.SkeletonAnimation:create(here .. "/skeleton/hero.json", "hero.atlas", v))
end

-- A layer's setAccelerometerInterval(v) returns.
local function accelerometerInterval(v)
    return select("#", cc.Layer:create():setAccelerometerInterval(v)) .. " results"
end

-- A polygon's moment for the mass v.
local function momentOfMass(v)
    return tostring(cc.PhysicsShapePolygon:calculateMoment(v, square))
end

-- The kinds (38, 39) a keyboard listener has a handler for after registerScriptHandler(f, kind).
local function keyboardKinds(kind)
    local listener = cc.EventListenerKeyboard:create()
    listener:registerScriptHandler(function() end, kind)
    return testkit.findHandler(listener, 38) .. "," .. testkit.findHandler(listener, 39)
end

testkit.test("numbers and names of another kind read as 0 and the empty name", function()
    local zeroOrbit = orbitAnswers(0)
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
        { "unschedule nil in an exit handler", exitHandlerAfterUnscheduling, nil, "went on" },
        { "unschedule nil", entryCallsAfterUnscheduling, nil, "2" },
        { "unschedule text", entryCallsAfterUnscheduling, "abc", "2" },
        { "unschedule table", entryCallsAfterUnscheduling, {}, "2" },
        { "unschedule false", entryCallsAfterUnscheduling, false, "2" },
        { "unschedule 0", entryCallsAfterUnscheduling, 0, "2" },
        { "schedule interval nil", callsWithInterval, nil, "number 3" },
        { "schedule interval text", callsWithInterval, "abc", "number 3" },
        { "schedule interval table", callsWithInterval, {}, "number 3" },
        { "schedule interval 1", callsWithInterval, 1, "number 0" },
        { "accelerometer interval nil", accelerometerInterval, nil, "0 results" },
        { "accelerometer interval text", accelerometerInterval, "abc", "0 results" },
        { "orbit start values nil", orbitAnswers, nil, zeroOrbit },
        { "orbit start values table", orbitAnswers, {}, zeroOrbit },
        { "profile maxInstances nil", fieldAfter(profile, "maxInstances"), nil, "0" },
        { "profile maxInstances text", fieldAfter(profile, "maxInstances"), "abc", "0" },
        { "profile maxInstances numeric text", fieldAfter(profile, "maxInstances"), "2.9", "2" },
        { "profile minDelay nil", fieldAfter(profile, "minDelay"), nil, "0" },
        { "profile minDelay table", fieldAfter(profile, "minDelay"), {}, "0" },
        { "request responseType nil", fieldAfter(request, "responseType"), nil, "0" },
        { "request responseType text", fieldAfter(request, "responseType"), "json", "0" },
        { "request responseType numeric text", fieldAfter(request, "responseType"), "4", "4" },
        { "request timeout text", fieldAfter(request, "timeout"), "soon", "0" },
        { "request timeout number", fieldAfter(request, "timeout"), 1500, "1500" },
        { "polygon border width nil", polygonWithBorder, nil, "6" },
        { "polygon border width text", polygonWithBorder, "thick", "6" },
        { "polygon border width 1", polygonWithBorder, 1, "30" },
        { "skeleton scale nil", skeletonOfScale, nil, "sp.SkeletonAnimation" },
        { "skeleton scale text", skeletonOfScale, "big", "sp.SkeletonAnimation" },
        { "polygon moment of mass nil", momentOfMass, nil, momentOfMass(0) },
        { "keyboard listener kind nil", keyboardKinds, nil, "0,0" },
        { "keyboard listener kind beyond an int", keyboardKinds, 2 ^ 40, "0,0" },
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
    local texture = cc.Director:getInstance():getTextureCache():addImage(here .. "/drawing/red_block.png")
    local xhr = request()
    local audioProfile = profile()
    local proxy = cc.CCBProxy:create()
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
        { "cc.Scheduler:scheduleScriptFunc has wrong number of arguments: 2, was expecting 3\n",
          scheduler.scheduleScriptFunc, { scheduler, print, 0 } },
        { "cc.Scheduler:scheduleScriptFunc: argument 2 is out of range: inf",
          scheduler.scheduleScriptFunc, { scheduler, print, 1 / 0, false } },
        { "cc.Scheduler:unscheduleScriptEntry has wrong number of arguments: 0, was expecting 1\n",
          scheduler.unscheduleScriptEntry, { scheduler } },
        { "cc.Texture2D:setTexParameters: argument 1 is out of range: -1",
          texture.setTexParameters, { texture, -1, 0x2600, 0x2901, 0x2901 } },
        { "setResponseType: argument 1 is out of range: 1e+20", function() xhr.responseType = 1e20 end, {} },
        { "ccexp.AudioProfile.maxInstances: argument 1 is out of range: 1e+20",
          function() audioProfile.maxInstances = 1e20 end, {} },
        { "cc.CCBProxy:setCallback: argument 3 is out of range: 1e+20",
          proxy.setCallback, { proxy, cc.MenuItem:create(), print, 1e20 } },
    }
    for _, case in ipairs(cases) do
        expect_error(case[1], case[2], unpack(case[3]))
    end
end)
