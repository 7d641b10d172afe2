-- A binding's receiver lives until the call returns, whatever the script does while the binding
-- reads its arguments: here a point table's __index takes the draw node out of the scene, which
-- held its last reference.

local red = { r = 1, g = 0, b = 0, a = 1 }

-- A draw node whose only reference is its parent's (the autorelease pool has let go).
local function node_in_scene()
    local parent = cc.Node:create()
    parent:retain()
    local node = cc.DrawNode:create()
    parent:addChild(node)
    testkit.stepFrames(1)
    assert(node:getReferenceCount() == 1)
    return parent, node
end

-- Points whose first read removes the node from its parent, then `after(i)` answers point i.
local function points_removing(node, after)
    return setmetatable({}, {
        __index = function(_, i)
            if i == 1 then
                node:removeFromParent()
            end
            return after(i)
        end,
    })
end

local function point(i)
    return { x = i, y = i * i }
end

local function raising(i)
    error("no point " .. i)
end

-- call, arguments after the points, count, vertices added for four points
local calls = {
    { "drawPolygon", function(points) return points, 4, red, 1, red end, 6 + 4 * 6 },
    { "drawSolidPoly", function(points) return points, 4, red end, 6 },
    { "drawPoly", function(points) return points, 4, true, red end, 4 * 6 },
    { "drawPoints", function(points) return points, 4, red end, 4 * 6 },
    { "drawPoints", function(points) return points, 4, 3, red end, 4 * 6 },
}

testkit.test("a receiver removed while its arguments are read is drawn on, then freed", function()
    for _, case in ipairs(calls) do
        local parent, node = node_in_scene()
        node[case[1]](node, case[2](points_removing(node, point)))
        assert(testkit.isNull(node), case[1] .. ": the node outlived the call that held it")
        parent:release()
    end
end)

testkit.test("a receiver removed by a read that raises ends with the frame, not with the error", function()
    for _, case in ipairs(calls) do
        local parent, node = node_in_scene()
        local ok, message = pcall(node[case[1]], node, case[2](points_removing(node, raising)))
        assert(not ok and message:find("no point 1", 1, true), case[1] .. ": " .. tostring(message))
        assert(not testkit.isNull(node), case[1] .. ": freed while the error was in flight")
        assert(node:getVertexCount() == 0)
        testkit.stepFrames(1)
        assert(testkit.isNull(node), case[1] .. ": the pool kept the node")
        parent:release()
    end
end)

testkit.test("a receiver that stays in the scene keeps its count and its drawing", function()
    for _, case in ipairs(calls) do
        local parent, node = node_in_scene()
        node[case[1]](node, case[2](setmetatable({}, { __index = function(_, i) return point(i) end })))
        assert(node:getReferenceCount() == 1, case[1] .. ": the call kept a reference")
        assert(node:getVertexCount() == case[3], case[1] .. ": " .. node:getVertexCount() .. " vertices")
        parent:release()
    end
end)

testkit.test("the script's count leaves out what calls in progress hold", function()
    local parent, node = node_in_scene()
    local counts = {}
    node:drawPoints(setmetatable({}, {
        __index = function(_, i)
            counts[#counts + 1] = node:getReferenceCount()
            if i == 1 then
                node:removeFromParent()
            end
            return point(i)
        end,
    }), 2, red)
    assert(counts[1] == 1 and counts[2] == 0, table.concat(counts, ", "))
    parent:release()
end)
