-- Node, scheduler and action extensions: life-cycle handlers, Lua updates, scheduler entries,
-- call-funcs with their extra table, sequences, spawns and curve actions, and their errors.

local director = cc.Director:getInstance()

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

local function runningScene()
    local scene = cc.Scene:create()
    director:replaceScene(scene)
    testkit.stepFrames(2)
    return scene
end

local function near(a, b) return math.abs(a - b) < 1e-3 end

testkit.test("node events reach the node's handler by name", function()
    local scene = runningScene()
    local node = cc.Node:create()
    local events = {}
    node:registerScriptHandler(function(name) events[#events + 1] = name end)
    scene:addChild(node)
    node:removeFromParent()
    assert(table.concat(events, ",") == "enter,enterTransitionFinish,exitTransitionStart,exit,cleanup",
        table.concat(events, ","))
    node:unregisterScriptHandler()
    assert(testkit.findHandler(node, 0) == 0)
end)

testkit.test("a Lua update runs every frame with the frame time until unscheduled", function()
    local scene = runningScene()
    local node = cc.Node:create()
    scene:addChild(node)
    local times = {}
    node:scheduleUpdateWithPriorityLua(function(dt) times[#times + 1] = dt end, 0)
    testkit.stepFrames(3, 0.25)
    assert(#times == 3 and times[1] == 0.25, #times)
    node:unscheduleUpdate()
    testkit.stepFrames(2)
    assert(#times == 3)
    -- A priority that is not a number schedules nothing and keeps no handler.
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    node:scheduleUpdateWithPriorityLua(function() error("scheduled") end, "high")
    testkit.stepFrames(1)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
end)

testkit.test("scheduleScriptFunc honours its interval and pause flag", function()
    local scheduler = director:getScheduler()
    local calls, paused = 0, 0
    local entry = scheduler:scheduleScriptFunc(function() calls = calls + 1 end, 0.5, false)
    local pausedEntry = scheduler:scheduleScriptFunc(function() paused = paused + 1 end, 0, true)
    assert(type(entry) == "number")
    testkit.stepFrames(10, 0.1)
    assert(calls == 2, calls)
    assert(paused == 0)
    scheduler:unscheduleScriptEntry(entry)
    scheduler:unscheduleScriptEntry(pausedEntry)
    testkit.stepFrames(10, 0.1)
    assert(calls == 2)
end)

testkit.test("a call-func's extra table goes to its first run only, also inside a repeat", function()
    local scene = runningScene()
    local node = cc.Node:create()
    scene:addChild(node)
    local runs = {}
    local extra = { tag = "x" }
    local call = cc.CallFunc:create(function(target, data)
        runs[#runs + 1] = { target == node, data }
    end, extra)
    node:runAction(cc.Repeat:create(cc.Sequence:create(cc.DelayTime:create(0.1), call), 3))
    testkit.stepFrames(20, 0.1)
    assert(#runs == 3, #runs)
    assert(runs[1][1] and runs[1][2] == extra and runs[2][2] == nil and runs[3][2] == nil)
    -- An extra value that is not a table is never passed.
    local got = "unset"
    node:runAction(cc.CallFunc:create(function(_, data) got = data end, 5))
    testkit.stepFrames(2)
    assert(got == nil)
end)

testkit.test("sequences and spawns take a table or arguments and skip what is not an action", function()
    local a, b = cc.DelayTime:create(0.5), cc.DelayTime:create(0.25)
    local cases = {
        { cc.Sequence:create({ a, 5, b }), 0.75 },
        { cc.Sequence:create(a, b), 0.75 },
        { cc.Spawn:create(a, nil, b), 0.5 },
        { cc.Spawn:create({ a, cc.Node:create(), b }), 0.5 },
        { cc.Sequence:create(a, cc.Node:create(), "b", b), 0.75 },
    }
    for i, case in ipairs(cases) do
        assert(near(case[1]:getDuration(), case[2]), i)
    end
    assert(tolua.type(cases[1][1]) == "cc.Sequence" and tolua.type(cases[3][1]) == "cc.Spawn")
    assert(cc.Sequence:create(5) == nil and cc.Spawn:create({}) == nil)
end)

testkit.test("Bezier actions need three points and ignore a fourth", function()
    local points = { { x = 0, y = 100 }, { x = 100, y = 100 }, { x = 100, y = 0 }, { x = 999, y = 999 } }
    assert(select("#", cc.BezierBy:create(1, { points[1], points[2] })) == 0)
    assert(select("#", cc.BezierTo:create("x", points)) == 0)
    for _, case in ipairs({ { cc.BezierBy, 3 }, { cc.BezierBy, 4 }, { cc.BezierTo, 3 } }) do
        local scene = runningScene()
        local node = cc.Node:create()
        scene:addChild(node)
        node:runAction(case[1]:create(1, { unpack(points, 1, case[2]) }))
        testkit.stepFrames(3, 0.5)
        local x, y = node:getPosition()
        assert(near(x, 100) and near(y, 0), string.format("%s %d: %f %f", tolua.type(case[1]), case[2], x, y))
    end
end)

testkit.test("splines pass through their points", function()
    local points = { { x = 0, y = 0 }, { x = 50, y = 50 }, { x = 100, y = 0 } }
    for _, make in ipairs({ function() return cc.CatmullRomTo:create(1, points) end,
        function() return cc.CatmullRomBy:create(1, points) end,
        function() return cc.CardinalSplineBy:create(1, points, 0) end }) do
        local scene = runningScene()
        local node = cc.Node:create()
        scene:addChild(node)
        node:runAction(make())
        testkit.stepFrames(2, 0.5)
        local x, y = node:getPosition()
        assert(near(x, 50) and near(y, 50), x .. " " .. y)
        testkit.stepFrames(1, 0.5)
        x, y = node:getPosition()
        assert(near(x, 100) and near(y, 0))
    end
end)

testkit.test("enumerateChildren calls the function per match until it answers true", function()
    local parent = cc.Node:create()
    for i = 1, 3 do
        local child = cc.Node:create()
        child:setName("item" .. i)
        parent:addChild(child)
    end
    for _, case in ipairs({ { false, 3 }, { true, 1 }, { 1, 1 }, { 0, 3 }, { nil, 3 } }) do
        local calls = 0
        local result = parent:enumerateChildren("item[0-9]", function(child)
            assert(tolua.type(child) == "cc.Node")
            calls = calls + 1
            return case[1]
        end)
        assert(calls == case[2] and result == parent, tostring(case[1]))
    end
end)

testkit.test("size, anchor and position setters take tables or numbers and return the node", function()
    local node = cc.Node:create()
    assert(node:setContentSize(100, 50) == node)
    local size = node:getContentSize()
    assert(size.width == 100 and size.height == 50)
    assert(node:setContentSize({ width = 30, height = 20 }) == node and node:getContentSize().width == 30)
    assert(node:setAnchorPoint({ x = 0.25, y = 1 }) == node and node:setAnchorPoint(0, 0) == node)
    assert(select("#", node:setContentSize("a", {})) == 0 and node:getContentSize().width == 30)
    node:setPosition(3, 4)
    for _, args in ipairs({ {}, { 9 }, { 9, 9 } }) do
        local x, y = node:getPosition(unpack(args))
        assert(x == 3 and y == 4)
    end
    assert(node:setAdditionalTransform({ a = 1, b = 0, c = 0, d = 1, tx = 5, ty = 0 }) == node)
end)

testkit.test("node, scheduler and action errors", function()
    local node = cc.Node:create()
    local scheduler = director:getScheduler()
    local cases = {
        { node.registerScriptHandler, { node }, "cc.Node:registerScriptHandler has wrong number of arguments: 0, was expecting 1\n" },
        { node.unregisterScriptHandler, { node, 1 }, "cc.Node:unregisterScriptHandler has wrong number of arguments: 1, was expecting 0\n" },
        { node.scheduleUpdateWithPriorityLua, { node, print }, "cc.Node:scheduleUpdateWithPriorityLua has wrong number of arguments: 1, was expecting 2\n" },
        { node.unscheduleUpdate, { node, 1 }, "cc.Node:unscheduleUpdate has wrong number of arguments: 1, was expecting 0\n" },
        { node.getPosition, { node, 1, 2, 3 }, "cc.Node:getPosition function in Node has wrong number of arguments: 3, was expecting 0\n" },
        { node.setContentSize, { node }, "cc.Node:setContentSize has wrong number of arguments: 0, was expecting 1 \n" },
        { node.setAnchorPoint, { node, 1, 2, 3 }, "cc.Node:setAnchorPoint has wrong number of arguments: 3, was expecting 1 \n" },
        { node.enumerateChildren, { node, "x" }, "enumerateChildren has wrong number of arguments: 1, was expecting 2 \n" },
        { node.setAdditionalTransform, { node, "no" }, "cc.Node:setAdditionalTransform has wrong number of arguments: 1, was expecting 1 \n" },
        { scheduler.scheduleScriptFunc, { scheduler, print, 1 }, "cc.Scheduler:scheduleScriptFunc has wrong number of arguments: 2, was expecting 3\n" },
        { scheduler.unscheduleScriptEntry, { scheduler }, "cc.Scheduler:unscheduleScriptEntry has wrong number of arguments: 0, was expecting 1\n" },
        { cc.CallFunc.create, { cc.CallFunc }, "cc.CallFunc:create has wrong number of arguments: 0, was expecting 1\n" },
        { cc.CallFunc.create, { cc.CallFunc, print, 1, 2 }, "cc.CallFunc:create has wrong number of arguments: 3, was expecting 1\n" },
        { cc.Sequence.create, { cc.Sequence }, "cc.Sequence:create has wrong number of arguments: 0, was expecting 1\n" },
        { cc.Spawn.create, { cc.Spawn }, "cc.Spawn:create has wrong number of arguments: 0, was expecting 1\n" },
        { cc.BezierBy.create, { cc.BezierBy, 1 }, "cc.BezierBy:create has wrong number of arguments: 1, was expecting 2\n" },
        { cc.BezierTo.create, { cc.BezierTo, 1, {}, 3 }, "cc.BezierTo:create has wrong number of arguments: 3, was expecting 2\n" },
        { cc.CardinalSplineBy.create, { cc.CardinalSplineBy, 1, {} }, "cc.CardinalSplineBy:create has wrong number of arguments: 2, was expecting 3\n" },
        { cc.CardinalSplineBy.create, { cc.CardinalSplineBy, 1, {}, 0.5 }, "cc.CardinalSplineBy:create has wrong number of arguments: 3, was expecting 3\n" },
        { cc.CatmullRomBy.create, { cc.CatmullRomBy, 1, {} }, "cc.CatmullRomBy:create has wrong number of arguments: 2, was expecting 2\n" },
        { cc.CatmullRomTo.create, { cc.CatmullRomTo, 1 }, "cc.CatmullRomTo:create has wrong number of arguments: 1, was expecting 2\n" },
        { node.registerScriptHandler, { cc.Scheduler, print }, "invalid 'cobj' in function 'cc.Node:registerScriptHandler'" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2], 1, table.maxn(case[2])))
    end
end)

testkit.test("a call-func that never runs gives its handler back when it goes", function()
    testkit.stepFrames(1)
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    cc.CallFunc:create(function() end, { "extra" })
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 1)
    testkit.stepFrames(1)  -- the autorelease pool lets the action go
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
end)
