-- Every function the client's Lua state offers, called with hostile receivers and arguments from
-- inside the running scene's handlers: nothing crashes, hangs or runs out of memory (the
-- sanitizer build checks the memory). The seed is printed first; ZANT_BINDING_FUZZ_SEED replays it.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local binding_fuzzer = dofile(here .. "/../bindings/fuzz/binding_fuzzer.lua")

testkit.test("hostile calls from the running scene leave the client running", function()
    local fuzzer = binding_fuzzer.new({ calls = 60000, seconds = 35 })
    repeat
        fuzzer:frame(function() testkit.stepFrames(1) end)
    until fuzzer:finished()
    fuzzer:report()
    assert(fuzzer.calls > 0, "no call was made")
    -- The director still runs a frame of a fresh scene.
    local engine = binding_fuzzer.engine
    engine.replaceScene(engine.director(), engine.createScene(cc.Scene))
    testkit.stepFrames(2)
end)

testkit.test("a call that loops gives up on its instruction budget", function()
    local fuzzer = binding_fuzzer.new({ calls = 1 })
    local ok, err = fuzzer:guarded(function() while true do end end)
    assert(not ok and err:find("instruction budget"), tostring(err))
    assert(fuzzer.gaveUp == 1 and debug.gethook() == nil)
end)
