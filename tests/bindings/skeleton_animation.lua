-- Skeleton nodes made by scripts: animations queued on tracks, the runtime's start, end,
-- complete and event notices handed to Lua handlers as tables, and the functions' errors.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local skeletonFile = here .. "/skeleton/hero.json"
local START, END, COMPLETE, EVENT = 0, 1, 2, 3

-- A skeleton in a running scene whose four handlers write what they hear into `heard`.
local function listenedSkeleton()
    local scene = kit.running_scene()
    local node = sp.SkeletonAnimation:create(skeletonFile, "hero.atlas")
    scene:addChild(node)
    local heard = {}
    for _, kind in ipairs({ START, END, COMPLETE, EVENT }) do
        node:registerSpineEventHandler(function(event) heard[#heard + 1] = event end, kind)
    end
    return node, heard
end

local function summary(heard)
    local parts = {}
    for _, e in ipairs(heard) do
        local part = e.type .. ":" .. e.trackIndex .. ":" .. e.animation .. ":" .. e.loopCount
        if e.eventData then part = part .. ":" .. e.eventData.name end
        parts[#parts + 1] = part
    end
    return table.concat(parts, " ")
end

testkit.test("a looping animation reports its start, its events and each loop's completion", function()
    local node, heard = listenedSkeleton()
    assert(tolua.type(node) == "sp.SkeletonAnimation")
    assert(node:setAnimation(0, "walk", true) == node, "the node is answered, so calls chain")
    assert(#heard == 0, "nothing is reported from inside setAnimation")
    testkit.stepFrames(8, 0.125)
    assert(summary(heard) == "start:0:walk:0 event:0:walk:0:step complete:0:walk:1 event:0:walk:0:step complete:0:walk:2",
        summary(heard))
    local data = heard[2].eventData
    assert(data.name == "step" and data.intValue == 1 and data.floatValue == 0.5 and data.stringValue == "left")
    assert(heard[1].eventData == nil and heard[3].eventData == nil)
    node:removeFromParent()
end)

testkit.test("queued animations follow each other; an emptied track names no animation", function()
    local node, heard = listenedSkeleton()
    node:setAnimation(1, "jump", false):addAnimation(1, "walk", false, 0)
    testkit.stepFrames(6, 0.125)
    -- Notices are handed on after the update, so each names the animation current by then.
    assert(summary(heard) ==
        "start:1:jump:0 event:1:jump:0:takeoff complete:1:walk:1 end:1:walk:0 start:1:walk:0 " ..
        "event:1:walk:0:step complete:1::1 end:1::0", summary(heard))
    local takeoff = heard[2].eventData
    assert(takeoff.stringValue == "" and takeoff.intValue == 0 and takeoff.floatValue == 0, "defaults")
    node:removeFromParent()
end)

testkit.test("a handler may set the next animation while it is told of the last", function()
    local node, heard = listenedSkeleton()
    local answered
    node:registerSpineEventHandler(function(event)
        heard[#heard + 1] = event
        answered = node:setAnimation(0, "jump", false)
    end, COMPLETE)
    node:setAnimation(0, "walk", false)
    testkit.stepFrames(4, 0.125)
    assert(answered == node)
    testkit.stepFrames(1, 0.125)
    assert(summary(heard) == "start:0:walk:0 event:0:walk:0:step complete:0::1 end:0:jump:0 start:0:jump:0 " ..
        "event:0:jump:0:takeoff", summary(heard))
    node:removeFromParent()
end)

-- The node's own script update runs before its animation steps, in the same update: a handler
-- that takes the skeleton off the scene (its last reference) lets the step end first.
testkit.test("a skeleton's script update that takes it off the scene ends its step first", function()
    local node, heard = listenedSkeleton()
    node:setAnimation(0, "walk", true)
    testkit.stepFrames(1) -- only the scene holds the skeleton from here on
    local updates = 0
    node:scheduleUpdateWithPriorityLua(function()
        updates = updates + 1
        node:removeFromParent()
    end, 0)
    testkit.stepFrames(2, 0.125)
    assert(updates == 1, "the update ends with the skeleton off the scene")
    assert(summary(heard) == "start:0:walk:0", "nothing after the step it left in: " .. summary(heard))
    assert(testkit.isNull(node))
end)

testkit.test("unregistering by type removes that handler only; other types name the start handler", function()
    local node, heard = listenedSkeleton()
    node:unregisterSpineEventHandler(7)
    assert(testkit.findHandler(node, 64) == 0 and testkit.findHandler(node, 65) ~= 0)
    node:unregisterSpineEventHandler(EVENT)
    assert(testkit.findHandler(node, 67) == 0 and testkit.findHandler(node, 66) ~= 0)
    node:setAnimation(0, "walk", true)
    testkit.stepFrames(4, 0.125)
    assert(summary(heard) == "complete:0:walk:1", summary(heard))
    node:registerSpineEventHandler(function() end, 9)
    assert(testkit.findHandler(node, 64) == 0, "an unknown type registers nothing")
    node:removeFromParent()
end)

testkit.test("a node's handlers are released with it", function()
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    local node = sp.SkeletonAnimation:create(skeletonFile, "hero.atlas", 0.5)
    for kind = START, EVENT do node:registerSpineEventHandler(function() end, kind) end
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 4)
    testkit.stepFrames(1)
    assert(testkit.isNull(node))
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
end)

testkit.test("a handler for an event type the runtime never sends keeps no handler id", function()
    local node = sp.SkeletonAnimation:create(skeletonFile, "hero.atlas")
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    for _, kind in ipairs({ -1, 4, 9, 1e300, -1e300, 0 / 0 }) do
        node:registerSpineEventHandler(function() end, kind)
    end
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
    for kind = 64, 67 do assert(testkit.findHandler(node, kind) == 0) end
end)

testkit.test("blend functions in both forms; unknown animations and tracks change nothing", function()
    local node = sp.SkeletonAnimation:create(skeletonFile, 12)
    node:setBlendFunc(1, 771)
    local blend = node:getBlendFunc()
    assert(blend.src == 1 and blend.dst == 771)
    node:setBlendFunc({ src = 770, dst = 1 })
    blend = node:getBlendFunc()
    assert(blend.src == 770 and blend.dst == 1)
    assert(node:setBlendFunc("x", 1) == nil and node:getBlendFunc().src == 770)
    assert(node:setAnimation(0, "fly", true) == node and node:setAnimation(64, "walk", true) == node)
    assert(node:setAnimation({}, "walk", true) == nil, "an argument that does not convert answers nothing")
    assert(node:addAnimation(0, "walk", true, "soon") == nil)
    local missing = sp.SkeletonAnimation:create("missing.json", "missing.atlas")
    assert(missing:setAnimation(0, "walk", true) == missing)
end)

testkit.test("skeleton errors", function()
    local node = sp.SkeletonAnimation:create(skeletonFile, "hero.atlas")
    local cases = {
        { sp.SkeletonAnimation.create, { sp.SkeletonAnimation, "a" },
            "'createWithFile' function of SkeletonAnimation has wrong number of arguments: 1, was expecting 2\n" },
        { sp.SkeletonAnimation.create, { sp.SkeletonAnimation, {}, "a" },
            "invalid arguments in function 'sp.SkeletonAnimation:create'" },
        { node.setAnimation, { node, 0, "walk" }, "setAnimation has wrong number of arguments: 2, was expecting 3 \n" },
        { node.addAnimation, { node, 0, "walk", true, 1, 2 },
            "addAnimation has wrong number of arguments: 5, was expecting 3 \n" },
        { node.setAnimation, { cc.Node:create(), 0, "walk", true },
            "invalid 'cobj' in function 'sp.SkeletonAnimation:setAnimation'" },
    }
    kit.expect_errors(cases)
    local ok, err = pcall(node.registerSpineEventHandler, node, "f", 0)
    assert(not ok and err:find("error in function 'registerSpineEventHandler'.", 1, true), err)
    ok, err = pcall(node.unregisterSpineEventHandler, node, 1, 2)
    assert(not ok and err:find("error in function 'unregisterScriptHandler'.", 1, true), err)
end)
