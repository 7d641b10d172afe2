-- What a hostile script can hand the physics classes: values kept after the engine let their
-- objects go, and values Chipmunk would abort the process on. Each gets a clear Lua error, or is
-- refused with a log line, and the program goes on.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local physicsScene = kit.physics_scene
local dispatcher = cc.Director:getInstance():getEventDispatcher()
local square = { { x = 0, y = 0 }, { x = 1, y = 0 }, { x = 1, y = 1 }, { x = 0, y = 1 } }
local unit = { width = 1, height = 1 }

local function expect_released(value, call)
    local ok, err = pcall(call, value)
    assert(not ok, "a released value still answered")
    assert(err:find("invalid 'cobj' in function", 1, true), err)
end

testkit.test("joints and worlds kept by a script become released values when the engine frees them", function()
    local cases = {
        -- A joint goes with its bodies (autoreleased, dropped at the end of the frame).
        function()
            local a, b = cc.PhysicsBody:createCircle(1), cc.PhysicsBody:createCircle(1)
            return { cc.PhysicsJointPin:construct(a, b, { x = 0, y = 0 }) }
        end,
        -- A world goes with its scene, and with it the joints added to it.
        function()
            local scene = cc.Scene:createWithPhysics()
            local world = scene:getPhysicsWorld()
            local a, b = cc.PhysicsBody:createCircle(1), cc.PhysicsBody:createCircle(1)
            a:retain()
            b:retain()
            local joint = cc.PhysicsJointDistance:construct(a, b, { x = 0, y = 0 }, { x = 1, y = 0 })
            world:addJoint(joint)
            return { world, joint }, function() a:release() b:release() end
        end,
        -- A body's removal from its world deletes the joints it has there, and so does the
        -- removal of every body.
        function()
            local _, world, add = physicsScene()
            local a, b, c = cc.PhysicsBody:createCircle(1), cc.PhysicsBody:createCircle(1),
                cc.PhysicsBody:createCircle(1)
            for i, body in ipairs({ a, b, c }) do
                add(body, 10 * i, 10)
            end
            local first = cc.PhysicsJointPin:construct(a, b, { x = 15, y = 10 })
            local second = cc.PhysicsJointPin:construct(b, c, { x = 25, y = 10 })
            world:addJoint(first)
            world:addJoint(second)
            testkit.stepFrames(1)
            a:removeFromWorld()
            assert(#b:getJoints() == 1)
            world:removeAllBodies()
            assert(#b:getJoints() == 0)
            return { first, second }
        end,
    }
    for _, case in ipairs(cases) do
        local kept, after = case()
        testkit.stepFrames(2)
        for _, value in ipairs(kept) do
            local call = tolua.type(value) == "cc.PhysicsWorld" and value.getSpeed or value.getTag
            expect_released(value, call)
        end
        if after then
            after()
        end
    end
end)

testkit.test("a pre-solve record kept past its handler is a released value; masses keep during the step", function()
    local _, world, add = physicsScene()
    world:setGravity({ x = 0, y = -500 })
    add(cc.PhysicsBody:createEdgeSegment({ x = 0, y = 0 }, { x = 400, y = 0 }), 0, 100)
    add(cc.PhysicsBody:createCircle(10), 200, 120)
    local kept, massLines
    local listener = cc.EventListenerPhysicsContact:create()
    listener:registerScriptHandler(function(contact, solve)
        kept = solve
        -- A new mass would reach Chipmunk between its joints' check and their solving.
        massLines = testkit.captureLog(function() contact:getShapeA():setMass(1e-30) end)
        return true
    end, 54)
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    for _ = 1, 60 do
        testkit.stepFrames(1)
        if kept then
            break
        end
    end
    dispatcher:removeEventListener(listener)
    assert(kept, "no pre-solve")
    expect_released(kept, kept.getFriction)
    assert(massLines[1] == "physics: PhysicsShape::setMass: not while the world steps or runs a query",
        table.concat(massLines, " | "))
end)

testkit.test("negative friction or restitution is refused by every shape and body factory", function()
    local factories = {
        { "PhysicsShapeCircle", function(m) return cc.PhysicsBody:createCircle(1, m) end },
        { "PhysicsShapeBox", function(m) return cc.PhysicsBody:createBox(unit, m) end },
        { "PhysicsShapePolygon", function(m) return cc.PhysicsBody:createPolygon(square, m) end },
        { "PhysicsShapeEdgeSegment", function(m) return cc.PhysicsBody:createEdgeSegment(square[1], square[2], m) end },
        { "PhysicsShapeEdgeBox", function(m) return cc.PhysicsBody:createEdgeBox(unit, m) end },
        { "PhysicsShapeEdgePolygon", function(m) return cc.PhysicsBody:createEdgePolygon(square, m) end },
        { "PhysicsShapeEdgeChain", function(m) return cc.PhysicsBody:createEdgeChain(square, m) end },
        { "PhysicsShapeCircle", function(m) return cc.PhysicsShapeCircle:create(1, m) end },
        { "PhysicsShapeBox", function(m) return cc.PhysicsShapeBox:create(unit, m) end },
        { "PhysicsShapePolygon", function(m) return cc.PhysicsShapePolygon:create(square, m) end },
        { "PhysicsShapeEdgeBox", function(m) return cc.PhysicsShapeEdgeBox:create(unit, m) end },
        { "PhysicsShapeEdgePolygon", function(m) return cc.PhysicsShapeEdgePolygon:create(square, m) end },
        { "PhysicsShapeEdgeChain", function(m) return cc.PhysicsShapeEdgeChain:create(square, m) end },
    }
    local materials = { { density = 1, friction = -1 }, { density = 1, restitution = -0.5 } }
    for _, factory in ipairs(factories) do
        for _, material in ipairs(materials) do
            local made
            local lines = testkit.captureLog(function() made = factory[2](material) end)
            assert(made == nil, factory[1])
            assert(lines[1] == "physics: " .. factory[1] .. "::create: the material's density, restitution and "
                .. "friction must be finite and 0 or more", table.concat(lines, " | "))
        end
    end
    -- A shape keeps its value when given a negative one.
    local shape = cc.PhysicsShapeCircle:create(1, { density = 1, restitution = 0.25, friction = 0.5 })
    for _, setter in ipairs({ "setFriction", "setRestitution" }) do
        for _, value in ipairs({ -1, -1e-30, 0 / 0, 1 / 0 }) do
            local lines = testkit.captureLog(function() shape[setter](shape, value) end)
            assert(lines[1] == "physics: PhysicsShape::" .. setter .. ": a coefficient must be a finite number, 0 or more",
                setter .. ": " .. table.concat(lines, " | "))
        end
    end
    assert(shape:getFriction() == 0.5 and shape:getRestitution() == 0.25)
    shape:setFriction(0)
    shape:setRestitution(2)
    assert(shape:getFriction() == 0 and shape:getRestitution() == 2)
end)

testkit.test("bodies, joints and polygons Chipmunk cannot simulate are refused, and the world steps on", function()
    local cases = {
        -- A node that stands nowhere: its body joins where it is.
        { "joining at a point that is not finite", function(scene, world, add)
            add(cc.PhysicsBody:createCircle(1), 0 / 0, 10)
            local turned = cc.Node:create()
            turned:setRotation(1 / 0)
            turned:setPhysicsBody(cc.PhysicsBody:createCircle(1))
            scene:addChild(turned)
        end, "physics: PhysicsWorld::addBody: the node's place or rotation is not a finite number" },
        -- Nothing moves either body of a joint: Chipmunk cannot solve it.
        { "a joint between two bodies that nothing moves", function(scene, world, add)
            local a = add(cc.PhysicsBody:createEdgeSegment(square[1], square[2]), 0, 0):getPhysicsBody()
            local b = add(cc.PhysicsBody:createEdgeSegment(square[3], square[4]), 0, 0):getPhysicsBody()
            world:addJoint(cc.PhysicsJointPin:construct(a, b, { x = 0, y = 0 }))
            local c = add(cc.PhysicsBody:createCircle(1), 50, 50):getPhysicsBody()
            local d = add(cc.PhysicsBody:createCircle(1), 60, 50):getPhysicsBody()
            world:addJoint(cc.PhysicsJointDistance:construct(c, d, { x = 0, y = 0 }, { x = 0, y = 0 }))
            testkit.stepFrames(1)
            c:setDynamic(false)
            d:setDynamic(false)
            testkit.stepFrames(2)
            -- Once one of them moves again, the joint holds it: it hangs 10 from the other.
            c:setDynamic(true)
            testkit.stepFrames(60)
            local p, q = c:getPosition(), d:getPosition()
            local distance = math.sqrt((p.x - q.x) ^ 2 + (p.y - q.y) ^ 2)
            assert(math.abs(distance - 10) < 0.5 and p.y < 49, distance .. " " .. p.y)
        end },
        -- The joint's turning terms dwarf the body's inverse mass: the determinant rounds to 0.
        { "a pivot far beyond its body", function(scene, world, add)
            local a = add(cc.PhysicsBody:createEdgeSegment(square[1], square[2]), 0, 0):getPhysicsBody()
            local b = add(cc.PhysicsBody:createCircle(1), 0, 0):getPhysicsBody()
            world:addJoint(cc.PhysicsJointPin:construct(a, b, { x = 1e9, y = 1e9 }))
        end },
        -- Chipmunk copies a polygon's points onto the stack.
        { "a polygon of very many points", function(scene, world, add)
            local points = {}
            for i = 1, 600000 do
                local angle = i * 2 * math.pi / 600000
                points[i] = { x = math.cos(angle), y = math.sin(angle) }
            end
            assert(cc.PhysicsBody:createPolygon(points) == nil)
            assert(cc.PhysicsShapePolygon:create(points) == nil)
        end, "physics: PhysicsShapePolygon::create: a polygon has at most 4096 points" },
    }
    for _, case in ipairs(cases) do
        local scene, world, add = physicsScene()
        local lines = testkit.captureLog(function() case[2](scene, world, add) end)
        if case[3] then
            assert(lines[1] == case[3], case[1] .. ": " .. table.concat(lines, " | "))
        end
        testkit.stepFrames(3)
    end
end)

testkit.test("any speed steps the world a bounded time per frame", function()
    for _, speed in ipairs({ 1e30, 3e38, 0, 1 }) do
        local _, world, add = physicsScene()
        world:setGravity({ x = 0, y = -100 })
        local ball = add(cc.PhysicsBody:createCircle(1), 0, 0)
        world:setSpeed(speed)
        assert(world:getSpeed() == speed or math.abs(world:getSpeed() - speed) <= speed * 1e-6, speed)
        testkit.stepFrames(1)
        local _, y = ball:getPosition()
        -- At most 8 steps of 1/60 s from rest: 100 * (8/60)^2 at the very most.
        assert(y <= 0 and y > -2, speed .. ": " .. y)
    end
end)
