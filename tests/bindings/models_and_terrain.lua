-- The 3D module's additions: Sprite3D's box, blend function and asynchronous creation,
-- Bundle3D's triangle list and Terrain's creation from a table and its height queries, on real
-- files written here.

local checks = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "support/checks.lua")
local expect_error, near, same_vec3 = checks.expect_error, checks.near, checks.same_vec3

local written = {}

local function write_file(text)
    local path = os.tmpname()
    local file = assert(io.open(path, "w"))
    file:write(text)
    file:close()
    written[#written + 1] = path
    return path
end

-- Two triangles spanning x -1..2, y 0..3, z -4..0.
local MODEL = write_file("# two triangles\nzant-triangles 1\n-1 0 0\n2 0 0\n0 3 0\n\n0 0 -4\n1 0 -4\n0 1 -4\n")
-- A ramp along x: heights 0 and 255 (the map height) on a 2 by 2 grid.
local RAMP = write_file("0 255\n0 255\n")
local PEAK = write_file("# a peak\n0 0 0\n0 255 0\n0 0 0\n")

testkit.test("Bundle3D reads the triangle list of a model file", function()
    local vertices = cc.Bundle3D:getTrianglesList(MODEL)
    assert(#vertices == 6)
    assert(same_vec3(vertices[1], -1, 0, 0) and same_vec3(vertices[6], 0, 1, -4))
    assert(#cc.Bundle3D:getTrianglesList("no/such/model.tri") == 0)
    assert(#cc.Bundle3D:getTrianglesList(write_file("zant-triangles 1\n0 0 0\n1 1 1\n")) == 0, "not whole triangles")
    assert(#cc.Bundle3D:getTrianglesList(write_file("0 0 0\n1 0 0\n0 1 0\n")) == 0, "no header")
    expect_error("invalid arguments in function 'lua_cocos2dx_3d_Bundle3D_getTrianglesList'",
        cc.Bundle3D.getTrianglesList, cc.Bundle3D, {})
    expect_error("cc.Bundle3D:getTrianglesList has wrong number of arguments: 0, was expecting 1\n ",
        cc.Bundle3D.getTrianglesList, cc.Bundle3D)
end)

testkit.test("Sprite3D's box follows the node and outlives the sprite", function()
    local sprite = cc.Sprite3D:create(MODEL)
    assert(tolua.type(sprite) == "cc.Sprite3D")
    local box = sprite:getAABB()
    assert(tolua.type(box) == "cc.AABB")
    assert(same_vec3(box._min, -1, 0, -4) and same_vec3(box._max, 2, 3, 0))
    sprite:setPosition(10, 5)
    local moved = sprite:getAABB()
    assert(same_vec3(moved._min, 9, 5, -4) and same_vec3(moved._max, 12, 8, 0))
    sprite = nil
    testkit.stepFrames(2)
    collectgarbage("collect")
    assert(same_vec3(box:getCenter(), 0.5, 1.5, -2), "the box is the script's own")
    assert(cc.Sprite3D:create("no/such/model.tri") == nil)
    expect_error("cc.Sprite3D:getAABB has wrong number of arguments: 1, was expecting 0 \n",
        cc.Sprite3D:create(MODEL).getAABB, cc.Sprite3D:create(MODEL), 1)
end)

testkit.test("Sprite3D's blend function from two numbers, other forms to the generated one", function()
    local sprite = cc.Sprite3D:create(MODEL)
    assert(sprite:setBlendFunc(1, 771) == sprite)
    local blend = sprite:getBlendFunc()
    assert(blend.src == 1 and blend.dst == 771)
    assert(select("#", sprite:setBlendFunc("one", 771)) == 0, "a failed read gives nothing")
    assert(sprite:getBlendFunc().src == 1)
    sprite:setBlendFunc({ src = 770, dst = 1 })
    assert(sprite:getBlendFunc().src == 770 and sprite:getBlendFunc().dst == 1)
end)

testkit.test("Sprite3D:createAsync calls back once on a later frame", function()
    local calls = {}
    local function keep(sprite) calls[#calls + 1] = sprite or false end
    assert(cc.Sprite3D:createAsync(MODEL, keep) == cc.Sprite3D)
    cc.Sprite3D:createAsync(MODEL, "texture.png", keep)
    cc.Sprite3D:createAsync("no/such/model.tri", keep)
    assert(#calls == 0, "nothing before the next frame")
    assert(testkit.stepUntil(function() return #calls == 3 end, 5))
    testkit.stepFrames(3)
    assert(#calls == 3, "each callback once")
    assert(tolua.type(calls[1]) == "cc.Sprite3D" and tolua.type(calls[2]) == "cc.Sprite3D")
    assert(calls[3] == false)
    expect_error("cc.Sprite3D:createAsync has wrong number of arguments: 1, was expecting 3",
        cc.Sprite3D.createAsync, cc.Sprite3D, MODEL)
    expect_error("cc.Sprite3D:createAsync has wrong number of arguments: 2, was expecting 3",
        cc.Sprite3D.createAsync, cc.Sprite3D, {}, keep)
end)

testkit.test("Terrain from a table: defaults and the given keys", function()
    local terrain = cc.Terrain:create({ _heightMapSrc = PEAK })
    assert(tolua.type(terrain) == "cc.Terrain")
    local chunk = terrain:getChunkSize()
    assert(chunk.width == 32 and chunk.height == 32)
    assert(near(terrain:getMaxHeight(), 2) and near(terrain:getMinHeight(), 0), "map height 2")
    assert(near(terrain:getMapScale(), 0.1) and near(terrain:getSkirtHeightRatio(), 1))
    assert(terrain:getCrackFixedType() == 1 and terrain:getDetailMapAmount() == 0)
    local detail = { _detailMapSrc = "d.png", _detailMapSize = 4 }
    local given = cc.Terrain:create({
        _heightMapSrc = PEAK, _chunkSize = { width = 8, height = 16 }, _mapHeight = 10, _mapScale = 1,
        _alphaMapSrc = 42, _skirtHeightRatio = 0.5, _detailMapAmount = 6.9,
        _detailMaps = { detail, "skipped", detail, detail, detail, detail, detail },
    }, 0)
    assert(given:getChunkSize().width == 8 and given:getChunkSize().height == 16)
    assert(near(given:getMaxHeight(), 10) and near(given:getSkirtHeightRatio(), 0.5))
    assert(given:getAlphaMapSrc() == "42" and given:getCrackFixedType() == 0)
    assert(given:getDetailMapAmount() == 4, "the record holds four detail maps")
    assert(cc.Terrain:create({ _heightMapSrc = "no/such/map.txt" }) == nil)
    assert(cc.Terrain:create({ _heightMapSrc = PEAK, _mapScale = 0 }) == nil)
    assert(cc.Terrain:create("not a table") == nil, "no height map named")
    expect_error("invalid arguments in function 'lua_cocos2dx_3d_Terrain_create'", cc.Terrain.create, cc.Terrain,
        { _heightMapSrc = PEAK }, "x")
    expect_error("cc.Terrain:create has wrong number of arguments: 0, was expecting 1\n ", cc.Terrain.create, cc.Terrain)
    expect_error("cc.Terrain:create has wrong number of arguments: 3, was expecting 1\n ", cc.Terrain.create,
        cc.Terrain, {}, 1, 2)
end)

testkit.test("Terrain:getHeight in its forms", function()
    local ramp = cc.Terrain:create({ _heightMapSrc = RAMP, _mapScale = 1 })
    -- x runs -0.5..0.5 with heights 0..2: height 1 + 2x, normal along (-2, 1, 0).
    assert(near(ramp:getHeight({ x = 0, y = 0 }), 1))
    assert(near(ramp:getHeight({ x = 0.25, y = 0.3 }), 1.5))
    local results = { ramp:getHeight(0.25, 0) }
    assert(#results == 1 and near(results[1], 1.5))
    local height, normal = ramp:getHeight(-0.25, 0, { x = 0, y = 0, z = 0 })
    assert(near(height, 0.5))
    local length = math.sqrt(5)
    assert(same_vec3(normal, -2 / length, 1 / length, 0))
    assert(ramp:getHeight(3, 0) == 0, "off the map")
    local cases = {
        { ramp }, { ramp, "a" }, { ramp, 1, 2, "no normal" }, { ramp, 1, 2, 3, 4 }, { ramp, {}, "z" },
    }
    for _, case in ipairs(cases) do
        local message = string.format("cc.Terrain:getHeight has wrong number of arguments: %d, was expecting 2 \n",
            #case - 1)
        expect_error(message, ramp.getHeight, unpack(case))
    end
end)

-- Cases run in order, after the file: this one last.
testkit.test("the files written here are removed", function()
    for _, path in ipairs(written) do
        assert(os.remove(path))
    end
end)
