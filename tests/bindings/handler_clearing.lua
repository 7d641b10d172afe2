-- Registering a value that is not a function (nil, 5) in place of a handler clears it: the event,
-- sent through the engine's real path (touches, typing, the physics step, the console's socket),
-- no longer reaches the old function, and the old function's handler id is given back.

local socket = require("socket")
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

local director = cc.Director:getInstance()
local FUNCTIONS = "toluafix_refid_function_mapping"

local touch, tap = kit.touch, kit.tap

local function drag(x1, y1, x2, y2)
    touch(0, x1, y1)
    touch(1, x1, (y1 + y2) / 2)
    touch(1, x2, y2)
    touch(2, x2, y2)
end

local stage = kit.running_scene

-- Adds a widget or control of w x h with its lower left corner at (x, y) to the running scene.
local function place(node, x, y, w, h)
    if node.ignoreContentAdaptWithSize then node:ignoreContentAdaptWithSize(false) end
    node:setAnchorPoint({ x = 0, y = 0 })
    node:setContentSize({ width = w, height = h })
    node:setPosition(x, y)
    director:getRunningScene():addChild(node)
    return node
end

local function touchable(widget)
    widget:setTouchEnabled(true)
    return widget
end

-- A 100 x 100 table view at (0, 0) of five rows 40 high, with its Lua delegate.
-- A menu item covering (0, 0)-(100, 50) of the stage, in a menu at the origin: a tap there
-- activates it.
local function menuItem(text)
    local item = place(cc.MenuItemFont:create(text), 0, 0, 100, 50)
    item:removeFromParent()
    local menu = cc.Menu:create(item)
    menu:setPosition(0, 0)
    director:getRunningScene():addChild(menu)
    return item
end

local function stagedTable()
    stage()
    local view = place(cc.TableView:create({ width = 100, height = 100 }), 0, 0, 100, 100)
    view:setDelegate()
    view:registerScriptHandler(function() return 5 end, 8)
    view:registerScriptHandler(function() return 100, 40 end, 6)
    view:registerScriptHandler(function(v) return v:dequeueCell() or cc.TableViewCell:create() end, 7)
    view:reloadData()
    return view
end

-- Two focusable widgets on the running scene and a focus listener for them.
local function focusStage()
    stage()
    for x = 0, 100, 100 do
        local w = touchable(place(ccui.Widget:create(), x, 0, 40, 40))
        w:setFocusEnabled(true)
    end
    return cc.EventListenerFocus:create()
end

-- The dispatcher takes a listener once it has a callback.
local function dispatched(listener)
    if not listener:isRegistered() then
        director:getEventDispatcher():addEventListenerWithFixedPriority(listener, 1)
    end
end

-- A physics scene with a ground edge at y = 100; the listener hears its contacts.
local function contactStage()
    local scene = cc.Scene:createWithPhysics()
    director:replaceScene(scene)
    testkit.stepFrames(1)
    scene:getPhysicsWorld():setGravity({ x = 0, y = -500 })
    local ground = cc.Node:create()
    ground:setPosition(0, 100)
    ground:setPhysicsBody(cc.PhysicsBody:createEdgeSegment({ x = 0, y = 0 }, { x = 400, y = 0 }))
    scene:addChild(ground)
    local listener = cc.EventListenerPhysicsContact:create()
    return { scene = scene, listener = listener }
end

-- Drops a ball onto the ground; answers where it ends up.
local function dropBall(stageState)
    local ball = cc.Node:create()
    ball:setPosition(200, 150)
    ball:setPhysicsBody(cc.PhysicsBody:createCircle(10, { density = 1, restitution = 0, friction = 1 }))
    stageState.scene:addChild(ball)
    testkit.stepFrames(90)
    local _, y = ball:getPosition()
    ball:removeFromParent()
    return y
end

-- A sphere above a static box in a world of its own.
local function collisionStage()
    local world = cc.Physics3DWorld:create()
    world:addPhysics3DObject(cc.Physics3DRigidBody:create({ mass = 0,
        shape = cc.Physics3DShape:createBox({ x = 2, y = 2, z = 2 }) }))
    local sphere = cc.Physics3DRigidBody:create({ mass = 1, shape = cc.Physics3DShape:createSphere(0.5),
        originalTransform = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1 } })
    world:addPhysics3DObject(sphere)
    return { world = world, sphere = sphere }
end

-- The console listening on a loopback port, with a client connected to it.
local console = director:getConsole()
local client, buffer

local function read_until(pattern)
    kit.read_until(client, buffer, pattern)
end

local probes = 0

-- Starts the console with the probe command and connects a client to it.
local function connect()
    console:stop()
    assert(console:listenOnTCP(0))
    assert(console:addCommand({ name = "zant_probe" }, function(fd, args) console:send(fd, "probe " .. args .. "\n") end))
    client = assert(socket.connect("127.0.0.1", console:getListenPort()))
    client:settimeout(0)
    buffer = { text = "" }
    read_until("> ")
end

-- Runs `name` on the console, then a probe command after it; once the probe answered, the first
-- command's handler has had its turn.
local function runCommand(name)
    probes = probes + 1
    client:send(name .. "\nzant_probe " .. probes .. "\n")
    read_until("probe " .. probes .. "\n")
end

local NIL = {}

local cases = {
    { name = "a widget's click listener",
      make = function() stage() return touchable(place(ccui.Widget:create(), 0, 0, 100, 40)) end,
      register = function(w, h) w:addClickEventListener(h) end,
      fire = function() tap(10, 10) end },
    { name = "a widget's touch listener",
      make = function() stage() return touchable(place(ccui.Layout:create(), 0, 0, 100, 40)) end,
      register = function(w, h) w:addTouchEventListener(h) end,
      fire = function() tap(10, 10) end },
    { name = "a check box's listener",
      make = function() stage() return place(ccui.CheckBox:create(), 0, 0, 40, 40) end,
      register = function(w, h) w:addEventListener(h) end,
      fire = function() tap(10, 10) end },
    { name = "a table view's cell-touched handler",
      make = stagedTable,
      register = function(v, h) v:registerScriptHandler(h, 2) end,
      fire = function() tap(10, 90) end },
    { name = "a table view's scroll handler",
      make = stagedTable,
      register = function(v, h) v:registerScriptHandler(h, 0) end,
      fire = function() drag(10, 50, 10, 80) drag(10, 80, 10, 20) end },
    { name = "a control's event handler, one id per event bit",
      make = function() stage() return place(cc.Control:create(), 0, 0, 100, 50) end,
      register = function(c, h) c:registerControlEventHandler(h, 1 + 32) end,
      ids = 2, fire = function() tap(10, 10) end },
    { name = "a focus listener's handler",
      make = focusStage,
      register = function(l, h) l:registerScriptHandler(h) dispatched(l) end,
      fire = function() tap(10, 10) tap(110, 10) end,
      done = function(l) director:getEventDispatcher():removeEventListener(l) end },
    { name = "an edit box's script handler",
      make = function() stage() return place(ccui.EditBox:create({ width = 200, height = 40 }), 0, 0, 200, 40) end,
      register = function(b, h) b:registerScriptEditBoxHandler(h) end,
      fire = function() tap(10, 10) testkit.typeWindowText("x") end },
    { name = "an assets manager's error delegate",
      make = function()
          local manager = cc.AssetsManager:create("http://127.0.0.1:1/p.zip", "http://127.0.0.1:1/v", "zant-assets-unused")
          manager:retain()
          return manager
      end,
      register = function(m, h) m:setDelegate(h, 2) end,
      fire = function(m)
          m:update()
          assert(testkit.stepUntil(function() return not m:isUpdating() end, 20), "the update never ended")
      end,
      done = function(m) m:release() end },
    { name = "a builder proxy's menu item callback",
      make = function() stage() return { proxy = cc.CCBProxy:create(), item = menuItem("Start") } end,
      register = function(s, h) s.proxy:setCallback(s.item, h) end,
      fire = function() tap(20, 20) end },
    { name = "a builder proxy's control callback",
      make = function()
          stage()
          return { proxy = cc.CCBProxy:create(), control = place(cc.Control:create(), 0, 0, 100, 50) }
      end,
      register = function(s, h) s.proxy:setCallback(s.control, h, 1) end,
      fire = function() tap(10, 10) end },
    { name = "a contact listener's begin handler; the cleared listener leaves the contact to the world",
      make = contactStage,
      register = function(s, h) s.listener:registerScriptHandler(h, 53) dispatched(s.listener) end,
      fire = function(s)
          local y = dropBall(s)
          assert(math.abs(y - 111) < 1, "the ball rests on the ground: " .. y)
      end,
      done = function(s) director:getEventDispatcher():removeEventListener(s.listener) end },
    { name = "a keyboard listener's key-pressed handler",
      make = function() return cc.EventListenerKeyboard:create() end,
      register = function(l, h) l:registerScriptHandler(h, 38) dispatched(l) end,
      fire = function() testkit.dispatchKey(7, true) end,
      done = function(l) director:getEventDispatcher():removeEventListener(l) end },
    { name = "a menu item's tap handler",
      make = function() stage() return menuItem("Go") end,
      register = function(item, h) item:registerScriptTapHandler(h) end,
      fire = function() tap(20, 20) end },
    { name = "a node's enter and exit handler",
      make = function() stage() return cc.Node:create() end,
      register = function(node, h) node:registerScriptHandler(h) end,
      fire = function(node)
          director:getRunningScene():addChild(node)
          node:removeFromParent()
      end },
    { name = "a physics 3D object's collision callback",
      make = collisionStage, kept = true,
      register = function(s, h) s.sphere:setCollisionCallback(h) end,
      fire = function(s) for _ = 1, 120 do s.world:stepSimulate(1 / 60) end end },
    { name = "a console command's handler",
      make = function() return "zant_cleared" end, kept = true,
      register = function(name, h) assert(console:addCommand({ name = name }, h) == console) end,
      fire = runCommand },
}

-- Registers f, fires, clears with `value`, fires again; raises naming what went wrong.
local function clearing(case, value, label)
    local object = case.make()
    local before = testkit.registryCount(FUNCTIONS)
    local calls = 0
    case.register(object, function() calls = calls + 1 return true end)
    assert(testkit.registryCount(FUNCTIONS) == before + (case.ids or 1), label .. ": the function is held")
    case.fire(object)
    assert(calls > 0, label .. ": the function hears the event first")
    calls = 0
    if value == NIL then case.register(object, nil) else case.register(object, value) end
    case.fire(object)
    if case.done then case.done(object) end
    assert(calls == 0, label .. ": still called " .. calls .. " times")
    -- Handlers that scripts add one after another stay with their object until it goes.
    local held = case.kept and before + 1 or before
    assert(testkit.registryCount(FUNCTIONS) == held, label .. ": " .. testkit.registryCount(FUNCTIONS) - before .. " ids")
end

testkit.test("a value that is not a function clears the handler and gives its id back", function()
    connect()
    local failures = {}
    for _, case in ipairs(cases) do
        for _, value in ipairs({ NIL, 5 }) do
            -- What the cases before left behind goes first: it gives its own ids back.
            collectgarbage()
            testkit.stepFrames(2)
            local label = case.name .. " (" .. (value == NIL and "nil" or tostring(value)) .. ")"
            local ok, err = pcall(clearing, case, value, label)
            if not ok then failures[#failures + 1] = err end
        end
    end
    client:close()
    console:stop()
    assert(#failures == 0, table.concat(failures, "\n"))
end)

testkit.test("a console command added with a handler that is not a function is listed and does nothing", function()
    connect()
    assert(console:addCommand({ name = "zant_nothing", help = "no handler" }, 5) == console)
    runCommand("zant_nothing")
    client:send("help\n")
    read_until("\tzant_nothing - no handler\n")
    assert(not buffer.text:find("Unknown command", 1, true), buffer.text)
    client:close()
    console:stop()
end)

testkit.test("a collision callback that is not a function raises nothing", function()
    local s = collisionStage()
    for _, value in ipairs({ 5, "text", {} }) do
        s.sphere:setCollisionCallback(value)
    end
    s.sphere:setCollisionCallback(nil)
    for _ = 1, 120 do s.world:stepSimulate(1 / 60) end
end)

testkit.test("an Ex assets listener made with a value that is not a function hears events and calls nothing", function()
    local dispatcher = director:getEventDispatcher()
    local manager = cc.AssetsManagerEx:create("/nonexistent/zant/project.manifest", "zant-assets-unused")
    manager:retain()
    local functions = testkit.registryCount(FUNCTIONS)
    for _, value in ipairs({ 5, "text" }) do
        local listener = cc.EventListenerAssetsManagerEx:create(manager, value)
        assert(tolua.type(listener) == "cc.EventListenerAssetsManagerEx")
        dispatcher:addEventListenerWithFixedPriority(listener, 1)
        manager:checkUpdate()
        dispatcher:removeEventListener(listener)
    end
    local listener = cc.EventListenerAssetsManagerEx:create(manager, nil)
    assert(tolua.type(listener) == "cc.EventListenerAssetsManagerEx")
    assert(testkit.registryCount(FUNCTIONS) == functions)
    manager:release()
end)
