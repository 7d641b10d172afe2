-- "cc.NavMeshAgent": move walks the agent to its destination at its speed, with and without a
-- Lua callback on arrival.

local function handlers()
    return testkit.registryCount("toluafix_refid_function_mapping")
end

local function near(a, b)
    return math.abs(a - b) < 1e-3
end

testkit.test("move without a callback walks and calls no Lua", function()
    local agent = cc.NavMeshAgent:create({ maxSpeed = 6 })
    agent:retain()
    local before = handlers()
    assert(agent:move({ x = 1, y = 0, z = 0 }) == agent)
    assert(agent:isMoving() and handlers() == before)
    testkit.stepFrames(5, 1 / 60)
    assert(near(agent:getPosition().x, 0.5), "half way after 5 frames at 6 per second")
    testkit.stepFrames(6, 1 / 60)
    local position = agent:getPosition()
    assert(not agent:isMoving() and near(position.x, 1) and position.y == 0 and position.z == 0)
    agent:release()
end)

testkit.test("move with a callback: once on arrival with the agent and the time taken", function()
    local agent = cc.NavMeshAgent:create({ maxSpeed = 3 })
    agent:retain()
    agent:setPosition({ x = 0, y = 0, z = 1 })
    local calls = {}
    agent:move({ x = 0, y = 0, z = 0 }, function(who, total) calls[#calls + 1] = { who, total } end)
    assert(testkit.findHandler(agent, 10000) ~= 0, "the handler is tied to the agent")
    testkit.stepFrames(19, 1 / 60)
    assert(#calls == 0, "a third of a second to go one unit")
    testkit.stepFrames(10, 1 / 60)
    assert(#calls == 1 and calls[1][1] == agent and near(calls[1][2], 20 / 60))
    assert(near(agent:getPosition().z, 0))
    agent:release()
end)

testkit.test("an agent let go while it moves stops moving", function()
    local calls = 0
    cc.NavMeshAgent:create({}):move({ x = 5, y = 0, z = 0 }, function() calls = calls + 1 end)
    testkit.stepFrames(200, 1 / 60)
    assert(calls == 0)
end)

testkit.test("a destination that does not read raises and keeps no handler", function()
    local agent = cc.NavMeshAgent:create({})
    local before = handlers()
    for _, arguments in ipairs({ { "east" }, { 5, function() end } }) do
        local ok, err = pcall(agent.move, agent, unpack(arguments))
        assert(not ok and err:find("invalid arguments in function 'lua_cocos2dx_navmesh_NavMeshAgent_move'", 1, true), err)
    end
    assert(handlers() == before and not agent:isMoving())
end)
