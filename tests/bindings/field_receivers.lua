-- The field accessors of the hand-written classes (tolua++'s ".get" and ".set" tables) that a
-- script calls directly with a subject of another kind: an error, never a read or a write
-- through the wrong object.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local picture = here .. "drawing/red_block.png"

-- {class table, field, a live object of the class, a value the field takes}
local fields = {
    { cc.PolygonInfo, "filename", function() return cc.AutoPolygon:generatePolygon(picture) end, "a.png" },
    { cc.PolygonInfo, "rect", function() return cc.AutoPolygon:generatePolygon(picture) end,
        { x = 0, y = 0, width = 1, height = 1 } },
    { cc.AABB, "_min", function() return cc.AABB:new() end, { x = 1, y = 2, z = 3 } },
    { cc.OBB, "_extents", function() return cc.OBB:new() end, { x = 1, y = 2, z = 3 } },
    { cc.Ray, "_origin", function() return cc.Ray:new() end, { x = 1, y = 2, z = 3 } },
    { ccexp.AudioProfile, "name", function() return ccexp.AudioEngine:getDefaultProfile() end, "ui" },
    { cc.XMLHttpRequest, "timeout", function() return cc.XMLHttpRequest:new() end, 5 },
}

local function foreign_subjects(class)
    local subjects = { cc.Node:create(), cc.Sprite:create(), io.stdout, newproxy(true), {}, 5, "text" }
    if class ~= cc.AABB then subjects[#subjects + 1] = cc.AABB:new() end
    return subjects
end

testkit.test("field accessors refuse a subject of another class", function()
    for _, case in ipairs(fields) do
        local class, field = case[1], case[2]
        local get, set = rawget(class, ".get")[field], rawget(class, ".set")[field]
        for _, subject in ipairs(foreign_subjects(class)) do
            local where = tolua.type(class) .. "." .. field .. " on " .. tolua.type(subject)
            local ok, err = pcall(get, subject)
            assert(not ok and err:find("invalid 'cobj'", 1, true), where .. ": " .. tostring(err))
            ok, err = pcall(set, subject, case[4])
            assert(not ok and err:find("invalid 'cobj'", 1, true), where .. ": " .. tostring(err))
        end
        assert(not pcall(get), "no subject at all")
    end
end)

testkit.test("field accessors called directly on their own class still work", function()
    for _, case in ipairs(fields) do
        local class, field, object = case[1], case[2], case[3]()
        rawget(class, ".set")[field](object, case[4])
        local value = rawget(class, ".get")[field](object)
        if type(case[4]) == "table" then
            assert(value.x == case[4].x, field)
        else
            assert(value == case[4], field)
        end
    end
end)

-- {class table, a new object of the class that Lua owns}
local owned = {
    { cc.AABB, function() return cc.AABB:new() end },
    { cc.OBB, function() return cc.OBB:new() end },
    { cc.Ray, function() return cc.Ray:new() end },
    { cc.PolygonInfo, function() return cc.AutoPolygon:generatePolygon(picture) end },
}

testkit.test("collectors called directly delete only an object Lua owns, and only once", function()
    local node = cc.Node:create()
    for _, class in ipairs({ cc.AABB, cc.OBB, cc.Ray, cc.PolygonInfo, cc.AutoPolygon, cc.Properties, cc.WebSocket,
        CCPoint }) do
        local collect = rawget(class, ".collector")
        assert(type(collect) == "function", tolua.type(class))
        for _, subject in ipairs({ node, cc.AABB:new(), cc.Ray:new(), io.stdout, newproxy(true), {}, 5 }) do
            collect(subject)
        end
        collect()
    end
    assert(node:getName() == "" and cc.AABB:new():isEmpty(), "nothing was deleted")
    for _, case in ipairs(owned) do
        local collect, object = rawget(case[1], ".collector"), case[2]()
        collect(object)
        assert(testkit.isNull(object), tolua.type(object) .. " is cut off from what was deleted")
        collect(object)
    end
    local box = cc.AABB:new()
    getmetatable(box).__gc(box)
    assert(testkit.isNull(box), "the collection event called by a script collects once")
    collectgarbage()
    collectgarbage()
end)
