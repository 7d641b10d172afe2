-- An action out of its manager has no target: a script that keeps an action (or one of its
-- parts) and lets its node go reads nil from getTarget, however the action left: stopped, its
-- node removed, done, or removed by its own call-func.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

-- The node goes for good: the scene drops it and nothing else holds it.
local function collect()
    collectgarbage()
    collectgarbage()
end

testkit.test("an action out of its manager has no target", function()
    -- How the action leaves its manager, given its node.
    local cases = {
        { "removeFromParent", function(node) node:removeFromParent() end },
        { "stopAllActions", function(node) node:stopAllActions() node:removeFromParent() end },
        { "removeAllChildren of its parent", function(node) node:getParent():removeAllChildren() end },
        { "done", function(node) testkit.stepFrames(8, 0.25) node:removeFromParent() end },
    }
    for _, case in ipairs(cases) do
        local name, leave = case[1], case[2]
        local scene = kit.running_scene()
        local node = cc.Node:create()
        scene:addChild(node)
        local move = cc.MoveBy:create(1, { x = 4, y = 0 })
        local action = cc.Sequence:create(move, cc.DelayTime:create(0.5))
        action:retain()
        move:retain()
        node:runAction(action)
        testkit.stepFrames(2, 0.25)
        assert(action:getTarget() == node and move:getTarget() == node, name .. ": no target while it runs")
        leave(node)
        node = nil
        collect()
        testkit.stepFrames(2)
        assert(action:getTarget() == nil, name .. ": the action keeps a target")
        assert(move:getTarget() == nil, name .. ": its part keeps a target")
        assert(not action:isDone() or name == "done", name)
        action:release()
        move:release()
    end
end)

testkit.test("an action its own call-func removed has no target once its step returned", function()
    local scene = kit.running_scene()
    local node = cc.Node:create()
    scene:addChild(node)
    local seen
    local action
    action = cc.Sequence:create(cc.DelayTime:create(0.25), cc.CallFunc:create(function(target)
        node:removeFromParent()
        node = nil
        collect()
        -- The step under way still runs on its node.
        seen = action:getTarget()
    end), cc.DelayTime:create(0.25))
    action:retain()
    node:runAction(action)
    testkit.stepFrames(4, 0.25)
    assert(seen ~= nil, "the target went during the step")
    seen = nil
    collect()
    testkit.stepFrames(2)
    assert(action:getTarget() == nil)
    action:release()
end)

testkit.test("a call-func made in a coroutine that is gone passes its extra value", function()
    local scene = kit.running_scene()
    local node = cc.Node:create()
    scene:addChild(node)
    local got = {}
    local action
    local maker = coroutine.create(function()
        action = cc.CallFunc:create(function(target, extra) got[#got + 1] = { target, extra } end, { 42 })
        action:retain()
    end)
    assert(coroutine.resume(maker))
    maker = nil
    collect()
    node:runAction(cc.Repeat:create(action, 2))
    testkit.stepFrames(2)
    assert(#got == 2, #got .. " calls")
    assert(got[1][1] == node and type(got[1][2]) == "table" and got[1][2][1] == 42, "the first call's arguments")
    assert(got[2][1] == node and got[2][2] == nil, "the second call's arguments")
    action:release()
end)

testkit.test("a camera action whose node went changes no node", function()
    for _, stop in ipairs({ false, true }) do
        local scene = kit.running_scene()
        local node = cc.Node:create()
        scene:addChild(node)
        local camera = cc.OrbitCamera:create(1, 1, 0, 0, 90, 0, 0)
        camera:retain()
        node:runAction(camera)
        testkit.stepFrames(2, 0.25)
        if stop then node:stopAllActions() end
        node:removeFromParent()
        node = nil
        collect()
        camera:setEye({ x = 0, y = 0, z = 2 })
        camera:setCenter({ x = 1, y = 0, z = 0 })
        assert(camera:getTarget() == nil)
        assert(camera:getEye().z == 2)
        camera:release()
    end
end)
