-- cc.WebSocket without a server: the class, its argument checks, and sockets that cannot
-- connect, which still tell the script through their error and close handlers.

local socket = require("socket")

local OPEN, MESSAGE, CLOSE, ERROR = 0, 1, 2, 3
local CLOSED = 3

local function closed_port()
    local server = assert(socket.bind("127.0.0.1", 0))
    local _, port = server:getsockname()
    server:close()
    return tonumber(port)
end

-- Registers a handler for each script kind that appends the kind's name to `events`.
local function record_events(ws, events)
    local names = { [OPEN] = "open", [MESSAGE] = "message", [CLOSE] = "close", [ERROR] = "error" }
    for kind, name in pairs(names) do
        ws:registerScriptHandler(function() events[#events + 1] = name end, kind)
    end
end

local function wait_closed(ws, events)
    assert(testkit.stepUntil(function() return events[#events] == "close" end), table.concat(events, ","))
    assert(ws:getReadyState() == CLOSED)
end

testkit.test("the class has its functions", function()
    for _, name in ipairs({ "create", "createByAProtocol", "createByProtocolArray", "getReadyState", "close",
        "sendString", "registerScriptHandler", "unregisterScriptHandler" }) do
        assert(type(cc.WebSocket[name]) == "function", name)
    end
end)

testkit.test("wrong arguments raise tolua++'s report", function()
    local cases = {
        { "error in function 'create'.\n     argument #2 is 'table'; 'string' expected.\n", cc.WebSocket.create, cc.WebSocket, {} },
        { "error in function 'create'.\n     argument #3 is 'string'; '[no object]' expected.\n", cc.WebSocket.create, cc.WebSocket, "ws://127.0.0.1/", "x" },
        { "error in function 'createByAProtocol'.\n     argument #3 is '[no object]'; 'string' expected.\n", cc.WebSocket.createByAProtocol, cc.WebSocket, "ws://127.0.0.1/" },
    }
    for _, case in ipairs(cases) do
        local ok, err = pcall(unpack(case, 2))
        assert(not ok and err == case[1], tostring(err))
    end
    local ws = cc.WebSocket:create("ws://127.0.0.1:" .. closed_port() .. "/")
    local ok, err = pcall(ws.registerScriptHandler, ws, {}, OPEN)
    assert(not ok and err:find("^error in function 'registerScriptHandler'%."), err)
    ok, err = pcall(ws.sendString, ws)
    assert(not ok and err:find("^error in function 'sendString'%."), err)
    ws:close()
end)

testkit.test("an unreachable address calls the error handler, then the close handler", function()
    local events = {}
    local ws = cc.WebSocket:create("ws://127.0.0.1:" .. closed_port() .. "/")
    assert(tolua.type(ws) == "cc.WebSocket")
    assert(ws:getReadyState() == 0)
    record_events(ws, events)
    ws:sendString("nobody listens")  -- ignored: the socket is not open
    wait_closed(ws, events)
    assert(table.concat(events, ",") == "error,close", table.concat(events, ","))
end)

testkit.test("a malformed address still gives a socket that reports its end", function()
    for _, url in ipairs({ "http://127.0.0.1/", "ws://", "not a url" }) do
        local events = {}
        local ws = cc.WebSocket:createByAProtocol(url, "chat")
        assert(ws ~= nil, url)
        record_events(ws, events)
        wait_closed(ws, events)
        assert(table.concat(events, ",") == "error,close", url)
    end
end)

testkit.test("an unregistered error handler is not called", function()
    local events = {}
    local ws = cc.WebSocket:createByProtocolArray("ws://127.0.0.1:" .. closed_port() .. "/", nil)
    record_events(ws, events)
    ws:unregisterScriptHandler(ERROR)
    wait_closed(ws, events)
    assert(table.concat(events, ",") == "close")
end)

testkit.test("collected sockets give their handlers back", function()
    collectgarbage("collect")
    local before = testkit.registryCount("toluafix_refid_function_mapping")
    do
        local events = {}
        local ws = cc.WebSocket:create("ws://127.0.0.1:" .. closed_port() .. "/")
        record_events(ws, events)
        assert(testkit.registryCount("toluafix_refid_function_mapping") == before + 4)
        wait_closed(ws, events)
    end
    collectgarbage("collect")
    assert(testkit.registryCount("toluafix_refid_function_mapping") == before)
end)
