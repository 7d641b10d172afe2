-- "cc.AABB", "cc.OBB" and "cc.Ray": construction, fields, the box and ray math, and the argument
-- checks with their exact texts.

local checks = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "support/checks.lua")
local expect_error, near, same_vec3 = checks.expect_error, checks.near, checks.same_vec3

local function translation(x, y, z)
    return { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1 }
end

testkit.test("the three classes are registered with their type names", function()
    for _, name in ipairs({ "AABB", "OBB", "Ray" }) do
        assert(type(cc[name]) == "table", name)
        assert(tolua.type(cc[name]:new()) == "cc." .. name)
    end
end)

testkit.test("AABB: empty box, set, centre, containment, transform and reset", function()
    local box = cc.AABB:new()
    assert(box:isEmpty())
    assert(box:reset() == box)
    box = cc.AABB:new({ x = -1, y = -2, z = -3 }, { x = 1, y = 2, z = 3 })
    assert(not box:isEmpty())
    assert(same_vec3(box:getCenter(), 0, 0, 0))
    local cases = {
        { { x = 0, y = 0, z = 0 }, true }, { { x = 1, y = 2, z = 3 }, true },
        { { x = 1.01, y = 0, z = 0 }, false }, { { x = 0, y = -2.5, z = 0 }, false },
    }
    for _, case in ipairs(cases) do
        assert(box:containPoint(case[1]) == case[2])
    end
    assert(select("#", box:containPoint(7)) == 0, "an unreadable point gives nothing")
    box:transform(translation(10, 0, 0))
    assert(same_vec3(box._min, 9, -2, -3) and same_vec3(box._max, 11, 2, 3))
    box:set({ x = 0, y = 0, z = 0 }, { x = 2, y = 2, z = 2 })
    assert(same_vec3(box:getCenter(), 1, 1, 1))
    box:set({ x = 5, y = 5, z = 5 }, "not a vector")
    assert(same_vec3(box._min, 0, 0, 0), "set changes nothing unless both read")
    assert(box:reset() == box and box:isEmpty())
end)

testkit.test("fields read as new tables and are written only from one readable value", function()
    local box = cc.AABB:new()
    box._min = { x = 1, y = 2, z = 3 }
    local first = box._min
    assert(same_vec3(first, 1, 2, 3))
    first.x = 99
    assert(same_vec3(box._min, 1, 2, 3), "a read is a copy")
    box._max = "no vector"
    assert(box:isEmpty())
    local obb = cc.OBB:new()
    obb._center = { x = 4, y = 5, z = 6 }
    obb._extents = { x = 1, y = 1, z = 1 }
    assert(same_vec3(obb._center, 4, 5, 6) and same_vec3(obb._xAxis, 1, 0, 0) and same_vec3(obb._zAxis, 0, 0, 1))
    local ray = cc.Ray:new()
    ray._origin = { x = 0, y = 1, z = 0 }
    assert(same_vec3(ray._origin, 0, 1, 0) and same_vec3(ray._direction, 0, 0, 1))
end)

testkit.test("OBB: from a box, containment, intersection, transform and corners", function()
    local box = cc.AABB:new({ x = -1, y = -1, z = -1 }, { x = 1, y = 1, z = 1 })
    local obb = cc.OBB:new(box)
    assert(same_vec3(obb._extents, 1, 1, 1) and same_vec3(obb._center, 0, 0, 0))
    assert(obb:containPoint({ x = 0.9, y = -0.9, z = 0 }) and not obb:containPoint({ x = 1.5, y = 0, z = 0 }))
    local other = cc.OBB:new(box)
    other:transform(translation(1.5, 0, 0))
    assert(obb:intersects(other))
    other:transform(translation(1, 0, 0))
    assert(not obb:intersects(other), "2.5 apart with half sizes 1: separated")
    -- Rotated 45 degrees about z, a cube's corner reaches sqrt(2) along x.
    local c, s = math.cos(math.pi / 4), math.sin(math.pi / 4)
    local turned = cc.OBB:new()
    turned:set({ x = 2.3, y = 0, z = 0 }, { x = c, y = s, z = 0 }, { x = -s, y = c, z = 0 }, { x = 0, y = 0, z = 1 },
        { x = 1, y = 1, z = 1 })
    assert(obb:intersects(turned), "the turned cube's corner reaches into the box")
    turned._center = { x = 2.5, y = 0, z = 0 }
    assert(not obb:intersects(turned))
    assert(select("#", obb:intersects(nil)) == 0 and select("#", obb:intersects(box)) == 0)

    local eight = obb:getCorners({ {}, {}, {}, {}, {}, {}, {}, {} })
    assert(#eight == 8)
    assert(same_vec3(eight[1], -1, 1, 1) and same_vec3(eight[4], 1, 1, 1) and same_vec3(eight[7], -1, -1, -1))
    local ten = obb:getCorners({ {}, {}, {}, {}, {}, {}, {}, {}, { x = 7, y = 8, z = 9 }, { x = 1, y = 2, z = 3 } })
    assert(#ten == 10 and same_vec3(ten[9], 7, 8, 9) and same_vec3(ten[10], 1, 2, 3))
    local three = obb:getCorners({ {}, {}, {} })
    assert(#three == 3 and same_vec3(three[3], 1, -1, 1), "fewer than eight: the first corners, length kept")
    expect_error("Table's len equal 0", obb.getCorners, obb, {})
    expect_error("Table's len equal 0", obb.getCorners, obb, 5)
end)

testkit.test("Ray: set, intersection with an OBB, transform", function()
    local obb = cc.OBB:new(cc.AABB:new({ x = -1, y = -1, z = -1 }, { x = 1, y = 1, z = 1 }))
    local ray = cc.Ray:new({ x = 0, y = 0, z = -5 }, { x = 0, y = 0, z = 2 })
    assert(same_vec3(ray._direction, 0, 0, 1), "the direction is normalised")
    assert(ray:intersects(obb) == true)
    ray:set({ x = 3, y = 0, z = -5 }, { x = 0, y = 0, z = 1 })
    assert(ray:intersects(obb) == false)
    ray:transform(translation(-3, 0, 0))
    assert(same_vec3(ray._origin, 0, 0, -5) and ray:intersects(obb) == true)
    ray:set({ x = 0, y = 0, z = 5 }, { x = 0, y = 0, z = 1 })
    assert(ray:intersects(obb) == false, "the box lies behind the origin")
    assert(select("#", ray:intersects(cc.AABB:new())) == 0)
end)

testkit.test("raw vector arrays refuse nil and the texts of the count errors", function()
    local box = cc.AABB:new()
    local obb = cc.OBB:new()
    local ray = cc.Ray:new()
    expect_error("invalid arguments in function 'cc.AABB:getCorners'", box.getCorners, box, nil)
    expect_error("invalid arguments in function 'cc.AABB:updateMinMax'", box.updateMinMax, box, nil, 3)
    local cases = {
        { cc.AABB.new, { cc.AABB, 1 }, "cc.AABB:AABB has wrong number of arguments: 1, was expecting 0 \n" },
        { cc.AABB.new, { cc.AABB, 1, 2 }, "cc.AABB:AABB has wrong number of arguments: 2, was expecting 0 \n" },
        { box.reset, { box, 1 }, "cc.AABB:reset has wrong number of arguments: 1, was expecting 0 \n" },
        { box.set, { box, {} }, "cc.AABB:set has wrong number of arguments: 1, was expecting 2 \n" },
        { box.transform, { box }, "cc.AABB:transform has wrong number of arguments: 0, was expecting 1 \n" },
        { box.getCorners, { box }, "cc.AABB:getCorners has wrong number of arguments: 0, was expecting 1 \n" },
        { box.updateMinMax, { box, 1 }, "cc.AABB:updateMinMax has wrong number of arguments: 1, was expecting 2 \n" },
        { cc.OBB.new, { cc.OBB, false }, "cc.OBB:OBB has wrong number of arguments: 1, was expecting 2 \n" },
        { cc.OBB.new, { cc.OBB, nil, 4 }, "cc.OBB:OBB has wrong number of arguments: 2, was expecting 2 \n" },
        { cc.OBB.new, { cc.OBB, false, 4 }, "cc.OBB:OBB has wrong number of arguments: 2, was expecting 2 \n" },
        { cc.OBB.new, { cc.OBB, 1, 2, 3 }, "cc.OBB:OBB has wrong number of arguments: 3, was expecting 2 \n" },
        { obb.set, { obb, {}, {} }, "cc.OBB:set has wrong number of arguments: 2, was expecting 5 \n" },
        { obb.getCorners, { obb }, "cc.OBB:getCorners has wrong number of arguments: 0, was expecting 1 \n" },
        { cc.Ray.new, { cc.Ray, {} }, "cc.Ray:Ray has wrong number of arguments: 1, was expecting 0 \n" },
        { ray.set, { ray }, "cc.Ray:set has wrong number of arguments: 0, was expecting 2 \n" },
        { ray.intersects, { ray }, "cc.Ray:intersects has wrong number of arguments: 0, was expecting 1 \n" },
        { box.isEmpty, { obb }, "invalid 'cobj' in function 'cc.AABB:isEmpty'" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2], 1, table.maxn(case[2])))
    end
end)
