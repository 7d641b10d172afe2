-- A TCP echo through LuaSocket on 127.0.0.1: the preloaded C core against the real network
-- stack, server and client in this one script. Every call is bounded by a timeout.

local socket = require("socket")

local TIMEOUT = 5

local function listen()
    local server = assert(socket.bind("127.0.0.1", 0))
    server:settimeout(TIMEOUT)
    local address, port = server:getsockname()
    port = tonumber(port)
    assert(address == "127.0.0.1" and port > 0)
    return server, port
end

local function connect_pair()
    local server, port = listen()
    local client = assert(socket.connect("127.0.0.1", port))
    client:settimeout(TIMEOUT)
    local peer = assert(server:accept())
    peer:settimeout(TIMEOUT)
    server:close()
    return client, peer
end

-- The peer answers each line it reads with the same line.
local function echo_lines(peer, count)
    for _ = 1, count do
        local line = assert(peer:receive("*l"))
        assert(peer:send(line .. "\n"))
    end
end

testkit.test("lines come back in order", function()
    local client, peer = connect_pair()
    local lines = { "hello", "", "second line", string.rep("x", 4000) }
    for _, line in ipairs(lines) do
        assert(client:send(line .. "\n"))
    end
    echo_lines(peer, #lines)
    for _, line in ipairs(lines) do
        assert(client:receive("*l") == line)
    end
    client:close()
    peer:close()
end)

testkit.test("bytes with zeros come back whole", function()
    local client, peer = connect_pair()
    local bytes = "\0\1\255abc\0"
    assert(client:send(bytes))
    local got = assert(peer:receive(#bytes))
    assert(peer:send(got))
    assert(client:receive(#bytes) == bytes)
    client:close()
    peer:close()
end)

testkit.test("a closed peer ends the stream and a closed port refuses", function()
    local client, peer = connect_pair()
    peer:close()
    local data, err = client:receive("*l")
    assert(data == nil and err == "closed", err)
    client:close()

    local server, port = listen()
    server:close()
    local refused, why = socket.connect("127.0.0.1", port)
    assert(refused == nil and why == "connection refused", why)
end)

testkit.test("an accept with nobody connecting times out", function()
    local server = listen()
    server:settimeout(0.05)
    local started = socket.gettime()
    local conn, err = server:accept()
    assert(conn == nil and err == "timeout", err)
    assert(socket.gettime() - started < TIMEOUT)
    server:close()
end)
