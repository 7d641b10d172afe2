-- Helpers the binding test files share: dofile(here .. "/helpers/scene_kit.lua").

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

-- Runs f inside a node-event handler, the way the client runs scripts (a call through the Lua
-- stack, so engine assertions become Lua errors); answers what pcall(f) answered.
function kit.in_handler(f)
    local node = cc.Node:create()
    local results
    node:registerScriptHandler(function() results = { pcall(f) } end)
    testkit.sendScriptEvent(0, node, 0)
    node:unregisterScriptHandler()
    assert(results, "the handler did not run")
    return unpack(results)
end

-- A builder node graph file holding `root` (JSON text); answers its path, also noted in `written`
-- for the test to remove.
function kit.graph_file(written, root)
    local path = os.tmpname()
    written[#written + 1] = path
    local file = assert(io.open(path, "w"))
    file:write('{"format": "zant-ccb", "version": 1, "root": ' .. root .. '}')
    file:close()
    return path
end

-- A new scene, made the running one.
function kit.running_scene()
    local scene = cc.Scene:create()
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(2)
    return scene
end

-- A new physics scene, made the running one; answers it, its world and add(body, x, y [, tag]),
-- which puts a new node carrying the body at (x, y) into the scene and answers the node.
function kit.physics_scene()
    local director = cc.Director:getInstance()
    local scene = cc.Scene:createWithPhysics()
    if director:getRunningScene() then
        director:replaceScene(scene)
    else
        director:runWithScene(scene)
    end
    testkit.stepFrames(1)
    assert(director:getRunningScene() == scene)
    local function add(body, x, y, tag)
        local node = cc.Node:create()
        node:setPosition(x, y)
        node:setPhysicsBody(body)
        body:setTag(tag or 0)
        scene:addChild(node)
        return node
    end
    return scene, scene:getPhysicsWorld(), add
end

-- One touch (id 1) through the event dispatcher at a point in GL coordinates (origin at the
-- bottom left); phase 0 began, 1 moved, 2 ended, 3 cancelled.
function kit.touch(phase, x, y)
    local height = cc.Director:getInstance():getWinSize().height
    testkit.dispatchTouches(phase, { { 1, x, height - y } })
end

function kit.tap(x, y)
    kit.touch(0, x, y)
    kit.touch(2, x, y)
end

-- Reads what a non-blocking LuaSocket client receives into buffer.text, a frame at a time, until
-- the text holds `pattern` (10 s at most); `chunk` bytes a read (4096 unless given).
function kit.read_until(client, buffer, pattern, chunk)
    local found = testkit.stepUntil(function()
        local data, _, partial = client:receive(chunk or 4096)
        buffer.text = buffer.text .. (data or partial or "")
        return buffer.text:find(pattern, 1, true) ~= nil
    end, 10)
    assert(found, "never got " .. pattern .. " in " .. #buffer.text .. " bytes: " .. buffer.text:sub(1, 200))
end

-- Runs `call()` with a full collection at every allocation and a finalizer at each that runs
-- `release` at the `nth` one. Answers whether it ran, and call's own answers under pcall.
function kit.releaseAtNthCollection(nth, release, call)
    local seen, released, stopped = 0, false, false
    local gc = {}
    gc.__gc = function()
        if stopped then
            return
        end
        seen = seen + 1
        if seen == nth then
            released = true
            release()
        else
            -- the next finalizer, for the next collection
            debug.setmetatable(newproxy(false), gc)
        end
    end
    local proxy = newproxy(false)
    debug.setmetatable(proxy, gc)
    local pause, stepmul = collectgarbage("setpause", 0), collectgarbage("setstepmul", 1000000)
    -- A collection ends with the next one due at once, from the first allocation on.
    collectgarbage("collect")
    proxy = nil
    local results = { pcall(call) }
    collectgarbage("setpause", pause)
    collectgarbage("setstepmul", stepmul)
    -- A finalizer still pending ends the chain.
    stopped = true
    collectgarbage("collect")
    return released, unpack(results, 1, table.maxn(results))
end

-- Calls try(nth) for nth = 1, 2 ... (at most `limit` times) until it answers false: the call it
-- tried made fewer collections than nth, so every one has been tried. Checks that there was more
-- than one.
function kit.eachCollection(what, limit, try)
    local landed = 0
    for nth = 1, limit do
        if not try(nth) then
            break
        end
        landed = landed + 1
    end
    assert(landed > 1, what .. ": the call made " .. landed .. " collections")
end

return kit
