-- The re-entrancy fuzzer: every kind of callback a script receives, whose handler tears down
-- what delivers it (the node, its parent, the scene, the listener) while the engine is still in
-- the middle of delivering. Each round builds scene > parent > node (> leaf), a sibling after the
-- node and an "other" parent beside the parent, arms one source so that its first delivery runs
-- one or two destructive operations, triggers the delivery, steps frames, then checks the tree:
-- every child's parent is the node listing it, a child runs exactly when its parent does, no node
-- is listed twice, only the running scene's tree runs, and the director runs the next round's
-- new scene.
--
--   local fuzzer = dofile(".../reentrancy.lua").new{ driver = testkit, rounds = N, seconds = S }
--   fuzzer:run()
--   fuzzer:report()
--
-- The driver steps frames and injects input: stepFrames, stepUntil, dispatchTouches, dispatchKey,
-- dispatchMouse (the Lua test kit's functions). The seed, the instruction budget and the pcall
-- guard are the binding fuzzer's (ZANT_BINDING_FUZZ_SEED replays a run, ZANT_BINDING_FUZZ_TRACE=1
-- prints each round's plan before it runs). ZANT_REENTRANCY_FUZZ_SOURCE=<name> runs the rounds of
-- that source only (one awaiting a fix among them); ZANT_REENTRANCY_FUZZ_ALL=1 takes in every
-- source and operation listed in AWAITING_FIX.
--
-- Besides callbacks, a delivery can be a call into Lua from inside a binding: a table argument's
-- __index, or a finalizer run by a collection at an allocation (the collector set to collect at
-- every allocation for the call). Their rounds hold an "argument" (an object the binding read, a
-- record's object field, the scene owning a receiver that is not counted, a dispatched event)
-- only through the script's retain, which the operation "release" may give up. Time sources run
-- actions and scheduler entries whose times sit at the edges (tiny, zero, negative, huge, NaN,
-- infinity): no frame of a round may take more than FRAME_SECONDS. Calls that the host refuses
-- with a Lua error are caught and counted, not failures.
--
-- The host has no pushScene, popScene, removeEventListenersForTarget, reorderChild or
-- setLocalZOrder for scripts, so those operations are not part of the rounds.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local binding_fuzzer = dofile(here .. "/binding_fuzzer.lua")

local M = {}

local director = cc.Director:getInstance()
local dispatcher = director:getEventDispatcher()
local scheduler = director:getScheduler()

-- Handler kinds of the listeners' registerScriptHandler.
local KIND = {
    touchBegan = 40, touchEnded = 42, touchesBegan = 44, touchesEnded = 46,
    keyPressed = 38, mouseDown = 48, webSocketClose = 2, webSocketError = 3,
    contactBegin = 53, contactPreSolve = 54, contactPostSolve = 55, contactSeparate = 56,
}
local DELIVERY_SECONDS = 5
-- The longest a round's frame may take, on the slowest (sanitizer) build.
local FRAME_SECONDS = 3
local MAX_TREE_NODES = 10000

-- A touch at (x, y) of the window, origin at the bottom left, through the event dispatcher.
local function touch(driver, phase, x, y)
    driver.dispatchTouches(phase, { { 1, x, director:getWinSize().height - y } })
end

local function tap(r)
    touch(r.driver, 0, 20, 20)
    touch(r.driver, 1, 30, 30)
    touch(r.driver, 2, 30, 30)
end

-- A 100 x 100 box at the origin of its parent.
local function placed(node)
    node:setAnchorPoint({ x = 0, y = 0 })
    node:setContentSize({ width = 100, height = 100 })
    node:setPosition(0, 0)
    return node
end

-- The node event `event` of the node; `entering` events fire when the node joins the parent
-- (alone, or inside a box), the others when the trigger takes it (or a node above it, or the
-- scene) away.
local ENTER_TRIGGERS = {
    function(r) r.parent:addChild(r.node) end,
    function(r)
        local box = cc.Node:create()
        box:addChild(r.node)
        r.parent:addChild(box)
    end,
}
local LEAVE_TRIGGERS = {
    function(r) r.node:removeFromParent() end,
    function(r) r.parent:removeFromParent() end,
    function(r) r.parent:removeAllChildren() end,
    function(r) r.scene:removeAllChildren() end,
    function() director:replaceScene(cc.Scene:create()) end,
}
-- The node tells the round each "enter" and "exit" it hears (and also(e) each event): whatever
-- the handlers do, they alternate, and the last one says whether the node runs.
local function hearing(r, node, also)
    r.told[node] = r.told[node] or {}
    node:registerScriptHandler(function(e)
        local told = r.told[node]
        if e == "enter" or e == "exit" then told[#told + 1] = e end
        if also then also(e) end
    end)
end

local function nodeEvent(event, entering)
    return {
        name = event,
        detached = entering,
        arm = function(r, fire)
            hearing(r, r.node, function(e) if e == event then fire() end end)
        end,
        trigger = function(r)
            local triggers = entering and ENTER_TRIGGERS or LEAVE_TRIGGERS
            triggers[r.random(#triggers)](r)
        end,
    }
end

local function nothing() return true end

-- make(handler) answers a listener calling handler: one calling fire goes to the node, one
-- calling nothing to its sibling, both with their node's scene graph priority.
local function listen(r, fire, make)
    r.listener = make(fire)
    dispatcher:addEventListenerWithSceneGraphPriority(r.listener, r.node)
    dispatcher:addEventListenerWithSceneGraphPriority(make(nothing), r.sibling)
end

local function inputListener(name, class, kinds, trigger)
    return {
        name = name,
        listener = true,
        arm = function(r, fire)
            local kind = kinds[r.random(#kinds)]
            listen(r, fire, function(handler)
                local listener = cc[class]:create()
                for _, each in ipairs(kinds) do
                    listener:registerScriptHandler(function()
                        if each == kind then handler() end
                        return true
                    end, each)
                end
                return listener
            end)
        end,
        trigger = trigger,
    }
end

local WIDGETS = { "Widget", "CheckBox", "Slider" }

local function closedPortRequest(r, fire)
    local xhr = cc.XMLHttpRequest:new()
    xhr:open("GET", "http://127.0.0.1:1/")
    xhr:registerScriptHandler(fire)
    xhr:send()
    r.request = xhr
end

local function closedPortSocket(r, fire)
    r.request = cc.WebSocket:create("ws://127.0.0.1:1/")
    local kind = r.random(2) == 1 and KIND.webSocketError or KIND.webSocketClose
    r.request:registerScriptHandler(fire, kind)
end

local function stepping() end

local function pick(r, list)
    return list[r.random(#list)]
end

-- Runs f(...) under pcall: a call the host refuses with a Lua error is counted, not a failure.
local function attempt(r, f, ...)
    local ok, result = pcall(f, ...)
    if not ok then r.fuzzer.refused = r.fuzzer.refused + 1 end
    return ok, result
end

-- Times at their edges (durations and intervals), and counts for Repeat.
local EDGE_TIMES = { 1e-30, 0, -1, -1e-30, 1e-7, 1e30, 2 ^ 31, 0 / 0, 1 / 0, -1 / 0 }
local EDGE_COUNTS = { 0, 1, 2 ^ 31 - 1, 2 ^ 31, 2 ^ 32, 2 ^ 53, 1e300, -1, 0 / 0, 1 / 0 }

-- Actions with times at their edges; call is a CallFunc calling fire.
local EDGE_ACTIONS = {
    { name = "RepeatForever of a delay and the call",
      make = function(r, call)
          return cc.RepeatForever:create(cc.Sequence:create(call, cc.DelayTime:create(pick(r, EDGE_TIMES))))
      end },
    { name = "RepeatForever of a delay",
      make = function(r) return cc.RepeatForever:create(cc.DelayTime:create(pick(r, EDGE_TIMES))) end },
    { name = "Repeat of the call and a delay",
      make = function(r, call)
          local once = cc.Sequence:create(call, cc.DelayTime:create(pick(r, EDGE_TIMES)))
          return cc.Repeat:create(once, pick(r, EDGE_COUNTS))
      end },
    { name = "Repeat of a Repeat",
      make = function(r, call)
          local inner = cc.Repeat:create(cc.Sequence:create(call, cc.DelayTime:create(pick(r, EDGE_TIMES))), pick(r, EDGE_COUNTS))
          return cc.Repeat:create(inner, pick(r, EDGE_COUNTS))
      end },
    { name = "Sequence of a delay, the call and a move",
      make = function(r, call)
          return cc.Sequence:create(cc.DelayTime:create(pick(r, EDGE_TIMES)), call,
              cc.MoveBy:create(pick(r, EDGE_TIMES), { x = 5, y = 0 }))
      end },
    { name = "Spawn of the call and a repeated move",
      make = function(r, call)
          return cc.Spawn:create(call, cc.Repeat:create(cc.MoveBy:create(pick(r, EDGE_TIMES), { x = 1, y = 0 }), pick(r, EDGE_COUNTS)))
      end },
}

-- The actions a CallFunc calling fire runs in: the call and a move, in a sequence, a repeat, a
-- repeat forever or a spawn.
local CALL_FUNC_ACTIONS = {
    { name = "Sequence", make = function(call, move) return cc.Sequence:create(call, move) end },
    { name = "Repeat", make = function(call, move) return cc.Repeat:create(cc.Sequence:create(call, move), 3) end },
    { name = "RepeatForever", make = function(call, move) return cc.RepeatForever:create(cc.Sequence:create(call, move)) end },
    { name = "Spawn", make = function(call, move) return cc.Spawn:create(call, move) end },
}

-- A fire that comes whatever the times: a CallFunc on the parent a little later.
local function fireLater(r, fire)
    r.parent:runAction(cc.Sequence:create(cc.DelayTime:create(0.05), cc.CallFunc:create(fire)))
end

-- Calls whose binding reads an object (the receiver, an argument, a record's object field) and
-- then a table. make() answers the object the script holds; bind(object, tableOf) answers the
-- call, its other arguments made, where tableOf(values [, keys]) answers a table of the values
-- whose reading (of one of keys, of any key without them) delivers. `indexed` calls read their
-- table through __index; the others read it raw, and only a finalizer delivers there. A method
-- of an object is looked up before the call: the lookup allocates, and the finalizer would run
-- there instead of inside the binding.
local OBJECT_ARGUMENT_CALLS = {
    { name = "Physics3DRigidBody:create", indexed = true,
      make = function() return cc.Physics3DShape:createSphere(1) end,
      bind = function(shape, tableOf)
          local description = tableOf({ mass = 1, shape = shape }, { originalTransform = true, disableSleep = true })
          return function() return cc.Physics3DRigidBody:create(description) end
      end },
    { name = "DrawNode:drawPoints", indexed = true,
      make = function() return cc.DrawNode:create() end,
      bind = function(node, tableOf)
          local points = tableOf({ { x = 1, y = 1 }, { x = 2, y = 2 }, { x = 3, y = 3 } }, { [2] = true })
          local drawPoints, color = node.drawPoints, { r = 1, g = 1, b = 1, a = 1 }
          return function() return drawPoints(node, points, 3, color) end
      end },
    { name = "LayoutParameter:setMargin", indexed = true,
      make = function() return ccui.LayoutParameter:create() end,
      bind = function(parameter, tableOf)
          local margin = tableOf({ left = 1, top = 2, right = 3, bottom = 4 })
          local setMargin = parameter.setMargin
          return function() return setMargin(parameter, margin) end
      end },
    { name = "PhysicsJointPin:construct",
      make = function() return cc.PhysicsBody:createCircle(10) end,
      bind = function(body, tableOf)
          local other, anchor = cc.PhysicsBody:createCircle(10), tableOf({ x = 1, y = 2 })
          return function() return cc.PhysicsJointPin:construct(body, other, anchor) end
      end },
    { name = "PhysicsJointDistance:construct",
      make = function() return cc.PhysicsBody:createBox({ width = 10, height = 10 }) end,
      bind = function(body, tableOf)
          local other, a, b = cc.PhysicsBody:createCircle(10), tableOf({ x = 0, y = 0 }), tableOf({ x = 1, y = 0 })
          return function() return cc.PhysicsJointDistance:construct(other, body, a, b) end
      end },
}
local INDEXED_CALLS = {}
for _, call in ipairs(OBJECT_ARGUMENT_CALLS) do
    if call.indexed then INDEXED_CALLS[#INDEXED_CALLS + 1] = call end
end

-- Calls on a world, which is not counted: its scene, which the script holds, owns it. The world
-- reads its points raw.
local function query() return true end
local OWNED_RECEIVER_CALLS = {
    { name = "PhysicsWorld:setGravity",
      bind = function(scene, tableOf)
          local world, gravity = scene:getPhysicsWorld(), tableOf({ x = 0, y = -10 })
          local setGravity = world.setGravity
          return function() return setGravity(world, gravity) end
      end },
    { name = "PhysicsWorld:rayCast",
      bind = function(scene, tableOf)
          local world, from, to = scene:getPhysicsWorld(), tableOf({ x = 0, y = 0 }), tableOf({ x = 100, y = 100 })
          local rayCast = world.rayCast
          return function() return rayCast(world, query, from, to) end
      end },
    { name = "PhysicsWorld:queryRect",
      bind = function(scene, tableOf)
          local world, rect = scene:getPhysicsWorld(), tableOf({ x = 0, y = 0, width = 100, height = 100 })
          local queryRect = world.queryRect
          return function() return queryRect(world, query, rect) end
      end },
}
for _, call in ipairs(OWNED_RECEIVER_CALLS) do
    call.make = function() return cc.Scene:createWithPhysics() end
end

-- The delivery through __index: each table's reading delivers.
local function byIndex(r)
    local function tableOf(values, keys)
        return setmetatable({}, { __index = function(_, key)
            if keys == nil or keys[key] then r.fire() end
            return values[key]
        end })
    end
    attempt(r, r.call.bind(r.argument, tableOf))
end

local function plain(values) return values end

-- The delivery through a finalizer: the collector collects at every allocation, and the only
-- reference to a proxy whose finalizer delivers goes just before the call; its finalizer, run
-- at the call's first allocation, sets the collector back.
local function byFinalizer(r)
    local invoke = r.call.bind(r.argument, plain)
    local settings
    local function restore()
        if settings then
            collectgarbage("setpause", settings[1])
            collectgarbage("setstepmul", settings[2])
            settings = nil
        end
    end
    local proxy = newproxy(true)
    getmetatable(proxy).__gc = function()
        restore()
        r.fire()
    end
    settings = { collectgarbage("setpause", 0), collectgarbage("setstepmul", 1000000) }
    collectgarbage("collect")
    proxy = nil
    attempt(r, invoke)
    restore()
    collectgarbage("collect")
end

-- Runs f from a scheduler entry in the next frame, as a game's scripts run: inside a call the
-- host makes, where an engine assertion is a Lua error.
local function nextFrame(f)
    local entry
    entry = scheduler:scheduleScriptFunc(function()
        scheduler:unscheduleScriptEntry(entry)
        f()
    end, 0, false)
end

-- A source whose delivery happens inside one of the calls (through `through`), the object the
-- binding read held only by the script. The call is made in the next frame (nextFrame).
local function argumentSource(name, calls, through)
    return {
        name = name,
        argument = true,
        prepare = function(r)
            r.call = pick(r, calls)
            r.detail = r.call.name
            return r.call.make()
        end,
        arm = stepping,
        trigger = function(r) nextFrame(function() through(r) end) end,
    }
end

-- A ball on the node overlapping an edge on the ground node: the world's first step makes the
-- contact.
local function touching(r)
    r.ground = cc.Node:create()
    r.ground:setPhysicsBody(cc.PhysicsBody:createEdgeSegment({ x = 0, y = 100 }, { x = 400, y = 100 }))
    r.scene:addChild(r.ground)
    r.node:setPosition(200, 105)
    r.body = cc.PhysicsBody:createCircle(10)
    r.node:setPhysicsBody(r.body)
end

local SEPARATE = { name = "separate", kind = KIND.contactSeparate }
local CONTACT_KINDS = {
    { name = "begin", kind = KIND.contactBegin }, { name = "preSolve", kind = KIND.contactPreSolve },
    { name = "postSolve", kind = KIND.contactPostSolve }, SEPARATE,
}

-- Ways a contact ends outside any handler: the ball moved away (the next step separates them),
-- or a removal, inside which Chipmunk reports "separate".
local MOVES_APART = { { name = "moved apart", act = function(r) r.body:setVelocity({ x = 0, y = 10000 }) end } }
local REMOVALS = {
    { name = "removeBody", act = function(r) r.scene:getPhysicsWorld():removeBody(r.body) end },
    { name = "setPhysicsBody(nil)", act = function(r) r.node:setPhysicsBody(nil) end },
    { name = "removeAllBodies", act = function(r) r.scene:getPhysicsWorld():removeAllBodies() end },
    { name = "node removed", act = function(r) r.node:removeFromParent() end },
    { name = "parent removed", act = function(r) r.parent:removeFromParent() end },
    { name = "scene emptied", act = function(r) r.scene:removeAllChildren() end },
    { name = "ground removed", act = function(r) r.ground:removeFromParent() end },
}

-- A contact listener whose handler of the `kinds` calls fire (the others only answer true); once
-- touching, the contact ends one of the `endings` ways outside any handler.
local function contactSource(name, kinds, endings)
    return {
        name = name, physics = true, listener = true,
        arm = function(r, fire)
            touching(r)
            local chosen, ending = pick(r, kinds), pick(r, endings)
            r.detail, r.ending = chosen.name .. ", " .. ending.name, ending
            local function contactListener(handler)
                local listener = cc.EventListenerPhysicsContact:create()
                for _, each in ipairs(CONTACT_KINDS) do
                    listener:registerScriptHandler(function()
                        if each.kind == KIND.contactBegin then r.touching = true end
                        if each == chosen then handler() end
                        return true
                    end, each.kind)
                end
                return listener
            end
            if chosen ~= SEPARATE then
                listen(r, fire, contactListener)
            else
                -- The node's own removal must not silence the listener that sees it separate.
                r.listener = contactListener(fire)
                r.fixedListener = r.listener
                dispatcher:addEventListenerWithFixedPriority(r.listener, 1)
                dispatcher:addEventListenerWithSceneGraphPriority(contactListener(nothing), r.sibling)
            end
        end,
        trigger = function(r)
            r.driver.stepUntil(function() return r.touching end, DELIVERY_SECONDS)
            attempt(r, r.ending.act, r)
        end,
    }
end

local PHYSICS_QUERIES = {
    function(world, handler) world:queryPoint(handler, { x = 200, y = 105 }) end,
    function(world, handler) world:queryRect(handler, { x = 150, y = 50, width = 100, height = 100 }) end,
    function(world, handler) world:rayCast(handler, { x = 200, y = 200 }, { x = 200, y = 0 }) end,
}

-- Holders that keep a link to another object (a part among their children, a root, a target, a
-- node) without counting it. make(r) answers the holder, placed under the node where it is a node.
local GRAPH_PATH = os.tmpname()
do
    local file = assert(io.open(GRAPH_PATH, "w"))
    file:write('{"format": "zant-ccb", "version": 1, "root": {"class": "Layer", "children": [{"class": "Node"}]}}')
    file:close()
end
local PICTURE = here .. "/../drawing/red_block.png"
local STUDIO_FOLDER = here .. "/../studio"

local function sized()
    local node = cc.Node:create()
    node:setContentSize({ width = 40, height = 40 })
    return node
end

-- The holder in a menu under the node, where a tap reaches it.
local function inMenu(r, item)
    placed(item)
    local menu = cc.Menu:create(item)
    menu:setPosition(0, 0)
    r.node:addChild(menu)
    return item
end

local function under(r, holder)
    r.node:addChild(placed(holder))
    return holder
end

local LINK_HOLDERS = {
    { name = "MenuItemSprite", make = function(r) return inMenu(r, cc.MenuItemSprite:create(sized(), sized(), sized())) end },
    { name = "MenuItemImage", make = function(r) return inMenu(r, cc.MenuItemImage:create(PICTURE, PICTURE, PICTURE)) end },
    { name = "MenuItemLabel",
      make = function(r) return inMenu(r, cc.MenuItemLabel:create(cc.Label:createWithSystemFont("x", "Arial", 20))) end },
    { name = "MenuItemFont", make = function(r) return inMenu(r, cc.MenuItemFont:create("x")) end },
    { name = "MenuItemToggle",
      make = function(r)
          return inMenu(r, cc.MenuItemToggle:create(cc.MenuItemFont:create("a"), cc.MenuItemFont:create("b")))
      end },
    { name = "ScrollView", make = function(r) return under(r, cc.ScrollView:create()) end },
    { name = "TableView",
      make = function(r)
          local view = cc.TableView:create({ width = 100, height = 100 })
          view:registerScriptHandler(function() return 5 end, 8)
          view:registerScriptHandler(function() return 100, 30 end, 6)
          view:registerScriptHandler(function(v) return v:dequeueCell() or cc.TableViewCell:create() end, 7)
          view:reloadData()
          return under(r, view)
      end },
    { name = "ControlButton", make = function(r) return under(r, cc.ControlButton:create("x", "Arial", 20)) end },
    { name = "CCBAnimationManager",
      make = function(r)
          local proxy = cc.CCBProxy:create()
          local reader = proxy:createCCBReader()
          local root = proxy:readCCBFromFile(GRAPH_PATH, reader)
          r.node:addChild(root)
          local manager = reader:getAnimationManager()
          manager:setCallFuncForLuaCallbackNamed(cc.CallFunc:create(nothing), "onHit")
          return manager
      end },
    { name = "ui widgets", make = function(r)
          local kinds = { "Widget", "CheckBox", "RadioButton", "Slider", "TextField", "Layout", "ListView", "PageView",
                          "ScrollView" }
          local widget = ccui[pick(r, kinds)]:create()
          widget:ignoreContentAdaptWithSize(false)
          widget:setTouchEnabled(true)
          return under(r, widget)
      end },
    { name = "retained action",
      make = function(r)
          local action = cc.MoveBy:create(10, { x = 5, y = 0 })
          r.node:runAction(action)
          return action
      end },
    { name = "studio timeline",
      make = function(r)
          cc.FileUtils:getInstance():addSearchPath(STUDIO_FOLDER)
          local stage = cc.CSLoader:createNode("stage.json")
          local timeline = cc.CSLoader:createTimeline("stage.json")
          r.node:addChild(stage)
          stage:runAction(timeline)
          return timeline
      end },
}

-- How what a holder links to goes, outside any handler.
local LET_GO = {
    { name = "removeAllChildren", act = function(r) if r.holder.removeAllChildren then r.holder:removeAllChildren() end end },
    { name = "parts removed",
      act = function(r)
          if not r.holder.getChildren then return end
          for _, child in ipairs(r.holder:getChildren()) do
              if child.getChildren then
                  for _, part in ipairs(child:getChildren()) do part:removeFromParent() end
              end
              child:removeFromParent()
          end
      end },
    { name = "node emptied", act = function(r) r.node:removeAllChildren() end },
    { name = "node removed", act = function(r) r.node:removeFromParent() end },
    { name = "scene replaced", act = function() director:replaceScene(cc.Scene:create()) end },
    { name = "collection", act = function() collectgarbage("collect") end },
}

-- The names never called on a kept holder: they change its count or make objects only.
local NOT_CALLED = { retain = true, release = true, autorelease = true, new = true, delete = true, create = true }
-- Arguments each method is called with, besides none.
local HOLDER_ARGUMENTS = { { 0 }, { 1, 1 }, { { x = 1, y = 1 } }, { "onHit" }, { true } }
-- The classes whose methods every node shares: what the rounds do to nodes already.
local SHARED_CLASSES = { ["cc.Node"] = true, ["cc.Ref"] = true, ["cc.Layer"] = true }

-- Every method of the holder's class and of its bases up to the shared ones, sorted by name.
local function holderMethods(holder)
    local registry, names, seen = debug.getregistry(), {}, {}
    local class = getmetatable(holder)
    while class and not SHARED_CLASSES[registry[class]] do
        for name, value in pairs(class) do
            if type(name) == "string" and type(value) == "function" and not name:find("^[_.]") and not NOT_CALLED[name]
                and not seen[name] then
                seen[name] = true
                names[#names + 1] = name
            end
        end
        class = getmetatable(class)
    end
    table.sort(names)
    return names
end

-- Calls every method of the kept holder, each with every set of arguments, then touches it.
local function callEveryMethod(r)
    for _, name in ipairs(holderMethods(r.holder)) do
        local method = r.holder[name]
        r.fuzzer:guarded(method, r.holder)
        for _, arguments in ipairs(HOLDER_ARGUMENTS) do r.fuzzer:guarded(method, r.holder, unpack(arguments)) end
    end
    tap(r)
end

-- Runs f from a scheduler entry in a frame stepped now.
local function inFrame(r, f)
    nextFrame(f)
    r.driver.stepFrames(1)
end

-- A holder the script keeps (retained) while what it links to goes (a way of LET_GO, then the
-- round's operations from the delivery); frames later every method of the holder is called and
-- it is touched: each finds nothing where the link was.
local function holderSource(name, holders)
    return {
        name = name,
        arm = function(r, fire)
            local kind = pick(r, holders)
            r.holder = kind.make(r)
            r.holder:retain()
            r.letGo = pick(r, LET_GO)
            r.detail = kind.name .. ", " .. r.letGo.name
        end,
        trigger = function(r)
            inFrame(r, function()
                attempt(r, r.letGo.act, r)
                r.fire()
            end)
            r.driver.stepFrames(2)
            collectgarbage("collect")
            inFrame(r, function()
                callEveryMethod(r)
                r.holder:release()
            end)
        end,
    }
end

-- Where a callback comes from: arm(r, fire) makes its delivery call fire(); trigger(r) sets the
-- delivery off (the rounds then step frames until it came). `make` builds the node instead of a
-- plain node with a leaf; `detached` ones join the parent only in the trigger; `listener` and
-- `entry` ones give the operations an event listener or a scheduler entry to remove.
M.SOURCES = {
    nodeEvent("enter", true),
    nodeEvent("enterTransitionFinish", true),
    nodeEvent("exit", false),
    nodeEvent("exitTransitionStart", false),
    nodeEvent("cleanup", false),
    { name = "update", arm = function(r, fire) r.node:scheduleUpdateWithPriorityLua(fire, 0) end, trigger = stepping },
    { name = "scheduler entry", entry = true,
      arm = function(r, fire) r.entry = scheduler:scheduleScriptFunc(fire, 0, false) end, trigger = stepping },
    { name = "call-func action",
      arm = function(r, fire)
          local shape = pick(r, CALL_FUNC_ACTIONS)
          r.detail = shape.name
          local call, move = cc.CallFunc:create(fire), cc.MoveBy:create(1, { x = 5, y = 0 })
          local action = shape.make(call, move)
          for _, each in ipairs({ action, call, move }) do r.actions[#r.actions + 1] = each end
          r.node:runAction(action)
      end,
      trigger = stepping },
    { name = "time at its edges",
      arm = function(r, fire)
          local shape = pick(r, EDGE_ACTIONS)
          r.detail = shape.name
          local ok, action = attempt(r, shape.make, r, cc.CallFunc:create(fire))
          if ok and action then
              r.actions[#r.actions + 1] = action
              attempt(r, r.node.runAction, r.node, action)
          end
          fireLater(r, fire)
      end,
      trigger = stepping },
    { name = "scheduler interval at its edges", entry = true,
      arm = function(r, fire)
          local interval = pick(r, EDGE_TIMES)
          r.detail = tostring(interval)
          local ok, entry = attempt(r, scheduler.scheduleScriptFunc, scheduler, fire, interval, false)
          if ok then r.entry = entry end
          fireLater(r, fire)
      end,
      trigger = stepping },
    inputListener("touch one-by-one", "EventListenerTouchOneByOne", { KIND.touchBegan, KIND.touchEnded }, tap),
    inputListener("touch all-at-once", "EventListenerTouchAllAtOnce", { KIND.touchesBegan, KIND.touchesEnded }, tap),
    inputListener("keyboard", "EventListenerKeyboard", { KIND.keyPressed }, function(r)
        r.driver.dispatchKey(7, true)
        r.driver.dispatchKey(7, false)
    end),
    inputListener("mouse", "EventListenerMouse", { KIND.mouseDown }, function(r)
        r.driver.dispatchMouse(1, 20, 20)
        r.driver.dispatchMouse(2, 20, 20)
    end),
    { name = "custom event", listener = true,
      arm = function(r, fire)
          listen(r, fire, function(handler) return cc.EventListenerCustom:create("reentrancy." .. r.number, handler) end)
      end,
      trigger = function(r) dispatcher:dispatchEvent(cc.EventCustom:new("reentrancy." .. r.number)) end },
    { name = "retained custom event", listener = true, argument = true,
      prepare = function(r) return cc.EventCustom:new("reentrancy." .. r.number) end,
      arm = function(r, fire)
          listen(r, fire, function(handler) return cc.EventListenerCustom:create("reentrancy." .. r.number, handler) end)
      end,
      trigger = function(r) dispatcher:dispatchEvent(r.argument) end },
    { name = "menu item",
      make = function()
          local item = placed(cc.MenuItemFont:create("x"))
          local menu = cc.Menu:create(item)
          menu:setPosition(0, 0)
          return menu, item
      end,
      arm = function(r, fire) r.leaf:registerScriptTapHandler(fire) end,
      trigger = function(r)
          if r.random(2) == 1 then tap(r) else r.leaf:activate() end
      end },
    { name = "widget touch",
      make = function(r)
          local widget = ccui[WIDGETS[r.random(#WIDGETS)]]:create()
          widget:ignoreContentAdaptWithSize(false)
          widget:setTouchEnabled(true)
          return placed(widget)
      end,
      arm = function(r, fire)
          if r.random(2) == 1 then
              r.node:addClickEventListener(fire)
          else
              local phase = r.random(3) - 1
              r.node:addTouchEventListener(function(_, kind) if kind == phase then fire() end end)
          end
      end,
      trigger = tap },
    contactSource("physics contact", CONTACT_KINDS, MOVES_APART),
    contactSource("physics contact during a removal", { SEPARATE }, REMOVALS),
    { name = "physics query", physics = true,
      arm = function(r)
          touching(r)
          r.query = pick(r, PHYSICS_QUERIES)
      end,
      trigger = function(r)
          attempt(r, r.query, r.scene:getPhysicsWorld(), function()
              r.fire()
              return true
          end)
      end },
    argumentSource("object read, released by __index", INDEXED_CALLS, byIndex),
    argumentSource("object read, released by a finalizer", OBJECT_ARGUMENT_CALLS, byFinalizer),
    argumentSource("receiver's owner released by a finalizer", OWNED_RECEIVER_CALLS, byFinalizer),
    holderSource("holder kept past its links", LINK_HOLDERS),
    { name = "XMLHttpRequest", arm = closedPortRequest, trigger = stepping },
    { name = "WebSocket", arm = closedPortSocket, trigger = stepping },
}

local function nodeOf(r, target)
    if target == "self" then return r.node end
    if target == "parent" then return r.parent end
    if target == "sibling" then return r.sibling end
    if target == "scene" then return r.scene end
    if target == "argument" then return r.argument end
    return r.listener
end

local function worldOf(r)
    return r.scene:getPhysicsWorld()
end

-- What a handler does to what delivers it: act(r, target) with target "self", "parent",
-- "sibling", "scene", "listener" (the event listener, or the scheduler entry) or "argument"
-- (what the binding delivering read, which the script holds).
M.OPS = {
    { name = "removeFromParent", targets = { "self", "parent" },
      act = function(r, t) nodeOf(r, t):removeFromParent() end },
    { name = "removeAllChildren", targets = { "self", "parent", "scene" },
      act = function(r, t) nodeOf(r, t):removeAllChildren() end },
    { name = "move to another parent", targets = { "self", "parent" },
      act = function(r, t)
          local node = nodeOf(r, t)
          local to = r.random(2) == 1 and r.other or r.offstage
          node:retain()
          -- The destination may be gone already; the node is let go either way.
          local moved, err = pcall(function()
              node:removeFromParent()
              to:addChild(node)
          end)
          node:release()
          assert(moved, err)
      end },
    { name = "stopAllActions", targets = { "self", "parent", "scene" },
      act = function(r, t) nodeOf(r, t):stopAllActions() end },
    { name = "unscheduleUpdate", targets = { "self", "parent" },
      act = function(r, t) nodeOf(r, t):unscheduleUpdate() end },
    { name = "unscheduleScriptEntry", targets = { "listener" }, needs = "entry",
      act = function(r) scheduler:unscheduleScriptEntry(r.entry) end },
    { name = "replaceScene", targets = { "scene" },
      act = function() director:replaceScene(cc.Scene:create()) end },
    { name = "removeEventListener", targets = { "listener" }, needs = "listener",
      act = function(r) dispatcher:removeEventListener(r.listener) end },
    -- An action that runs (the sibling's, or the round's and the actions inside it) started on
    -- a node: another one, or its own again from inside its own CallFunc.
    { name = "run a running action", targets = { "self", "parent", "sibling" },
      act = function(r, t) nodeOf(r, t):runAction(pick(r, r.actions)) end },
    { name = "removeBody", targets = { "self" }, needs = "physics",
      act = function(r) worldOf(r):removeBody(r.body) end },
    { name = "setPhysicsBody(nil)", targets = { "self" }, needs = "physics",
      act = function(r) r.node:setPhysicsBody(nil) end },
    { name = "removeAllBodies", targets = { "scene" }, needs = "physics",
      act = function(r) worldOf(r):removeAllBodies() end },
    { name = "release", targets = { "self", "parent", "listener", "argument" }, held = true,
      act = function(r, t)
          local object = r.holds[t]
          r.holds[t] = nil
          object:release()
      end },
    { name = "collectgarbage", targets = { "-" }, act = function() collectgarbage("collect") end },
}

local RELEASE
for _, op in ipairs(M.OPS) do
    if op.name == "release" then RELEASE = op end
end

-- Sources and operations that find faults not fixed yet, by name, with the fault: left out of
-- the rounds unless ZANT_REENTRANCY_FUZZ_ALL=1.
M.AWAITING_FIX = {}

local Fuzzer = {}
Fuzzer.__index = Fuzzer

-- The entries of list that take part: all of them with `all`, else those not awaiting a fix;
-- with `only`, just the one of that name.
local function included(list, all, only)
    local kept = {}
    for _, entry in ipairs(list) do
        if (all or not M.AWAITING_FIX[entry.name]) and (not only or entry.name == only) then kept[#kept + 1] = entry end
    end
    return kept
end

function M.new(options)
    local self = setmetatable({}, Fuzzer)
    self.driver = assert(options.driver, "a driver is needed")
    self.seed = options.seed or binding_fuzzer.seedFromEnvironment()
    self.random = binding_fuzzer.generator(self.seed)
    self.budget = options.rounds or 1000
    self.seconds = options.seconds or 30
    self.now = binding_fuzzer.clock()
    self.started = self.now()
    self.trace = os.getenv("ZANT_BINDING_FUZZ_TRACE") == "1"
    local all = options.all or os.getenv("ZANT_REENTRANCY_FUZZ_ALL") == "1"
    local only = os.getenv("ZANT_REENTRANCY_FUZZ_SOURCE")
    self.sources, self.ops = included(M.SOURCES, all or only, only), included(M.OPS, all)
    assert(#self.sources > 0, "no source named " .. tostring(only))
    self:timeFrames()
    self.rounds, self.calls, self.errors, self.gaveUp, self.refused = 0, 0, 0, 0, 0
    self.bySource, self.byOp, self.pairs, self.byDetail = {}, {}, {}, {}
    io.write(string.format("reentrancy fuzzer seed: %d (replay with ZANT_BINDING_FUZZ_SEED=%d); %d sources, %d operations (%d left out)\n",
        self.seed, self.seed, #self.sources, #self.ops, #M.SOURCES + #M.OPS - #self.sources - #self.ops))
    io.flush()
    return self
end

-- The driver, its frames timed: a round's frame that takes more than FRAME_SECONDS is a failure
-- (one that never ends is the test's timeout).
function Fuzzer:timeFrames()
    local driver, now = self.driver, self.now
    local timed = setmetatable({}, { __index = driver })
    self.slowest = 0
    local function took(started)
        local seconds = now() - started
        self.slowest = math.max(self.slowest, seconds)
        if seconds > FRAME_SECONDS then self.slowFrame = seconds end
    end
    function timed.stepFrames(frames)
        for _ = 1, frames do
            local started = now()
            driver.stepFrames(1)
            took(started)
        end
    end
    function timed.stepUntil(predicate, seconds)
        local last = now()
        return driver.stepUntil(function()
            took(last)
            last = now()
            return self.slowFrame ~= nil or predicate()
        end, seconds)
    end
    self.timedDriver = timed
end

function Fuzzer:finished()
    return self.rounds >= self.budget or self.now() - self.started >= self.seconds
end

-- An operation the round's source can take, with one of its targets.
function Fuzzer:pickOp(source)
    local usable = {}
    for _, op in ipairs(self.ops) do
        if not op.needs or source[op.needs] then usable[#usable + 1] = op end
    end
    local op = usable[self.random(#usable)]
    local targets = {}
    for _, target in ipairs(op.targets) do
        if (target ~= "listener" or op.needs or source.listener) and (target ~= "argument" or source.argument) then
            targets[#targets + 1] = target
        end
    end
    return { op = op, target = targets[self.random(#targets)] }
end

-- The round's plan: the source, one or two operations, and what the script holds meanwhile
-- (each operation's release target, and now and then another).
function Fuzzer:plan()
    local r = { number = self.rounds + 1, random = self.random, driver = self.timedDriver, fuzzer = self, holds = {},
                told = {} }
    r.source = self.sources[self.random(#self.sources)]
    r.steps = {}
    for i = 1, self.random(2) do r.steps[i] = self:pickOp(r.source) end
    -- What the binding read is let go in half of the rounds that have one.
    if r.source.argument and self.random(2) == 1 and not M.AWAITING_FIX.release then r.steps[1] = { op = RELEASE, target = "argument" } end
    r.held = {}
    for _, step in ipairs(r.steps) do
        if step.op.held and step.target ~= "argument" then r.held[step.target] = true end
    end
    for _, target in ipairs({ "self", "parent", "listener" }) do
        if self.random(4) == 1 and (target ~= "listener" or r.source.listener) then r.held[target] = true end
    end
    return r
end

function Fuzzer:describe(r)
    local steps = {}
    for _, step in ipairs(r.steps) do steps[#steps + 1] = step.op.name .. "(" .. step.target .. ")" end
    local detail = r.detail and " (" .. r.detail .. ")" or ""
    return string.format("round %d: %s%s then %s", r.number, r.source.name, detail, table.concat(steps, ", "))
end

-- The round's first delivery runs the operations, each under the guard.
function Fuzzer:firer(r)
    return function()
        self.calls = self.calls + 1
        if r.fired then return end
        r.fired = true
        local name = r.source.name
        self.bySource[name] = (self.bySource[name] or 0) + 1
        if r.detail then
            local detail = name .. ": " .. r.detail
            self.byDetail[detail] = (self.byDetail[detail] or 0) + 1
        end
        for _, step in ipairs(r.steps) do
            self.byOp[step.op.name] = (self.byOp[step.op.name] or 0) + 1
            self.pairs[name .. " x " .. step.op.name] = true
            if not self:guarded(step.op.act, r, step.target) then self.errors = self.errors + 1 end
        end
    end
end

function Fuzzer:guarded(f, ...)
    return binding_fuzzer.guarded(self, f, ...)
end

-- A new scene, running from the next frame on: the director must still switch to it.
function Fuzzer:stage(r)
    r.scene = r.source.physics and cc.Scene:createWithPhysics() or cc.Scene:create()
    director:replaceScene(r.scene)
    self.driver.stepFrames(1)
    if director:getRunningScene() ~= r.scene or not r.scene:isRunning() then
        error(self:describe(r) .. ": the director does not run the new scene")
    end
end

-- Scene > parent > sibling beside scene > other, and a node off the stage. The sibling, which
-- comes after the node among the parent's children, updates, moves and listens meanwhile: the
-- engine's walks reach it after the handler ran.
function Fuzzer:build(r)
    r.parent, r.sibling, r.other, r.offstage = cc.Node:create(), cc.Node:create(), cc.Node:create(), cc.Node:create()
    r.scene:addChild(r.parent)
    r.scene:addChild(r.other)
    r.parent:addChild(r.sibling, 1)
    r.sibling:scheduleUpdateWithPriorityLua(nothing, 0)
    r.actions = { cc.MoveBy:create(10, { x = 5, y = 0 }) }
    r.sibling:runAction(r.actions[1])
    r.offstage:retain()
    for _, node in ipairs({ r.parent, r.sibling, r.other }) do hearing(r, node) end
end

function Fuzzer:makeNode(r)
    if r.source.make then
        r.node, r.leaf = r.source.make(r)
    else
        r.node, r.leaf = cc.Node:create(), cc.Node:create()
        r.node:addChild(r.leaf)
    end
    for _, node in ipairs({ r.node, r.leaf }) do hearing(r, node) end
end

local function alive(object)
    return object ~= nil and (pcall(object.getReferenceCount, object))
end

-- The problems of the trees holding the round's nodes, as text ("" when there are none).
function Fuzzer:treeProblems(r)
    local running = director:getRunningScene()
    local roots, seen, problems = {}, {}, {}
    local roles = {}
    for _, role in ipairs({ "leaf", "node", "ground", "offstage", "other", "sibling", "parent", "scene" }) do
        if r[role] then roles[r[role]] = role end
    end
    local function named(node) return roles[node] or tolua.type(node) end
    for _, node in ipairs({ running, r.scene, r.parent, r.sibling, r.other, r.offstage, r.node, r.leaf }) do
        if alive(node) then
            local root, depth = node, 0
            while root:getParent() and depth < MAX_TREE_NODES do
                root, depth = root:getParent(), depth + 1
            end
            if not roots[root] then
                roots[root] = true
                if root:isRunning() ~= (root == running) then
                    problems[#problems + 1] = "a tree runs that is not the running scene's, or the running scene does not"
                end
                local stack, count = { root }, 0
                while #stack > 0 and count < MAX_TREE_NODES do
                    local parent = table.remove(stack)
                    for _, child in ipairs(parent:getChildren()) do
                        count = count + 1
                        if seen[child] then problems[#problems + 1] = "a node listed twice" end
                        seen[child] = true
                        if child:getParent() ~= parent then
                            problems[#problems + 1] = "a child whose parent is not the node listing it"
                        end
                        if child:isRunning() ~= parent:isRunning() then
                            problems[#problems + 1] = string.format("the %s runs (%s) while its parent, the %s, does not, or the other way",
                                named(child), tostring(child:isRunning()), named(parent))
                        end
                        stack[#stack + 1] = child
                    end
                end
            end
        end
    end
    for node, told in pairs(r.told) do
        for i = 2, #told do
            if told[i] == told[i - 1] then
                problems[#problems + 1] = string.format("the %s heard \"%s\" twice in a row", named(node), told[i])
            end
        end
        if #told > 0 and alive(node) and node:isRunning() ~= (told[#told] == "enter") then
            problems[#problems + 1] = string.format("the %s runs (%s) but last heard \"%s\"", named(node),
                tostring(node:isRunning()), told[#told])
        end
    end
    return table.concat(problems, "; ")
end

-- What the round held goes back; its scheduler entry stops, its listener of fixed priority goes.
function Fuzzer:finish(r)
    if r.entry then scheduler:unscheduleScriptEntry(r.entry) end
    if r.fixedListener then pcall(dispatcher.removeEventListener, dispatcher, r.fixedListener) end
    for _, target in ipairs({ "self", "parent", "listener", "argument" }) do
        if r.holds[target] then r.holds[target]:release() end
    end
    r.offstage:release()
end

function Fuzzer:round()
    local r = self:plan()
    if self.trace then
        io.write(self:describe(r), "\n")
        io.flush()
    end
    self:stage(r)
    self:build(r)
    if not r.source.detached then
        self:makeNode(r)
        r.parent:addChild(r.node)
    end
    if r.source.prepare then
        r.argument = r.source.prepare(r)
        r.holds.argument = r.argument
        r.argument:retain()
    end
    -- From here on only the tree (and the script's holds) keep the nodes; a detached node, made
    -- after this, only the frame's autorelease pool until its trigger adds it.
    self.driver.stepFrames(1)
    if r.source.detached then self:makeNode(r) end
    local fire = self:firer(r)
    r.fire = fire
    r.source.arm(r, fire)
    if self.trace and r.detail then
        io.write(self:describe(r), "\n")
        io.flush()
    end
    for target in pairs(r.held) do
        r.holds[target] = nodeOf(r, target)
        r.holds[target]:retain()
    end
    r.source.trigger(r)
    r.driver.stepUntil(function() return r.fired end, DELIVERY_SECONDS)
    r.driver.stepFrames(2)
    local problems = self:treeProblems(r)
    self:finish(r)
    self.rounds = self.rounds + 1
    if self.slowFrame then error(string.format("%s: a frame took %.1f s", self:describe(r), self.slowFrame)) end
    if not r.fired then error(self:describe(r) .. ": the callback never came") end
    if problems ~= "" then error(self:describe(r) .. ": " .. problems) end
end

function Fuzzer:run()
    repeat self:round() until self:finished()
    -- The director still runs a fresh scene, and frees the last round's.
    local scene = cc.Scene:create()
    director:replaceScene(scene)
    self.driver.stepFrames(2)
    collectgarbage("collect")
    os.remove(GRAPH_PATH)
    assert(director:getRunningScene() == scene and scene:isRunning(), "the director does not run a fresh scene")
end

local function count(map)
    local n = 0
    for _ in pairs(map) do n = n + 1 end
    return n
end

local function tally(map, list)
    local parts = {}
    for _, entry in ipairs(list) do parts[#parts + 1] = string.format("%s %d", entry.name, map[entry.name] or 0) end
    return table.concat(parts, ", ")
end

function Fuzzer:report()
    io.write(string.format("reentrancy fuzzer seed %d: %d rounds, %d callbacks, %.1f s (slowest frame %.2f s); sources %d/%d, operations %d/%d, source x operation pairs %d/%d; %d operations raised errors, %d calls refused with an error, %d gave up on the instruction budget\n",
        self.seed, self.rounds, self.calls, self.now() - self.started, self.slowest, count(self.bySource), #self.sources,
        count(self.byOp), #self.ops, count(self.pairs), self:possiblePairs(), self.errors, self.refused, self.gaveUp))
    io.write("  by source: ", tally(self.bySource, self.sources), "\n")
    io.write("  by operation: ", tally(self.byOp, self.ops), "\n")
    local details = {}
    for detail, n in pairs(self.byDetail) do details[#details + 1] = string.format("%s %d", detail, n) end
    table.sort(details)
    io.write("  by kind: ", table.concat(details, ", "), "\n")
    io.flush()
end

-- The source x operation pairs a round can make.
function Fuzzer:possiblePairs()
    local n = 0
    for _, source in ipairs(self.sources) do
        for _, op in ipairs(self.ops) do
            if not op.needs or source[op.needs] then n = n + 1 end
        end
    end
    return n
end

return M
