-- The physics additions that take or answer point arrays: the factories with their defaults,
-- the point getters, area, moment and centre, and what a missing or bad array does.

local square = { { x = 0, y = 0 }, { x = 1, y = 0 }, { x = 1, y = 1 }, { x = 0, y = 1 } }

local function near(a, b, tolerance)
    return math.abs(a - b) <= (tolerance or 1e-5)
end

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

local function expect_material(shape, density, restitution, friction)
    assert(near(shape:getDensity(), density) and near(shape:getRestitution(), restitution)
        and near(shape:getFriction(), friction), string.format("%s: %g %g %g", tolua.type(shape),
        shape:getDensity(), shape:getRestitution(), shape:getFriction()))
end

local function expect_points(points, expected)
    assert(#points == #expected, #points .. " points")
    for i, point in ipairs(expected) do
        assert(near(points[i].x, point.x) and near(points[i].y, point.y),
            string.format("point %d is %g, %g", i, points[i].x, points[i].y))
    end
end

local function values(...)
    return select("#", ...), ...
end

-- By factory: the class, the function, the default material, the third argument, and the name
-- its wrong-count error gives it.
local factories = {
    { "PhysicsBody", "createPolygon", { 0.1, 0.5, 0.5 }, { x = 10, y = -2 }, "cc.PhysicsBody:createPolygon" },
    { "PhysicsBody", "createEdgeChain", { 0.1, 0.5, 0.5 }, 3, "cc.PhysicsBody:createEdgeChain" },
    { "PhysicsBody", "createEdgePolygon", { 0.1, 0.5, 0.5 }, 3, "cc.PhysicsBody:createEdgePolygon" },
    { "PhysicsShapePolygon", "create", { 0, 0, 0 }, { x = 10, y = -2 }, "create" },
    { "PhysicsShapeEdgePolygon", "create", { 0, 0, 0 }, 3, "create" },
    { "PhysicsShapeEdgeChain", "create", { 0, 0, 0 }, 3, "create" },
}

local function shape_of(made)
    if tolua.type(made) == "cc.PhysicsBody" then
        return made:getShapes()[1]
    end
    return made
end

testkit.test("each point factory takes one, two or three arguments, with its defaults", function()
    for _, case in ipairs(factories) do
        local class, name, default, last = cc[case[1]], case[2], case[3], case[4]
        local what = case[1] .. ":" .. name
        local one = shape_of(class[name](class, square))
        expect_material(one, default[1], default[2], default[3])
        assert(one:getOffset().x == 0 and one:getOffset().y == 0, what)
        local two = shape_of(class[name](class, square, { density = 2, restitution = 0.25 }))
        expect_material(two, 2, 0.25, 0)
        local three = shape_of(class[name](class, square, { density = 1, restitution = 0, friction = 1 }, last))
        expect_material(three, 1, 0, 1)
        if type(last) == "table" then
            assert(three:getOffset().x == 10 and three:getOffset().y == -2, what)
            expect_points(three:getPoints(), { { x = 10, y = -2 }, { x = 11, y = -2 }, { x = 11, y = -1 }, { x = 10, y = -1 } })
        else
            expect_points(three:getPoints(), square)
        end
        -- Whole texts: the shape factories' name is "create" alone, not the end of a longer one.
        local function whole_error(given, ...)
            local ok, err = pcall(class[name], class, ...)
            local text = string.format("%s has wrong number of arguments: %d, was expecting 2\n ", case[5], given)
            assert(not ok and err == text, string.format("%s: %q is not %q", what, tostring(err), text))
        end
        whole_error(0)
        whole_error(4, square, {}, last, 1)
    end
end)

testkit.test("the factories push their most derived types", function()
    assert(tolua.type(cc.PhysicsBody:createPolygon(square)) == "cc.PhysicsBody")
    assert(tolua.type(cc.PhysicsShapePolygon:create(square)) == "cc.PhysicsShapePolygon")
    assert(tolua.type(cc.PhysicsShapeEdgePolygon:create(square)) == "cc.PhysicsShapeEdgePolygon")
    assert(tolua.type(cc.PhysicsShapeEdgeChain:create(square)) == "cc.PhysicsShapeEdgeChain")
    assert(not cc.PhysicsBody:createEdgeChain(square):isDynamic())
    assert(cc.PhysicsBody:createPolygon(square):isDynamic())
end)

testkit.test("a material or last argument that does not read gives no values", function()
    for _, case in ipairs(factories) do
        local class, name, last = cc[case[1]], case[2], case[4]
        assert(values(class[name](class, square, "dense")) == 0, name)
        local wrong = type(last) == "table" and 5 or {}
        assert(values(class[name](class, square, {}, wrong)) == 0, name)
    end
end)

testkit.test("an empty point table is reported in two log lines and makes nothing", function()
    local count, result
    local lines = testkit.captureLog(function()
        count, result = values(cc.PhysicsBody:createEdgeChain({}))
    end)
    assert(count == 1 and result == nil, tostring(result))
    assert(lines[1]:match("^lua: ERROR: File .*PhysicsPointBindings%.cpp: Line: %d+, "
        .. "Function: lua_cocos2dx_physics_PhysicsBody_createEdgeChain$"), lines[1])
    assert(lines[2] == "Invalid Native Object", lines[2])
    assert(lines[3] == "physics: PhysicsShapeEdgeChain::create: too few points", tostring(lines[3]))
    assert(#lines == 3, #lines .. " lines")
end)

testkit.test("a point array that does not read is reported and gives no values", function()
    local cases = {
        { function() return cc.PhysicsShapePolygon:create("points") end, "PhysicsShapePolygon_create" },
        { function() return cc.PhysicsBody:createPolygon({ square[1], 7 }) end, "PhysicsBody_createPolygon" },
        { function() return cc.PhysicsShapePolygon:calculateArea(false) end, "PhysicsShapePolygon_calculateArea" },
        { function() return cc.PhysicsShapePolygon:calculateMoment(1, nil) end, "PhysicsShapePolygon_calculateMoment" },
        { function() return cc.PhysicsShape:getPolyonCenter(3) end, "PhysicsShape_getPolyonCenter" },
        { function() return cc.PhysicsShape:recenterPoints({ 1 }) end, "PhysicsShape_recenterPoints" },
    }
    for _, case in ipairs(cases) do
        local count
        local lines = testkit.captureLog(function() count = values(case[1]()) end)
        assert(count == 0, case[2])
        assert(#lines == 2 and lines[1]:match("Function: lua_cocos2dx_physics_" .. case[2] .. "$")
            and lines[2] == "Invalid Native Object", case[2] .. ": " .. table.concat(lines, " | "))
    end
end)

testkit.test("points Chipmunk cannot take make nothing instead of ending the program", function()
    local nan = 0 / 0
    local cases = {
        { function() return cc.PhysicsShapePolygon:create({ square[1], square[2] }) end,
            "physics: PhysicsShapePolygon::create: a polygon needs at least three points" },
        { function() return cc.PhysicsBody:createPolygon({ square[1], square[2], { x = nan, y = 0 } }) end,
            "physics: PhysicsShapePolygon::create: a point is not a finite number" },
        { function() return cc.PhysicsBody:createEdgeChain({ square[1], { x = 1 / 0, y = 0 } }) end,
            "physics: PhysicsShapeEdgeChain::create: a point is not a finite number" },
        { function() return cc.PhysicsBody:createEdgePolygon(square, {}, -1) end,
            "physics: PhysicsShapeEdgePolygon::create: a length must be a finite number, 0 or more" },
        { function() return cc.PhysicsBody:createPolygon(square, { density = nan }) end,
            "physics: PhysicsShapePolygon::create: the material's density, restitution and friction must be finite and 0 or more" },
        { function() return cc.PhysicsBody:createCircle(-2) end,
            "physics: PhysicsShapeCircle::create: a length must be a finite number, 0 or more" },
    }
    for _, case in ipairs(cases) do
        local count, result
        local lines = testkit.captureLog(function() count, result = values(case[1]()) end)
        assert(count == 1 and result == nil, case[2])
        assert(lines[1] == case[2], table.concat(lines, " | "))
    end
end)

testkit.test("area, moment and centre of a unit square are the closed forms", function()
    local clockwise = { square[4], square[3], square[2], square[1] }
    for _, points in ipairs({ square, clockwise }) do
        assert(near(cc.PhysicsShapePolygon:calculateArea(points), 1))
        -- About a corner: m (a^2 + b^2) / 3.
        assert(near(cc.PhysicsShapePolygon:calculateMoment(6, points), 4))
        local centre = cc.PhysicsShape:getPolyonCenter(points)
        assert(near(centre.x, 0.5) and near(centre.y, 0.5))
    end
    -- About its centre: m (a^2 + b^2) / 12.
    local centred = cc.PhysicsShape:recenterPoints(square)
    expect_points(centred, { { x = -0.5, y = -0.5 }, { x = 0.5, y = -0.5 }, { x = 0.5, y = 0.5 }, { x = -0.5, y = 0.5 } })
    assert(near(cc.PhysicsShapePolygon:calculateMoment(12, centred), 2))
    expect_points(cc.PhysicsShape:recenterPoints(square, { x = 2, y = 3 }),
        { { x = 1.5, y = 2.5 }, { x = 2.5, y = 2.5 }, { x = 2.5, y = 3.5 }, { x = 1.5, y = 3.5 } })
    assert(cc.PhysicsShapePolygon:calculateMoment("heavy", square) == 0)
    assert(values(cc.PhysicsShape:recenterPoints(square, "middle")) == 0)
    -- A shape made of the square has its area, its density times it as mass, and that moment.
    local shape = cc.PhysicsShapePolygon:create(centred, { density = 3 })
    assert(near(shape:getArea(), 1) and near(shape:getMass(), 3) and near(shape:getMoment(), 0.5))
    expect_error("cc.PhysicsShapePolygon:calculateArea has wrong number of arguments: 0, was expecting 1\n ",
        cc.PhysicsShapePolygon.calculateArea, cc.PhysicsShapePolygon)
    expect_error("cc.PhysicsShapePolygon:calculateMoment has wrong number of arguments: 1, was expecting 2\n ",
        cc.PhysicsShapePolygon.calculateMoment, cc.PhysicsShapePolygon, 1)
    expect_error("cc.PhysicsShape:getPolyonCenter has wrong number of arguments: 2, was expecting 1\n ",
        cc.PhysicsShape.getPolyonCenter, cc.PhysicsShape, square, square)
    expect_error("cc.PhysicsShape:recenterPoints has wrong number of arguments: 3, was expecting 2\n ",
        cc.PhysicsShape.recenterPoints, cc.PhysicsShape, square, {}, {})
end)

testkit.test("getPoints answers each shape's points", function()
    local box = cc.PhysicsShapeBox:create({ width = 2, height = 4 })
    local points = box:getPoints()
    assert(#points == 4)
    for _, point in ipairs(points) do
        assert(math.abs(point.x) == 1 and math.abs(point.y) == 2)
    end
    assert(#cc.PhysicsShapeBox:create({ width = 0, height = 0 }):getPoints() == 4)
    assert(#cc.PhysicsShapeEdgeBox:create({ width = 2, height = 4 }):getPoints() == 4)
    expect_points(cc.PhysicsShapeEdgeChain:create({ square[1], square[3] }):getPoints(), { square[1], square[3] })
    expect_error("cc.PhysicsShapeBox:getPoints has wrong number of arguments: 1, was expecting 0 \n",
        box.getPoints, box, 1)
end)

testkit.test("getJoints answers the body's joints in order", function()
    local a, b, c = cc.PhysicsBody:createCircle(1), cc.PhysicsBody:createCircle(1), cc.PhysicsBody:createCircle(1)
    local joints = a:getJoints()
    assert(type(joints) == "table" and #joints == 0 and next(joints) == nil)
    local pin = cc.PhysicsJointPin:construct(a, b, { x = 0, y = 0 })
    local distance = cc.PhysicsJointDistance:construct(c, a, { x = 0, y = 0 }, { x = 0, y = 0 })
    joints = a:getJoints()
    assert(#joints == 2 and tolua.type(joints[1]) == "cc.PhysicsJointPin" and tolua.type(joints[2]) == "cc.PhysicsJointDistance")
    assert(joints[1]:getBodyA() == a and joints[1]:getBodyB() == b and #c:getJoints() == 1)
    assert(pin ~= nil and distance ~= nil)
    assert(cc.PhysicsJointPin:construct(a, a, { x = 0, y = 0 }) == nil)
    expect_error("cc.PhysicsBody:getJoints has wrong number of arguments: 1, was expecting 0 \n", a.getJoints, a, 1)
end)

testkit.test("PHYSICS_INFINITY and the debug-draw constants", function()
    assert(type(PHYSICS_INFINITY) == "number" and PHYSICS_INFINITY > 1e38 and PHYSICS_INFINITY < math.huge)
    assert(cc.PhysicsWorld.DEBUGDRAW_NONE == 0 and cc.PhysicsWorld.DEBUGDRAW_SHAPE == 1
        and cc.PhysicsWorld.DEBUGDRAW_JOINT == 2 and cc.PhysicsWorld.DEBUGDRAW_CONTACT == 4
        and cc.PhysicsWorld.DEBUGDRAW_ALL == 7)
end)
