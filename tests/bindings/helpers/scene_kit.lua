-- Helpers the studio and skeleton test files share: dofile(here .. "/helpers/scene_kit.lua").

local kit = {}

-- Calls f(...) and checks that it raises an error ending with `message`.
function kit.expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

-- Checks each {function, {arguments}, message} case.
function kit.expect_errors(cases)
    for _, case in ipairs(cases) do kit.expect_error(case[3], case[1], unpack(case[2])) end
end

-- A new scene, made the running one.
function kit.running_scene()
    local scene = cc.Scene:create()
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(2)
    return scene
end

return kit
