-- A widget's inner nodes are its children, and a script can remove them (removeAllChildren):
-- the widget keeps what it still uses, so its later calls and its end reach no freed node.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

-- Each widget that keeps an inner node among its children, with a call that uses it afterwards.
testkit.test("widgets whose inner nodes were removed still work and end cleanly", function()
    local scene = kit.running_scene()
    local cases = {
        { ccui.TextField:create("hint", "Arial", 20), function(field)
            field:setString("typed")
            assert(field:getString() == "typed")
        end },
        { ccui.EditBox:create({ width = 100, height = 30 }), function(box) box:setText("x") end },
        { ccui.ScrollView:create(), function(view) view:setInnerContainerSize({ width = 300, height = 300 }) end },
    }
    for _, case in ipairs(cases) do
        scene:addChild(case[1])
        case[1]:removeAllChildren()
    end
    testkit.stepFrames(2)
    for _, case in ipairs(cases) do
        case[2](case[1])
        case[1]:removeFromParent()
    end
    cases = nil
    testkit.stepFrames(2)
    collectgarbage("collect")
end)

-- A node cannot go under its own descendant (a list view into its own inner container): the
-- tree would loop, and the next walk through it would never end. The engine's assertion is a Lua
-- error in a handler, where scripts run.
testkit.test("a node is refused as a child of its own descendant", function()
    local scene = kit.running_scene()
    local errors, trees = {}, {}
    local host = cc.Node:create()
    host:scheduleUpdateWithPriorityLua(function()
        host:unscheduleUpdate()
        local list = ccui.ListView:create()
        local a, b = cc.Node:create(), cc.Node:create()
        a:addChild(b)
        errors[1] = select(2, pcall(list.pushBackCustomItem, list, list))
        errors[2] = select(2, pcall(b.addChild, b, a))
        trees[1] = list:getParent() == nil and list:getInnerContainer():getChildrenCount() == 0
        trees[2] = a:getParent() == nil and b:getChildrenCount() == 0
        a:setOpacity(10)
        list:setOpacity(10)
    end, 0)
    scene:addChild(host)
    testkit.stepFrames(2)
    for i = 1, 2 do
        assert(errors[i] == nil, tostring(errors[i]))
        assert(trees[i], i)
    end
end)
