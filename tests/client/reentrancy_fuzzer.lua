-- Every kind of callback a script receives (a call into Lua from inside a binding among them),
-- its handler tearing down the node that delivers it, the node's parent, the scene, the listener
-- or what the binding read: the node tree stays consistent, nothing freed is used (the sanitizer
-- build checks the memory), every frame ends in time and the director goes on to the next scene.
-- The seed is printed first; another seed by hand:
--   ZANT_BINDING_FUZZ_SEED=7 tests/bin/zant-client-lua-test .../tests/client/reentrancy_fuzzer.lua

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local reentrancy = dofile(here .. "/../bindings/fuzz/reentrancy.lua")

testkit.test("handlers that tear down what delivers them leave the tree consistent", function()
    local fuzzer = reentrancy.new({ driver = testkit, rounds = 3000, seconds = 20 })
    fuzzer:run()
    fuzzer:report()
    assert(fuzzer.rounds > 0, "no round ran")
end)
