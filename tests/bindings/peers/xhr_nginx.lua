-- cc.XMLHttpRequest against nginx on 127.0.0.1 (run by tests/bindings/network_peers.cpp, which
-- starts the servers and names them in the environment):
--   ZANT_TEST_HTTP   nginx over HTTP: the files data.json, hello.txt, bytes.bin, long.bin (4 MiB
--                    and one byte) and the locations /method, /headers, /body, /twice, /created,
--                    /broken
--   ZANT_TEST_HTTPS  the same nginx over HTTPS, with the test CA as "cacert.pem" beside us
--   ZANT_TEST_SLOW   an address that answers "late" after half a second
--   ZANT_TEST_ENDLESS_BODY, ZANT_TEST_ENDLESS_HEADERS  addresses whose answer never ends: a
--                    chunked body, or header lines

local HTTP = assert(os.getenv("ZANT_TEST_HTTP"), "ZANT_TEST_HTTP not set")
local HTTPS = assert(os.getenv("ZANT_TEST_HTTPS"), "ZANT_TEST_HTTPS not set")
local SLOW = assert(os.getenv("ZANT_TEST_SLOW"), "ZANT_TEST_SLOW not set")
local ENDLESS_BODY = assert(os.getenv("ZANT_TEST_ENDLESS_BODY"), "ZANT_TEST_ENDLESS_BODY not set")
local ENDLESS_HEADERS = assert(os.getenv("ZANT_TEST_ENDLESS_HEADERS"), "ZANT_TEST_ENDLESS_HEADERS not set")
local DATA_JSON = '{"name":"zant","list":[1,2,3]}'

-- Sends one request and answers what the handler saw (the object is released after it, unless
-- options.keep: then it is the caller's to release).
local function fetch(method, url, options)
    options = options or {}
    local xhr = cc.XMLHttpRequest:new()
    if options.keep then
        xhr:retain()
    end
    xhr:open(method, url)
    if options.responseType then
        xhr.responseType = options.responseType
    end
    for _, header in ipairs(options.headers or {}) do
        xhr:setRequestHeader(header[1], header[2])
    end
    local seen
    xhr:registerScriptHandler(function()
        seen = {
            readyState = xhr.readyState, status = xhr.status, statusText = xhr.statusText,
            text = xhr.responseText, response = xhr.response, all = xhr:getAllResponseHeaders(),
            contentType = xhr:getResponseHeader("Content-Type"),
            lowerCase = xhr:getResponseHeader("content-type"),
            twice = xhr:getResponseHeader("X-Twice"),
        }
    end)
    if options.body then
        xhr:send(options.body)
    else
        xhr:send()
    end
    assert(testkit.stepUntil(function() return seen ~= nil end), "no answer from " .. url)
    return seen, xhr
end

testkit.test("a .json address gives the body as the JSON response once done", function()
    local seen = fetch("GET", HTTP .. "/data.json")
    assert(seen.readyState == 4 and seen.status == 200, seen.status)
    assert(seen.statusText == "200 OK", seen.statusText)
    assert(seen.response == DATA_JSON and seen.text == DATA_JSON)
    assert(seen.contentType == "application/json", seen.contentType)
    assert(seen.lowerCase == nil, "header names are matched exactly")
end)

testkit.test("text and byte-array responses", function()
    local text = fetch("GET", HTTP .. "/hello.txt")
    assert(text.response == "hello" and text.text == "hello")
    local bytes = fetch("GET", HTTP .. "/bytes.bin", { responseType = 1 })
    assert(type(bytes.response) == "table" and #bytes.response == 3)
    assert(bytes.response[1] == 0 and bytes.response[2] == 1 and bytes.response[3] == 255)
end)

testkit.test("a response too long for a byte array is text only, and said so", function()
    -- A byte array costs the script 16 bytes of Lua memory per byte: 4 MiB is the longest.
    local seen
    local lines = testkit.captureLog(function()
        seen = fetch("GET", HTTP .. "/long.bin", { responseType = 1 })
    end)
    assert(seen.readyState == 4 and seen.status == 200 and #seen.text == 4 * 1024 * 1024 + 1)
    assert(seen.response == nil, "built as an array")
    local expected = "XMLHttpRequest: a response of 4194305 bytes is too long for a byte array (at most 4194304)"
    assert(table.concat(lines, "\n"):find(expected, 1, true), table.concat(lines, "\n"))
end)

testkit.test("the four methods reach the server", function()
    for _, method in ipairs({ "GET", "POST", "PUT", "DELETE", "get", "post", "put", "delete" }) do
        local seen = fetch(method, HTTP .. "/method")
        assert(seen.status == 200 and seen.text == method:upper(), method .. " -> " .. seen.text)
    end
end)

testkit.test("a method outside the eight known spellings is refused before sending", function()
    local seen = fetch("patch", HTTP .. "/data.json")
    assert(seen.readyState == 1 and seen.status == 0 and seen.statusText == "")
    assert(seen.response == nil, "the failed request has no JSON response")
end)

testkit.test("bodies are sent only with POST and PUT", function()
    local expected = { GET = "GET:", POST = "POST:payload", PUT = "PUT:payload", DELETE = "DELETE:" }
    for method, answer in pairs(expected) do
        local seen = fetch(method, HTTP .. "/body", { body = "payload" })
        assert(seen.text == answer, method .. " -> " .. seen.text)
    end
end)

testkit.test("a request header set twice goes out once with both values", function()
    local seen = fetch("GET", HTTP .. "/headers", { headers = { { "X-Foo", "first" }, { "X-Foo", "second" } } })
    assert(seen.text == "first,second", seen.text)
end)

testkit.test("all response headers: name order, one line each, no carriage return", function()
    local seen = fetch("GET", HTTP .. "/hello.txt")
    assert(not seen.all:find("\r"), "carriage return kept")
    assert(seen.all:find("Content-Type: text/plain\n", 1, true), seen.all)
    assert(seen.all:find("Content-Length: 5\n", 1, true), seen.all)
    local previous = ""
    for name, value in seen.all:gmatch("([^\n]-): ([^\n]*)\n") do
        assert(name > previous, "names out of order: " .. seen.all)
        assert(value ~= "" and not value:find("^ "), name)
        previous = name
    end
    assert(seen.twice == nil)
    local twice = fetch("GET", HTTP .. "/twice")
    assert(twice.twice == "two", "a repeated response header keeps its last value")
end)

testkit.test("statuses other than 200 leave the request unfinished", function()
    for _, case in ipairs({ { "/missing.txt", "404 Not Found" }, { "/created", "201 Created" }, { "/broken", "500 Internal Server Error" } }) do
        local seen = fetch("GET", HTTP .. case[1])
        assert(seen.readyState == 1 and seen.status == 0, case[1])
        assert(seen.text == "" and seen.statusText == case[2], case[1] .. ": " .. seen.statusText)
    end
end)

testkit.test("HTTPS with the bundle beside the program", function()
    local seen = fetch("GET", HTTPS .. "/hello.txt")
    assert(seen.status == 200 and seen.text == "hello")
end)

testkit.test("a sent request lives until its response and is released after it", function()
    local xhr = cc.XMLHttpRequest:new()
    xhr:open("GET", SLOW)
    local answered = false
    xhr:registerScriptHandler(function() answered = xhr.responseText end)
    xhr:send()
    testkit.stepFrames(3)  -- past the end of the frame that would have freed it
    assert(not testkit.isNull(xhr) and not answered)
    assert(testkit.stepUntil(function() return answered end), "no answer")
    assert(answered == "late")
    testkit.stepFrames(1)
    assert(testkit.isNull(xhr))
end)

testkit.test("abort before the response: no handler call, ready state 0", function()
    local xhr = cc.XMLHttpRequest:new()
    xhr:open("GET", SLOW)
    local called = false
    xhr:registerScriptHandler(function() called = true end)
    xhr:send()
    xhr:abort()
    assert(xhr.readyState == 0)
    assert(testkit.stepUntil(function() return testkit.isNull(xhr) end), "never released")
    assert(not called)
end)

testkit.test("an answer that never ends fails soon as one without status, told once", function()
    local cases = {
        { ENDLESS_BODY, "HttpClient: response larger than 67108864 bytes - request failed" },
        { ENDLESS_HEADERS, "HttpClient: response headers larger than 262144 bytes - request failed" },
    }
    for _, case in ipairs(cases) do
        local xhr = cc.XMLHttpRequest:new()
        xhr:open("GET", case[1])
        xhr.responseType = 4
        local calls, seen = 0, nil
        xhr:registerScriptHandler(function()
            calls = calls + 1
            seen = { readyState = xhr.readyState, status = xhr.status, statusText = xhr.statusText,
                     text = xhr.responseText, response = xhr.response, all = xhr:getAllResponseHeaders() }
        end)
        xhr:send()
        local lines = testkit.captureLog(function()
            assert(testkit.stepUntil(function() return calls > 0 end, 20), "not stopped in time: " .. case[1])
        end)
        assert(table.concat(lines, "\n"):find(case[2], 1, true), table.concat(lines, "\n"))
        assert(seen.readyState == 1 and seen.status == 0 and seen.statusText == "", case[1])
        assert(seen.text == "" and seen.response == nil and seen.all == "", case[1])
        testkit.stepFrames(3)
        assert(calls == 1, "told " .. calls .. " times")
        assert(testkit.isNull(xhr), "not released")
    end
end)

-- A header value is copied before it is pushed: Lua collects first, and a finalizer that sends
-- the request again clears the headers the value was read from.
testkit.test("a header asked for while a finalizer sends again is answered whole", function()
    local kit = dofile(debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$") .. "/../helpers/scene_kit.lua")
    kit.eachCollection("a header", 32, function(nth)
        local _, xhr = fetch("GET", HTTP .. "/data.json", { keep = true })
        local changed, ok, answer = kit.releaseAtNthCollection(nth, function() xhr:send() end, function()
            return xhr:getResponseHeader("Content-Type")
        end)
        xhr:release()
        assert(ok, tostring(answer))
        assert(answer == nil or answer == "application/json", string.format("%q", tostring(answer)))
        return changed
    end)
end)
