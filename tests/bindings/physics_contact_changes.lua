-- Contact handlers that change the world while Chipmunk is in the middle of something: a step, or
-- the removal of a body whose shapes touch another (Chipmunk reports the end of the contact from
-- inside the removal). Whatever a handler does is applied once Chipmunk is done; the game goes
-- on and bodies, nodes and the world stay linked as the script asked.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local director = cc.Director:getInstance()
local dispatcher = director:getEventDispatcher()

local BEGIN, PRESOLVE, POSTSOLVE, SEPARATE = 53, 54, 55, 56

-- A running physics scene with a ball over a ground edge along y = 100: resting on it (touching)
-- or, when `falling`, above it. The ball's first body is retained until `done`.
local function stage(falling)
    local scene, world, add = kit.physics_scene()
    world:setGravity({ x = 0, y = -500 })
    local ground = add(cc.PhysicsBody:createEdgeSegment({ x = 0, y = 0 }, { x = 400, y = 0 }), 0, 100, 99)
    local material = { density = 1, restitution = 0, friction = 1 }
    local ball = add(cc.PhysicsBody:createCircle(10, material), 200, falling and 150 or 110, 1)
    -- What the ball carries exits with it, or stays running with it.
    ball:addChild(cc.Node:create())
    local s = { scene = scene, world = world, ground = ground, ball = ball, body = ball:getPhysicsBody() }
    s.body:retain()
    if not falling then
        testkit.stepFrames(5)
    end
    return s
end

local function done(s)
    s.body:release()
end

-- What a handler does (once); `removes` when the ball's first body leaves the world with it.
local changes = {
    { "world:removeBody", true, function(s) s.world:removeBody(s.body) end },
    { "body:removeFromWorld", true, function(s) s.body:removeFromWorld() end },
    { "node:setPhysicsBody(nil)", true, function(s) s.ball:setPhysicsBody(nil) end },
    { "node:setPhysicsBody(another)", true, function(s) s.ball:setPhysicsBody(cc.PhysicsBody:createCircle(5)) end },
    { "world:removeAllBodies", true, function(s) s.world:removeAllBodies() end },
    { "node:removeFromParent", true, function(s) s.ball:removeFromParent() end },
    { "scene:removeAllChildren", true, function(s) s.scene:removeAllChildren() end },
    { "the ball moved to another node", false, function(s)
        local other = cc.Node:create()
        other:setPosition(50, 300)
        other:setPhysicsBody(s.body)
        s.scene:addChild(other)
    end },
    { "the ball moved to another parent", false, function(s)
        local parent = cc.Node:create()
        s.scene:addChild(parent)
        s.ball:retain()
        s.ball:removeFromParent()
        parent:addChild(s.ball)
        s.ball:release()
    end },
    { "the ball taken back after its removal", false, function(s)
        s.world:removeBody(s.body)
        s.ball:setPhysicsBody(nil)
        s.ball:setPhysicsBody(s.body)
    end },
    { "the ground removed too", true, function(s)
        s.world:removeBody(s.ground:getPhysicsBody())
        s.world:removeBody(s.body)
    end },
    { "a query removing the ball", true, function(s)
        s.world:queryPoint(function() s.world:removeBody(s.body) return true end, { x = 200, y = 100 })
    end },
}

-- What goes on when the handler runs: the kinds of contact it reports, and what the script does
-- (`falling`: the ball starts above the ground).
local operations = {
    { "a step", { BEGIN, PRESOLVE, POSTSOLVE, SEPARATE }, true, function(s)
        testkit.stepFrames(30)
        if s.body:getWorld() then
            s.body:setVelocity({ x = 0, y = 2000 })
        end
        testkit.stepFrames(10)
    end },
    { "world:removeBody", { SEPARATE }, false, function(s) s.world:removeBody(s.body) end },
    { "body:removeFromWorld", { SEPARATE }, false, function(s) s.body:removeFromWorld() end },
    { "world:removeAllBodies", { SEPARATE }, false, function(s) s.world:removeAllBodies() end },
    { "node:setPhysicsBody(nil)", { SEPARATE }, false, function(s) s.ball:setPhysicsBody(nil) end },
    { "node:setPhysicsBody(another)", { SEPARATE }, false, function(s)
        s.ball:setPhysicsBody(cc.PhysicsBody:createCircle(5))
    end },
    { "node:removeFromParent", { SEPARATE }, false, function(s) s.ball:removeFromParent() end },
    { "scene:removeAllChildren", { SEPARATE }, false, function(s) s.scene:removeAllChildren() end },
    { "a query's callback", { SEPARATE }, false, function(s)
        s.world:rayCast(function() s.world:removeBody(s.body) return true end, { x = 0, y = 105 }, { x = 400, y = 105 })
    end },
}

-- Every body of the world is in it once and carried by the node it names; a node's body is
-- listed exactly when it names the world (a script may take it out and leave it on its node);
-- a node runs exactly when its parent does.
local function checkLinks(s, label)
    local listed = {}
    for _, body in ipairs(s.world:getAllBodies()) do
        assert(not listed[body], label .. ": a body listed twice")
        listed[body] = true
        assert(body:getWorld() == s.world, label .. ": a listed body names another world")
        local node = body:getNode()
        assert(node == nil or node:getPhysicsBody() == body, label .. ": a listed body's node carries another")
    end
    local function walk(parent)
        for _, node in ipairs(parent:getChildren()) do
            assert(node:isRunning() == parent:isRunning(), label .. ": a node runs unlike its parent")
            local body = node:getPhysicsBody()
            if body then
                assert(body:getNode() == node, label .. ": a node's body names another node")
                assert((body:getWorld() == s.world) == (listed[body] == true), label .. ": a body's world is wrong")
            end
            walk(node)
        end
    end
    walk(s.scene)
end

-- Listens to the contacts of `kind`; the first runs `first`. Runs `operation` and a few frames,
-- which must go on, then stops listening; answers how many contacts were heard.
local function listenedDuring(label, kind, first, operation, afterOperation)
    local heard = 0
    local listener = cc.EventListenerPhysicsContact:create()
    listener:registerScriptHandler(function()
        heard = heard + 1
        if heard == 1 then
            first()
        end
        return true
    end, kind)
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    local ok, err = pcall(operation)
    if ok and afterOperation then
        ok, err = pcall(afterOperation, heard)
    end
    if ok then
        ok, err = pcall(testkit.stepFrames, 5)
    end
    dispatcher:removeEventListener(listener)
    assert(ok, label .. ": " .. tostring(err))
    assert(heard > 0, label .. ": the handler never ran")
    return heard
end

local function runCase(operation, kind, change)
    local label = string.format("%s during %s (kind %d)", change[1], operation[1], kind)
    local s = stage(operation[3])
    listenedDuring(label, kind, function() change[3](s) end, function() operation[4](s) end, function()
        -- The change is done by the time the step or the removal returns.
        assert(not change[2] or s.body:getWorld() == nil, "the ball is still in the world")
        checkLinks(s, label)
    end)
    checkLinks(s, label)
    done(s)
end

testkit.test("every contact kind may change anything during a step or a removal", function()
    for _, operation in ipairs(operations) do
        for _, kind in ipairs(operation[2]) do
            for _, change in ipairs(changes) do
                runCase(operation, kind, change)
            end
        end
    end
end)

testkit.test("a contact handler may replace the scene during a step or a removal; the next goes on", function()
    for _, operation in ipairs(operations) do
        local s = stage(operation[3])
        listenedDuring(operation[1], SEPARATE, function() director:replaceScene(cc.Scene:createWithPhysics()) end,
            function() operation[4](s) end)
        assert(director:getRunningScene() ~= s.scene, operation[1])
        done(s)
    end
end)

testkit.test("contact ends are still reported when a scene goes, and its handlers may change it", function()
    for _, change in ipairs(changes) do
        local s = stage(false)
        listenedDuring(change[1], SEPARATE, function() change[3](s) end,
            function() director:replaceScene(cc.Scene:createWithPhysics()) end)
        assert(s.body:getWorld() == nil, change[1])
        done(s)
    end
end)

-- Bullet reports a step's collisions once it is done, from a list gathered first: a callback may
-- change the world, step it again or drop the last reference to it.
testkit.test("a 3D collision callback may remove or add objects, step the world or drop it", function()
    local function sphereAt(y)
        return cc.Physics3DRigidBody:create({ mass = 1, shape = cc.Physics3DShape:createSphere(0.5),
            originalTransform = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, y, 0, 1 } })
    end
    local actions = {
        { "removes itself", function(w, sphere) w:removePhysics3DObject(sphere) end },
        { "removes both", function(w, sphere, floor)
            w:removePhysics3DObject(sphere)
            w:removePhysics3DObject(floor)
        end },
        { "adds a body", function(w) w:addPhysics3DObject(sphereAt(5)) end },
        { "steps the world again", function(w) w:stepSimulate(1 / 60) end },
        { "drops the world", function(w) w:release() end },
    }
    for _, action in ipairs(actions) do
        local world = cc.Physics3DWorld:create()
        world:retain()
        local floor = cc.Physics3DRigidBody:create({ mass = 0, shape = cc.Physics3DShape:createBox({ x = 2, y = 2, z = 2 }) })
        local sphere = sphereAt(1.4)
        floor:retain()
        sphere:retain()
        local calls = 0
        local function callback()
            calls = calls + 1
            if calls == 1 then
                action[2](world, sphere, floor)
            end
        end
        sphere:setCollisionCallback(callback)
        floor:setCollisionCallback(callback)
        world:addPhysics3DObject(floor)
        world:addPhysics3DObject(sphere)
        -- The world's autoreleased reference goes: the test's is the last.
        testkit.stepFrames(1)
        world:stepSimulate(1 / 60)
        assert(calls > 0, action[1] .. ": no collision reported")
        if action[1] == "drops the world" then
            assert(sphere:getPhysicsWorld() == nil and floor:getPhysicsWorld() == nil, action[1])
        else
            for _ = 1, 5 do
                world:stepSimulate(1 / 60)
            end
            for _, object in ipairs({ sphere, floor }) do
                local inWorld = object:getPhysicsWorld()
                assert(inWorld == nil or inWorld == world, action[1])
            end
            world:release()
        end
        sphere:release()
        floor:release()
    end
end)
