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
-- prints each round's plan before it runs).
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
    keyPressed = 38, mouseDown = 48, contactBegin = 53, webSocketClose = 2, webSocketError = 3,
}
local DELIVERY_SECONDS = 5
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
local function nodeEvent(event, entering)
    return {
        name = event,
        detached = entering,
        arm = function(r, fire)
            r.node:registerScriptHandler(function(e) if e == event then fire() end end)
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
          r.node:runAction(cc.Sequence:create(cc.CallFunc:create(fire), cc.MoveBy:create(1, { x = 5, y = 0 })))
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
    { name = "physics contact", physics = true, listener = true,
      arm = function(r, fire)
          local ground = cc.Node:create()
          ground:setPhysicsBody(cc.PhysicsBody:createEdgeSegment({ x = 0, y = 100 }, { x = 400, y = 100 }))
          r.scene:addChild(ground)
          -- The ball overlaps the ground: the world's first step makes the contact.
          r.node:setPosition(200, 105)
          r.node:setPhysicsBody(cc.PhysicsBody:createCircle(10))
          listen(r, fire, function(handler)
              local listener = cc.EventListenerPhysicsContact:create()
              listener:registerScriptHandler(function()
                  handler()
                  return true
              end, KIND.contactBegin)
              return listener
          end)
      end,
      trigger = stepping },
    { name = "XMLHttpRequest", arm = closedPortRequest, trigger = stepping },
    { name = "WebSocket", arm = closedPortSocket, trigger = stepping },
}

local function nodeOf(r, target)
    if target == "self" then return r.node end
    if target == "parent" then return r.parent end
    if target == "scene" then return r.scene end
    return r.listener
end

-- What a handler does to what delivers it: act(r, target) with target "self", "parent",
-- "scene" or "listener" (the event listener, or the scheduler entry).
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
    { name = "release", targets = { "self", "parent", "listener" }, held = true,
      act = function(r, t)
          local object = r.holds[t]
          r.holds[t] = nil
          object:release()
      end },
    { name = "collectgarbage", targets = { "-" }, act = function() collectgarbage("collect") end },
}

local Fuzzer = {}
Fuzzer.__index = Fuzzer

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
    self.rounds, self.calls, self.errors, self.gaveUp = 0, 0, 0, 0
    self.bySource, self.byOp, self.pairs = {}, {}, {}
    io.write(string.format("reentrancy fuzzer seed: %d (replay with ZANT_BINDING_FUZZ_SEED=%d); %d sources, %d operations\n",
        self.seed, self.seed, #M.SOURCES, #M.OPS))
    io.flush()
    return self
end

function Fuzzer:finished()
    return self.rounds >= self.budget or self.now() - self.started >= self.seconds
end

-- An operation the round's source can take, with one of its targets.
function Fuzzer:pickOp(source)
    local usable = {}
    for _, op in ipairs(M.OPS) do
        if not op.needs or source[op.needs] then usable[#usable + 1] = op end
    end
    local op = usable[self.random(#usable)]
    local targets = {}
    for _, target in ipairs(op.targets) do
        if target ~= "listener" or op.needs or source.listener then targets[#targets + 1] = target end
    end
    return { op = op, target = targets[self.random(#targets)] }
end

-- The round's plan: the source, one or two operations, and what the script holds meanwhile
-- (each operation's release target, and now and then another).
function Fuzzer:plan()
    local r = { number = self.rounds + 1, random = self.random, driver = self.driver, holds = {} }
    r.source = M.SOURCES[self.random(#M.SOURCES)]
    r.steps = {}
    for i = 1, self.random(2) do r.steps[i] = self:pickOp(r.source) end
    r.held = {}
    for _, step in ipairs(r.steps) do
        if step.op.held then r.held[step.target] = true end
    end
    for _, target in ipairs({ "self", "parent", "listener" }) do
        if self.random(4) == 1 and (target ~= "listener" or r.source.listener) then r.held[target] = true end
    end
    return r
end

function Fuzzer:describe(r)
    local steps = {}
    for _, step in ipairs(r.steps) do steps[#steps + 1] = step.op.name .. "(" .. step.target .. ")" end
    return string.format("round %d: %s then %s", r.number, r.source.name, table.concat(steps, ", "))
end

-- The round's first delivery runs the operations, each under the guard.
function Fuzzer:firer(r)
    return function()
        self.calls = self.calls + 1
        if r.fired then return end
        r.fired = true
        local name = r.source.name
        self.bySource[name] = (self.bySource[name] or 0) + 1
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
    r.sibling:runAction(cc.MoveBy:create(10, { x = 5, y = 0 }))
    r.offstage:retain()
end

function Fuzzer:makeNode(r)
    if r.source.make then
        r.node, r.leaf = r.source.make(r)
    else
        r.node, r.leaf = cc.Node:create(), cc.Node:create()
        r.node:addChild(r.leaf)
    end
end

local function alive(object)
    return object ~= nil and (pcall(object.getReferenceCount, object))
end

-- The problems of the trees holding the round's nodes, as text ("" when there are none).
function Fuzzer:treeProblems(r)
    local running = director:getRunningScene()
    local roots, seen, problems = {}, {}, {}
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
                            problems[#problems + 1] = "a child that runs while its parent does not, or the other way"
                        end
                        stack[#stack + 1] = child
                    end
                end
            end
        end
    end
    return table.concat(problems, "; ")
end

-- What the round held goes back; its scheduler entry stops.
function Fuzzer:finish(r)
    if r.entry then scheduler:unscheduleScriptEntry(r.entry) end
    for _, target in ipairs({ "self", "parent", "listener" }) do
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
    -- From here on only the tree (and the script's holds) keep the nodes; a detached node, made
    -- after this, only the frame's autorelease pool until its trigger adds it.
    self.driver.stepFrames(1)
    if r.source.detached then self:makeNode(r) end
    local fire = self:firer(r)
    r.source.arm(r, fire)
    for target in pairs(r.held) do
        r.holds[target] = nodeOf(r, target)
        r.holds[target]:retain()
    end
    r.source.trigger(r)
    self.driver.stepUntil(function() return r.fired end, DELIVERY_SECONDS)
    self.driver.stepFrames(2)
    local problems = self:treeProblems(r)
    self:finish(r)
    self.rounds = self.rounds + 1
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
    io.write(string.format("reentrancy fuzzer seed %d: %d rounds, %d callbacks, %.1f s; sources %d/%d, operations %d/%d, source x operation pairs %d/%d; %d operations raised errors, %d gave up on the instruction budget\n",
        self.seed, self.rounds, self.calls, self.now() - self.started, count(self.bySource), #M.SOURCES,
        count(self.byOp), #M.OPS, count(self.pairs), self:possiblePairs(), self.errors, self.gaveUp))
    io.write("  by source: ", tally(self.bySource, M.SOURCES), "\n")
    io.write("  by operation: ", tally(self.byOp, M.OPS), "\n")
    io.flush()
end

-- The source x operation pairs a round can make.
function Fuzzer:possiblePairs()
    local n = 0
    for _, source in ipairs(M.SOURCES) do
        for _, op in ipairs(M.OPS) do
            if not op.needs or source[op.needs] then n = n + 1 end
        end
    end
    return n
end

return M
