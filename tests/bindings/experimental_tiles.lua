-- "ccexp.TMXLayer":getTileGIDAt with the tile's flip flags, and the count error texts of the
-- audio engine, navigation mesh and tile map additions.

local H, V, D = 0x80000000, 0x40000000, 0x20000000

local checks = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "support/checks.lua")
local expect_error = checks.expect_error

testkit.test("GIDs and their flags", function()
    local layer = ccexp.TMXLayer:create({ width = 4, height = 3 })
    layer:setTileGID(5, { x = 1, y = 2 })
    layer:setTileGID(7, { x = 2, y = 0 }, H + D)
    layer:setTileGID(9, { x = 3, y = 1 }, V)
    local cases = {
        -- position, GID, flags asked for
        { { x = 1, y = 2 }, 5, 0 }, { { x = 2, y = 0 }, 7, H + D }, { { x = 3.7, y = 1.2 }, 9, V },
        { { x = 0, y = 0 }, 0, 0 }, { { x = 4, y = 0 }, 0, 0 }, { { x = -1, y = 0 }, 0, 0 }, { { x = 0 / 0, y = 0 }, 0, 0 },
    }
    for _, case in ipairs(cases) do
        local gid, flags = layer:getTileGIDAt(case[1])
        assert(gid == case[2] and flags == 0, "one argument: flags 0")
        gid, flags = layer:getTileGIDAt(case[1], 12345)
        assert(gid == case[2] and flags == case[3], string.format("%s %s", gid, flags))
    end
    assert(select("#", layer:getTileGIDAt("here")) == 0)
    assert(select("#", layer:getTileGIDAt({ x = 1, y = 2 }, "flags")) == 0)
end)

testkit.test("the count error texts: where the blank and the line feed go", function()
    local agent = cc.NavMeshAgent:create({})
    local layer = ccexp.TMXLayer:create({ width = 1, height = 1 })
    local cases = {
        { ccexp.AudioEngine.setFinishCallback, { ccexp.AudioEngine, 1 },
            "ccexp.AudioEngine:setFinishCallback has wrong number of arguments: 1, was expecting 2\n " },
        { ccexp.AudioEngine.setFinishCallback, { ccexp.AudioEngine, 1, print, 3 },
            "ccexp.AudioEngine:setFinishCallback has wrong number of arguments: 3, was expecting 2\n " },
        { agent.move, { agent }, "cc.NavMeshAgent:move has wrong number of arguments: 0, was expecting 1 \n" },
        { agent.move, { agent, {}, print, 3 }, "cc.NavMeshAgent:move has wrong number of arguments: 3, was expecting 1 \n" },
        { layer.getTileGIDAt, { layer }, "ccexp.TMXLayer:getTileGIDAt has wrong number of arguments: 0, was expecting 1 \n" },
        { layer.getTileGIDAt, { layer, {}, 1, 2 },
            "ccexp.TMXLayer:getTileGIDAt has wrong number of arguments: 3, was expecting 1 \n" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2], 1, table.maxn(case[2])))
    end
end)
