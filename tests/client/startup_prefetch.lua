-- The gateway prefetch while it runs: the first matching httpGetJson waits for it, a second
-- one goes to the network at once, a different address bypasses it, and the answer is served
-- once.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local fakes = dofile(here .. "lua-support/startup_fakes.lua")
fakes.useHandFinishedRequests()

fakes.writeGateway("  http://gw.test/api \t second-word\n")
local TarnTools = fakes.installTarnTools()
require("TarnTools")
local request = fakes.requests[1]

testkit.test("requiring TarnTools starts one prefetch of the gateway's first word", function()
    assert(#fakes.requests == 1 and request.sent)
    assert(request.method == "GET" and request.url == "http://gw.test/api" and request.responseType == 4)
    assert(fakes.logged("prefetch start http://gw.test/api"))
    package.loaded.TarnTools = nil
    require("TarnTools")
    assert(#fakes.requests == 1, "a second require started another prefetch")
end)

testkit.test("waiting, bypassing, delivering once", function()
    local received = {}
    local function onSuccess(data) received[#received + 1] = data end
    local function onError() error("the prefetch path never reports network errors") end

    TarnTools.httpGetJson("http://gw.test/api/", onSuccess, onError)  -- differs by a slash
    assert(#fakes.network == 1 and fakes.network[1].url == "http://gw.test/api/")

    assert(TarnTools.httpGetJson("http://gw.test/api", onSuccess, onError) == nil)
    assert(#fakes.network == 1 and #received == 0, "the first matching call must wait")

    TarnTools.httpGetJson("http://gw.test/api", onSuccess, onError)
    assert(#fakes.network == 2, "the second matching call goes to the network at once")

    request:finish(200, '{"Res":"http://res.test/list"}')
    assert(fakes.logged("prefetch done status=200 bytes=30"))
    assert(#received == 1 and received[1].Res == "http://res.test/list")
    assert(fakes.logged("GW recv (prefetched)"))

    TarnTools.httpGetJson("http://gw.test/api", onSuccess, onError)
    assert(#fakes.network == 3 and #received == 1, "the answer serves one call only")
end)
