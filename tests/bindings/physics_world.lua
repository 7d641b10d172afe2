-- A physics scene that really steps: bodies falling onto an edge, the world's queries and ray
-- cast with their Lua callbacks, and the contact listener's script handlers.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local director = cc.Director:getInstance()
local dispatcher = director:getEventDispatcher()

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

local function near(a, b, tolerance)
    return math.abs(a - b) <= (tolerance or 1e-3)
end

local physicsScene = kit.physics_scene

-- A ground edge along y = 100, from x = 0 to x = 400 (border 1).
local function ground(add)
    return add(cc.PhysicsBody:createEdgeSegment({ x = 0, y = 0 }, { x = 400, y = 0 }), 0, 100, 99)
end

testkit.test("a body falls under gravity onto an edge and comes to rest", function()
    local scene, world, add = physicsScene()
    assert(tolua.type(world) == "cc.PhysicsWorld" and world:getScene() == scene)
    local gravity = world:getGravity()
    assert(gravity.x == 0 and gravity.y == -98)
    world:setGravity({ x = 0, y = -500 })
    ground(add)
    local ball = add(cc.PhysicsBody:createCircle(10), 200, 300, 1)
    local body = ball:getPhysicsBody()
    assert(body:getWorld() == world and body:getNode() == ball and #world:getAllBodies() == 2)
    testkit.stepFrames(20)
    local _, y = ball:getPosition()
    assert(y < 290 and body:getVelocity().y < -50, "falling: " .. y)
    testkit.stepFrames(240)
    _, y = ball:getPosition()
    local x = ball:getPosition()
    assert(near(y, 111, 0.5) and near(x, 200, 0.5), string.format("resting at %g, %g", x, y))
    assert(math.abs(body:getVelocity().y) < 1)
    -- A body taken off its node leaves the world.
    body:retain()
    ball:setPhysicsBody(nil)
    assert(body:getWorld() == nil and body:getNode() == nil and #world:getAllBodies() == 1)
    body:release()
    expect_error("cc.PhysicsWorld:getScene has wrong number of arguments: 1, was expecting 0 \n",
        world.getScene, world, 1)
end)

-- Three overlapping boxes around (100, 100) made in the order 1, 2, 3, and one far away.
local function threeBoxes()
    local scene, world, add = physicsScene()
    world:setGravity({ x = 0, y = 0 })
    for tag = 1, 3 do
        add(cc.PhysicsBody:createBox({ width = 20, height = 20 }), 95 + tag * 2, 100, tag)
    end
    add(cc.PhysicsBody:createBox({ width = 20, height = 20 }), 300, 300, 4)
    testkit.stepFrames(1)
    return world
end

local function tagsFrom(calls)
    local tags = {}
    for i, shape in ipairs(calls) do
        tags[i] = shape:getBody():getTag()
    end
    return table.concat(tags, ",")
end

testkit.test("queryPoint and queryRect call back in order until the callback answers false", function()
    local world = threeBoxes()
    local queries = {
        { "queryPoint", { x = 100, y = 100 } },
        { "queryRect", { x = 90, y = 90, width = 20, height = 20 } },
    }
    for _, query in ipairs(queries) do
        local name, area = query[1], query[2]
        -- By answer: how many shapes the query reaches.
        for _, case in ipairs({ { true, "1,2,3" }, { 1, "1,2,3" }, { false, "1" }, { 0, "1" }, { nil, "1" } }) do
            local calls = {}
            local functions = testkit.registryCount("toluafix_refid_function_mapping")
            local count, result = select("#", world[name](world, function(w, shape)
                assert(w == world and tolua.type(shape) == "cc.PhysicsShapeBox")
                calls[#calls + 1] = shape
                return case[1]
            end, area)), world[name](world, function() return false end, area)
            assert(count == 1 and result == world, name)
            assert(tagsFrom(calls) == case[2], name .. " " .. tostring(case[1]) .. ": " .. tagsFrom(calls))
            assert(testkit.registryCount("toluafix_refid_function_mapping") == functions, "handler released")
        end
        local misses = 0
        world[name](world, function() misses = misses + 1 return true end,
            name == "queryPoint" and { x = 200, y = 200 } or { x = 200, y = 200, width = 5, height = 5 })
        assert(misses == 0)
        -- An area that does not read gives no values; the handler id goes back.
        local functions = testkit.registryCount("toluafix_refid_function_mapping")
        assert(select("#", world[name](world, function() error("called") end, "here")) == 0)
        assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
        expect_error(string.format("cc.PhysicsWorld:%s has wrong number of arguments: 3, was expecting 2 \n", name),
            world[name], world, function() end, area, 1)
    end
end)

testkit.test("rayCast hands over each hit nearest first, with its fields", function()
    local world = threeBoxes()
    local hits = {}
    local result = world:rayCast(function(w, info)
        assert(w == world)
        hits[#hits + 1] = info
        return true
    end, { x = 0, y = 100 }, { x = 400, y = 100 })
    assert(result == world and #hits == 3, #hits .. " hits")
    local first = hits[1]
    assert(tolua.type(first.shape) == "cc.PhysicsShapeBox" and first.shape:getBody():getTag() == 1)
    assert(first.start.x == 0 and first.start.y == 100 and first.ended.x == 400 and first.ended.y == 100)
    assert(near(first.contact.x, 87) and near(first.contact.y, 100), first.contact.x)
    assert(near(first.normal.x, -1) and near(first.normal.y, 0))
    assert(near(first.fraction, 87 / 400, 1e-4), first.fraction)
    assert(hits[2].fraction >= first.fraction and hits[3].fraction >= hits[2].fraction)
    local calls = 0
    world:rayCast(function() calls = calls + 1 return false end, { x = 0, y = 100 }, { x = 400, y = 100 })
    assert(calls == 1)
    assert(select("#", world:rayCast(function() end, { x = 0, y = 0 }, 5)) == 0)
    expect_error("cc.PhysicsWorld:rayCast has wrong number of arguments: 2, was expecting 3 \n",
        world.rayCast, world, function() end, { x = 0, y = 0 })
end)

-- Listens to the contacts of a ball dropped onto the ground; `begin` answers for kind 53.
local function dropBall(begin)
    local _, world, add = physicsScene()
    world:setGravity({ x = 0, y = -500 })
    ground(add)
    -- Without restitution the ball does not bounce off again.
    local ball = add(cc.PhysicsBody:createCircle(10, { density = 1, restitution = 0, friction = 1 }), 200, 150, 1)
    local heard = { [53] = 0, [54] = 0, [55] = 0, [56] = 0 }
    local listener = cc.EventListenerPhysicsContact:create()
    listener:registerScriptHandler(function(contact)
        assert(tolua.type(contact) == "cc.PhysicsContact" and contact:getShapeA() and contact:getShapeB())
        heard[53] = heard[53] + 1
        return begin
    end, 53)
    listener:registerScriptHandler(function(contact, solve)
        assert(tolua.type(contact) == "cc.PhysicsContact" and tolua.type(solve) == "cc.PhysicsContactPreSolve")
        assert(solve:getFriction() >= 0)
        heard[54] = heard[54] + 1
        return true
    end, 54)
    listener:registerScriptHandler(function(contact, solve)
        assert(tolua.type(solve) == "cc.PhysicsContactPostSolve")
        heard[55] = heard[55] + 1
    end, 55)
    listener:registerScriptHandler(function(contact)
        assert(contact:getShapeA() ~= nil)
        heard[56] = heard[56] + 1
    end, 56)
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    local ok, err = pcall(testkit.stepFrames, 120)
    dispatcher:removeEventListener(listener)
    assert(ok, err)
    local _, y = ball:getPosition()
    return heard, y
end

testkit.test("contact handlers hear begin, pre-solve and post-solve; the ball rests", function()
    local heard, y = dropBall(true)
    assert(heard[53] == 1 and heard[54] > 10 and heard[55] > 10 and heard[56] == 0,
        string.format("%d %d %d %d", heard[53], heard[54], heard[55], heard[56]))
    assert(near(y, 111, 0.5), y)
end)

testkit.test("a begin handler answering false lets the ball pass through the edge", function()
    local heard, y = dropBall(false)
    assert(heard[53] == 1 and heard[54] == 0 and heard[55] == 0 and heard[56] == 1,
        string.format("%d %d %d %d", heard[53], heard[54], heard[55], heard[56]))
    assert(y < 80, y)
end)

testkit.test("registerScriptHandler keeps the last handler of a kind and ignores other kinds", function()
    local listener = cc.EventListenerPhysicsContact:create()
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    listener:registerScriptHandler(function() error("called") end, 57)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
    assert(testkit.findHandler(listener, 57) == 0)
    -- Without a contact handler the dispatcher refuses the listener.
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    assert(not listener:isRegistered())
    listener:registerScriptHandler(function() return true end, 53)
    local first = testkit.findHandler(listener, 53)
    listener:registerScriptHandler(function() return true end, 53)
    assert(testkit.findHandler(listener, 53) ~= first)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 1)
    expect_error("'registerScriptHandler' has wrong number of arguments: 1, was expecting 2\n",
        listener.registerScriptHandler, listener, function() end)
end)

testkit.test("bodies removed or added inside a step or a query change the world right after it", function()
    local scene, world, add = physicsScene()
    world:setGravity({ x = 0, y = -500 })
    ground(add)
    local ball = add(cc.PhysicsBody:createCircle(10), 200, 150, 1)
    local added
    local listener = cc.EventListenerPhysicsContact:create()
    listener:registerScriptHandler(function(contact)
        -- Chipmunk's space is locked here: both changes wait for the end of the step.
        ball:removeFromParent()
        added = add(cc.PhysicsBody:createCircle(5), 50, 300, 2)
        return true
    end, 53)
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    local ok, err = pcall(testkit.stepFrames, 60)
    dispatcher:removeEventListener(listener)
    assert(ok, err)
    assert(added and added:getPhysicsBody():getWorld() == world and #world:getAllBodies() == 2)
    local _, y = added:getPosition()
    assert(y < 300, y)
    -- A query callback may take bodies away too, the shape it was handed included.
    local seen = 0
    world:queryRect(function(_, shape)
        seen = seen + 1
        local node = shape:getBody():getNode()
        if node then
            node:removeFromParent()
        end
        return true
    end, { x = 0, y = 0, width = 400, height = 400 })
    testkit.stepFrames(2)
    assert(seen == 2 and #world:getAllBodies() == 0, seen)
    assert(scene:getPhysicsWorld() == world)
end)
