-- Handler kinds given by scripts: a kind that does not fit the registry's integer kinds is an
-- argument error naming the function and the argument, and registers nothing; kinds that fit
-- keep working.

-- A prefix of the error the call raises.
local function expect_error(prefix, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok and err:sub(1, #prefix) == prefix, tostring(err))
end

testkit.test("web socket kinds beyond the integer range are argument errors", function()
    local ws = cc.WebSocket:create("ws://127.0.0.1:1/")  -- never connects
    local cases = {
        { 2147483647, "registerScriptHandler: argument 2 is out of range: 2147483647" },
        { 2147483632, "registerScriptHandler: argument 2 is out of range: 2147483632" },
        { 1e300, "registerScriptHandler: argument 2 is out of range: 1e+300" },
        { math.huge, "registerScriptHandler: argument 2 is out of range: inf" },
        { 0 / 0, "registerScriptHandler: argument 2 is out of range: " },
    }
    for _, case in ipairs(cases) do
        expect_error(case[2], ws.registerScriptHandler, ws, function() end, case[1])
    end
    expect_error("unregisterScriptHandler: argument 1 is out of range: 1e+300", ws.unregisterScriptHandler, ws, 1e300)
    -- The largest kind that fits, and a fraction (truncated), are taken.
    ws:registerScriptHandler(function() end, 2147483631)
    ws:unregisterScriptHandler(2147483631)
    ws:registerScriptHandler(function() end, 0.9)
    ws:close()
end)

testkit.test("registry kinds beyond the integer range are argument errors", function()
    local mgr = ScriptHandlerMgr:getInstance()
    local node = cc.Node:create()
    for _, kind in ipairs({ 1e300, -1e300, 2147483648, -2147483649, math.huge, 0 / 0 }) do
        expect_error("registerScriptHandler: argument 3 is out of range: ",
            mgr.registerScriptHandler, mgr, node, function() end, kind)
        expect_error("unregisterScriptHandler: argument 2 is out of range: ", mgr.unregisterScriptHandler, mgr, node, kind)
    end
    mgr:registerScriptHandler(node, function() end, 2147483647)
    assert(testkit.findHandler(node, 2147483647) ~= 0)
    mgr:unregisterScriptHandler(node, 2147483647.5)
    assert(testkit.findHandler(node, 2147483647) == 0)
end)
