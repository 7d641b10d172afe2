-- What the binding adds to the engine's rules on actions (their matrices are the engine's tests):
-- a refused runAction logs one line and returns, so the script's statements after it run; a
-- refused creation answers nil; a repeat count that is not an unsigned integer raises.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

local ELSEWHERE = "runAction: refused, the action runs on another node; an action runs on one node at a time, "
    .. "so create a new action for each node"
local AGAIN = "runAction: refused, the action is running on this node already"

testkit.test("a refused runAction lets the script go on", function()
    local scene = kit.running_scene()
    local stars = {}
    local walk = cc.RepeatForever:create(cc.MoveBy:create(1, { x = 8, y = 0 }))
    local reached
    local lines = testkit.captureLog(function()
        local ok, err = kit.in_handler(function()
            for i = 1, 3 do
                stars[i] = cc.Node:create()
                scene:addChild(stars[i])
                stars[i]:runAction(walk)
            end
            -- Running it twice on its node is refused the same way.
            stars[1]:runAction(walk)
            reached = true
        end)
        assert(ok, tostring(err))
    end)
    assert(reached, "the statements after the refusal did not run")
    assert(#lines == 3 and lines[1] == ELSEWHERE and lines[2] == ELSEWHERE and lines[3] == AGAIN,
        table.concat(lines, "\n"))
    assert(stars[1]:getNumberOfRunningActions() == 1, "the first node lost its action")
    assert(stars[2]:getNumberOfRunningActions() == 0 and stars[3]:getNumberOfRunningActions() == 0)
    testkit.stepFrames(3, 0.25)
    assert(stars[1]:getPosition() > 0, "the first node's action does not run")
    assert(stars[2]:getPosition() == 0)
end)

testkit.test("a refused creation answers nil", function()
    local function delays(count)
        local list = {}
        for i = 1, count do list[i] = cc.DelayTime:create(0.001) end
        return list
    end
    -- Nested in itself past 65536 actions: each level doubles them.
    local s = cc.DelayTime:create(1)
    local levels = 0
    while levels < 40 do
        local deeper = cc.Spawn:create({ s, s })
        if deeper == nil then break end
        s, levels = deeper, levels + 1
    end
    assert(levels == 16, levels .. " levels made")
    assert(cc.Sequence:create(s, cc.DelayTime:create(0)) == nil)
    assert(cc.Repeat:create(cc.Sequence:create({ s, s }), 2) == nil)
    -- A script's own chain grows a level a call and is refused past 4096 levels; a table of far
    -- more actions is not a chain.
    local chained, chain = cc.DelayTime:create(0), 1
    while chain < 5000 do
        local deeper = cc.Sequence:create(chained, cc.DelayTime:create(0))
        if deeper == nil then break end
        chained, chain = deeper, chain + 1
    end
    assert(chain == 4096, chain .. " levels chained")
    local scene = kit.running_scene()
    local node = cc.Node:create()
    scene:addChild(node)
    local long = cc.Sequence:create(delays(10000))
    assert(long ~= nil, "a table of 10000 actions refused")
    assert(math.abs(long:getDuration() - 10) < 1e-3, long:getDuration())
    node:runAction(long)
    testkit.stepFrames(1)
    testkit.stepFrames(1, 9.5)
    assert(node:getNumberOfRunningActions() == 1, "done too early")
    testkit.stepFrames(1, 1)
    assert(node:getNumberOfRunningActions() == 0, "not done in time")
end)

testkit.test("repeat counts that are not unsigned integers raise", function()
    local call = cc.CallFunc:create(function() end)
    for _, count in ipairs({ 2 ^ 32, 1e300, -1, 0 / 0, math.huge }) do
        local ok = pcall(cc.Repeat.create, cc.Repeat, call, count)
        assert(not ok, "a repeat made with the count " .. tostring(count))
    end
    assert(cc.Repeat:create(call, 2 ^ 32 - 1) ~= nil)
end)
