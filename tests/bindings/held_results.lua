-- A binding that answers objects pushes them one at a time, and each push may run the script (a
-- garbage finalizer at any allocation), which may change the list the engine keeps (a body's
-- shapes and joints, a node's children) and free what was in it, or free the one object it
-- answers (a shape's body, what a ray hit). Every object the answer holds is then either alive or
-- a released value, never freed memory.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local picture = here .. "/drawing/red_block.png"

-- The holder, retained, with eight children child() makes, whose only reference is the holder's.
local function filled(holder, child)
    holder:retain()
    for _ = 1, 8 do
        holder:addChild(child())
    end
    testkit.stepFrames(1)
    return holder
end

-- A change that removes all the holder's children and lets the holder go.
local function emptied_and_let_go(holder)
    return function()
        holder:removeAllChildren()
        holder:release()
    end
end

-- Each case makes the holder afresh and answers what the finalizer does, the call, and what
-- lets the holder go afterwards when the call must still find it.
local cases = {
    {
        "a body's joints, deleted by its removal from the world",
        function()
            local _, world, add = kit.physics_scene()
            local hub = cc.PhysicsBody:createCircle(1)
            add(hub, 100, 100)
            for i = 1, 6 do
                local other = cc.PhysicsBody:createCircle(1)
                add(other, 100 + 10 * i, 100)
                world:addJoint(cc.PhysicsJointPin:construct(hub, other, { x = 100, y = 100 }))
            end
            return function() hub:removeFromWorld() end, function() return hub:getJoints() end
        end,
    },
    {
        "a body's joints, deleted with the bodies",
        function()
            local hub = cc.PhysicsBody:createCircle(1)
            hub:retain()
            local others = { hub }
            for i = 2, 7 do
                others[i] = cc.PhysicsBody:createCircle(1)
                others[i]:retain()
                cc.PhysicsJointPin:construct(hub, others[i], { x = 0, y = 0 })
            end
            testkit.stepFrames(1)
            return function()
                for _, other in ipairs(others) do
                    other:release()
                end
            end, function() return hub:getJoints() end
        end,
    },
    {
        "a body's shapes, added to until the list moves",
        function()
            local body = cc.PhysicsBody:createCircle(1)
            for _ = 1, 3 do
                body:addShape(cc.PhysicsShapeCircle:create(1))
            end
            return function()
                for _ = 1, 64 do
                    body:addShape(cc.PhysicsShapeCircle:create(1))
                end
            end, function() return body:getShapes() end
        end,
    },
    {
        "a node's children, all removed",
        function()
            local parent = filled(cc.Node:create(), function() return cc.Node:create() end)
            return emptied_and_let_go(parent), function() return parent:getChildren() end
        end,
    },
    {
        "a node's children found by name, all removed",
        function()
            local parent = filled(cc.Node:create(), function()
                local child = cc.Node:create()
                child:setName("found")
                return child
            end)
            -- The parent is an argument here, which the call must still read: it is let go after.
            return function() parent:removeAllChildren() end, function() return cc.utils:findChildren(parent, "found") end,
                function() parent:release() end
        end,
    },
    {
        "a batch node's sprites, all removed",
        function()
            local batch = filled(cc.SpriteBatchNode:create(picture), function() return cc.Sprite:create(picture) end)
            return emptied_and_let_go(batch), function() return batch:getDescendants() end
        end,
    },
    {
        "a scene's navigation mesh, replaced",
        function()
            local scene = cc.Scene:create()
            scene:retain()
            scene:setNavMesh(cc.NavMesh:create("level.bin", "level.obj"))
            -- The scene's is the mesh's only reference.
            testkit.stepFrames(1)
            return function() scene:setNavMesh(nil) end, function() return { scene:getNavMesh() } end,
                function() scene:release() end
        end,
    },
    {
        "a shape's body, freed with its node",
        function()
            local parent = cc.Node:create()
            parent:retain()
            local node = cc.Node:create()
            local body = cc.PhysicsBody:createCircle(1)
            node:setPhysicsBody(body)
            parent:addChild(node)
            local shape = body:getShapes()[1]
            shape:retain()
            -- The node's is the body's only reference, the parent's the node's.
            testkit.stepFrames(1)
            return function()
                node:removeFromParent()
                parent:release()
                shape:release()
            end, function() return { shape:getBody() } end
        end,
    },
    {
        "a ray cast's hit, removed from its world",
        function()
            local world = cc.Physics3DWorld:create()
            world:retain()
            local shape = cc.Physics3DShape:createBox({ x = 2, y = 2, z = 2 })
            local floor = cc.Physics3DRigidBody:create({ mass = 0, shape = shape })
            world:addPhysics3DObject(floor)
            -- The world's is the floor's only reference.
            testkit.stepFrames(1)
            return function()
                world:removePhysics3DObject(floor)
                world:release()
            end, function()
                local _, result = world:rayCast({ x = 0.5, y = 10, z = 0 }, { x = 0.5, y = -10, z = 0 }, {})
                return { result.hitObj }
            end
        end,
    },
}

-- An object of the answer: alive (it answers its tag, or its count) or a released value.
local function alive_or_released(object)
    local ok, err = pcall(object.getTag or object.getReferenceCount, object)
    assert(ok or err:find("invalid 'cobj' in function", 1, true), err)
end

testkit.test("every object an answer holds is alive or released when a finalizer lets it go", function()
    for _, case in ipairs(cases) do
        kit.eachCollection(case[1], 64, function(nth)
            local change, call, after = case[2]()
            local changed, ok, answer = kit.releaseAtNthCollection(nth, change, call)
            -- A finalizer before the call reads its receiver may free the holder itself.
            local released = not ok and answer:find("invalid 'cobj' in function", 1, true)
            assert(ok or released, case[1] .. ": " .. tostring(answer))
            for _, object in ipairs(ok and answer or {}) do
                alive_or_released(object)
            end
            if not changed then
                -- the call made fewer collections than nth: every one has been tried
                change()
            end
            if after then
                after()
            end
            if changed then
                testkit.stepFrames(1)
            end
            return changed
        end)
    end
end)

-- A text the engine keeps and answers by reference (a name, a label's string, a profile's name)
-- is copied before it is pushed: Lua collects before it copies the bytes, and the finalizer may
-- give the holder a new text, freeing the one the answer pointed into. Each case makes the holder
-- and answers how to set its text, how to read it and how to let the holder go.
local function retained(holder, set, get)
    holder:retain()
    return function(text) holder[set](holder, text) end, function() return holder[get](holder) end,
        function() holder:release() end
end

local texts = {
    { "a node's name", function() return retained(cc.Node:create(), "setName", "getName") end },
    { "a label's string",
        function() return retained(cc.Label:createWithSystemFont("", "sans", 12), "setString", "getString") end },
    { "the default audio profile's name", function()
        local profile = ccexp.AudioEngine:getDefaultProfile()
        return function(text) profile.name = text end, function() return profile.name end,
            function() profile.name = "" end
    end },
}

testkit.test("a text the engine keeps is answered whole when a finalizer replaces it", function()
    local before, after = string.rep("b", 200), string.rep("a", 300)
    for _, case in ipairs(texts) do
        kit.eachCollection(case[1], 64, function(nth)
            local set, get, done = case[2]()
            set(before)
            local changed, ok, answer = kit.releaseAtNthCollection(nth, function() set(after) end, get)
            done()
            assert(ok, case[1] .. ": " .. tostring(answer))
            assert(answer == before or answer == after, case[1] .. ": answered " .. #answer .. " bytes " .. answer:sub(1, 8))
            return changed
        end)
    end
end)

-- A list of records the engine keeps (a pool's living particles) is read into a copy before the
-- first push: a finalizer may empty the pool and free its particles.
testkit.test("a pool's particles are answered whole when a finalizer empties the pool", function()
    kit.eachCollection("a pool's particles", 64, function(nth)
        local system = cc.ParticleSystem3D:create()
        system:retain()
        system:setParticleQuota(8)
        system:setParticleLife(0.5)
        system:setPosition(10, 20)
        system:emitParticles(8)
        local pool = system:getParticlePool()
        local changed, ok, answer = kit.releaseAtNthCollection(nth, function() system:setParticleQuota(0) end,
            function() return pool:getActiveDataList() end)
        system:release()
        assert(ok, tostring(answer))
        for _, particle in ipairs(answer) do
            local at = particle.position
            assert(at.x == 10 and at.y == 20 and particle.timeToLive == 0.5, at.x .. " " .. at.y .. " " .. particle.timeToLive)
        end
        return changed
    end)
end)

-- A list the engine keeps is held by one copy while it is pushed: the call's own copy of the
-- answer is what the pusher pushes from. A finalizer run by the call sees each object counted by
-- its holder, and, once the answer is taken, by that one copy.
testkit.test("a list the engine keeps is held once while it is pushed", function()
    local counts = {}
    kit.eachCollection("a node's children", 16, function(nth)
        local parent = cc.Node:create()
        parent:retain()
        local child = cc.Node:create()
        parent:addChild(child)
        testkit.stepFrames(1)
        local before = child:getReferenceCount()
        local changed, ok, answer = kit.releaseAtNthCollection(nth,
            function() counts[child:getReferenceCount() - before] = true end, function() return parent:getChildren() end)
        assert(ok and answer[1] == child, tostring(answer))
        parent:release()
        return changed
    end)
    assert(counts[1] and not counts[2], "the answer is held more than once while it is pushed")
end)
