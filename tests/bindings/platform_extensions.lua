-- The scene, camera, console and platform extensions, driven from a script: results worked out by
-- hand, the wrong counts and arguments with their exact texts, and the console's commands run
-- from a real client on 127.0.0.1.

local socket = require("socket")
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local expect_error = kit.expect_error
local read_until = kit.read_until

local function count_text(name, given, expected, ending)
    return string.format("%s has wrong number of arguments: %d, was expecting %d%s", name, given, expected, ending)
end
local A, B, C, D = "\n", " \n", "\n ", ""

-- Within 1e-5, relative to the size of values beyond 1 (single-precision matrices).
local function near(actual, expected, what)
    for key, value in pairs(expected) do
        assert(math.abs(actual[key] - value) <= 1e-5 * math.max(1, math.abs(value)),
            string.format("%s: %s is %s, expected %s", what, key, tostring(actual[key]), value))
    end
end

-- A file of the given text in a fresh temporary place; its path.
local function temp_file(text)
    local path = os.tmpname()
    local file = assert(io.open(path, "wb"))
    file:write(text)
    file:close()
    return path
end

testkit.test("a scene made with physics has both worlds; a plain one has none", function()
    local scene = cc.Scene:createWithPhysics()
    assert(tolua.type(scene) == "cc.Scene")
    local world = scene:getPhysicsWorld()
    assert(tolua.type(world) == "cc.PhysicsWorld")
    near(world:getGravity(), { x = 0, y = -98 }, "2D gravity")
    assert(tolua.type(scene:getPhysics3DWorld()) == "cc.Physics3DWorld")
    local plain = cc.Scene:create()
    assert(plain:getPhysicsWorld() == nil and plain:getPhysics3DWorld() == nil and plain:getNavMesh() == nil)
end)

testkit.test("a scene holds the navigation mesh and the cameras it is given", function()
    local scene = cc.Scene:create()
    local mesh = cc.NavMesh:create("level.bin", "level.obj")
    assert(scene:setNavMesh(mesh) == scene)
    assert(scene:getNavMesh() == mesh and mesh:getNavFilePath() == "level.bin")
    assert(scene:setNavMesh(nil) == scene and scene:getNavMesh() == nil)
    local camera = cc.Camera:createOrthographic(200, 160, 1, 101)
    assert(scene:setNavMeshDebugCamera(camera) == scene and scene:setNavMeshDebugCamera(nil) == scene)
    assert(select("#", scene:setPhysics3DDebugCamera(camera)) == 0)
    assert(select("#", scene:setPhysics3DDebugCamera(nil)) == 0)
end)

testkit.test("scene: other objects and wrong counts", function()
    local scene = cc.Scene:create()
    local node = cc.Node:create()
    expect_error("invalid arguments in function 'lua_cocos2dx_Scene_setNavMesh'", scene.setNavMesh, scene, node)
    expect_error("invalid arguments in function 'lua_cocos2dx_Scene_setNavMeshDebugCamera'",
        scene.setNavMeshDebugCamera, scene, node)
    expect_error("invalid arguments in function 'cc.Scene:setPhysics3DDebugCamera'", scene.setPhysics3DDebugCamera,
        scene, node)
    expect_error(count_text("cc.Scene:createWithPhysics", 1, 0, C), cc.Scene.createWithPhysics, cc.Scene, 1)
    for _, name in ipairs({ "getPhysicsWorld", "getPhysics3DWorld", "getNavMesh" }) do
        expect_error(count_text("cc.Scene:" .. name, 1, 0, B), scene[name], scene, 1)
    end
    for _, name in ipairs({ "setNavMesh", "setNavMeshDebugCamera", "setPhysics3DDebugCamera" }) do
        expect_error(count_text("cc.Scene:" .. name, 0, 1, B), scene[name], scene)
    end
    expect_error("invalid 'cobj' in function 'cc.Scene:getNavMesh'", scene.getNavMesh, node)
end)

testkit.test("unproject in a viewport: orthographic and perspective", function()
    local flat = cc.Camera:createOrthographic(200, 160, 1, 101)
    near(flat:unproject({ width = 200, height = 160 }, { x = 50, y = 40, z = 0 }, {}), { x = 50, y = 120, z = -1 },
        "near plane")
    near(flat:unproject({ width = 200, height = 160 }, { x = 200, y = 160, z = 1 }, { x = 7 }),
        { x = 200, y = 0, z = -101 }, "far corner")
    flat:setPosition3D({ x = 0, y = 0, z = 10 })
    flat:lookAt({ x = 0, y = 0, z = 0 })
    near(flat:unproject({ width = 200, height = 160 }, { x = 50, y = 40, z = 0 }, {}), { x = 50, y = 120, z = 9 },
        "moved eye")
    local deep = cc.Camera:createPerspective(90, 1, 1, 100)
    near(deep:unproject({ width = 200, height = 200 }, { x = 0, y = 0, z = 0 }, {}), { x = -1, y = 1, z = -1 },
        "top left on the near plane")
    near(deep:unproject({ width = 200, height = 200 }, { x = 100, y = 100, z = 1 }, {}), { x = 0, y = 0, z = -100 },
        "centre on the far plane")
end)

testkit.test("unproject of a point uses the window size", function()
    local camera = cc.Camera:createOrthographic(200, 160, 1, 101)
    local size = cc.Director:getInstance():getWinSize()
    assert(size.width > 0 and size.height > 0)
    near(camera:unproject({ x = 10, y = 20, z = 0.5 }), camera:unproject(size, { x = 10, y = 20, z = 0.5 }, {}),
        "one argument")
end)

testkit.test("unproject: unreadable arguments and wrong counts", function()
    local camera = cc.Camera:createOrthographic(200, 160, 1, 101)
    local ok, err = pcall(camera.unproject, camera, 5)
    assert(not ok and err:find("function 'unproject'", 1, true) and err:find("argument #2 is 'number'", 1, true), err)
    assert(select("#", camera:unproject({ width = 1, height = 1 }, 5, {})) == 0)
    assert(select("#", camera:unproject({ width = 1, height = 1 }, {}, "dst")) == 0)
    assert(select("#", camera:unproject(nil, {}, {})) == 0)
    expect_error(count_text("cc.Camera:unproject", 2, 3, B), camera.unproject, camera, {}, {})
    expect_error(count_text("cc.Camera:unproject", 0, 3, B), camera.unproject, camera)
end)

testkit.test("an orbit camera's spherical coordinates", function()
    local cases = {
        { { 10, 0, 90, 0, 0, 0 }, { 10, math.pi / 2, 0 } },
        { { 5, 0, 60, 0, 90, 0 }, { 5, math.pi / 3, math.pi / 2 } },
        { { 2, 0, 0, 0, 0, 0 }, { 2, 0, 0 } },
    }
    for _, case in ipairs(cases) do
        local a = case[1]
        local orbit = cc.OrbitCamera:create(1, a[1], a[2], a[3], a[4], a[5], a[6])
        local r, zenith, azimuth = orbit:sphericalRadius(0, 0, 0)
        near({ r, zenith, azimuth }, case[2], "orbit of radius " .. a[1])
    end
    local orbit = cc.OrbitCamera:create(1, 1, 0, 0, 0, 0, 0)
    expect_error(count_text("cc.OrbitCamera:sphericalRadius", 2, 3, B), orbit.sphericalRadius, orbit, 1, 2)
    assert(select("#", orbit:sphericalRadius(1, {}, 2)) == 3, "a start value that is no number reads as 0")
    -- The reverse orbit starts where this one ends: a quarter turn of the azimuth back.
    local back = cc.OrbitCamera:create(1, 4, 2, 90, 0, 0, 90):reverse()
    assert(tolua.type(back) == "cc.OrbitCamera")
    near({ back:sphericalRadius(0, 0, 0) }, { 6, math.pi / 2, math.pi / 2 }, "reverse start")
    expect_error(count_text("cc.ActionCamera:reverse", 1, 0, B), back.reverse, back, 1)
end)

testkit.test("file contents, user defaults and wrong counts", function()
    local files = cc.FileUtils:getInstance()
    local path = temp_file("line one\nline two\0end")
    assert(files:getStringFromFile(path) == "line one\nline two\0end")
    os.remove(path)
    assert(files:getStringFromFile(path) == "")
    expect_error(count_text("cc.FileUtils:getStringFromFile", 0, 1, A), files.getStringFromFile, files)
    expect_error(count_text("cc.FileUtils:getStringFromFile", 1, 1, A), files.getStringFromFile, files, {})

    local defaults = cc.UserDefault:getInstance()
    assert(tolua.type(defaults) == "cc.UserDefault" and cc.UserDefault:getInstance() == defaults)
    expect_error(count_text("cc.UserDefault:getInstance", 1, 0, A), cc.UserDefault.getInstance, cc.UserDefault, 1)
end)

testkit.test("property files are read into objects that Lua owns", function()
    local path = temp_file(table.concat({
        "// a comment",
        "material wood : base",
        "{",
        "    shininess = 8",
        "    technique {",
        "        pass = first",
        "    }",
        "}",
        "",
    }, "\n"))
    local root = cc.Properties:createNonRefCounted(path)
    assert(tolua.type(root) == "cc.Properties" and root:getNamespace() == "")
    local wood = cc.Properties:createNonRefCounted(path .. "#wood")
    assert(wood:getNamespace() == "material" and wood:getId() == "wood")
    assert(wood:getString("shininess") == "8" and wood:getString("pass") == nil)
    assert(wood:exists("shininess") and not wood:exists("colour"))
    assert(cc.Properties:createNonRefCounted(path .. "#stone") == nil)
    assert(type(rawget(cc.Properties, ".collector")) == "function")
    root, wood = nil, nil
    collectgarbage("collect")
    os.remove(path)

    assert(cc.Properties:createNonRefCounted(path) == nil, "a missing file")
    local broken = temp_file("material wood\nshininess = 8\n")
    assert(cc.Properties:createNonRefCounted(broken) == nil, "a namespace line without its brace")
    os.remove(broken)
    local unclosed = temp_file("a\n{\nb\n{\n")
    assert(cc.Properties:createNonRefCounted(unclosed) == nil, "unclosed namespaces")
    os.remove(unclosed)
    local deep = temp_file(string.rep("n {\n", 100) .. string.rep("}\n", 100))
    assert(cc.Properties:createNonRefCounted(deep) == nil, "nesting beyond the limit")
    os.remove(deep)

    expect_error("invalid arguments in function 'lua_cocos2dx_Properties_createNonRefCounted'",
        cc.Properties.createNonRefCounted, cc.Properties, {})
    expect_error(count_text("cc.Properties:createNonRefCounted", 0, 1, C), cc.Properties.createNonRefCounted,
        cc.Properties)
end)

testkit.test("findChildren answers the matching children as nodes", function()
    local parent = cc.Node:create()
    for _, name in ipairs({ "a", "b", "a" }) do
        local child = cc.Node:create()
        child:setName(name)
        parent:addChild(child)
    end
    local grandchild = cc.Node:create()
    grandchild:setName("a")
    parent:getChildren()[2]:addChild(grandchild)
    local found = cc.utils:findChildren(parent, "a")
    assert(#found == 2 and tolua.type(found[1]) == "cc.Node" and found[1]:getName() == "a")
    assert(#cc.utils:findChildren(parent, "//a") == 3)
    local none = cc.utils:findChildren(parent, "zzz")
    assert(type(none) == "table" and next(none) == nil)
    expect_error("invalid arguments in function 'cc.utils:findChildren'", cc.utils.findChildren, cc.utils, {}, "a")
    expect_error("invalid arguments in function 'cc.utils:findChildren'", cc.utils.findChildren, cc.utils, nil, "a")
end)

testkit.test("with nothing drawn a capture reports failure, once, also when asked from a coroutine", function()
    local calls, result, file = 0, nil, nil
    coroutine.wrap(function()
        cc.utils:captureScreen(function(ok, name)
            calls = calls + 1
            result, file = ok, name
        end, 42)
    end)()
    assert(testkit.stepUntil(function() return calls > 0 end, 5))
    testkit.stepFrames(3)
    assert(calls == 1 and result == false and file:sub(-2) == "42", tostring(file))
end)

-- Reads from the client, a frame at a time, until `pattern` shows up in what arrived.

testkit.test("console commands added from Lua run on the main thread with the client's socket", function()
    local console = cc.Director:getInstance():getConsole()
    assert(tolua.type(console) == "cc.Console")
    local seen = {}
    assert(console:addCommand({ name = "echo", help = "says it back" }, function(fd, args)
        seen[#seen + 1] = args
        console:send(fd, "echo:" .. args .. "\n")
    end) == console)
    coroutine.wrap(function()
        assert(console:addCommand({ name = "quiet" }, function(fd) console:send(fd, "quiet ran\n") end) == console)
    end)()
    assert(console:addCommand("not a table", function() end) == console)
    assert(testkit.findHandler(console, 10000) ~= 0 and testkit.findHandler(console, 10001) ~= 0)

    assert(console:listenOnTCP(0))
    local client = assert(socket.connect("127.0.0.1", console:getListenPort()))
    client:settimeout(0)
    local buffer = { text = "" }
    read_until(client, buffer, "> ")
    client:send("echo hello  world\n")
    read_until(client, buffer, "echo:hello  world\n")
    client:send("quiet\n")
    read_until(client, buffer, "quiet ran\n")
    client:send("help\n")
    read_until(client, buffer, "\tquiet - \n")
    assert(buffer.text:find("\techo - says it back\n", 1, true))
    assert(#seen == 1 and seen[1] == "hello  world")
    client:close()
    console:stop()
end)

testkit.test("console: what a command sends to a client that does not read waits without stopping the game", function()
    local console = cc.Director:getInstance():getConsole()
    -- Four answers of 384 KiB are far more than the two sockets hold: a send that waited for the
    -- client would stop the frames at the first one.
    local block = string.rep("x", 384 * 1024)
    local ran = 0
    console:addCommand({ name = "flood" }, function(fd)
        ran = ran + 1
        console:send(fd, block .. ran .. "\n")
    end)
    assert(console:listenOnTCP(0))
    local client = assert(socket.connect("127.0.0.1", console:getListenPort()))
    client:settimeout(0)
    client:send("flood\nflood\nflood\nflood\n")
    assert(testkit.stepUntil(function() return ran == 4 end, 10), "the commands ran " .. ran .. " times")
    local buffer = { text = "" }
    read_until(client, buffer, "x4\n", 1024 * 1024)
    local last = 0
    for n in buffer.text:gmatch("x(%d)\n") do
        assert(tonumber(n) == last + 1, "answers out of order: " .. n .. " after " .. last)
        last = tonumber(n)
    end
    assert(last == 4)
    client:close()
    console:stop()
end)

testkit.test("console: send and wait take what reads, wrong counts raise", function()
    local console = cc.Director:getInstance():getConsole()
    local a, b = socket.bind("127.0.0.1", 0), nil
    local _, port = a:getsockname()
    b = assert(socket.connect("127.0.0.1", port))
    local accepted = a:accept()
    console:send(tostring(b:getfd()), "straight\0")
    console:send(b:getfd(), "through")
    console:send(2 ^ 40, "nowhere")
    console:send(b:getfd(), {})
    accepted:settimeout(2)
    assert(accepted:receive(16) == "straight\0through")
    accepted:close(); b:close(); a:close()

    local started = socket.gettime()
    console:wait(0)
    console:wait(-5)
    console:wait("soon")
    assert(socket.gettime() - started < 0.5)
    console:wait(2)
    local waited = socket.gettime() - started
    assert(waited >= 1.95 and waited < 4, waited)

    expect_error(count_text("cc.Console:addCommand", 1, 2, D), console.addCommand, console, {})
    expect_error(count_text("cc.Console:send", 1, 2, D), console.send, console, 1)
    expect_error(count_text("cc.Console:wait", 0, 1, D), console.wait, console)
end)
