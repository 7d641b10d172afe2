-- Every object a binding reads lives until the call returns: an object argument, an object field
-- of a record, and the owner of a receiver that has no count of its own (a physics world belongs to
-- its scene). The script may let go of the last reference while the binding goes on reading the
-- rest: from a table's __index, or from a garbage finalizer run at any allocation.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

-- `object` with one reference left, the script's own (the autorelease pool has let go).
local function held_by_script_only(object)
    object:retain()
    testkit.stepFrames(1)
    assert(object:getReferenceCount() == 1, object:getReferenceCount())
    return object
end

-- A table whose every field reads as the field of `fields` through __index, the read of `trigger`
-- first running `release`.
local function releasing_on_read(fields, trigger, release)
    return setmetatable({}, {
        __index = function(_, key)
            if key == trigger and release then
                local run = release
                release = nil
                run()
            end
            return fields[key]
        end,
    })
end

-- What is let go of and the call that reads it: `make()` answers the object, its release, the
-- call (given the fields it reads) and a check after the call returns (given pcall's answers).
local cases = {
    {
        "an object argument (a joint's first body)",
        fields = { x = 1, y = 2 },
        make = function()
            local a = held_by_script_only(cc.PhysicsBody:createCircle(1))
            local b = cc.PhysicsBody:createCircle(1)
            return a, function() a:release() end, function(pivot)
                return cc.PhysicsJointPin:construct(a, b, pivot)
            end, function(_, joint)
                assert(testkit.isNull(a), "the body outlived the call that held it")
                assert(not joint or testkit.isNull(joint), "the joint outlived its body")
                assert(not testkit.isNull(b))
            end
        end,
    },
    {
        "a record's object field (a rigid body's shape)",
        fields = { mass = 1 },
        record = "shape",
        make = function()
            local shape = held_by_script_only(cc.Physics3DShape:createSphere(0.5))
            return shape, function() shape:release() end, function(description)
                return cc.Physics3DRigidBody:create(description)
            end, function(ok, body)
                assert(ok, tostring(body))
                local kept = body:getShape()
                assert(kept == nil and testkit.isNull(shape) or kept == shape and shape:getReferenceCount() == 1,
                    "the shape is the body's alone")
            end
        end,
    },
    {
        "the owner of a receiver without a count (a physics world's scene)",
        fields = { x = 0, y = -10 },
        make = function()
            local scene = held_by_script_only(cc.Scene:createWithPhysics())
            local world = scene:getPhysicsWorld()
            return scene, function() scene:release() end, function(gravity)
                return world:setGravity(gravity)
            end, function()
                assert(testkit.isNull(scene), "the scene outlived the call that held it")
                assert(testkit.isNull(world), "the world outlived its scene")
            end
        end,
    },
    {
        "a receiver that Lua owns (a box whose collector the script calls)",
        fields = { x = 0.5, y = 0.5, z = 0.5 },
        make = function()
            local box = cc.AABB:new({ x = 0, y = 0, z = 0 }, { x = 1, y = 1, z = 1 })
            local collect = rawget(cc.AABB, ".collector")
            return box, function() collect(box) end, function(point)
                return box:containPoint(point)
            end, function(ok, inside)
                -- collected before the call read it, the box is gone and the call raises
                assert(not ok or inside == true, "the box went during the call")
            end
        end,
    },
}

-- The fields a case's call reads, with the object in its record field when it has one.
local function fields_of(case, object)
    local fields = {}
    for key, value in pairs(case.fields) do
        fields[key] = value
    end
    if case.record then
        fields[case.record] = object
    end
    return fields
end

testkit.test("an object released by __index while the binding reads on lives until the call returns", function()
    -- Only a record is read through __index (geometry tables are read raw).
    local case = cases[2]
    local object, release, call, check = case.make()
    local ok, body = pcall(call, releasing_on_read(fields_of(case, object), "originalTransform", release))
    check(ok, body)
    assert(body:getShape() == object)
end)

testkit.test("an object released by a finalizer at any collection during the call lives until it returns", function()
    for _, case in ipairs(cases) do
        kit.eachCollection(case[1], 64, function(nth)
            local object, release, call, check = case.make()
            local fields = fields_of(case, object)
            local released, ok, result = kit.releaseAtNthCollection(nth, release, function()
                return call(fields)
            end)
            if not released then
                -- the call made fewer collections than nth: every one has been tried
                release()
                return false
            end
            local checked, message = pcall(check, ok, result)
            assert(checked, string.format("%s, collection %d: %s", case[1], nth, tostring(message)))
            return true
        end)
    end
end)

testkit.test("the script's count leaves out what the call holds of an argument", function()
    local shape = held_by_script_only(cc.Physics3DShape:createSphere(0.5))
    local seen
    cc.Physics3DRigidBody:create(releasing_on_read({ mass = 1, shape = shape }, "originalTransform", function()
        seen = shape:getReferenceCount()
    end))
    assert(seen == 1, "counted " .. tostring(seen))
    shape:release()
end)
