-- The physics 3D additions over Bullet: rigid-body descriptions, shapes from arrays, ray casts,
-- collision callbacks with contact points, and the argument checks with their exact texts.

local checks = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "support/checks.lua")
local expect_error, near, same_vec3 = checks.expect_error, checks.near, checks.same_vec3

local IDENTITY = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }

local function at(x, y, z)
    return { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1 }
end

local function is_identity(m)
    for i = 1, 16 do
        if not near(m[i], IDENTITY[i]) then return false end
    end
    return true
end

-- A one-triangle model file for physics sprites; removed by the caller.
local function model_file()
    local path = os.tmpname()
    local file = assert(io.open(path, "w"))
    file:write("zant-triangles 1\n0 0 0\n1 0 0\n0 1 0\n")
    file:close()
    return path
end

-- A static 2 by 2 by 2 box at the origin in a new world.
local function world_with_floor()
    local world = cc.Physics3DWorld:create()
    local floor = cc.Physics3DRigidBody:create({ mass = 0, shape = cc.Physics3DShape:createBox({ x = 2, y = 2, z = 2 }) })
    world:addPhysics3DObject(floor)
    return world, floor
end

testkit.test("a description {mass = 0}: no shape, zero inertia, identity, sleeping allowed", function()
    local body = cc.Physics3DRigidBody:create({ mass = 0 })
    assert(tolua.type(body) == "cc.Physics3DRigidBody")
    assert(body:getShape() == nil and body:getInvMass() == 0)
    assert(same_vec3(body:getLocalInertia(), 0, 0, 0))
    assert(is_identity(body:getWorldTransform()))
    assert(body:isSleepingAllowed())
    local odd = cc.Physics3DRigidBody:create({ mass = "heavy", localInertia = 3, shape = 4, originalTransform = "x" })
    assert(odd:getShape() == nil and odd:getInvMass() == 0 and is_identity(odd:getWorldTransform()),
        "keys of another kind keep their defaults")
end)

testkit.test("a full description", function()
    local sphere = cc.Physics3DShape:createSphere(0.5)
    local body = cc.Physics3DRigidBody:create({ mass = 2, shape = sphere, originalTransform = at(1, 2, 3),
        disableSleep = true })
    assert(body:getShape() == sphere and near(body:getInvMass(), 0.5))
    local inertia = body:getLocalInertia()
    assert(near(inertia.x, 0.2) and near(inertia.y, 0.2), "a solid sphere's 2/5 m r^2")
    local m = body:getWorldTransform()
    assert(m[13] == 1 and m[14] == 2 and m[15] == 3)
    assert(not body:isSleepingAllowed())
    local given = cc.Physics3DRigidBody:create({ mass = 1, shape = sphere, localInertia = { x = 1, y = 2, z = 3 } })
    assert(same_vec3(given:getLocalInertia(), 1, 2, 3))
    assert(cc.Physics3DRigidBody:create({ mass = -1 }) == nil)
end)

testkit.test("ray casts: a hit fills the result, a miss leaves it empty", function()
    local world, floor = world_with_floor()
    local hit, result = world:rayCast({ x = 0.5, y = 10, z = 0 }, { x = 0.5, y = -10, z = 0 }, {})
    assert(hit == true)
    assert(same_vec3(result.hitPosition, 0.5, 1, 0, 1e-3) and same_vec3(result.hitNormal, 0, 1, 0, 1e-3))
    assert(result.hitObj == floor and tolua.type(result.hitObj) == "cc.Physics3DRigidBody")
    hit, result = world:rayCast({ x = 5, y = 10, z = 0 }, { x = 5, y = -10, z = 0 }, { hitPosition = { x = 7, y = 7, z = 7 } })
    assert(hit == false and result.hitObj == nil)
    assert(same_vec3(result.hitPosition, 7, 7, 7), "the result as given when nothing is hit")
    hit, result = world:rayCast({ x = 5, y = 10, z = 0 }, { x = 5, y = -10, z = 0 }, "not a table")
    assert(hit == false and same_vec3(result.hitPosition, 0, 0, 0) and same_vec3(result.hitNormal, 0, 0, 0))
    expect_error("invalid arguments in function 'lua_cocos2dx_physics3d_Physics3DWorld_rayCast'", world.rayCast, world,
        "a", {}, {})
    expect_error("cc.Physics3DWorld:rayCast has wrong number of arguments: 2, was expecting 3 \n", world.rayCast, world,
        {}, {})
end)

testkit.test("a sphere landing on a box: reports before contact without points, then one with points", function()
    local world, floor = world_with_floor()
    local sphere = cc.Physics3DRigidBody:create({ mass = 1, shape = cc.Physics3DShape:createSphere(0.5),
        originalTransform = at(0, 2, 0) })
    world:addPhysics3DObject(sphere)
    local reports = {}
    sphere:setCollisionCallback(function(info) reports[#reports + 1] = info end)
    assert(testkit.findHandler(sphere, 10000) ~= 0, "the handler is tied to the body")
    local withoutPoints, landing = 0, nil
    for _ = 1, 240 do
        local before = #reports
        world:stepSimulate(1 / 60)
        for i = before + 1, #reports do
            if reports[i].collisionPointList == nil then
                withoutPoints = withoutPoints + 1
            elseif not landing then
                assert(#reports - before == 1, "one report in the landing step")
                landing = reports[i]
            end
        end
        if landing then break end
    end
    assert(landing, "the sphere reached the box")
    assert(withoutPoints > 0, "the bodies were near before they touched")
    assert((landing.objA == sphere and landing.objB == floor) or (landing.objA == floor and landing.objB == sphere))
    local point = landing.collisionPointList[1]
    for _, key in ipairs({ "localPositionOnA", "worldPositionOnA", "localPositionOnB", "worldPositionOnB",
        "worldNormalOnB" }) do
        assert(type(point[key]) == "table" and type(point[key].z) == "number", key)
    end
    assert(near(math.abs(point.worldNormalOnB.y), 1, 1e-3), "the contact normal is vertical")
    assert(near(point.worldPositionOnA.y, 1, 0.05) or near(point.worldPositionOnB.y, 1, 0.05), "on the box's top")
end)

testkit.test("shapes from arrays", function()
    local vertices = { { x = 0, y = 0, z = 0 }, { x = 1, y = 0, z = 0 }, { x = 0, y = 1, z = 0 },
        { x = 0, y = 0, z = 1 }, { x = 1, y = 0, z = 1 }, { x = 0, y = 1, z = 1 } }
    local mesh = cc.Physics3DShape:createMesh(vertices, 2)
    assert(tolua.type(mesh) == "cc.Physics3DShape" and mesh:getShapeType() == 6)
    for _, count in ipairs({ 3, -1, "x" }) do
        expect_error("invalid arguments in function 'lua_cocos2dx_physics3d_Physics3DShape_createMesh'",
            cc.Physics3DShape.createMesh, cc.Physics3DShape, vertices, count)
    end
    local heights = { 0, 1, 2, 3, 4, 5, 6, 7, 8 }
    local field = cc.Physics3DShape:createHeightfield(3, 3, heights, 1, 0, 8, true, false)
    assert(field:getShapeType() == 7 and not field:usesDiamondSubdivision())
    assert(cc.Physics3DShape:createHeightfield(3, 3, heights, 1, 0, 8, true, false, true):usesDiamondSubdivision())
    expect_error("invalid arguments in function 'lua_cocos2dx_physics3d_Physics3DShape_createHeightfield'",
        cc.Physics3DShape.createHeightfield, cc.Physics3DShape, 4, 4, heights, 1, 0, 8, true, false)
    expect_error("cc.Physics3DShape:createHeightfield has wrong number of arguments: 7, was expecting 8\n ",
        cc.Physics3DShape.createHeightfield, cc.Physics3DShape, 3, 3, heights, 1, 0, 8, true)
    local box = cc.Physics3DShape:createBox({ x = 1, y = 1, z = 1 })
    local sphere = cc.Physics3DShape:createSphere(1)
    local compound = cc.Physics3DShape:createCompoundShape({ { box, IDENTITY }, "not a table", { nil, IDENTITY },
        { sphere, "no matrix" }, { vertices, IDENTITY }, { sphere, at(0, 2, 0) } })
    assert(compound:getShapeType() == 8 and compound:getChildCount() == 2, "entries that do not read are left out")
    assert(cc.Physics3DShape:createCompoundShape(5):getChildCount() == 0)
    expect_error("cc.Physics3DShape:createCompoundShape has wrong number of arguments: 0, was expecting 1\n ",
        cc.Physics3DShape.createCompoundShape, cc.Physics3DShape)
end)

testkit.test("components and physics sprites", function()
    local body = cc.Physics3DRigidBody:create({ mass = 1, shape = cc.Physics3DShape:createSphere(1) })
    assert(tolua.type(cc.Physics3DComponent:create()) == "cc.Physics3DComponent")
    assert(cc.Physics3DComponent:create(body):getPhysics3DObject() == body)
    local placed = cc.Physics3DComponent:create(body, { x = 1, y = 2, z = 3 }, { x = 0, y = 0, z = 0, w = 1 })
    local m = placed:getTransformInPhysics()
    assert(m[13] == 1 and m[14] == 2 and m[15] == 3)
    for _, arguments in ipairs({ { body, "here" }, { body, {}, 7 }, { 5 }, { body, {}, {}, 1 } }) do
        local message = string.format("cc.Physics3DComponent:create has wrong number of arguments: %d, was expecting 0",
            #arguments)
        expect_error(message, cc.Physics3DComponent.create, cc.Physics3DComponent, unpack(arguments))
    end
    local model = model_file()
    local sprite = cc.PhysicsSprite3D:create(model, { mass = 1, shape = cc.Physics3DShape:createSphere(1) },
        { x = 0, y = 1, z = 0 })
    assert(tolua.type(sprite) == "cc.PhysicsSprite3D" and tolua.type(sprite:getPhysicsObj()) == "cc.Physics3DRigidBody")
    assert(sprite:getPhysicsComponent():getTransformInPhysics()[14] == 1)
    expect_error("invalid arguments in function 'lua_cocos2dx_physics3d_PhysicsSprite3D_create'",
        cc.PhysicsSprite3D.create, cc.PhysicsSprite3D, model, 5)
    expect_error("cc.PhysicsSprite3D:create has wrong number of arguments: 1, was expecting 2\n ",
        cc.PhysicsSprite3D.create, cc.PhysicsSprite3D, model)
    assert(os.remove(model))
    expect_error("cc.Physics3DObject:setCollisionCallback has wrong number of arguments: 0, was expecting 1 \n",
        body.setCollisionCallback, body)
    expect_error("cc.Physics3DRigidBody:create has wrong number of arguments: 0, was expecting 1\n ",
        cc.Physics3DRigidBody.create, cc.Physics3DRigidBody)
    expect_error("invalid arguments in function 'lua_cocos2dx_physics3d_Physics3DRigidBody_create'",
        cc.Physics3DRigidBody.create, cc.Physics3DRigidBody, "x")
end)

-- A scene made with physics, running.
local function physics_stage()
    local scene = cc.Scene:createWithPhysics()
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(1)
    assert(scene:isRunning())
    return scene
end

testkit.test("a physics sprite falls with its body as the frames go, its offset in physics kept", function()
    local model = model_file()
    local scene = physics_stage()
    local quarter = math.sqrt(0.5)
    local sprite = cc.PhysicsSprite3D:create(model, { mass = 1, shape = cc.Physics3DShape:createSphere(0.5) },
        { x = 0, y = 1, z = 0 }, { x = 0, y = 0, z = quarter, w = quarter })
    local body = sprite:getPhysicsObj()
    sprite:setPosition(3, 5)
    scene:addChild(sprite)
    assert(body:getPhysicsWorld() == scene:getPhysics3DWorld(), "the body joins the scene's world")
    local m = body:getWorldTransform()
    assert(near(m[13], 3) and near(m[14], 6), "the body starts where the node is, offset in physics")
    assert(near(m[1], 0, 1e-5) and near(m[2], 1, 1e-5), "and turned by the rotation in physics")
    testkit.stepFrames(60)
    m = body:getWorldTransform()
    assert(m[14] < 1.5 and m[14] > 0.5, "the body fell about 4.9 in a second: " .. m[14])
    local x, y = sprite:getPosition()
    assert(near(x, 3, 1e-3) and near(y, m[14] - 1, 1e-3), string.format("the node follows its body: %g %g", x, y))

    sprite:retain()
    sprite:removeFromParent()
    assert(body:getPhysicsWorld() == nil, "the body leaves the world with its node")
    testkit.stepFrames(10)
    local _, still = sprite:getPosition()
    assert(still == y and body:getWorldTransform()[14] == m[14], "nothing moves off the stage")
    scene:addChild(sprite)
    sprite:release()
    assert(body:getPhysicsWorld() == scene:getPhysics3DWorld(), "and joins it again with its node")
    assert(os.remove(model))
end)

testkit.test("a physics sprite spun about x tilts out of the plane with its body", function()
    local model = model_file()
    local scene = physics_stage()
    local sprite = cc.PhysicsSprite3D:create(model, { mass = 1, shape = cc.Physics3DShape:createSphere(0.5) })
    scene:addChild(sprite)
    local body = sprite:getPhysicsObj()
    body:setAngularVelocity({ x = math.pi / 2, y = 0, z = 0 })
    assert(same_vec3(body:getAngularVelocity(), math.pi / 2, 0, 0))
    testkit.stepFrames(30)
    -- The body's y axis, turned by the angle about x.
    local m = body:getWorldTransform()
    local angle = math.atan2(m[7], m[6])
    assert(angle > 0.1, "the body turned: " .. angle)
    local q = sprite:getRotationQuat()
    assert(near(q.y, 0) and near(q.z, 0) and near(2 * math.atan2(q.x, q.w), angle),
        string.format("the node turned with it: %g %g %g %g", q.x, q.y, q.z, q.w))
    assert(os.remove(model))
end)

testkit.test("a body without mass follows its node, and a falling one lands on it", function()
    local model = model_file()
    local scene = physics_stage()
    local floor = cc.PhysicsSprite3D:create(model, { mass = 0,
        shape = cc.Physics3DShape:createBox({ x = 10, y = 1, z = 10 }) })
    floor:setPosition(0, -3)
    scene:addChild(floor)
    local ball = cc.PhysicsSprite3D:create(model, { mass = 1, shape = cc.Physics3DShape:createSphere(0.5) })
    ball:setPosition(0, 2)
    scene:addChild(ball)
    testkit.stepFrames(180)
    local _, y = ball:getPosition()
    assert(near(y, -2, 0.05), "the ball rests on the floor's top at -2.5: " .. y)
    floor:setPosition(4, -3)
    testkit.stepFrames(1)
    local m = floor:getPhysicsObj():getWorldTransform()
    assert(near(m[13], 4) and near(m[14], -3), "the floor's body follows its node")
    assert(os.remove(model))
end)

testkit.test("a scene made without physics has no world to join", function()
    local model = model_file()
    local scene = cc.Scene:create()
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(1)
    local sprite = cc.PhysicsSprite3D:create(model, { mass = 1, shape = cc.Physics3DShape:createSphere(0.5) })
    sprite:setPosition(0, 5)
    scene:addChild(sprite)
    testkit.stepFrames(10)
    local _, y = sprite:getPosition()
    assert(sprite:getPhysicsObj():getPhysicsWorld() == nil and y == 5)
    assert(os.remove(model))
end)
