-- The assets managers' reports reaching Lua, and 3D particle pools.

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

local PROGRESS, SUCCESS, ERROR = 0, 1, 2
local NETWORK = 1

testkit.test("setDelegate makes one bridge per manager and registers each kind against it", function()
    local manager = cc.AssetsManager:create("http://127.0.0.1:1/package.zip", "http://127.0.0.1:1/version", "zant-assets-unused")
    manager:setDelegate(function() end, PROGRESS)
    local bridge = manager:getUserObject()
    assert(bridge ~= nil)
    manager:setDelegate(function() end, ERROR)
    assert(manager:getUserObject() == bridge)
    assert(testkit.findHandler(bridge, 31) ~= 0 and testkit.findHandler(bridge, 33) ~= 0)
    assert(testkit.findHandler(bridge, 32) == 0 and testkit.findHandler(manager, 31) == 0)
end)

testkit.test("a version file that cannot be fetched is a network error, with its code", function()
    local manager = cc.AssetsManager:create("http://127.0.0.1:1/package.zip", "http://127.0.0.1:1/version", "zant-assets-unused")
    manager:retain()
    local heard = {}
    manager:setDelegate(function(...) heard[#heard + 1] = { n = select("#", ...), ... } end, ERROR)
    manager:setDelegate(function(...) heard[#heard + 1] = "progress" end, PROGRESS)
    manager:update()
    assert(testkit.stepUntil(function() return #heard > 0 end, 20), "no report")
    assert(#heard == 1 and heard[1].n == 1 and heard[1][1] == NETWORK)
    manager:release()
end)

testkit.test("a manager's handlers are released with its bridge", function()
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    local manager = cc.AssetsManager:create("p", "v", "s")
    manager:retain()
    manager:setDelegate(function() end, PROGRESS)
    manager:setDelegate(function() end, SUCCESS)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 2)
    manager:release()
    testkit.stepFrames(1)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
end)

-- A file in the temporary folder with `text`; its path.
local function tempFile(text)
    local path = os.tmpname()
    local file = assert(io.open(path, "w"))
    file:write(text)
    file:close()
    return path
end

testkit.test("the Ex manager's events reach a listener's Lua function as cc.EventAssetsManagerEx", function()
    local cases = {
        { name = "no manifest", manifest = "/nonexistent/zant/project.manifest", code = 0 },
        { name = "bad manifest", manifest = tempFile("{ not json"), code = 2 },
        { name = "manifest without version", manifest = tempFile("{\"packageUrl\": \"x\"}"), code = 2 },
        { name = "good manifest", manifest = tempFile("{\"version\": \"1.0.3\"}"), code = 4, version = "1.0.3" },
    }
    local dispatcher = cc.Director:getInstance():getEventDispatcher()
    for _, case in ipairs(cases) do
        local manager = cc.AssetsManagerEx:create(case.manifest, "zant-assets-unused")
        manager:retain()
        local heard = {}
        local listener = cc.EventListenerAssetsManagerEx:create(manager, function(...)
            local event = ...
            heard[#heard + 1] = { n = select("#", ...), type = tolua.type(event), code = event:getEventCode(),
                                  manager = event:getAssetsManagerEx() }
        end)
        assert(tolua.type(listener) == "cc.EventListenerAssetsManagerEx")
        dispatcher:addEventListenerWithFixedPriority(listener, 1)
        manager:checkUpdate()
        local functions = testkit.registryCount("toluafix_refid_function_mapping")
        dispatcher:removeEventListener(listener)
        testkit.stepFrames(1)
        assert(testkit.registryCount("toluafix_refid_function_mapping") == functions - 1, case.name .. " handler kept")
        assert(#heard == 1, case.name)
        local got = heard[1]
        assert(got.n == 1 and got.type == "cc.EventAssetsManagerEx" and got.code == case.code and got.manager == manager,
            case.name .. " " .. tostring(got.code))
        assert(manager:getLocalVersion() == (case.version or ""))
        os.remove(case.manifest)
        manager:release()
    end
end)

testkit.test("a particle system's pool lists the living particles in order", function()
    local system = cc.ParticleSystem3D:create()
    system:retain()
    system:setParticleQuota(4)
    system:setParticleLife(0.5)
    system:setParticleVelocity({ x = 0, y = 60, z = 0 })
    system:setPosition(10, 20)
    local pool = system:getParticlePool()
    assert(tolua.type(pool) == "cc.ParticlePool")
    assert(#pool:getActiveDataList() == 0)
    system:emitParticles(6)
    local list = pool:getActiveDataList()
    assert(#list == 4 and list[1].position.x == 10 and list[1].position.y == 20 and list[4].timeToLive == 0.5)
    system:startParticleSystem()
    local scene = cc.Scene:create()
    scene:addChild(system)
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(6, 0.05)
    list = pool:getActiveDataList()
    assert(#list == 4 and list[1].position.y > 20 and list[1].timeToLive < 0.5)
    testkit.stepFrames(10, 0.05)
    assert(#pool:getActiveDataList() == 0)
    system:removeFromParent()
    system:release()
    testkit.stepFrames(1)
    assert(testkit.isNull(pool))
    expect_error("invalid 'cobj' in function 'cc.ParticlePool:getActiveDataList'", pool.getActiveDataList, pool)
end)

testkit.test("wrong argument counts", function()
    local manager = cc.AssetsManager:create("p", "v", "s")
    expect_error("cc.AssetsManager:setDelegate has wrong number of arguments: 1, was expecting 2\n", manager.setDelegate, manager, print)
    expect_error("create has wrong number of arguments: 1, was expecting 2 \n", cc.EventListenerAssetsManagerEx.create,
        cc.EventListenerAssetsManagerEx, 1)
    local system = cc.ParticleSystem3D:create()
    expect_error("cc.ParticleSystem3D:getParticlePool has wrong number of arguments: 1, was expecting 0 \n", system.getParticlePool, system, 1)
    local pool = system:getParticlePool()
    expect_error("cc.ParticlePool:getActiveParticleList has wrong number of arguments: 1, was expecting 0 \n", pool.getActiveDataList, pool, 1)
    expect_error("invalid arguments in function 'cc.EventListenerAssetsManagerEx:create'", cc.EventListenerAssetsManagerEx.create,
        cc.EventListenerAssetsManagerEx, system, print)
end)
