-- One frame fires a scheduler entry a bounded number of times, however small its interval or
-- large the time scale, and the rest of the frame's time is dropped; intervals and time scales
-- that are not finite numbers are refused.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

local scheduler = cc.Director:getInstance():getScheduler()
-- The most firings of one entry in one frame.
local MOST = 100

local function counting(interval)
    local state = { calls = 0 }
    state.entry = scheduler:scheduleScriptFunc(function() state.calls = state.calls + 1 end, interval, false)
    return state
end

testkit.test("a tiny interval fires a bounded number of times per frame", function()
    local state = counting(1e-10)
    testkit.stepFrames(1, 1 / 60)
    assert(state.calls == MOST, state.calls)
    testkit.stepFrames(2, 1 / 60)
    assert(state.calls == 3 * MOST, state.calls)
    scheduler:unscheduleScriptEntry(state.entry)
end)

testkit.test("a huge time scale fires a bounded number of times per frame", function()
    local state = counting(0.1)
    scheduler:setTimeScale(1e9)
    testkit.stepFrames(2, 1 / 60)
    scheduler:setTimeScale(1)
    assert(state.calls == 2 * MOST, state.calls)
    -- The dropped time is gone: at scale 1 the next firing is an interval away.
    testkit.stepFrames(5, 1 / 60)
    assert(state.calls == 2 * MOST, state.calls)
    testkit.stepFrames(3, 1 / 60)
    assert(state.calls == 2 * MOST + 1, state.calls)
    scheduler:unscheduleScriptEntry(state.entry)
end)

testkit.test("intervals and time scales that are not finite raise", function()
    local handlers = testkit.registryCount("toluafix_refid_function_mapping")
    for _, bad in ipairs({ math.huge, -math.huge, 0 / 0, 1e300 }) do
        kit.expect_error("cc.Scheduler:scheduleScriptFunc: argument 2 is out of range: " .. tostring(bad),
            scheduler.scheduleScriptFunc, scheduler, function() end, bad, false)
        kit.expect_error("cc.Scheduler:setTimeScale: argument 1 is out of range: " .. tostring(bad),
            scheduler.setTimeScale, scheduler, bad)
    end
    assert(scheduler:getTimeScale() == 1)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == handlers)
end)
