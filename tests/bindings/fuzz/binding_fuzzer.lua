-- The binding fuzzer: calls every Lua-visible function the host registered (the classes of cc,
-- ccui, ccs, sp, ccexp..., their getters and setters, tolua, and the program's own globals) with
-- live, wrong, released and missing receivers and a table of hostile values, from inside the
-- running scene's handlers (a node's "enter" event, then its update), as the client runs scripts.
--
--   local fuzzer = dofile(".../binding_fuzzer.lua").new{ calls = N, seconds = S }
--   repeat fuzzer:frame(step) until fuzzer:finished()
--   fuzzer:report()
--
-- frame(step) makes sure the host node is in the running scene, then runs `step()` (one director
-- frame); the calls happen inside that frame. Every call runs under pcall with an instruction
-- budget (a debug hook), so a call that loops in Lua gives up; the run stops after `calls` calls
-- or `seconds` of wall time, whichever comes first.
--
-- The seed comes from ZANT_BINDING_FUZZ_SEED (a number replays that run; "random" picks one);
-- without it the run uses a fixed seed, so CI is reproducible. It is printed first either way.
-- ZANT_BINDING_FUZZ_TRACE=1 prints each call before it is made (to find the one that crashed).

local M = {}

-- Functions whose call legitimately ends or blocks the process, or reaches outside the test.
-- Keys are "<table path>.<name>"; a key ending in "*" covers every name with that prefix.
M.SKIP = {
    ["cc.Console.listenOnTCP"] = "starts a server on the port it is given",
    ["cc.XMLHttpRequest.send"] = "reaches the network at the script's address",
    ["zant_openPayWebView"] = "opens a web view window on the pay site",
    ["cc.FileUtils.setWritablePath"] = "moves the user files of the test elsewhere",
    ["cc.Ref.retain"] = "a retain the script never releases keeps the object: a leak by design",
    ["tolua.releaseownership"] = "hands a Lua-owned object to C++, which then never frees it: a leak by design",
    ["ccs.CustomGUIReader.create"] = "hands the script a reference it must release: a leak by design",
}

-- Faults this fuzzer found that are not fixed yet.
M.FOUND = {}


-- The Lua standard library and the test kit are not the host's bindings.
local STANDARD = {}
for name in ([[_G _VERSION assert collectgarbage dofile error gcinfo getfenv getmetatable ipairs load
    loadfile loadstring module newproxy next pairs pcall print rawequal rawget rawset require select
    setfenv setmetatable tonumber tostring type unpack xpcall coroutine debug io math os package
    string table testkit]]):gmatch("%S+") do
    STANDARD[name] = true
end

local MAX_DEPTH = 4
local INSTRUCTIONS_PER_CALL = 200000
local CALLS_PER_FRAME = 250
local MAX_ARGUMENTS = 4

-- Park-Miller minimal standard generator: exact in doubles, the same on every machine, and apart
-- from math.random (which the bindings may reseed). random(n) answers 1 to n.
local function generator(seed)
    local state = seed % 2147483646 + 1
    return function(n)
        state = state * 16807 % 2147483647
        return state % n + 1
    end
end

local function seedFromEnvironment()
    local text = os.getenv("ZANT_BINDING_FUZZ_SEED")
    if text == "random" then return os.time() % 2147483646 end
    return tonumber(text) or 20261215
end

local function clock()
    local ok, socket = pcall(require, "socket")
    if ok and type(socket) == "table" and socket.gettime then return socket.gettime end
    return os.clock
end

-- What the other fuzzers of the bindings (reentrancy.lua) share with this one.
M.generator, M.seedFromEnvironment, M.clock = generator, seedFromEnvironment, clock

local function matches(pattern, key)
    if pattern:sub(-1) == "*" and pattern:sub(1, 2) ~= "*." then
        return key:sub(1, #pattern - 1) == pattern:sub(1, -2)
    end
    local prefix, rest = pattern:match("^(.-)%*(.*)$")
    if not prefix then return key == pattern end
    if prefix == "" then return key:sub(-#rest) == rest end
    -- "cc.PhysicsShape*.setFriction": a prefix of the class, then the member
    local class, member = key:match("^(.*)(%..-)$")
    return class ~= nil and class:sub(1, #prefix) == prefix and member == rest
end

local function listed(lists, key)
    for _, list in ipairs(lists) do
        for pattern, reason in pairs(list) do
            if matches(pattern, key) then return reason end
        end
    end
end

-- Every function reachable from the globals through tables (depth-bounded), each with the class
-- name of the table it was found in (nil for plain module tables), sorted by path. A function
-- found in several places (tolua++'s class events are shared by every class) is listed once.
local function enumerate()
    local registry = debug.getregistry()
    local seen, found, classes, listedFunctions = {}, {}, {}, {}
    local function walk(tbl, path, class, depth)
        if seen[tbl] or depth > MAX_DEPTH then return end
        seen[tbl] = true
        local typeName = type(registry[tbl]) == "string" and registry[tbl] or nil
        if typeName then classes[#classes + 1] = { name = typeName, tbl = tbl } end
        class = typeName or class
        local keys = {}
        for key, value in pairs(tbl) do
            if type(key) == "string" then keys[#keys + 1] = key end
        end
        table.sort(keys)
        for _, key in ipairs(keys) do
            local value = rawget(tbl, key)
            local full = path == "" and key or path .. "." .. key
            if not (depth == 0 and STANDARD[key]) then
                if type(value) == "function" and not listedFunctions[value] then
                    listedFunctions[value] = true
                    found[#found + 1] = { path = full, f = value, class = class, owner = tbl }
                elseif type(value) == "table" then
                    walk(value, full, class, depth + 1)
                end
            end
        end
    end
    walk(_G, "", nil, 0)
    table.sort(classes, function(a, b) return a.name < b.name end)
    return found, classes
end

-- A table nested `depth` levels deep, built without recursion.
local function deepTable(depth)
    local root = {}
    local node = root
    for _ = 1, depth do
        node[1] = {}
        node.x = 1
        node = node[1]
    end
    return root
end

local function hostileValues()
    local cyclic = { x = 1, y = 2 }
    cyclic[1] = cyclic
    cyclic.self = cyclic
    local huge = string.rep("a", 100000)
    return {
        { "nil", nil }, { "true", true }, { "false", false },
        { "0", 0 }, { "-1", -1 }, { "1", 1 }, { "2", 2 }, { "100", 100 },
        { "1e30", 1e30 }, { "-1e30", -1e30 }, { "nan", 0 / 0 }, { "inf", 1 / 0 }, { "-inf", -1 / 0 },
        { "2^53", 2 ^ 53 }, { "2^31", 2 ^ 31 }, { "-2^31-1", -2 ^ 31 - 1 }, { "2^32", 2 ^ 32 },
        { "0.5", 0.5 }, { "-0.5", -0.5 }, { "1e-300", 1e-300 },
        { "''", "" }, { "'a'", "a" }, { "100k chars", huge }, { "'a\\0b'", "a\0b" },
        { "'%s%n'", "%s%n%s%n" }, { "'../x'", "../x" }, { "'\\255\\254'", "\255\254" },
        { "'cc.Node'", "cc.Node" },
        { "{}", {} }, { "deep table", deepTable(20000) }, { "cyclic table", cyclic },
        { "point table", { x = 1e30, y = 0 / 0, width = -1, height = 1e30, r = 300, g = -1, b = 0.5, a = 1 / 0 } },
        { "array", { 1, 2, 3, "x", {}, true } },
        { "sparse array", { [1] = 1, [2 ^ 31] = 2, [-1] = 3 } },
        { "table with metatable", setmetatable({}, { __index = function(_, k) return k end, __len = function() return 2 ^ 31 end }) },
        { "table raising in __index", setmetatable({}, { __index = function() error("hostile __index") end }) },
        { "function", function() end },
        { "raising function", function() error("hostile callback") end },
        { "coroutine", coroutine.create(function() end) },
        { "proxy", newproxy(true) },
    }
end

-- The fuzzer's state for one run.
local Fuzzer = {}
Fuzzer.__index = Fuzzer

function M.new(options)
    options = options or {}
    local self = setmetatable({}, Fuzzer)
    self.seed = options.seed or seedFromEnvironment()
    self.random = generator(self.seed)
    self.budget = options.calls or 20000
    self.seconds = options.seconds or 30
    self.now = clock()
    self.started = self.now()
    self.trace = os.getenv("ZANT_BINDING_FUZZ_TRACE") == "1"
    self.calls, self.errors, self.gaveUp, self.frames, self.reinstalls = 0, 0, 0, 0, 0
    self.values = hostileValues()
    self.live, self.made = {}, {}
    local all, classes = enumerate()
    self.classes = classes
    self.targets, self.skipped = {}, {}
    for _, entry in ipairs(all) do
        local reason = listed({ M.SKIP, M.FOUND }, entry.path)
        if reason then
            self.skipped[#self.skipped + 1] = entry.path
        else
            self.targets[#self.targets + 1] = entry
        end
    end
    io.write(string.format("binding fuzzer seed: %d (replay with ZANT_BINDING_FUZZ_SEED=%d); %d functions, %d classes, %d skipped\n",
        self.seed, self.seed, #self.targets, #classes, #self.skipped))
    io.flush()
    return self
end

-- Runs f(...) under pcall with the instruction budget, counting a spent budget in
-- state.gaveUp; the hook is off again afterwards.
local function guarded(state, f, ...)
    debug.sethook(function()
        state.gaveUp = state.gaveUp + 1
        error("binding fuzzer: instruction budget spent", 2)
    end, "", INSTRUCTIONS_PER_CALL)
    local results = { pcall(f, ...) }
    debug.sethook()
    return unpack(results, 1, 2)
end
M.guarded = guarded
Fuzzer.guarded = guarded

-- An instance of the class made this frame (create, new or getInstance without arguments).
function Fuzzer:instance(class)
    local cached = self.live[class.name]
    if cached ~= nil then return cached or nil end
    self.live[class.name] = false
    for _, maker in ipairs({ "create", "new", "getInstance" }) do
        local f = rawget(class.tbl, maker)
        if type(f) == "function" then
            local ok, made = self:guarded(f, class.tbl)
            if ok and type(made) == "userdata" then
                self.live[class.name] = made
                self.made[#self.made % 64 + 1] = made
                return made
            end
        end
    end
    return nil
end

-- A value for an argument: a hostile value, an instance of a random class, one made in an
-- earlier frame (released by now unless something kept it), or a class table.
function Fuzzer:value()
    local pick = self.random(10)
    if pick <= 6 then
        local entry = self.values[self.random(#self.values)]
        return entry[2], entry[1]
    elseif pick <= 8 then
        local class = self.classes[self.random(#self.classes)]
        return self:instance(class), "a " .. class.name
    elseif pick == 9 and #self.made > 0 then
        return self.made[self.random(#self.made)], "an earlier object"
    end
    local class = self.classes[self.random(#self.classes)]
    return class.tbl, "the class " .. class.name
end

-- The receiver: live, of a wrong class, released (made earlier), missing, or a hostile value.
function Fuzzer:receiver(target)
    local kind = self.random(6)
    if kind <= 2 and target.class then
        for _, class in ipairs(self.classes) do
            if class.name == target.class then return true, self:instance(class), "live " .. class.name end
        end
    end
    if kind == 3 then return false, nil, "no receiver" end
    if kind == 4 then return true, target.owner, "its table" end
    return true, self:value()
end

function Fuzzer:call()
    local target = self.targets[self.random(#self.targets)]
    local arguments, names = {}, {}
    local hasReceiver, receiver, receiverName = self:receiver(target)
    local count = 0
    if hasReceiver then
        count = 1
        arguments[1], names[1] = receiver, receiverName
    end
    for _ = 1, self.random(MAX_ARGUMENTS + 1) - 1 do
        count = count + 1
        arguments[count], names[count] = self:value()
    end
    if self.trace then
        io.write(string.format("call %d: %s(%s)\n", self.calls + 1, target.path, table.concat(names, ", ")))
        io.flush()
    end
    self.calls = self.calls + 1
    local ok = self:guarded(target.f, unpack(arguments, 1, count))
    if not ok then self.errors = self.errors + 1 end
end

function Fuzzer:finished()
    return self.calls >= self.budget or self.now() - self.started >= self.seconds
end

-- One slice of calls; run by the host node's handlers.
function Fuzzer:slice()
    self.ranThisFrame = true
    for _ = 1, CALLS_PER_FRAME do
        if self:finished() then return end
        self:call()
    end
end

-- The fuzzer's own engine calls, taken from the class tables before any call is made: a call may
-- give the director or a scene a peer table whose lookups raise (tolua.setpeer), which the client
-- survives, but the fuzzer's own method lookups through that object would then fail.
local engine = {
    director = function() return cc.Director.getInstance(cc.Director) end,
    getRunningScene = cc.Director.getRunningScene,
    runWithScene = cc.Director.runWithScene,
    replaceScene = cc.Director.replaceScene,
    getScheduler = cc.Director.getScheduler,
    setTimeScale = cc.Scheduler.setTimeScale,
    createScene = cc.Scene.create,
    createNode = cc.Node.create,
    registerScriptHandler = cc.Node.registerScriptHandler,
    scheduleUpdate = cc.Node.scheduleUpdateWithPriorityLua,
    addChild = cc.Node.addChild,
}
M.engine = engine

-- Puts a host node, whose "enter" event and update run slices, into the running scene.
function Fuzzer:install()
    local director = engine.director()
    local scene = engine.getRunningScene(director)
    if not scene then
        scene = engine.createScene(cc.Scene)
        engine.runWithScene(director, scene)
    end
    local host = engine.createNode(cc.Node)
    local fuzzer = self
    engine.registerScriptHandler(host, function(event)
        if event == "enter" then fuzzer:slice() end
    end)
    engine.scheduleUpdate(host, function() fuzzer:slice() end, 0)
    engine.addChild(scene, host)
    self.host = host
    self.reinstalls = self.reinstalls + 1
end

-- One frame of the run: the calls of this frame happen inside `step()`. A frame in which the host
-- node ran nothing (a call removed it, replaced the scene, paused the director) puts a new host
-- node into whatever scene runs now.
function Fuzzer:frame(step)
    engine.setTimeScale(engine.getScheduler(engine.director()), 1)
    if not self.ranThisFrame then self:install() end
    self.ranThisFrame = false
    self.live = {}
    step()
    self.frames = self.frames + 1
    if self.frames > 3 * self.budget then error("the host node never ran") end
end

function Fuzzer:report()
    io.write(string.format("binding fuzzer seed %d: %d calls (%d raised errors, %d gave up on the instruction budget) in %d frames, %.1f s, host node put in %d times\n",
        self.seed, self.calls, self.errors, self.gaveUp, self.frames, self.now() - self.started, self.reinstalls))
    io.flush()
end

return M
