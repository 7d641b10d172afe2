-- Armature movements and frame events through Lua handlers, the bone's movement-data flag,
-- asynchronous armature loading with its progress, and the functions' errors.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
cc.FileUtils:getInstance():addSearchPath(here .. "/studio")
local manager = ccs.ArmatureDataManager:getInstance()
local START, COMPLETE, LOOP_COMPLETE = 0, 1, 2

-- A running hero whose movement and frame events are written into `heard` as text.
local function listenedHero()
    assert(manager:addArmatureFileInfo("hero_armature.json"))
    local scene = kit.running_scene()
    local hero = ccs.Armature:create("hero")
    scene:addChild(hero)
    local heard = {}
    local animation = hero:getAnimation()
    animation:setMovementEventCallFunc(function(armature, movementType, movementId)
        assert(armature == hero and tolua.type(armature) == "ccs.Armature")
        heard[#heard + 1] = "movement:" .. movementType .. ":" .. movementId
    end)
    animation:setFrameEventCallFunc(function(bone, name, origin, current)
        assert(tolua.type(bone) == "ccs.Bone" and bone == hero:getBone(bone:getName()))
        heard[#heard + 1] = "frame:" .. bone:getName() .. ":" .. name .. ":" .. origin .. ":" .. current
    end)
    return hero, heard
end

testkit.test("a looping movement reports its start, its frame events and each loop", function()
    local hero, heard = listenedHero()
    hero:getAnimation():play("walk")
    assert(#heard == 0, "nothing is reported from inside play")
    testkit.stepFrames(8)
    assert(table.concat(heard, " ") == "movement:0:walk frame:arm:step:2:2 frame:body:lean:2:2 movement:2:walk " ..
        "frame:arm:step:2:2 frame:body:lean:2:2 movement:2:walk", table.concat(heard, " "))
    hero:removeFromParent()
end)

testkit.test("a movement played once completes; a bone that ignores movement data reports nothing", function()
    local hero, heard = listenedHero()
    local animation = hero:getAnimation()
    animation:play("wave")
    testkit.stepFrames(5)
    assert(table.concat(heard, " ") == "movement:0:wave frame:arm:raise:0:0 movement:1:wave", table.concat(heard, " "))
    assert(animation:isComplete() and not animation:isPlaying())
    heard = {}
    animation:setFrameEventCallFunc(function(bone, name) heard[#heard + 1] = name end)
    animation:setMovementEventCallFunc(function(_, movementType) heard[#heard + 1] = movementType end)
    local arm = hero:getBone("arm")
    assert(arm:getIgnoreMovementBoneData() == false)
    arm:setIgnoreMovementBoneData(1)
    assert(arm:getIgnoreMovementBoneData() == true)
    animation:play("walk", -1, 0)
    testkit.stepFrames(5)
    assert(table.concat(heard, " ") == START .. " lean " .. COMPLETE, table.concat(heard, " "))
    arm:setIgnoreMovementBoneData(nil)
    assert(arm:getIgnoreMovementBoneData() == false)
    hero:removeFromParent()
end)

testkit.test("a replaced callback and a removed armature release their handlers", function()
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    local hero, heard = listenedHero()
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 2)
    hero:getAnimation():setMovementEventCallFunc(function() heard[#heard + 1] = "new" end)
    hero:getAnimation():play("walk")
    testkit.stepFrames(1)
    assert(heard[1] == "new")
    -- The old wrapper goes with the autorelease pool, its handler with it.
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 2, "the old one is released")
    hero:getAnimation():setFrameEventCallFunc("not a function")
    testkit.stepFrames(3)
    assert(table.concat(heard, " ") == "new new", "a frame callback without a function does nothing")
    hero:removeFromParent()
    testkit.stepFrames(1)
    assert(testkit.isNull(hero))
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
end)

-- The armature's own script update runs before its movement steps, in the same update: a
-- handler that takes the armature off the scene (its last reference) lets the step end first.
testkit.test("an armature's script update that takes it off the scene ends its step first", function()
    local hero, heard = listenedHero()
    testkit.stepFrames(1) -- only the scene holds the armature from here on
    hero:getAnimation():play("walk")
    local updates = 0
    hero:scheduleUpdateWithPriorityLua(function()
        updates = updates + 1
        hero:removeFromParent()
    end, 0)
    testkit.stepFrames(2)
    assert(updates == 1, "the update ends with the armature off the scene")
    assert(table.concat(heard, " ") == "movement:0:walk", table.concat(heard, " "))
    assert(testkit.isNull(hero))
end)

testkit.test("asynchronous loading reports its progress on later frames, the last with 1", function()
    kit.running_scene()
    local progress = {}
    manager:addArmatureFileInfoAsync("async_armature.json", function(share) progress[#progress + 1] = share end)
    assert(#progress == 0)
    for frame = 1, 3 do
        testkit.stepFrames(1)
        assert(#progress == frame, "one file a frame")
    end
    assert(math.abs(progress[1] - 1 / 3) < 1e-6 and math.abs(progress[2] - 2 / 3) < 1e-6 and progress[3] == 1)
    testkit.stepFrames(3)
    assert(#progress == 3)
    assert(ccs.Armature:create("slime"):getBone("blob"))
end)

testkit.test("the four-argument form reads the picture, the sprite sheet, then the configuration", function()
    kit.running_scene()
    local shares = {}
    manager:addArmatureFileInfoAsync("bat.png", "bat.plist", "plain_armature.json", function(share)
        shares[#shares + 1] = { share, ccs.Armature:create("bat"):getBone("wing") ~= nil }
    end)
    testkit.stepFrames(4)
    assert(#shares == 3)
    assert(not shares[1][2] and not shares[2][2] and shares[3][2], "the configuration comes last")
    assert(math.abs(shares[2][1] - 2 / 3) < 1e-6 and shares[3][1] == 1)
    manager:removeArmatureData("bat")
    assert(ccs.Armature:create("bat"):getBone("wing") == nil)
end)

-- The bone a frame event names is held while it is pushed to the handler: a finalizer the push
-- runs may take every bone off the armature.
testkit.test("a frame event's bone reaches its handler alive when a finalizer removes the bones", function()
    assert(manager:addArmatureFileInfo("hero_armature.json"))
    kit.eachCollection("a frame event's push", 48, function(nth)
        local scene = kit.running_scene()
        local hero = ccs.Armature:create("hero")
        scene:addChild(hero)
        -- The armature's are the bones' only references.
        testkit.stepFrames(1)
        local animation, seen, fired = hero:getAnimation(), nil, false
        local gc, pause, stepmul = {}, nil, nil
        local count = 0
        gc.__gc = function()
            if fired or pause == nil then
                return
            end
            count = count + 1
            if count == nth then
                fired = true
                hero:removeAllChildren()
            else
                debug.setmetatable(newproxy(false), gc)
            end
        end
        -- From the movement's start on, a collection at every allocation: the frame event's push
        -- comes next.
        animation:setMovementEventCallFunc(function(_, movementType)
            if movementType == START then
                pause, stepmul = collectgarbage("setpause", 0), collectgarbage("setstepmul", 1000000)
                -- A collection ends with the next one due at once, from the first allocation on.
                collectgarbage("collect")
                debug.setmetatable(newproxy(false), gc)
            end
        end)
        animation:setFrameEventCallFunc(function(bone, name)
            seen = seen or { pcall(bone.getName, bone) }
        end)
        animation:play("wave")
        testkit.stepFrames(1)
        if pause then
            collectgarbage("setpause", pause)
            collectgarbage("setstepmul", stepmul)
        end
        local stopped = not fired
        fired = true
        collectgarbage("collect")
        assert(seen == nil or (seen[1] and seen[2] == "arm"), tostring(seen and seen[2]))
        hero:removeFromParent()
        -- Heard without the finalizer firing: every collection of the push has been tried.
        return not (stopped and seen)
    end)
end)

testkit.test("armature errors", function()
    local hero = ccs.Armature:create("hero")
    local animation, bone = hero:getAnimation(), hero:getBone("arm")
    local cases = {
        { animation.setMovementEventCallFunc, { animation },
            "'setMovementEventCallFunc' function of ArmatureAnimation has wrong number of arguments: 0, was expecting 1\n" },
        { animation.setFrameEventCallFunc, { animation, print, print },
            "'setFrameEventCallFunc' function of ArmatureAnimation has wrong number of arguments: 2, was expecting 1\n" },
        { manager.addArmatureFileInfoAsync, { manager, "a", "b", print },
            "'addArmatureFileInfoAsync' function of ArmatureDataManager has wrong number of arguments: 3, was expecting 2\n" },
        { manager.addArmatureFileInfoAsync, { manager, {}, print },
            "invalid arguments in function 'ccs.ArmatureDataManager:addArmatureFileInfoAsync'" },
        { bone.getIgnoreMovementBoneData, { bone, 1 },
            "'getIgnoreMovementBoneData' function of Bone  has wrong number of arguments: 1, was expecting 0\n" },
        { bone.setIgnoreMovementBoneData, { bone },
            "'setIgnoreMovementBoneData' function of Bone  has wrong number of arguments: 0, was expecting 1\n" },
        { bone.setIgnoreMovementBoneData, { hero, true }, "invalid 'cobj' in function 'ccs.Bone:setIgnoreMovementBoneData'" },
    }
    kit.expect_errors(cases)
    assert(manager:addArmatureFileInfo("missing_armature.json") == false)
end)
