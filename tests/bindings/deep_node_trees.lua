-- Node trees deeper than the engine's limit are refused where the node is added, so entering,
-- drawing, leaving and freeing a tree never recurse past it; a node added below itself is
-- refused too.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

-- The chain that overflowed the stack before the limit; building up, a few times the limit.
local CHAIN = 100000
local CHAIN_UP = 1000

local function depth_below(node)
    local depth = 0
    while node:getChildrenCount() > 0 do
        node = node:getChildren()[1]
        depth = depth + 1
    end
    return depth
end

local function refusals(lines, text)
    local count = 0
    for _, line in ipairs(lines) do
        if line:find(text, 1, true) then count = count + 1 end
    end
    return count
end

testkit.test("a chain grown down from the running scene stops at the limit", function()
    local scene = kit.running_scene()
    local lines = testkit.captureLog(function()
        local node = scene
        for _ = 1, CHAIN do
            local child = cc.Node:create()
            node:addChild(child)
            node = child
        end
    end)
    assert(refusals(lines, "the tree would be more than 256 nodes deep") > 0)
    assert(depth_below(scene) == 255, depth_below(scene))
    testkit.stepFrames(2)
    kit.running_scene()
    testkit.stepFrames(2)
    collectgarbage()
end)

testkit.test("a chain built up off the scene is refused before it is too deep to enter", function()
    local scene = kit.running_scene()
    local root
    local lines = testkit.captureLog(function()
        root = cc.Node:create()
        for _ = 1, CHAIN_UP do
            local parent = cc.Node:create()
            parent:addChild(root)
            if root:getParent() then root = parent end
        end
    end)
    assert(refusals(lines, "the tree would be more than 256 nodes deep") > 0)
    assert(depth_below(root) == 255, depth_below(root))
    -- 256 nodes: one more than fits below the scene.
    lines = testkit.captureLog(function() scene:addChild(root) end)
    assert(refusals(lines, "the tree would be more than 256 nodes deep") == 1 and not root:getParent())
    local leaf = root
    while leaf:getChildrenCount() > 0 do leaf = leaf:getChildren()[1] end
    local above = leaf:getParent()
    leaf:removeFromParent()
    scene:addChild(root)
    assert(root:getParent() == scene and depth_below(scene) == 255, depth_below(scene))
    lines = testkit.captureLog(function() above:addChild(cc.Node:create()) end)
    assert(refusals(lines, "the tree would be more than 256 nodes deep") == 1)
    testkit.stepFrames(2)
    scene:removeAllChildren()
    testkit.stepFrames(2)
end)

testkit.test("a node added below itself is refused", function()
    local top, middle, bottom = cc.Node:create(), cc.Node:create(), cc.Node:create()
    top:addChild(middle)
    middle:addChild(bottom)
    local lines = testkit.captureLog(function() bottom:addChild(top) end)
    assert(refusals(lines, "a node cannot be added below itself") == 1)
    assert(top:getParent() == nil and bottom:getChildrenCount() == 0)
end)
