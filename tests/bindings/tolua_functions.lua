-- The "tolua" table's functions called as a hostile script would: missing, wrong and foreign
-- arguments get a clear error, ownership is never taken, and tolua.cast never makes one kind of
-- object pass for another that a binding would read through the wrong layout.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local kit = dofile(here .. "helpers/scene_kit.lua")

-- A model file of one triangle, for a 3D sprite whose box belongs to the sprite.
local function with_model(f)
    local path = os.tmpname()
    local file = assert(io.open(path, "w"))
    file:write("zant-triangles 1\n-1 0 0\n2 0 0\n0 3 0\n")
    file:close()
    local ok, err = pcall(f, path)
    os.remove(path)
    assert(ok, err)
end

local function foreign() return io.stdout end -- a full user data that is no tolua++ object

testkit.test("wrong or missing arguments to the tolua functions raise clear errors", function()
    local node = cc.Node:create()
    local function invalid(n, name, expected)
        return string.format("Invalid argument #%d to %s: %s expected.", n, name, expected)
    end
    kit.expect_errors({
        { tolua.inherit, {}, invalid(1, "inherit", "table") },
        { tolua.inherit, { node, node }, invalid(1, "inherit", "table") },
        { tolua.inherit, { {} }, invalid(2, "inherit", "object") },
        { tolua.inherit, { {}, 5 }, invalid(2, "inherit", "object") },
        { tolua.inherit, { {}, foreign() }, invalid(2, "inherit", "object") },
        { tolua.inherit, { {}, newproxy(true) }, invalid(2, "inherit", "object") },
        { tolua.setpeer, {}, "Invalid argument #1 to setpeer: userdata expected." },
        { tolua.setpeer, { {}, {} }, "Invalid argument #1 to setpeer: userdata expected." },
        { tolua.setpeer, { node, 1 }, invalid(2, "setpeer", "table or nil") },
        { tolua.setpeer, { node, "peer" }, invalid(2, "setpeer", "table or nil") },
        { tolua.setpeer, { foreign(), {} }, invalid(1, "setpeer", "object") },
        { tolua.setpeer, { newproxy(true), {} }, invalid(1, "setpeer", "object") },
        { tolua.getpeer, {}, invalid(1, "getpeer", "object") },
        { tolua.getpeer, { foreign() }, invalid(1, "getpeer", "object") },
        { tolua.getpeer, { {} }, invalid(1, "getpeer", "object") },
        { tolua.type, {}, invalid(1, "type", "value") },
        { tolua.takeownership, {}, invalid(1, "takeownership", "object") },
        { tolua.takeownership, { newproxy(true) }, invalid(1, "takeownership", "object") },
        { tolua.releaseownership, {}, invalid(1, "releaseownership", "object") },
        { tolua.releaseownership, { foreign() }, invalid(1, "releaseownership", "object") },
        { tolua.releaseownership, { newproxy(true) }, invalid(1, "releaseownership", "object") },
    })
    assert(io.stdout:write(""), "the foreign user data kept its own environment")
end)

testkit.test("the tolua functions still do their work on objects", function()
    local node = cc.Node:create()
    tolua.setpeer(node, { answer = 42 })
    assert(node.answer == 42 and tolua.getpeer(node).answer == 42)
    tolua.setpeer(node, nil)
    assert(tolua.getpeer(node) == nil and node.answer == nil)
    local instance = {}
    tolua.inherit(instance, node)
    cc.Node.setName(instance, "through the table")
    assert(node:getName() == "through the table")
    assert(tolua.type(node) == "cc.Node" and tolua.type(5) == "number" and tolua.type(cc.Node) == "class cc.Node")
    assert(tolua.releaseownership(node) == false, "Lua never owned the node")
end)

testkit.test("ownership is never taken: nothing Lua did not make is deleted by it", function()
    with_model(function(model)
        local sprite = cc.Sprite3D:create(model)
        local objects = { cc.Node:create(), sprite:getAABB(), cc.AABB:new() }
        for _, object in ipairs(objects) do
            assert(tolua.takeownership(object) == false, tolua.type(object))
        end
        objects = nil
        collectgarbage()
        collectgarbage()
        assert(not sprite:getAABB():isEmpty(), "the sprite's own box is alive")
    end)
end)

testkit.test("tolua.cast refuses casts across engine objects and value classes", function()
    local node, sprite, box = cc.Node:create(), cc.Sprite:create(), cc.AABB:new()
    local refused = {
        { box, "cc.Node" }, { box, "cc.Sprite" }, { box, "cc.Ref" }, { box, "Node" }, { box, "CCNode" },
        { box, "cc.OBB" }, { box, "cc.Ray" },
        { node, "cc.AABB" }, { node, "cc.OBB" }, { sprite, "cc.Ray" }, { node, "cc.PolygonInfo" },
        { node, "AABB" }, { cc.OBB:new(), "cc.AABB" }, { cc.Ray:new(), "cc.OBB" },
        { foreign(), "cc.Node" }, { newproxy(true), "cc.Node" }, { {}, "cc.Node" }, { 5, "cc.Node" },
    }
    for _, case in ipairs(refused) do
        assert(tolua.cast(case[1], case[2]) == nil, tolua.type(case[1]) .. " as " .. case[2])
    end
    local allowed = {
        { node, "cc.Ref" }, { sprite, "cc.Node" }, { node, "cc.Sprite" }, { box, "cc.AABB" }, { box, "AABB" },
        { box, "const cc.AABB" },
    }
    for _, case in ipairs(allowed) do
        assert(tolua.cast(case[1], case[2]) == case[1], tolua.type(case[1]) .. " as " .. case[2])
    end
    assert(not pcall(cc.Sprite.getTextureRect, tolua.cast(node, "cc.Sprite")), "an engine object's class is checked")
    assert(tolua.cast(box, "cc.AABB"):isEmpty() and node:getChildrenCount() == 0)
end)
