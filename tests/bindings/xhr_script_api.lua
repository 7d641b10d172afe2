-- cc.XMLHttpRequest without a server: properties, the open rules, the exact error texts, the
-- handler registration, lifetime, and failures against a closed port of 127.0.0.1.

local socket = require("socket")

local READY_STATE_CHANGE = 30

local function closed_port()
    local server = assert(socket.bind("127.0.0.1", 0))
    local _, port = server:getsockname()
    server:close()
    return tonumber(port)
end

local function expect_error(expected, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error raised")
    assert(err == expected, string.format("%q instead of %q", tostring(err), expected))
end

local function setter(request, name)
    return rawget(getmetatable(request), ".set")[name]
end

testkit.test("a new request starts unsent with the default properties", function()
    local xhr = cc.XMLHttpRequest:new()
    assert(tolua.type(xhr) == "cc.XMLHttpRequest")
    assert(xhr.readyState == 0 and xhr.status == 0 and xhr.statusText == "")
    assert(xhr.responseType == 0 and xhr.withCredentials == true and xhr.timeout == 0)
    assert(xhr.responseText == "" and xhr.response == "")
    assert(xhr:getAllResponseHeaders() == "")
end)

testkit.test("open stores the request and asks for JSON from a .json address", function()
    local cases = {
        { "http://127.0.0.1/data.json", 4 },
        { "a.json", 4 },
        { ".json", 0 },
        { "http://127.0.0.1/data.jsonp", 0 },
        { "http://127.0.0.1/data.json?v=1", 0 },
    }
    for _, case in ipairs(cases) do
        local xhr = cc.XMLHttpRequest:new()
        xhr:open("GET", case[1], true)
        assert(xhr.readyState == 1 and xhr.status == 0, case[1])
        assert(xhr.responseType == case[2], case[1])
    end
end)

testkit.test("the writable properties keep what scripts set", function()
    local xhr = cc.XMLHttpRequest:new()
    xhr.responseType = 1
    xhr.withCredentials = false
    xhr.timeout = 1500
    assert(xhr.responseType == 1 and xhr.withCredentials == false and xhr.timeout == 1500)
    for _, out in ipairs({ -5, 0 / 0, -(0 / 0) }) do
        xhr.timeout = 1500
        xhr.timeout = out
        assert(xhr.timeout == 0, tostring(out))
    end
    xhr.timeout = 1 / 0
    assert(xhr.timeout == 4294967295)
    xhr.timeout = 1500
    xhr.timeout = "soon"
    assert(xhr.timeout == 0, "a timeout that is no number is 0")
end)

testkit.test("wrong argument counts raise the exact texts", function()
    local xhr = cc.XMLHttpRequest:new()
    local function text(name, given, expected)
        return string.format("'%s' function of XMLHttpRequest wrong number of arguments: %d, was expecting %d\n",
            name, given, expected)
    end
    local cases = {
        { "XMLHttpRequest has wrong number of arguments: 1, was expecting 0 \n", cc.XMLHttpRequest.new, cc.XMLHttpRequest, 1 },
        { text("open", 0, 2), xhr.open, xhr },
        { text("open", 1, 2), xhr.open, xhr, "GET" },
        { text("setRequestHeader", 1, 2), xhr.setRequestHeader, xhr, "X-Foo" },
        { text("setRequestHeader", 3, 2), xhr.setRequestHeader, xhr, "X-Foo", "a", "b" },
        { text("getAllResponseHeaders", 1, 0), xhr.getAllResponseHeaders, xhr, "all" },
        { text("getResponseHeader", 0, 1), xhr.getResponseHeader, xhr },
        { text("getResponseHeader", 2, 1), xhr.getResponseHeader, xhr, "A", "B" },
        { text("registerScriptHandler", 0, 1), xhr.registerScriptHandler, xhr },
        { text("registerScriptHandler", 2, 1), xhr.registerScriptHandler, xhr, print, print },
        { text("unregisterScriptHandler", 1, 0), xhr.unregisterScriptHandler, xhr, 30 },
        { text("setResponseType", 0, 1), setter(xhr, "responseType"), xhr },
        { text("setWithCredentials", 2, 1), setter(xhr, "withCredentials"), xhr, true, true },
        { text("setTimeout", 0, 1), setter(xhr, "timeout"), xhr },
    }
    for _, case in ipairs(cases) do
        expect_error(unpack(case))
    end
end)

testkit.test("an absent response header is nil, not an error", function()
    local xhr = cc.XMLHttpRequest:new()
    assert(xhr:getResponseHeader("Content-Type") == nil)
end)

testkit.test("abort takes no argument", function()
    local xhr = cc.XMLHttpRequest:new()
    xhr:open("GET", "http://127.0.0.1/")
    xhr:abort(1)
    assert(xhr.readyState == 1)
    xhr:abort()
    assert(xhr.readyState == 0)
end)

testkit.test("the handler is kept under kind 30 and only functions are taken", function()
    local xhr = cc.XMLHttpRequest:new()
    local ok, err = pcall(xhr.registerScriptHandler, xhr, {})
    assert(not ok and err:find("^error in function 'registerScriptHandler'%."), err)
    assert(testkit.findHandler(xhr, READY_STATE_CHANGE) == 0)
    xhr:registerScriptHandler(function() end)
    assert(testkit.findHandler(xhr, READY_STATE_CHANGE) ~= 0)
    xhr:unregisterScriptHandler()
    assert(testkit.findHandler(xhr, READY_STATE_CHANGE) == 0)
end)

testkit.test("a request that is never sent is gone after the frame", function()
    local xhr = cc.XMLHttpRequest:new()
    testkit.stepFrames(1)
    assert(testkit.isNull(xhr))
    expect_error("invalid 'cobj' in function 'cc.XMLHttpRequest:open'", xhr.open, xhr, "GET", "http://x/")
end)

testkit.test("no answer at all: the handler hears it once, nothing is done, a second send does nothing", function()
    for _, responseType in ipairs({ 4, 1 }) do
        local xhr = cc.XMLHttpRequest:new()
        xhr:open("GET", "http://127.0.0.1:" .. closed_port() .. "/data.json")
        xhr.responseType = responseType
        local calls = 0
        xhr:registerScriptHandler(function()
            calls = calls + 1
            assert(xhr.readyState == 1 and xhr.status == 0 and xhr.statusText == "")
            assert(xhr.response == nil and xhr.responseText == "")
            xhr:send()  -- the object sent its one request already
        end)
        xhr:send()
        assert(testkit.stepUntil(function() return testkit.isNull(xhr) end), "request still alive")
        testkit.stepFrames(3)
        assert(calls == 1, calls)
    end
end)

testkit.test("an aborted request is released without calling its handler", function()
    local xhr = cc.XMLHttpRequest:new()
    xhr:open("GET", "http://127.0.0.1:" .. closed_port() .. "/")
    local called = false
    xhr:registerScriptHandler(function() called = true end)
    xhr:send()
    xhr:abort()
    assert(xhr.readyState == 0)
    assert(testkit.stepUntil(function() return testkit.isNull(xhr) end), "request still alive")
    assert(not called)
end)
