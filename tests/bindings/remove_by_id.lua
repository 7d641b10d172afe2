-- Removals by an id that no entry can have (negative, not a number, beyond the id's type): they
-- match nothing and raise nothing, and the entries that exist go on; the real id still removes.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local write_wav = dofile(here .. "/helpers/wav_file.lua")

local SOUND = os.tmpname() .. ".wav"
write_wav(SOUND, 0.2, 8000)

local NO_ENTRY_IDS = { -1, 1e20, 0 / 0, 2 ^ 53, -2 ^ 53, math.huge, -math.huge, 2 ^ 32 }

-- Each kind of entry: make(), answering the entry's id, remove(id), and alive(id) after a few frames.
local kinds = {
    {
        name = "cc.Scheduler:unscheduleScriptEntry",
        make = function(state)
            state.calls = 0
            return cc.Director:getInstance():getScheduler():scheduleScriptFunc(function()
                state.calls = state.calls + 1
            end, 0, false)
        end,
        remove = function(_, id) cc.Director:getInstance():getScheduler():unscheduleScriptEntry(id) end,
        alive = function(state)
            local before = state.calls
            testkit.stepFrames(2)
            return state.calls == before + 2
        end,
    },
    {
        name = "ccexp.AudioEngine:stop",
        make = function() return ccexp.AudioEngine:play2d(SOUND, true) end,
        remove = function(_, id) ccexp.AudioEngine:stop(id) end,
        alive = function(_, id)
            testkit.stepFrames(2)
            -- Decoded off the main thread: a new sound may still be starting.
            testkit.stepUntil(function() return ccexp.AudioEngine:getState(id) ~= 0 end, 5)
            return ccexp.AudioEngine:getState(id) == 1 and ccexp.AudioEngine:getPlayingAudioCount() == 1
        end,
    },
    {
        name = "sp.SkeletonAnimation:clearTrack",
        make = function(state)
            local scene = kit.running_scene()
            state.node = sp.SkeletonAnimation:create(here .. "/skeleton/hero.json", "hero.atlas")
            scene:addChild(state.node)
            state.ends = 0
            state.node:registerSpineEventHandler(function() state.ends = state.ends + 1 end, 1)
            state.node:setAnimation(0, "walk", true)
            return 0
        end,
        remove = function(state, id) state.node:clearTrack(id) end,
        alive = function(state)
            testkit.stepFrames(2, 0.125)
            return state.ends == 0
        end,
    },
}

testkit.test("an id no entry can have removes nothing and raises nothing", function()
    for _, kind in ipairs(kinds) do
        local state = {}
        local id = kind.make(state)
        assert(kind.alive(state, id), kind.name .. ": alive from the start")
        for _, bad in ipairs(NO_ENTRY_IDS) do
            local ok, err = pcall(kind.remove, state, bad)
            assert(ok, kind.name .. "(" .. tostring(bad) .. "): " .. tostring(err))
            assert(kind.alive(state, id), kind.name .. "(" .. tostring(bad) .. ") removed the entry")
        end
        kind.remove(state, id)
        assert(not kind.alive(state, id), kind.name .. ": the entry's own id removes it")
    end
end)

testkit.test("an id that is no number still raises", function()
    kit.expect_errors({
        { ccexp.AudioEngine.stop, { ccexp.AudioEngine, {} }, "invalid arguments in function 'ccexp.AudioEngine:stop'" },
        { ccexp.AudioEngine.stop, { ccexp.AudioEngine }, "ccexp.AudioEngine:stop has wrong number of arguments: 0, was expecting 1\n" },
    })
end)

testkit.test("the sound file is removed", function()
    assert(os.remove(SOUND))
end)
