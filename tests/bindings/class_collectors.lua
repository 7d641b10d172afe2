-- A class's ".collector" is for tolua++'s garbage collection of user data that Lua owns; a script
-- that calls it on user data of another class, or that Lua does not own, deletes nothing: the
-- object keeps working. Called on an object Lua owns, the object goes, and its user data then
-- answers as a released object does instead of reaching freed memory.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

local function collector(class)
    local f = rawget(class, ".collector")
    assert(type(f) == "function", "no collector")
    return f
end

testkit.test("collectors called by a script delete nothing", function()
    local scene = kit.running_scene()
    local node = cc.GLNode:create()
    scene:addChild(node)
    local box = cc.AABB:new({ x = 0, y = 0, z = 0 }, { x = 1, y = 1, z = 1 })
    local cases = {
        { cc.AABB, node }, { cc.OBB, box }, { CCPoint, node }, { cc.Properties, node }, { cc.Properties, box },
        { cc.PolygonInfo, node }, { cc.AutoPolygon, box },
    }
    for _, case in ipairs(cases) do
        collector(case[1])(case[2])
        collector(case[1])(case[2])
    end
    collector(cc.AABB)(nil)
    collector(cc.AABB)(1)
    collector(cc.Properties)(newproxy(true))
    testkit.stepFrames(2)
    node:setPosition(3, 4)
    local x = node:getPosition()
    assert(x == 3 and node:getParent() == scene)
    assert(box:isEmpty() == false)
    collector(cc.AABB)(box)
    collector(cc.AABB)(box)
    local ok, err = pcall(box.isEmpty, box)
    assert(not ok and err:find("invalid"), tostring(err))
    local other = cc.AABB:new({ x = 0, y = 0, z = 0 }, { x = 2, y = 2, z = 2 })
    assert(other:isEmpty() == false)
    box = nil
    collectgarbage("collect")
end)

-- tolua.takeownership on an engine object: when its user data is collected, the object is left to
-- its reference count (tolua++ would free() it, though the scene still holds it).
testkit.test("an engine object a script took ownership of outlives its user data", function()
    local scene = kit.running_scene()
    for _, class in ipairs({ cc.Node, cc.GLNode, cc.MenuItemImage }) do
        local node = class:create()
        node:setTag(77)
        scene:addChild(node)
        tolua.takeownership(node)
        tolua.releaseownership(node)
        tolua.takeownership(node)
    end
    collectgarbage("collect")
    testkit.stepFrames(2)
    local tagged = 0
    for _, child in ipairs(scene:getChildren()) do
        if child:getTag() == 77 then tagged = tagged + 1 end
    end
    assert(tagged == 3, tagged)
end)
