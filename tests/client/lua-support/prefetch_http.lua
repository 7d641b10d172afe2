-- Run by startup_prefetch_http.cpp against a local HTTP server: the gateway named in the
-- gateway file is fetched for real when TarnTools is first required, and the first matching
-- httpGetJson is served from it ("served"), or goes to the network when the answer is not
-- usable ("fallback"). ZANT_TEST_GATEWAY_URL and ZANT_TEST_EXPECT say which.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local fakes = dofile(here .. "startup_fakes.lua")  -- the engine's own cc.XMLHttpRequest stays

local url = assert(os.getenv("ZANT_TEST_GATEWAY_URL"))
local expect = assert(os.getenv("ZANT_TEST_EXPECT"))
fakes.writeGateway(url .. "\n")
local TarnTools = fakes.installTarnTools()
require("TarnTools")

testkit.test("gateway prefetch over HTTP: " .. expect, function()
    assert(cc.XMLHttpRequest and cc.XMLHttpRequest.new, "the engine's cc.XMLHttpRequest is not registered")
    assert(fakes.logged("prefetch start " .. url))
    local received = nil
    TarnTools.httpGetJson(url, function(data) received = data end)
    local finished = testkit.stepUntil(function() return received ~= nil or #fakes.network > 0 end, 20)
    assert(finished, "no answer within 20 s")
    if expect == "served" then
        assert(received and received.Res == "http://res.test/list.json" and #fakes.network == 0)
        assert(fakes.logged("prefetch done status=200 bytes=35"))
        assert(fakes.logged("GW recv (prefetched)"))
    else
        assert(received == nil and #fakes.network == 1 and fakes.network[1].url == url)
        assert(fakes.logged("prefetch done status=0 bytes=-1"), table.concat(fakes.logs, "\n"))
        assert(fakes.logged("prefetch khong dung duoc (status=0) -> tai lai qua mang"))
    end
end)
