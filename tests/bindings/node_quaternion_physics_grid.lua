-- A node's 3D position and rotation quaternion, its physics-body functions (chained: each returns
-- the node), the grid action with its reverse, and the exact texts of their errors.

local director = cc.Director:getInstance()

local function near(a, b, tolerance)
    return math.abs(a - b) <= (tolerance or 1e-3)
end

local function expect_rect(rect, x, y, width, height, what)
    assert(near(rect.x, x) and near(rect.y, y) and near(rect.width, width) and near(rect.height, height),
        string.format("%s: %g, %g, %g x %g", what, rect.x, rect.y, rect.width, rect.height))
end

local function expect_quaternion(q, x, y, z, w, what)
    assert(near(q.x, x) and near(q.y, y) and near(q.z, z) and near(q.w, w),
        string.format("%s: %g, %g, %g, %g", what, q.x, q.y, q.z, q.w))
end

local s45 = math.sin(math.pi / 4)

testkit.test("setRotationQuat turns the node in 3D, keeps the turn about z as its rotation, returns it", function()
    local node = cc.Node:create()
    node:setContentSize(100, 50)
    -- A quarter turn about z, counter-clockwise: the rotation is -90 degrees (clockwise), and the
    -- 100 x 50 box stands up to the left of the origin.
    assert(node:setRotationQuat({ x = 0, y = 0, z = s45, w = s45 }) == node)
    assert(near(node:getRotation(), -90), node:getRotation())
    expect_rect(node:getBoundingBox(), -50, 0, 50, 100, "quarter turn about z")
    -- A quarter turn about x tips the box out of the plane: it keeps its width, loses its height.
    node:setRotationQuat({ x = s45, y = 0, z = 0, w = s45 })
    expect_rect(node:getBoundingBox(), 0, 0, 100, 0, "quarter turn about x")
    assert(near(node:getRotation(), 0))
    -- Not of unit length: taken as the unit quaternion of the same direction (half a turn).
    node:setRotationQuat({ z = 2 })
    expect_quaternion(node:getRotationQuat(), 0, 0, 1, 0, "normalised")
    assert(near(math.abs(node:getRotation()), 180), node:getRotation())
    expect_rect(node:getBoundingBox(), -100, -50, 100, 50, "half a turn")
    -- The zero quaternion (every key absent) names no rotation: the node keeps the one it had.
    assert(node:setRotationQuat({}) == node)
    expect_quaternion(node:getRotationQuat(), 0, 0, 1, 0, "after the zero quaternion")
    -- The 2D rotation is the quaternion's turn about z, clockwise.
    node:setRotation(90)
    expect_quaternion(node:getRotationQuat(), 0, 0, -s45, s45, "after setRotation(90)")
    expect_rect(node:getBoundingBox(), 0, -100, 50, 100, "setRotation(90)")
end)

-- A running physics scene with no gravity and its world.
local function physics_scene()
    local scene = cc.Scene:createWithPhysics()
    director:replaceScene(scene)
    testkit.stepFrames(2)
    assert(director:getRunningScene() == scene)
    local world = scene:getPhysicsWorld()
    world:setGravity({ x = 0, y = -500 })
    return scene, world
end

testkit.test("setPosition3D moves the node in the plane and in depth; getPosition3D reads all three", function()
    local node = cc.Node:create()
    node:setPosition3D({ x = 3, y = -4, z = 12.5 })
    local p = node:getPosition3D()
    assert(p.x == 3 and p.y == -4 and p.z == 12.5, string.format("%g, %g, %g", p.x, p.y, p.z))
    local x, y = node:getPosition()
    assert(x == 3 and y == -4)
    node:setPosition(7, 8)
    p = node:getPosition3D()
    assert(p.x == 7 and p.y == 8 and p.z == 12.5, "a move in the plane keeps the depth")
    assert(not pcall(node.setPosition3D, node, 5))
    assert(not pcall(node.getPosition3D, nil))
end)

testkit.test("a node's body is set, taken out of its world and dropped, each call returning the node", function()
    local scene, world = physics_scene()
    local body = cc.PhysicsBody:createCircle(10)
    local node = cc.Node:create():setPhysicsBody(body):setContentSize(20, 20)
    assert(tolua.type(node) == "cc.Node" and node:getPhysicsBody() == body and body:getNode() == node)
    node:setPosition(100, 300)
    scene:addChild(node)
    assert(body:getWorld() == world and #world:getAllBodies() == 1)
    testkit.stepFrames(10)
    local _, fallen = node:getPosition()
    assert(fallen < 300, "the body falls and moves its node: " .. fallen)

    -- Out of the world the body stays the node's but nothing moves it any more.
    assert(node:removeFromPhysicsWorld() == node)
    assert(body:getWorld() == nil and #world:getAllBodies() == 0 and node:getPhysicsBody() == body)
    testkit.stepFrames(10)
    local _, still = node:getPosition()
    assert(still == fallen, "no world, no fall: " .. still)
    assert(node:removeFromPhysicsWorld() == node, "a body already out of its world is left alone")
    -- Entering a physics scene again puts the body back into the world.
    node:retain()
    node:removeFromParent()
    scene:addChild(node)
    node:release()
    assert(body:getWorld() == world and #world:getAllBodies() == 1)

    body:retain()
    assert(node:setPhysicsBody(nil) == node and node:getPhysicsBody() == nil)
    assert(body:getNode() == nil and body:getWorld() == nil and #world:getAllBodies() == 0)
    body:release()
    assert(cc.Node:create():removeFromPhysicsWorld() ~= nil, "a node without a body returns itself too")
end)

testkit.test("a grid action runs over its grid; its reverse runs the same grid back", function()
    local scene = cc.Scene:create()
    director:replaceScene(scene)
    testkit.stepFrames(2)
    local forward = cc.GridAction:create(1, { width = 4, height = 3 })
    assert(tolua.type(forward) == "cc.GridAction")
    local grid = forward:getGridSize()
    assert(grid.width == 4 and grid.height == 3 and forward:getProgress() == 0)
    local back = forward:reverse()
    assert(tolua.type(back) == "cc.GridAction" and back ~= forward)
    assert(back:getGridSize().width == 4 and back:getProgress() == 1)
    assert(back:reverse():getProgress() == 0, "the reverse of the reverse runs forward")

    local node = cc.Node:create()
    scene:addChild(node)
    -- Kept past their end, when the node lets them go.
    forward:retain()
    back:retain()
    node:runAction(forward)
    node:runAction(back)
    testkit.stepFrames(3, 0.25)
    assert(forward:getProgress() > 0 and forward:getProgress() < 1, forward:getProgress())
    assert(near(forward:getProgress() + back:getProgress(), 1), "the two stand mirrored")
    testkit.stepFrames(4, 0.25)
    assert(forward:getProgress() == 1 and back:getProgress() == 0)
    assert(node:getNumberOfRunningActions() == 0)
    forward:release()
    back:release()

    -- A grid needs at least one whole cell each way, and not more than a bounded number.
    for _, size in ipairs({ { 0, 3 }, { 4, -1 }, { 2.5, 2 }, { 1e9, 1 }, { 0 / 0, 1 } }) do
        assert(cc.GridAction:create(1, { width = size[1], height = size[2] }) == nil,
            string.format("a %g x %g grid", size[1], size[2]))
    end
end)

testkit.test("the texts of wrong counts and arguments", function()
    local node = cc.Node:create()
    local grid = cc.GridAction:create(1, { width = 1, height = 1 })
    local square = { { x = 0, y = 0 }, { x = 1, y = 0 }, { x = 1, y = 1 } }
    local cases = {
        { node.setRotationQuat, { node }, "cc.Node:setRotationQuat has wrong number of arguments: 0, was expecting 1 \n" },
        { node.setRotationQuat, { node, {}, 1 }, "cc.Node:setRotationQuat has wrong number of arguments: 2, was expecting 1 \n" },
        { node.setRotationQuat, { node, "x" }, "cc.Node:setRotationQuat has wrong number of arguments: 1, was expecting 1 \n" },
        { node.setPhysicsBody, { node }, "cc.Node:setPhysicsBody has wrong number of arguments: 0, was expecting 1 \n" },
        { node.setPhysicsBody, { node, 1, 2 }, "cc.Node:setPhysicsBody has wrong number of arguments: 2, was expecting 1 \n" },
        { node.setPhysicsBody, { node, cc.Node:create() }, "invalid arguments in function 'lua_cocos2dx_Node_setPhysicsBody'" },
        { node.setPhysicsBody, { node, 5 }, "invalid arguments in function 'lua_cocos2dx_Node_setPhysicsBody'" },
        { node.removeFromPhysicsWorld, { node, 1 }, "cc.Node:removeFromPhysicsWorld has wrong number of arguments: 1, was expecting 0 \n" },
        { node.getPhysicsBody, { node, 1 }, "cc.Node:getPhysicsBody has wrong number of arguments: 1, was expecting 0 \n" },
        { grid.reverse, { grid, 1 }, "cc.GridAction:reverse has wrong number of arguments: 1, was expecting 0 \n" },
        { cc.PhysicsShapePolygon.create, { cc.PhysicsShapePolygon }, "create has wrong number of arguments: 0, was expecting 2\n " },
        { cc.PhysicsShapeEdgePolygon.create, { cc.PhysicsShapeEdgePolygon, square, {}, 1, 2 }, "create has wrong number of arguments: 4, was expecting 2\n " },
        { cc.PhysicsShapeEdgeChain.create, { cc.PhysicsShapeEdgeChain }, "create has wrong number of arguments: 0, was expecting 2\n " },
        { cc.PhysicsBody.createPolygon, { cc.PhysicsBody }, "cc.PhysicsBody:createPolygon has wrong number of arguments: 0, was expecting 2\n " },
    }
    for _, case in ipairs(cases) do
        -- Called directly, so the whole text is the message (no script position before it).
        local ok, err = pcall(case[1], unpack(case[2], 1, table.maxn(case[2])))
        assert(not ok and err == case[3], string.format("%q is not %q", tostring(err), case[3]))
    end
    assert(node:getPhysicsBody() == nil, "a failed call changes nothing")
end)
