-- A prefetch whose answer cannot be used (failed request, not JSON) falls back to the
-- network call with the caller's functions; the error function is never called from it.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local fakes = dofile(here .. "lua-support/startup_fakes.lua")
fakes.useHandFinishedRequests()

fakes.writeGateway("http://gw.test/api")
local TarnTools = fakes.installTarnTools()
require("TarnTools")

testkit.test("an unusable answer goes to the network", function()
    local onSuccess = function() error("no data was decoded") end
    local onError = function() error("never called from the prefetch path") end
    TarnTools.httpGetJson("http://gw.test/api", onSuccess, onError)
    fakes.requests[1]:finish(0, nil)
    assert(fakes.logged("prefetch done status=0 bytes=-1"))
    assert(fakes.logged("prefetch khong dung duoc (status=0) -> tai lai qua mang"))
    assert(#fakes.network == 1)
    assert(fakes.network[1].url == "http://gw.test/api" and fakes.network[1].onSuccess == onSuccess
        and fakes.network[1].onError == onError)
end)
