-- Scene files through "cc.CSLoader" with a per-node callback, their timelines with frame event
-- callbacks, the timeline cache, and the functions' errors.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
cc.FileUtils:getInstance():addSearchPath(here .. "/studio")
ccs.ArmatureDataManager:getInstance():addArmatureFileInfo("hero_armature.json")

testkit.test("createNode calls back once per node, parents first, never with nil", function()
    local reported = {}
    local stage = cc.CSLoader:createNode("stage.json", function(object) reported[#reported + 1] = object end)
    assert(tolua.type(stage) == "cc.Node" and stage:getName() == "stage")
    local hero, hud = stage:getChildByName("hero"), stage:getChildByName("hud")
    assert(#reported == 3 and reported[1] == stage and reported[2] == hero and reported[3] == hud)
    assert(tolua.type(hero) == "ccs.Armature" and tolua.type(hud) == "cc.Layer")
    assert(hero:getBone("arm") and hud:getTag() == 7 and not hud:isVisible())
    assert(testkit.findHandler(stage, 10000) ~= 0, "the handler goes with the node")
    local plain = cc.CSLoader:createNode("stage.json")
    assert(tolua.type(plain) == "cc.Node" and plain:getChildrenCount() == 2)
end)

testkit.test("a studio project and a binary scene load as the JSON text does", function()
    for _, file in ipairs({"stage.csd", "stage.csb"}) do
        local reported = 0
        local stage = cc.CSLoader:createNode(file, function() reported = reported + 1 end)
        assert(tolua.type(stage) == "cc.Node" and stage:getName() == "stage" and reported == 3, file)
        local hero, hud = stage:getChildByName("hero"), stage:getChildByName("hud")
        local x, y = hero:getPosition()
        assert(tolua.type(hero) == "ccs.Armature" and x == 100 and y == 40, file)
        assert(hud:getTag() == 7 and not hud:isVisible(), file)
        local timeline = cc.CSLoader:createTimeline(file)
        assert(tolua.type(timeline) == "ccs.ActionTimeline" and timeline:getDuration() == 6, file)
    end
end)

testkit.test("a load started in a coroutine calls back too", function()
    local reported = 0
    local load = coroutine.wrap(function()
        return cc.CSLoader:createNode("stage.json", function() reported = reported + 1 end)
    end)
    assert(load() and reported == 3)
end)

testkit.test("a failed load gives nil and keeps no handler", function()
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    local called = false
    assert(cc.CSLoader:createNode("missing_scene.json", function() called = true end) == nil)
    assert(cc.CSLoader:createNode("hero_armature.json") == nil, "another format")
    assert(not called and testkit.registryCount("toluafix_refid_function_mapping") == functions)
end)

-- The stage of `file` ("stage.json" unless given) in a new running scene, with a new timeline of
-- the file run on it.
local function staged_timeline(file)
    file = file or "stage.json"
    local scene = kit.running_scene()
    local stage = cc.CSLoader:createNode(file)
    scene:addChild(stage)
    local timeline = cc.CSLoader:createTimeline(file)
    stage:runAction(timeline)
    return stage, timeline
end

testkit.test("a timeline hands its event frames to the callback under their own type", function()
    local stage, timeline = staged_timeline()
    assert(tolua.type(timeline) == "ccs.ActionTimeline" and timeline:getDuration() == 6)
    local frames = {}
    timeline:setFrameEventCallFunc(function(frame)
        frames[#frames + 1] = tolua.type(frame) .. ":" .. frame:getEvent() .. ":" .. frame:getFrameIndex()
    end)
    timeline:gotoFrameAndPlay(0, false)
    local hud = stage:getChildByName("hud")
    testkit.stepFrames(1)
    assert(table.concat(frames, " ") == "ccs.EventFrame:begin:0", table.concat(frames, " "))
    testkit.stepFrames(1)
    assert(table.concat(frames, " ") == "ccs.EventFrame:begin:0 ccs.EventFrame:shout:2", table.concat(frames, " "))
    assert(not hud:isVisible())
    testkit.stepFrames(1)
    assert(hud:isVisible(), "the visibility frame")
    testkit.stepFrames(10)
    assert(#frames == 2 and not timeline:isPlaying() and timeline:getCurrentFrame() == 5)
    timeline:gotoFrameAndPlay(0, true)
    testkit.stepFrames(13)
    assert(#frames == 7, "a looping timeline starts again: " .. #frames)
    stage:removeFromParent()
end)

testkit.test("a timeline whose node was removed applies nothing and calls nothing", function()
    local stage, timeline = staged_timeline()
    timeline:retain()
    local events = 0
    timeline:setFrameEventCallFunc(function() events = events + 1 end)
    timeline:gotoFrameAndPause(2)
    assert(events == 1, "the frame's event while the timeline runs on its node")
    stage:removeFromParent()
    stage = nil
    collectgarbage("collect")
    testkit.stepFrames(2)
    for _, index in ipairs({3, 2, 0}) do
        timeline:gotoFrameAndPause(index)
        assert(timeline:getCurrentFrame() == index)
    end
    timeline:gotoFrameAndPlay(0, true)
    testkit.stepFrames(8)
    assert(events == 1, "nothing in the removed node's place: " .. events)
    timeline:release()
end)

testkit.test("a frame's node removed and replaced: the frame goes to the node of its name", function()
    local stage, timeline = staged_timeline()
    timeline:gotoFrameAndPause(3)
    assert(stage:getChildByName("hud"):isVisible(), "frame 3 shows the hud")
    stage:getChildByName("hud"):removeFromParent()
    collectgarbage("collect")
    testkit.stepFrames(2)
    timeline:gotoFrameAndPlay(0, true)
    testkit.stepFrames(8)
    local hud = cc.Layer:create()
    hud:setName("hud")
    hud:setVisible(false)
    local holder = cc.Node:create()
    holder:addChild(hud)
    stage:addChild(holder)
    timeline:gotoFrameAndPause(3)
    assert(hud:isVisible(), "the new hud, found under a child of the stage")
    stage:removeFromParent()
end)

testkit.test("a node a frame event puts in another's place gets the frames after it", function()
    local stage, timeline = staged_timeline("swap_hud.json")
    local replacement
    timeline:setFrameEventCallFunc(function()
        stage:getChildByName("hud"):removeFromParent()
        collectgarbage("collect")
        replacement = cc.Layer:create()
        replacement:setName("hud")
        replacement:setVisible(false)
        stage:addChild(replacement)
    end)
    testkit.stepFrames(1) -- nothing holds the first hud but the stage
    timeline:gotoFrameAndPlay(0, false)
    testkit.stepFrames(1) -- frame 0 shows the first hud, frame 1 swaps it and shows the new one
    assert(stage:getChildByName("hud") == replacement and replacement:isVisible())
    stage:removeFromParent()
end)

testkit.test("each timeline is a copy of the cached one", function()
    local cache = ccs.ActionTimelineCache:getInstance()
    assert(tolua.type(cache) == "ccs.ActionTimelineCache" and cache == ccs.ActionTimelineCache:getInstance())
    local a, b = cc.CSLoader:createTimeline("stage.json"), cache:createAction("stage.json")
    assert(a ~= b and b:getDuration() == 6)
    assert(select("#", cc.CSLoader:createTimeline({})) == 0, "no name, no result")
    assert(cc.CSLoader:createTimeline("missing_scene.json") == nil)
end)

testkit.test("scene loader errors", function()
    local timeline = cc.CSLoader:createTimeline("stage.json")
    local cases = {
        { cc.CSLoader.createNode, { cc.CSLoader }, "cc.CSLoader:createNode has wrong number of arguments: 0, was expecting 1" },
        { cc.CSLoader.createNode, { cc.CSLoader, {} }, "cc.CSLoader:createNode has wrong number of arguments: 1, was expecting 1" },
        { cc.CSLoader.createTimeline, { cc.CSLoader, "a", "b" },
            "cc.CSLoader:createTimeline has wrong number of arguments: 2, was expecting 1\n " },
        { timeline.setFrameEventCallFunc, { timeline },
            "'setFrameEventCallFunc' function of ActionTimeline has wrong number of arguments: 0, was expecting 1\n" },
        { ccs.ActionTimelineCache.getInstance, { ccs.ActionTimelineCache, 1 },
            "ccs.ActionTimelineCache:getInstance has wrong number of arguments: 1, was expecting 0\n " },
    }
    kit.expect_errors(cases)
end)
