-- A prefetch answer that is not the JSON expected (json.decode raises) falls back to the
-- network call.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local fakes = dofile(here .. "lua-support/startup_fakes.lua")
fakes.useHandFinishedRequests()

fakes.writeGateway("http://gw.test/api\n")
local TarnTools = fakes.installTarnTools()
require("TarnTools")

testkit.test("an answer json cannot decode goes to the network", function()
    TarnTools.httpGetJson("http://gw.test/api", function() error("no data was decoded") end)
    fakes.requests[1]:finish(200, "<html>")
    assert(fakes.logged("prefetch done status=200 bytes=6"))
    assert(fakes.logged("prefetch khong dung duoc (status=200) -> tai lai qua mang"))
    assert(#fakes.network == 1)
end)
