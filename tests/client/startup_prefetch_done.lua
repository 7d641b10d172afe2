-- A prefetch that finished before the call: the answer is delivered on the next frame from a
-- scheduler entry that removes itself. The log printer fails throughout: logging never breaks
-- the script.

local here = debug.getinfo(1, "S").source:match("^@(.*/)")
local fakes = dofile(here .. "lua-support/startup_fakes.lua")
fakes.useHandFinishedRequests()

fakes.writeGateway("http://gw.test/api")
local printed = 0
release_print = function()
    printed = printed + 1
    error("printer broken")
end
local TarnTools = fakes.installTarnTools()
require("TarnTools")

testkit.test("delivered on the next frame, once", function()
    fakes.requests[1]:finish(200, '{"Res":"r"}')
    local received = 0
    TarnTools.httpGetJson("http://gw.test/api", function(data)
        assert(data.Res == "r")
        received = received + 1
    end)
    assert(received == 0, "delivered before the next frame")
    testkit.stepFrames(1)
    assert(received == 1)
    testkit.stepFrames(3)
    assert(received == 1, "the scheduler entry stayed")
    assert(#fakes.network == 0)
    assert(printed >= 3, "the script did not log")
end)
