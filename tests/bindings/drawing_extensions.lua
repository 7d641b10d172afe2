-- The drawing, shader, texture, sprite, label and tile-map extensions without a GL context:
-- argument forms, error texts, and what reaches the engine objects.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local picture = here .. "drawing/red_block.png" -- 8 x 8, opaque red in columns 2-5, rows 1-6
local red = { r = 1, g = 0, b = 0, a = 1 }

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

local function results(...)
    return select("#", ...), ...
end

testkit.test("draw-node point calls draw only what reads", function()
    local node = cc.DrawNode:create()
    local square = { { x = 0, y = 0 }, { x = 10, y = 0 }, { x = 10, y = 10 }, { x = 0, y = 10 } }
    local cases = {
        -- call, arguments, vertices added
        { "drawPoly", { square, 4, true, red }, 24 },
        { "drawPoly", { square, 4, false, red }, 18 },
        { "drawPoly", { { square[1], square[2] }, 3, false, red }, 0 }, -- fewer points than the count
        { "drawPoly", { square, 2, false, "red" }, 0 },                 -- a colour that does not read
        { "drawSolidPoly", { square, 4, red }, 6 },
        { "drawSolidPoly", { { square[1], 5, square[3] }, 3, red }, 0 }, -- a point that is no table
        { "drawPolygon", { square, 4, red, 0, red }, 6 },
        { "drawPolygon", { square, 4, red, 1, red }, 6 + 4 * 6 },
        { "drawPoints", { square, 2, red }, 12 },
        { "drawPoints", { square, 3, 4, red }, 18 },
        { "drawPoints", { "square", 3, 4, red }, 0 },
        { "drawCardinalSpline", { square, 0.5, 10, red }, 10 * 6 },
        { "drawCatmullRom", { square, 20, red }, 20 * 6 },
        { "drawCatmullRom", { square, "x", red }, 0 },
        { "drawCardinalSpline", { { 1, 2 }, 0.5, 10, red }, 0 },
        -- Counted points are indexed as a table is, whatever its length: __index may give them.
        { "drawSolidPoly", { setmetatable({}, { __index = function(_, i) return square[i] end }), 4, red }, 6 },
    }
    for i, case in ipairs(cases) do
        local before = node:getVertexCount()
        assert(results(node[case[1]](node, unpack(case[2], 1, table.maxn(case[2])))) == 0)
        local added = node:getVertexCount() - before
        assert(added == case[3], string.format("case %d (%s): %d vertices, not %d", i, case[1], added, case[3]))
    end
    -- A count far beyond the table is refused before anything is allocated.
    local before = node:getVertexCount()
    local ok, message = pcall(node.drawSolidPoly, node, square, 4294967295, red)
    assert(not ok and message == "cc.DrawNode:drawSolidPoly has wrong number of arguments: 3, was expecting 3 \n"
        .. "count 4294967295 refused: one call takes 1 to 209715 points", message)
    assert(node:getVertexCount() == before)
end)

testkit.test("draw-node calls report their counts", function()
    local node = cc.DrawNode:create()
    local p = { { x = 0, y = 0 } }
    local cases = {
        { node.drawPoly, { node, p, 0, true, red }, "cc.DrawNode:drawPoly has wrong number of arguments: 4, was expecting 4 \n"
            .. "count 0 refused: one call takes 1 to 110376 points" },
        { node.drawPoly, { node, p, 1, true }, "cc.DrawNode:drawPoly has wrong number of arguments: 3, was expecting 4 \n" },
        { node.drawPolygon, { node, p, 0, red, 1, red }, "cc.DrawNode:drawPolygon has wrong number of arguments: 5, was expecting 5\n"
            .. "count 0 refused: one call takes 1 to 74898 points" },
        { node.drawPolygon, { node, p }, "cc.DrawNode:drawPolygon has wrong number of arguments: 1, was expecting 5\n" },
        { node.drawSolidPoly, { node, p, "none", red }, "cc.DrawNode:drawSolidPoly has wrong number of arguments: 3, was expecting 3 \n"
            .. "count a string refused: one call takes 1 to 209715 points" },
        { node.drawPoints, { node, p, 1 }, "cc.DrawNode:drawPoints has wrong number of arguments: 2, was expecting 3 \n" },
        { node.drawPoints, { node, p, 1, 2, red, 5 }, "cc.DrawNode:drawPoints has wrong number of arguments: 5, was expecting 3 \n" },
        { node.drawCardinalSpline, { node, p, 1, 2 }, "cc.DrawNode:drawCardinalSpline has wrong number of arguments: 3, was expecting 4 \n" },
        { node.drawCatmullRom, { node, p }, "cc.DrawNode:drawCatmullRom has wrong number of arguments: 1, was expecting 3 \n" },
        { node.drawPoly, { cc.Node:create(), p, 1, true, red }, "invalid 'cobj' in function 'cc.DrawNode:drawPoly'" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2], 1, table.maxn(case[2])))
    end
end)

testkit.test("setBlendFunc takes two numbers or the generated table on all eight classes", function()
    local makers = {
        AtlasNode = function() return cc.AtlasNode:create() end,
        DrawNode = function() return cc.DrawNode:create() end,
        LayerColor = function() return cc.LayerColor:create() end,
        MotionStreak = function() return cc.MotionStreak:create() end,
        ParticleBatchNode = function() return cc.ParticleBatchNode:create() end,
        ParticleSystem = function() return cc.ParticleSystem:create() end,
        Sprite = function() return cc.Sprite:create() end,
        SpriteBatchNode = function() return cc.SpriteBatchNode:create(picture) end,
    }
    local count = 0
    for class, make in pairs(makers) do
        count = count + 1
        local node = make()
        assert(tolua.type(node) == "cc." .. class, class)
        local cases = {
            -- arguments, expected blend function afterwards
            { { 770, 771 }, { 770, 771 } },
            { { { src = 1, dst = 0 } }, { 1, 0 } },           -- the generated table form
            { { "768", 769.9 }, { 768, 769 } },               -- numbers as text, truncated
            { { 774, {} }, { 768, 769 } },                    -- a destination that does not read: unchanged
        }
        for i, case in ipairs(cases) do
            assert(results(node:setBlendFunc(unpack(case[1]))) == 0)
            local blend = node:getBlendFunc()
            assert(blend.src == case[2][1] and blend.dst == case[2][2],
                string.format("%s case %d: %s %s", class, i, tostring(blend.src), tostring(blend.dst)))
        end
        expect_error("cc." .. class .. ":setBlendFunc has wrong number of arguments: 3, was expecting 1\n",
            node.setBlendFunc, node, 1, 2, 3)
        expect_error("invalid arguments in function 'cc." .. class .. ":setBlendFunc'", node.setBlendFunc, node, 5)
    end
    assert(count == 8)
end)

testkit.test("GLProgram without a context: the program comes back, errors keep their texts", function()
    local program = cc.GLProgram:create("missing.vsh", "missing.fsh")
    assert(tolua.type(program) == "cc.GLProgram" and program:getProgram() == 0)
    assert(program:getUniform("u_values") == nil and program:getVertexAttrib("a_position") == nil)
    assert(results(program:getUniform({})) == 0)
    assert(program:setUniformLocationWith2iv(0, { 1, 2 }, 1) == program)
    assert(program:setUniformLocationWithMatrix4fv(0, {}, 1) == program)
    local cases = {
        { cc.GLProgram.create, { cc.GLProgram, "a" }, "cc.GLProgram:create wrong number of arguments: 1, was expecting 2\n" },
        { program.getProgram, { program, 1 }, "cc.GLProgram:getProgram has wrong number of arguments: 1, was expecting 0\n" },
        { program.getUniform, { program }, "cc.GLProgram:getUniform:getUniform has wrong number of arguments: 0, was expecting 1 \n" },
        { program.getVertexAttrib, { program }, "cc.GLProgram:getVertexAttrib has wrong number of arguments: 0, was expecting 1 \n" },
        { program.setUniformLocationF32, { program, 1 }, " cc.GLProgram:setUniformLocationF32 has wrong number of arguments: 1, was expecting 2\n" },
        { program.setUniformLocationF32, { program, 1, 2, 3, 4, 5, 6 }, " cc.GLProgram:setUniformLocationF32 has wrong number of arguments: 6, was expecting 2\n" },
        { program.setUniformLocationWith3iv, { program, 1, {} }, "cc.GLProgram:setUniformLocationWith3iv has wrong number of arguments: 2, was expecting 3 \n" },
        { program.setUniformLocationWith2iv, { program, {}, {}, 1 }, "Parse params error in the lua_cocos2dx_GLProgram_setUniformLocationWith2iv" },
        { program.setUniformLocationWithMatrix3fv, { program, 1, {}, "n" }, "Parse params error in the lua_cocos2dx_GLProgram_setUniformLocationWithMatrix3fv" },
        { program.setUniformLocationWith4iv, { program, 1, {}, 2 ^ 31 }, "Allocate intArray in the lua_cocos2dx_GLProgram_setUniformLocationWith4iv failed!" },
        { program.setUniformLocationWithMatrix2fv, { program, 1, {}, 4294967295 }, "Allocate matrixArry in the lua_cocos2dx_GLProgram_setUniformLocationWithMatrix2fv failed!" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2], 1, table.maxn(case[2])))
    end
end)

testkit.test("GLProgramState keeps a vertex attribute pointer only when every argument reads", function()
    local state = cc.GLProgramState:create(cc.GLProgram:create("a.vsh", "a.fsh"))
    assert(state:setVertexAttribPointer("a_position", 2, 0x1406, false, 20, 8) == state)
    assert(state:getVertexAttribCount() == 1)
    assert(results(state:setVertexAttribPointer("a_color", {}, 0x1406, false, 20, 8)) == 0)
    assert(results(state:setVertexAttribPointer("a_color", 4, 0x1401, true, 20, "x")) == 0)
    assert(state:getVertexAttribCount() == 1)
    expect_error("cc.GLProgramState:setVertexAttribPointer has wrong number of arguments: 5, was expecting 6 \n",
        state.setVertexAttribPointer, state, "a", 1, 2, true, 3)
end)

testkit.test("textures: parameters, and an asynchronous load answered on a later frame", function()
    local cache = cc.Director:getInstance():getTextureCache()
    local texture = cache:addImage(picture)
    assert(texture:getPixelsWide() == 8)
    assert(results(texture:setTexParameters(0x2600, 0x2600, 0x2901, "33648")) == 0)
    expect_error("'setTexParameters' function of Texture2D wrong number of arguments: 3, was expecting 4\n",
        texture.setTexParameters, texture, 1, 2, 3)
    expect_error("cc.TextureCache:addImageAsync function of TextureCache has wrong number of arguments: 1, was expecting 2\n",
        cache.addImageAsync, cache, picture)

    local answers = {}
    local handlers = testkit.registryCount("toluafix_refid_function_mapping")
    cache:addImageAsync(picture, function(t) answers[#answers + 1] = { "picture", t } end)
    cache:addImageAsync(here .. "drawing/missing.png", function(t) answers[#answers + 1] = { "missing", t } end)
    cache:addImageAsync({}, function(t) answers[#answers + 1] = { "no path", t } end)
    assert(#answers == 0, "answered during the call")
    assert(testkit.stepUntil(function() return #answers == 3 end, 10), "no answers within 10 s")
    local byName = {}
    for _, answer in ipairs(answers) do byName[answer[1]] = answer[2] end
    assert(byName.picture == texture, "the cached texture")
    assert(byName.missing == nil and byName["no path"] == nil)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == handlers, "each handler is released")
end)

testkit.test("createWithTTF: the text form, else the configuration form", function()
    local label = cc.Label:createWithTTF("hi", "missing.ttf", 20)
    assert(tolua.type(label) == "cc.Label" and label:getString() == "hi")
    assert(label:getHorizontalAlignment() == 0 and label:getVerticalAlignment() == 0)
    label = cc.Label:createWithTTF(nil, nil, 12, { width = 100, height = 40 }, 2, 1)
    assert(label:getString() == "" and label:getDimensions().width == 100)
    assert(label:getHorizontalAlignment() == 2 and label:getVerticalAlignment() == 1)

    label = cc.Label:createWithTTF({ fontFilePath = "missing.ttf", fontSize = 18 }, "cfg")
    assert(label:getString() == "cfg" and label:getHorizontalAlignment() == 1)
    assert(label:getTTFConfig().fontSize == 18 and label:getTTFConfig().fontFilePath == "missing.ttf")
    label = cc.Label:createWithTTF({ fontSize = 10 }, "wrap", 2, 50.7)
    assert(label:getHorizontalAlignment() == 2 and label:getDimensions().width == 50)
    -- tolua++'s checks: a number is text, a numeric string a number.
    label = cc.Label:createWithTTF(5, "missing.ttf", 12)
    assert(tolua.type(label) == "cc.Label" and label:getString() == "5")
    label = cc.Label:createWithTTF("a", "missing.ttf", "12", { width = "30", height = 10 }, "2")
    assert(label:getString() == "a" and label:getTTFConfig().fontSize == 12)
    assert(label:getDimensions().width == 30 and label:getHorizontalAlignment() == 2)
    -- The text form needs a number size; this goes to the configuration form, which does not read "a".
    assert(results(cc.Label:createWithTTF("a", "b", "c")) == 0)
    assert(results(cc.Label:createWithTTF("a", "b", "12 pt")) == 0)
    expect_error("cc.Label:createWithTTF has wrong number of arguments: 1, was expecting 2\n ",
        cc.Label.createWithTTF, cc.Label, "x")
    expect_error("cc.Label:createWithTTF has wrong number of arguments: 5, was expecting 2\n ",
        cc.Label.createWithTTF, cc.Label, {}, "x", 1, 2, 3)
    expect_error("cc.Label:createWithTTF: argument 3 is out of range: 7", cc.Label.createWithTTF, cc.Label, {}, "x", 7)
end)

testkit.test("Sprite create forms, polygons and their errors", function()
    assert(tolua.type(cc.Sprite:create()) == "cc.Sprite")
    assert(tolua.type(cc.Sprite:create(nil)) == "cc.Sprite")
    assert(cc.Sprite:create(picture):getContentSize().width == 8)
    assert(cc.Sprite:create("missing.png") == nil)
    local part = cc.Sprite:create(picture, { x = 1, y = 1, width = 3, height = 2 })
    assert(part:getTextureRect().width == 3 and part:getTextureRect().height == 2)

    local info = cc.AutoPolygon:generatePolygon(picture)
    assert(tolua.type(info) == "cc.PolygonInfo" and info.filename == picture)
    local rect = info.rect
    assert(rect.x == 2 and rect.y == 1 and rect.width == 4 and rect.height == 6,
        string.format("%g %g %g %g", rect.x, rect.y, rect.width, rect.height))
    local clipped = cc.AutoPolygon:generatePolygon(picture, { x = 4, y = 0, width = 4, height = 3 }, 2, 0.5)
    assert(clipped.rect.x == 4 and clipped.rect.width == 2 and clipped.rect.height == 2)

    local sprite = cc.Sprite:create(info)
    assert(sprite:getTextureRect().x == 2 and sprite:getContentSize().height == 6)
    info.rect = { x = 0, y = 0, width = 5, height = 5 }
    info.filename = 12
    assert(info.rect.width == 5 and info.filename == "12")
    info.filename = picture
    assert(sprite:setPolygonInfo(info) == sprite and sprite:getTextureRect().width == 5)
    assert(cc.Sprite:create():initWithPolygon(clipped) == true)
    clipped.filename = "missing.png"
    assert(cc.Sprite:create():initWithPolygon(clipped) == false)

    local cases = {
        { cc.Sprite.create, { cc.Sprite, {} }, "cc.Sprite:create has wrong number of arguments: 1, was expecting 2" },
        { cc.Sprite.create, { cc.Sprite, picture, "rect" }, "cc.Sprite:create has wrong number of arguments: 2, was expecting 2" },
        { cc.Sprite.create, { cc.Sprite, 1, 2, 3 }, "cc.Sprite:create has wrong number of arguments: 3, was expecting 2" },
        { sprite.initWithPolygon, { sprite, sprite }, "invalid arguments in function 'lua_cocos2dx_Sprite_initWithPolygon'" },
        { sprite.setPolygonInfo, { sprite, {} }, "invalid arguments in function 'lua_cocos2dx_Sprite_setPolygonInfo'" },
        { sprite.setPolygonInfo, { sprite }, "cc.Sprite:setPolygonInfo has wrong number of arguments: 0, was expecting 1 \n" },
        { sprite.initWithPolygon, { sprite, info, info }, "cc.Sprite:initWithPolygon has wrong number of arguments: 2, was expecting 1 \n" },
        { cc.AutoPolygon.generatePolygon, { cc.AutoPolygon }, "cc.AutoPolygon:generatePolygon has wrong number of arguments: 0, was expecting 1\n " },
        { cc.AutoPolygon.generatePolygon, { cc.AutoPolygon, picture, 5 }, "invalid arguments in function 'lua_cocos2dx_AutoPolygon_generatePolygon'" },
        { cc.AutoPolygon.generatePolygon, { cc.AutoPolygon, picture, {}, 1, {} }, "invalid arguments in function 'lua_cocos2dx_AutoPolygon_generatePolygon'" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2], 1, table.maxn(case[2])))
    end
    expect_error("invalid arguments in function 'lua_cocos2dx_Sprite_initWithPolygon'", function()
        return sprite:initWithPolygon(nil)
    end)
    info, clipped = nil, nil
    collectgarbage("collect") -- the collectors delete the infos (the sanitizer build checks)
end)

testkit.test("a batch node lists its sprites without keeping them", function()
    local batch = cc.SpriteBatchNode:create(picture)
    local a, b, c = cc.Sprite:create(picture), cc.Sprite:create(picture), cc.Sprite:create(picture)
    batch:addChild(a)
    batch:addChild(cc.Node:create())
    batch:addChild(b)
    b:addChild(c)
    local counts = { a:getReferenceCount(), b:getReferenceCount(), c:getReferenceCount() }
    local sprites = batch:getDescendants()
    assert(#sprites == 3 and sprites[1] == a and sprites[2] == b and sprites[3] == c)
    assert(a:getReferenceCount() == counts[1] and c:getReferenceCount() == counts[3], "no extra reference")
    expect_error("cc.SpriteBatchNode:getDescendants has wrong number of arguments: 1, was expecting 0 \n",
        batch.getDescendants, batch, 1)
end)

testkit.test("tile maps: GIDs with their flags, properties, whole-layer tile arrays", function()
    local map = cc.TMXTiledMap:create(here .. "drawing/tiles.tmx")
    assert(map:getMapSize().width == 3)
    local ground = map:getLayer("ground")
    assert(ground:getLayerName() == "ground" and map:getLayer("top"):getLayerSize().height == 2)
    local cases = {
        -- position, flags argument or nil, GID, flags
        { { x = 0, y = 0 }, nil, 1, 0 },
        { { x = 1, y = 0 }, nil, 2, 0 },
        { { x = 1, y = 0 }, 0, 2, 0x80000000 },       -- the tile's flags, not the value passed
        { { x = 0, y = 1 }, 12345, 1, 0x40000000 },
        { { x = 1.9, y = 1.2 }, 0, 3, 0x20000000 },
        { { x = 3, y = 0 }, 0, 0, 0 },                -- outside the layer
        { { x = -1, y = 0 }, nil, 0, 0 },
        { { x = 0 / 0, y = 0 }, 0, 0, 0 },
    }
    for i, case in ipairs(cases) do
        local gid, flags
        if case[2] then gid, flags = ground:getTileGIDAt(case[1], case[2]) else gid, flags = ground:getTileGIDAt(case[1]) end
        assert(gid == case[3] and flags == case[4], string.format("case %d: %s %s", i, tostring(gid), tostring(flags)))
    end
    assert(results(ground:getTileGIDAt(5)) == 0)
    assert(results(ground:getTileGIDAt({ x = 0, y = 0 }, {})) == 0)

    assert(map:getPropertiesForGID(1).kind == "grass")
    local water = map:getPropertiesForGID(3)
    assert(water.kind == "water" and water.deep == "yes")
    assert(map:getPropertiesForGID(2) == nil)
    assert(results(map:getPropertiesForGID({})) == 0)

    -- Extra entries are ignored; missing ones are 0.
    assert(ground:setTiles({ 7, 8, 9, 10, 11, 12, 13, 14 }) == ground)
    assert(ground:getTileGIDAt({ x = 2, y = 1 }) == 12)
    ground:setTiles({ 5, nil, 2147483654 })
    local gid, flags = ground:getTileGIDAt({ x = 2, y = 0 }, 0)
    assert(ground:getTileGIDAt({ x = 0, y = 0 }) == 5 and gid == 6 and flags == 0x80000000)
    assert(ground:getTileGIDAt({ x = 2, y = 1 }) == 0)

    local inline = cc.TMXTiledMap:createWithXML(
        '<map width="2" height="1" tilewidth="8" tileheight="8"><layer name="l" width="2" height="1">' ..
        '<data encoding="csv">4,5</data></layer></map>', "")
    assert(inline:getLayer("l"):getTileGIDAt({ x = 1, y = 0 }) == 5)
    for _, broken in ipairs({
        "<map",
        '<map><layer name="l" width="2" height="1"><data encoding="csv">4</data></layer></map>',
        '<map><layer name="l" width="70000" height="70000"><data/></layer></map>',
        '<map><layer name="l" width="1" height="1"><data encoding="base64">AQAAAA==</data></layer></map>',
        '<map><layer name="l" width="1" height="1"><data encoding="csv">-1</data></layer></map>',
    }) do
        assert(cc.TMXTiledMap:createWithXML(broken, "") == nil, broken)
    end

    local cases = {
        { ground.setTiles, { ground, {} }, "Table's len equal 0" },
        { ground.setTiles, { ground, "tiles" }, "Table's len equal 0" },
        { ground.setTiles, { ground }, "cc.TMXLayer:setTiles has wrong number of arguments: 0, was expecting 1 \n" },
        { ground.getTileGIDAt, { ground }, "cc.TMXLayer:getTileGIDAt has wrong number of arguments: 0, was expecting 1 \n" },
        { map.getPropertiesForGID, { map }, "cc.TMXTiledMap:getPropertiesForGID has wrong number of arguments: 0, was expecting 1 \n" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2], 1, table.maxn(case[2])))
    end
end)
