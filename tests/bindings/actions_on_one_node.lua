-- An action runs on one node at a time: a script starting one that runs on another node (the
-- action itself, a part of a sequence or repeat that runs, or a new sequence holding a running
-- action) gets the engine's assertion as a Lua error, and nothing changes: the first node keeps
-- its action, the second gets none, and the game goes on after the second node goes. Repeating
-- actions too short or too many for a frame end every frame. An action nested in itself level
-- after level is refused (nil) once it would hold more than 65536 actions, as is one whose parts
-- nest more than 4096 levels deep.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

local ELSEWHERE = "ASSERT FAILED ON LUA EXECUTE: the action runs on another node; an action runs on one node at a time"
local AGAIN = "ASSERT FAILED ON LUA EXECUTE: the action is running already"

local function refused(message, f)
    local ok, err = kit.in_handler(f)
    assert(not ok, "not refused")
    assert(type(err) == "string" and err:find(message, 1, true), tostring(err))
end

local function delay() return cc.DelayTime:create(0.1) end

-- What runs on the first node and what is then started on the second, made from one move.
local PLACEMENTS = {
    { "the action itself", function(m) return m, m end },
    { "a part of a running sequence", function(m) return cc.Sequence:create(m, delay()), m end },
    { "a part of a running repeat", function(m) return cc.Repeat:create(m, 3), m end },
    { "a part of a running spawn", function(m) return cc.Spawn:create(m, delay()), m end },
    { "a part inside a running repeat forever",
      function(m) return cc.RepeatForever:create(cc.Sequence:create(delay(), cc.Repeat:create(m, 2))), m end },
    { "a running action put into a new sequence", function(m) return m, cc.Sequence:create(delay(), m) end },
}

testkit.test("an action that runs on a node is refused on another", function()
    for _, placement in ipairs(PLACEMENTS) do
        local case = placement[1]
        local scene = kit.running_scene()
        local a, b = cc.Node:create(), cc.Node:create()
        scene:addChild(a)
        scene:addChild(b)
        local first, second = placement[2](cc.MoveBy:create(10, { x = 5, y = 5 }))
        second:retain()
        a:runAction(first)
        testkit.stepFrames(1)
        refused(ELSEWHERE, function() b:runAction(second) end)
        assert(b:getNumberOfRunningActions() == 0 and a:getNumberOfRunningActions() == 1, case)
        b:removeFromParent()
        b = nil
        collectgarbage()
        testkit.stepFrames(3, 0.25)
        assert(a:getPosition() > 0, case .. ": the first node's action stopped")
        -- Stopped, it runs elsewhere.
        a:stopAllActions()
        local c = cc.Node:create()
        scene:addChild(c)
        c:runAction(second)
        assert(c:getNumberOfRunningActions() == 1, case)
        testkit.stepFrames(2)
        second:release()
    end
end)

testkit.test("an action that runs on its node is not added again", function()
    local scene = kit.running_scene()
    local node = cc.Node:create()
    scene:addChild(node)
    local move = cc.MoveBy:create(1, { x = 8, y = 0 })
    node:runAction(move)
    refused(AGAIN, function() node:runAction(move) end)
    assert(node:getNumberOfRunningActions() == 1)
    testkit.stepFrames(6, 0.25)
    assert(node:getPosition() == 8, node:getPosition())
end)

testkit.test("a sequence started again from its own call-func", function()
    -- Elsewhere it is refused while its step is under way; on its own node it starts over.
    for _, elsewhere in ipairs({ true, false }) do
        local scene = kit.running_scene()
        local a, b = cc.Node:create(), cc.Node:create()
        scene:addChild(a)
        scene:addChild(b)
        local sequence
        local runs, errors = 0, {}
        sequence = cc.Sequence:create(cc.MoveBy:create(0.25, { x = 4, y = 0 }), cc.CallFunc:create(function()
            runs = runs + 1
            a:stopAllActions()
            local ok, err = pcall(function() (elsewhere and b or a):runAction(sequence) end)
            if not ok then errors[#errors + 1] = err end
        end))
        sequence:retain()
        a:runAction(sequence)
        testkit.stepFrames(7, 0.25)
        if elsewhere then
            assert(runs == 1 and #errors == 1 and errors[1]:find(ELSEWHERE, 1, true),
                runs .. " runs, " .. #errors .. " errors: " .. tostring(errors[1]))
            assert(a:getNumberOfRunningActions() == 0 and b:getNumberOfRunningActions() == 0)
            b:runAction(sequence)
            assert(b:getNumberOfRunningActions() == 1)
        else
            assert(runs >= 2 and #errors == 0, tostring(errors[1]))
            assert(a:getNumberOfRunningActions() == 1 and a:getPosition() >= 8, a:getPosition())
        end
        a:removeFromParent()
        b:removeFromParent()
        sequence:release()
        testkit.stepFrames(2)
    end
end)

testkit.test("repeating actions too short or too many for a frame end every frame", function()
    local scene = kit.running_scene()
    local calls = 0
    local function call() return cc.CallFunc:create(function() calls = calls + 1 end) end
    local function cycle(duration) return cc.Sequence:create(cc.DelayTime:create(duration), call()) end
    local cases = {
        { "forever, a tiny delay", function() return cc.RepeatForever:create(cc.DelayTime:create(1e-30)) end },
        { "forever, a tiny delay then a call", function() return cc.RepeatForever:create(cycle(1e-30)) end },
        { "a call 2^31 times", function() return cc.Repeat:create(call(), 2 ^ 31) end },
        { "a tiny cycle 2^32 - 1 times", function() return cc.Repeat:create(cycle(1e-30), 2 ^ 32 - 1) end },
        { "forever, a delay of NaN", function() return cc.RepeatForever:create(cycle(0 / 0)) end },
        { "forever, an infinite delay", function() return cc.RepeatForever:create(cycle(math.huge)) end },
        { "forever, a negative delay", function() return cc.RepeatForever:create(cycle(-1)) end },
        { "forever, no delay", function() return cc.RepeatForever:create(cycle(0)) end },
    }
    for _, case in ipairs(cases) do
        local node = cc.Node:create()
        scene:addChild(node)
        node:runAction(case[2]())
        for _ = 1, 3 do
            calls = 0
            testkit.stepFrames(1)
            assert(calls <= 1000, case[1] .. ": " .. calls .. " calls in one frame")
        end
        node:removeFromParent()
    end
    -- Counts beyond an unsigned integer, or not numbers at all, make no repeat.
    for _, count in ipairs({ 2 ^ 32, 1e300, -1, 0 / 0, math.huge }) do
        local ok = pcall(cc.Repeat.create, cc.Repeat, call(), count)
        assert(not ok, "a repeat made with the count " .. tostring(count))
    end
end)

testkit.test("an action nested in itself is refused past 65536 actions", function()
    -- How to nest, and how many levels fit: each level doubles (or quadruples) the actions.
    local cases = {
        { "spawn", function(s) return cc.Spawn:create(s, s) end, 16 },
        { "sequence", function(s) return cc.Sequence:create(s, s) end, 16 },
        { "spawn of a table", function(s) return cc.Spawn:create({ s, s }) end, 16 },
        { "sequence of a table", function(s) return cc.Sequence:create({ s, s, s, s }) end, 8 },
        { "spawn in a repeat", function(s) return cc.Repeat:create(cc.Spawn:create(s, s), 2) end, 16 },
    }
    local scene = kit.running_scene()
    for _, case in ipairs(cases) do
        local name, nest, fitting = case[1], case[2], case[3]
        local s = cc.DelayTime:create(1)
        local levels = 0
        while levels < 40 do
            local deeper = nest(s)
            if deeper == nil then break end
            s, levels = deeper, levels + 1
        end
        assert(levels == fitting, name .. ": " .. levels .. " levels made")
        -- What fits still runs, also repeated.
        local node = cc.Node:create()
        scene:addChild(node)
        node:runAction(cc.RepeatForever:create(s))
        testkit.stepFrames(2)
        assert(node:getNumberOfRunningActions() == 1, name)
        node:removeFromParent()
    end
end)

testkit.test("an action is refused past 4096 levels of parts in parts", function()
    -- A table of n actions makes a chain n levels deep; a script's own chain grows a level a call.
    local function delays(count)
        local list = {}
        for i = 1, count do list[i] = cc.DelayTime:create(0) end
        return list
    end
    local scene = kit.running_scene()
    local fitting = cc.Sequence:create(delays(4096))
    assert(fitting ~= nil, "a table of 4096 actions refused")
    assert(cc.Sequence:create(delays(4097)) == nil, "a table of 4097 actions made")
    local chained, levels = cc.DelayTime:create(0), 1
    while levels < 5000 do
        local deeper = cc.Sequence:create(chained, cc.DelayTime:create(0))
        if deeper == nil then break end
        chained, levels = deeper, levels + 1
    end
    assert(levels == 4096, levels .. " levels chained")
    local nodes = {}
    for i, action in ipairs({ fitting, chained }) do
        nodes[i] = cc.Node:create()
        scene:addChild(nodes[i])
        nodes[i]:runAction(action)
    end
    testkit.stepFrames(2)
    for _, node in ipairs(nodes) do
        assert(node:getNumberOfRunningActions() == 0, "what fits runs to its end")
        node:removeFromParent()
    end
end)
