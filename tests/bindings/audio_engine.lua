-- "ccexp.AudioEngine": a real 0.2 s sound file, written here, is decoded off the main thread
-- (play2d answers at once), then finishes once after its length (heard when an output device
-- opens, timed on the clock otherwise) and calls its handler with the id and the path; a header
-- that claims gigabytes of samples is refused before they are allocated; the audio profile's
-- fields.

local socket = require("socket")

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local write_wav = dofile(here .. "/helpers/wav_file.lua")
local kit = dofile(here .. "/helpers/scene_kit.lua")

local SOUND = os.tmpname() .. ".wav"
write_wav(SOUND, 0.2, 8000)

-- A FLAC stream header alone, 42 bytes: stereo, 16 bits, 655350 Hz, 600 s; 1.5 GB once decoded.
local HUGE_FLAC = os.tmpname() .. ".flac"
do
    local file = assert(io.open(HUGE_FLAC, "wb"))
    file:write("fLaC\128\0\0\34\16\0\16\0\0\0\0\0\0\0\159\255\98\240\23\111\232\144", string.rep("\0", 16))
    file:close()
end

local INITIALIZING, PLAYING = 0, 1

local function handlers()
    return testkit.registryCount("toluafix_refid_function_mapping")
end

testkit.test("a sound finishes once, after its length, with its id and path", function()
    local before = handlers()
    local id = ccexp.AudioEngine:play2d(SOUND)
    local started = socket.gettime()
    assert(id >= 0)
    assert(ccexp.AudioEngine:getState(id) == INITIALIZING, "decoding until a frame starts it")
    assert(ccexp.AudioEngine:getDuration(id) == -1, "no duration before it is decoded")
    local calls = {}
    ccexp.AudioEngine:setFinishCallback(id, function(...) calls[#calls + 1] = { ... } end)
    assert(handlers() == before + 1)
    assert(testkit.stepUntil(function() return ccexp.AudioEngine:getState(id) == PLAYING end, 5), "started")
    assert(math.abs(ccexp.AudioEngine:getDuration(id) - 0.2) < 1e-3)
    assert(testkit.stepUntil(function() return #calls > 0 end, 5), "the sound finished")
    local elapsed = socket.gettime() - started
    assert(elapsed >= 0.19, "finished after " .. elapsed .. " s")
    testkit.stepFrames(5)
    assert(#calls == 1, "once")
    assert(calls[1][1] == id and calls[1][2] == SOUND and #calls[1] == 2)
    assert(ccexp.AudioEngine:getState(id) == -1, "gone")
    assert(handlers() == before, "the handler is let go after its call")
end)

testkit.test("a second sound without a new callback calls nothing; unknown ids let the handler go", function()
    local before = handlers()
    local called = false
    local id = ccexp.AudioEngine:play2d(SOUND, false, 0.5)
    assert(testkit.stepUntil(function() return ccexp.AudioEngine:getState(id) == -1 end, 5))
    ccexp.AudioEngine:setFinishCallback(id, function() called = true end)
    ccexp.AudioEngine:setFinishCallback(987654, function() called = true end)
    testkit.stepFrames(3)
    assert(not called and handlers() == before)
    assert(ccexp.AudioEngine:play2d("no/such/sound.wav") == -1)
    local stopped = ccexp.AudioEngine:play2d(SOUND, true)
    ccexp.AudioEngine:stop(stopped)
    assert(ccexp.AudioEngine:getState(stopped) == -1 and ccexp.AudioEngine:getPlayingAudioCount() == 0)
end)

-- A handler that keeps a value of its own alive: `alive()` answers whether the value still is,
-- after full collections.
local function handler_keeping_a_value()
    local kept = setmetatable({}, { __mode = "v" })
    local value = { string.rep("x", 1024) }
    kept[1] = value
    return function() return value end, function()
        collectgarbage("collect")
        collectgarbage("collect")
        return kept[1] ~= nil
    end
end

-- How a sound's handler comes to be one the engine can no longer call: `drop(id)` after the
-- handler is set, with another sound playing that keeps its own handler unless `all` says the
-- drop ends every sound.
local dropping = {
    { "stop", drop = function(id) ccexp.AudioEngine:stop(id) end },
    { "stopAll", all = true, drop = function() ccexp.AudioEngine:stopAll() end },
    { "a new callback", drop = function(id) ccexp.AudioEngine:setFinishCallback(id, function() end) end },
    { "end", all = true, drop = function() ccexp.AudioEngine["end"](ccexp.AudioEngine) end },
}

testkit.test("the handler of a sound that cannot finish any more is let go", function()
    for _, case in ipairs(dropping) do
        local before = handlers()
        local handler, alive = handler_keeping_a_value()
        local id = ccexp.AudioEngine:play2d(SOUND, true)
        ccexp.AudioEngine:setFinishCallback(id, handler)
        local otherHandler, otherAlive = handler_keeping_a_value()
        local other = ccexp.AudioEngine:play2d(SOUND, true)
        ccexp.AudioEngine:setFinishCallback(other, otherHandler)
        handler, otherHandler = nil, nil
        testkit.stepFrames(2)
        assert(alive() and otherAlive(), case[1] .. ": a sound that may still finish keeps its handler")
        case.drop(id)
        assert(not alive(), case[1] .. ": the handler outlived its sound")
        assert(otherAlive() == not case.all, case[1] .. ": the other sound's handler")
        ccexp.AudioEngine:stopAll()
        assert(not otherAlive() and handlers() == before, case[1])
    end
end)

testkit.test("the handler of a sound that never started, or finished, is let go", function()
    local before = handlers()
    local refused, refusedAlive = handler_keeping_a_value()
    local finished, finishedAlive = handler_keeping_a_value()
    local calls = { n = 0 }
    local function counting(handler)
        return function(...)
            calls.n = calls.n + 1
            return handler(...)
        end
    end
    local huge = ccexp.AudioEngine:play2d(HUGE_FLAC)
    ccexp.AudioEngine:setFinishCallback(huge, refused)
    local id = ccexp.AudioEngine:play2d(SOUND)
    ccexp.AudioEngine:setFinishCallback(id, counting(finished))
    refused, finished = nil, nil
    testkit.captureLog(function()
        assert(testkit.stepUntil(function()
            return calls.n > 0 and ccexp.AudioEngine:getPlayingAudioCount() == 0
        end, 5))
    end)
    testkit.stepFrames(3)
    assert(calls.n == 1, "a finished sound calls its handler once")
    assert(not refusedAlive() and not finishedAlive() and handlers() == before)
end)

-- Letting a handler go may run the script (a finalizer at any allocation), which may end the
-- engine and play again while the engine drops the handler.
testkit.test("a finalizer that ends the engine while it lets a handler go", function()
    for _, case in ipairs(dropping) do
        kit.eachCollection(case[1], 64, function(nth)
            local ids = {}
            for i = 1, 3 do
                ids[i] = ccexp.AudioEngine:play2d(SOUND, true)
                ccexp.AudioEngine:setFinishCallback(ids[i], function() return ids end)
            end
            local released, ok, err = kit.releaseAtNthCollection(nth, function()
                ccexp.AudioEngine["end"](ccexp.AudioEngine)
                ccexp.AudioEngine:play2d(SOUND)
            end, function() case.drop(ids[1]) end)
            assert(ok, err)
            testkit.stepFrames(2)
            ccexp.AudioEngine["end"](ccexp.AudioEngine)
            return released
        end)
    end
end)

testkit.test("a header claiming more samples than the limit is refused before they are allocated", function()
    local id
    local finished = false
    local log = testkit.captureLog(function()
        id = ccexp.AudioEngine:play2d(HUGE_FLAC)
        assert(id >= 0 and ccexp.AudioEngine:getState(id) == INITIALIZING, "play2d answers before decoding")
        ccexp.AudioEngine:setFinishCallback(id, function() finished = true end)
        assert(testkit.stepUntil(function() return ccexp.AudioEngine:getState(id) == -1 end, 5), "refused")
    end)
    local text = table.concat(log, "\n")
    assert(text:find("decoded size of 1572840000 bytes exceeds the limit of 134217728 bytes", 1, true), text)
    assert(text:find(HUGE_FLAC, 1, true), "the log names the file: " .. text)
    assert(ccexp.AudioEngine:getPlayingAudioCount() == 0)
    testkit.stepFrames(3)
    assert(not finished, "a refused sound does not finish")
end)

testkit.test("the audio profile's fields", function()
    local profile = ccexp.AudioEngine:getDefaultProfile()
    assert(tolua.type(profile) == "ccexp.AudioProfile")
    assert(profile.name == "" and profile.maxInstances == 0 and profile.minDelay == 0)
    profile.name = "ui"
    assert(profile.name == "ui")
    profile.name = 12
    assert(profile.name == "12")
    profile.name = {}
    assert(profile.name == "12", "a value without a string form leaves the name")
    profile.minDelay = 0.25
    assert(profile.minDelay == 0.25)
    profile.minDelay = 0
    profile.maxInstances = 2.9
    assert(profile.maxInstances == 2)
    local ok, err = pcall(function() profile.maxInstances = -1 end)
    assert(not ok and err:find("out of range", 1, true), err)
    profile.maxInstances = 1
    local first = ccexp.AudioEngine:play2d(SOUND)
    assert(first >= 0 and ccexp.AudioEngine:play2d(SOUND) == -1, "one instance at a time")
    ccexp.AudioEngine:stop(first)
    profile.maxInstances = 0
    profile.name = ""
end)

testkit.test("the default profile a script keeps outlives the engine's end", function()
    local profile = ccexp.AudioEngine:getDefaultProfile()
    profile.maxInstances = 3
    profile.name = "kept"
    ccexp.AudioEngine["end"](ccexp.AudioEngine)
    assert(profile.maxInstances == 0 and profile.name == "", "end gives the profile its first values back")
    profile.minDelay = 0.5
    assert(ccexp.AudioEngine:getDefaultProfile().minDelay == 0.5, "the profile is still the engine's")
    profile.minDelay = 0
end)

testkit.test("the sound files are removed", function()
    assert(os.remove(SOUND))
    assert(os.remove(HUGE_FLAC))
end)
