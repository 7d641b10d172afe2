-- cc.WebSocket against the echo server of tests/fixtures/websocket_echo.py (run by
-- tests/bindings/network_peers.cpp, which names it in the environment):
--   ZANT_TEST_WS    ws:// address of the echo server
--   ZANT_TEST_WSS   wss:// address of the TLS echo server (test CA as "cacert.pem" beside us)

local WS = assert(os.getenv("ZANT_TEST_WS"), "ZANT_TEST_WS not set")
local WSS = assert(os.getenv("ZANT_TEST_WSS"), "ZANT_TEST_WSS not set")

local OPEN, MESSAGE, CLOSE, ERROR = 0, 1, 2, 3

-- A socket whose handlers write down what happens; answers once the first event came.
local function connect(url, protocol)
    local ws = protocol and cc.WebSocket:createByAProtocol(url, protocol) or cc.WebSocket:create(url)
    local log = { events = {}, messages = {} }
    local function note(name) log.events[#log.events + 1] = name end
    ws:registerScriptHandler(function() note("open") end, OPEN)
    ws:registerScriptHandler(function(message)
        note("message")
        log.messages[#log.messages + 1] = message
    end, MESSAGE)
    ws:registerScriptHandler(function() note("close") end, CLOSE)
    ws:registerScriptHandler(function()
        note("error")
        log.error_state = ws:getReadyState()
    end, ERROR)
    assert(testkit.stepUntil(function() return #log.events > 0 end), "nothing from " .. url)
    return ws, log
end

local function next_message(log)
    local count = #log.messages
    assert(testkit.stepUntil(function() return #log.messages > count end), "no message")
    return log.messages[count + 1]
end

local function wait_closed(ws, log)
    assert(testkit.stepUntil(function() return log.events[#log.events] == "close" end), "not closed")
    assert(ws:getReadyState() == 3)
end

-- Waits for the close, a few frames more, and checks every event the socket had.
local function expect_events(ws, log, expected)
    wait_closed(ws, log)
    testkit.stepFrames(5)
    assert(table.concat(log.events, ",") == expected, table.concat(log.events, ","))
end

local function same_bytes(array, bytes)
    if type(array) ~= "table" or #array ~= #bytes then
        return false
    end
    for i = 1, #bytes do
        if array[i] ~= bytes:byte(i) then
            return false
        end
    end
    return true
end

testkit.test("open, then text and binary messages come back", function()
    local ws, log = connect(WS)
    assert(log.events[1] == "open" and ws:getReadyState() == 1)
    ws:sendString("hello")
    assert(next_message(log) == "hello")
    ws:sendString("\0\255")
    local binary = next_message(log)
    assert(same_bytes(binary, "\0\255") and binary[1] == 0 and binary[2] == 255)
    ws:sendString("text\0with a zero")
    assert(same_bytes(next_message(log), "text\0with a zero"), "sent whole, as binary")
    local long = string.rep("0123456789", 10000)
    ws:sendString(long)
    assert(next_message(log) == long)
    ws:close()
    assert(ws:getReadyState() == 2)
    wait_closed(ws, log)
    local all = table.concat(log.events, ",")
    assert(all:find("^open,message.*,close$") and not all:find("error"), all)
end)

testkit.test("the server closes: close handler, no error", function()
    local ws, log = connect(WS)
    ws:sendString("close-me")
    wait_closed(ws, log)
    assert(table.concat(log.events, ",") == "open,close", table.concat(log.events, ","))
end)

testkit.test("the server drops the connection: error handler, then close handler", function()
    local ws, log = connect(WS)
    ws:sendString("drop-me")
    wait_closed(ws, log)
    assert(table.concat(log.events, ",") == "open,error,close", table.concat(log.events, ","))
end)

testkit.test("the chosen protocol is one the script offered", function()
    local ws, log = connect(WS, "superchat")
    ws:sendString("protocol?")
    assert(next_message(log) == "superchat")
    ws:close()
    wait_closed(ws, log)
end)

testkit.test("an unregistered message handler is not called", function()
    local ws, log = connect(WS)
    ws:unregisterScriptHandler(MESSAGE)
    ws:sendString("unheard")
    ws:sendString("close-me")
    wait_closed(ws, log)
    assert(#log.messages == 0)
end)

testkit.test("wss with the bundle beside the program", function()
    local ws, log = connect(WSS)
    assert(log.events[1] == "open", table.concat(log.events, ","))
    ws:sendString("secret")
    assert(next_message(log) == "secret")
    ws:close()
    wait_closed(ws, log)
end)

testkit.test("a peer announcing one huge frame: error, then close, once", function()
    local ws, log = connect(WS)
    ws:sendString("huge-frame")
    expect_events(ws, log, "open,error,close")
end)

testkit.test("a peer that never stops sending: messages one by one, and the script can still close", function()
    local ws = cc.WebSocket:create(WS)
    local events, count = {}, 0
    local function note(name) events[#events + 1] = name end
    ws:registerScriptHandler(function() note("open") end, OPEN)
    ws:registerScriptHandler(function(message)
        assert(#message == 65536, #message)
        count = count + 1
    end, MESSAGE)
    ws:registerScriptHandler(function() note("close") end, CLOSE)
    ws:registerScriptHandler(function() note("error") end, ERROR)
    assert(testkit.stepUntil(function() return #events > 0 end), "no open")
    ws:sendString("flood")
    assert(testkit.stepUntil(function() return count >= 1000 end), "flood stopped at " .. count)
    ws:close()
    wait_closed(ws, { events = events })
    testkit.stepFrames(5)
    assert(table.concat(events, ",") == "open,close", table.concat(events, ","))
end)

-- What one message may cost the script: a binary message is a table of one number (16 bytes of
-- Lua memory) per byte, so 4 MiB is the longest one taken; text is a string of its own length.
local MAX_BINARY = 4 * 1024 * 1024

testkit.test("a binary message the script cannot afford fails the connection before it is built", function()
    local ws, log = connect(WS)
    ws:sendString("send 1 binary " .. MAX_BINARY)
    local longest = next_message(log)
    assert(type(longest) == "table" and #longest == MAX_BINARY and longest[MAX_BINARY] == 0)
    longest, log.messages = nil, {}
    ws:sendString("send 1 text " .. (MAX_BINARY + 1))
    local text = next_message(log)
    assert(type(text) == "string" and #text == MAX_BINARY + 1, "text is not bound by the binary bound")
    text, log.messages = nil, {}
    ws:sendString("send 1 binary " .. (MAX_BINARY + 1))
    expect_events(ws, log, "open,message,message,error,close")
end)

testkit.test("the error handler sees the socket closing, whichever way the connection failed", function()
    local ways = {
        { "binary message past the script's bound", function(ws) ws:sendString("send 1 binary " .. (MAX_BINARY + 1)) end },
        { "unsent bytes past their bound", function(ws)
            ws:sendString("stop-reading")
            local block = string.rep("s", 1024 * 1024)
            for _ = 1, 64 do
                if ws:getReadyState() ~= 1 then break end
                ws:sendString(block)
            end
        end },
        { "peer drops the connection", function(ws) ws:sendString("drop-me") end },
        { "frame past the message bound", function(ws) ws:sendString("huge-frame") end },
    }
    for _, way in ipairs(ways) do
        local ws, log = connect(WS)
        way[2](ws)
        expect_events(ws, log, "open,error,close")
        assert(log.error_state == 2, way[1] .. ": " .. tostring(log.error_state))
    end
end)

testkit.test("a peer's binary messages are collected as they come", function()
    local ws = cc.WebSocket:create(WS)
    local opened, count, peak = false, 0, 0
    collectgarbage("collect")
    -- Four messages' tables of 16 MiB each; uncollected, twelve of them make 192 MiB.
    local limit = collectgarbage("count") + 4 * 16 * 1024
    ws:registerScriptHandler(function() opened = true end, OPEN)
    ws:registerScriptHandler(function(message)
        assert(#message == 1048576)
        count = count + 1
        peak = math.max(peak, collectgarbage("count"))
        if peak > limit then
            ws:unregisterScriptHandler(MESSAGE) -- stop early: the old way would go on to gigabytes
        end
    end, MESSAGE)
    assert(testkit.stepUntil(function() return opened end), "no open")
    ws:sendString("send 12 binary 1048576")
    assert(testkit.stepUntil(function() return count == 12 or peak > limit end), "only " .. count .. " came")
    assert(peak <= limit, string.format("the Lua heap reached %.0f KiB after %d messages", peak, count))
    ws:close()
end)

testkit.test("a peer that takes nothing while the script sends: error, then close, memory bounded", function()
    local ws, log = connect(WS)
    ws:sendString("stop-reading")
    local block = string.rep("s", 512 * 1024)
    local sent, states = 0, {}
    -- 16 MiB may wait to be sent, besides what the sockets' buffers hold.
    assert(testkit.stepUntil(function()
        if ws:getReadyState() == 1 then
            ws:sendString(block)
            ws:sendString(block)
            sent = sent + 2
            states[ws:getReadyState()] = true
        end
        return log.events[#log.events] == "close" or sent >= 128
    end), "still sending")
    assert(sent < 128, "64 MiB sent to a peer that takes nothing, and the socket still open")
    assert(states[2], "the refused send left the socket closing")
    expect_events(ws, log, "open,error,close")
    ws:sendString(block) -- closed: ignored
end)
