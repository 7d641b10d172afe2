-- A remote debugger for Lua 5.1 scripts that speaks the DBGp protocol to an IDE.
--
--   local start = require "debugger"
--   start(host, port, idekey, transport, platform, workingdir)
--
-- Each argument falls back to an environment variable when nil: DBGP_IDEHOST ("127.0.0.1"),
-- DBGP_IDEPORT (10000), DBGP_IDEKEY ("luaidekey"), DBGP_TRANSPORT
-- ("debugger.transport.luasocket"), DBGP_PLATFORM ("unix"), DBGP_WORKINGDIR (the current
-- folder as the IDE sees it; relative chunk names are taken from there).
--
-- The transport is a module whose create() returns a connection with connect(host, port),
-- send(text), receive(count), settimeout(seconds) and close(); the LuaSocket one is registered
-- below in package.preload. After the init packet the debugger answers the IDE's commands until
-- one lets the program go (run, step_into, step_over, step_out, detach, stop); from then on a
-- line hook stops at breakpoints and steps and talks to the IDE again.
--
-- Supported commands: status, feature_get, feature_set, run, step_into, step_over, step_out,
-- stop, detach, breakpoint_set (line), breakpoint_get, breakpoint_update, breakpoint_remove,
-- breakpoint_list, stack_depth, stack_get, context_names, context_get, property_get, eval,
-- source. Others answer error 4 ("unimplemented command").

local debug, string, table, tostring, tonumber, type, pairs, ipairs, select, pcall =
    debug, string, table, tostring, tonumber, type, pairs, ipairs, select, pcall

-- Transports ------------------------------------------------------------------------------------

package.preload["debugger.transport.luasocket"] = function()
    local socket = require "socket"
    return {
        create = function()
            return socket.tcp()
        end,
    }
end

-- Base64 (DBGp carries data and values in base64) -----------------------------------------------

local ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
local DECODE = {}
for i = 1, 64 do
    DECODE[ALPHABET:byte(i)] = i - 1
end

local function b64encode(text)
    local out = {}
    for i = 1, #text, 3 do
        local a, b, c = text:byte(i, i + 2)
        local group = a * 65536 + (b or 0) * 256 + (c or 0)
        local chars = {}
        for k = 3, 0, -1 do
            local index = math.floor(group / 64 ^ k) % 64
            chars[#chars + 1] = ALPHABET:sub(index + 1, index + 1)
        end
        if not c then chars[4] = "=" end
        if not b then chars[3] = "=" end
        out[#out + 1] = table.concat(chars)
    end
    return table.concat(out)
end

local function b64decode(text)
    local out, bits, value = {}, 0, 0
    for i = 1, #text do
        local sextet = DECODE[text:byte(i)]
        if sextet then
            value = value * 64 + sextet
            bits = bits + 6
            if bits >= 8 then
                bits = bits - 8
                local byte = math.floor(value / 2 ^ bits)
                out[#out + 1] = string.char(byte)
                value = value - byte * 2 ^ bits
            end
        end
    end
    return table.concat(out)
end

-- XML text ----------------------------------------------------------------------------------------

local function xmlEscape(text)
    return (tostring(text):gsub("[&<>\"]", { ["&"] = "&amp;", ["<"] = "&lt;", [">"] = "&gt;", ['"'] = "&quot;" }))
end

local function attributes(list)
    local parts = {}
    for _, pair in ipairs(list) do
        if pair[2] ~= nil then
            parts[#parts + 1] = pair[1] .. '="' .. xmlEscape(pair[2]) .. '"'
        end
    end
    return table.concat(parts, " ")
end

-- Session state -----------------------------------------------------------------------------------

local session = nil -- { connection, workingdir, idekey, features, breakpoints, nextBreakpointId, step }

local function send(xml)
    local packet = '<?xml version="1.0" encoding="UTF-8" ?>\n' .. xml
    session.connection:send(tostring(#packet) .. "\0" .. packet .. "\0")
end

local function respond(command, transaction, extra, body)
    local list = { { "xmlns", "urn:debugger_protocol_v1" }, { "command", command }, { "transaction_id", transaction } }
    for _, pair in ipairs(extra or {}) do
        list[#list + 1] = pair
    end
    send("<response " .. attributes(list) .. ">" .. (body or "") .. "</response>")
end

local function respondError(command, transaction, code, message)
    respond(command, transaction, nil,
        '<error code="' .. code .. '"><message>' .. xmlEscape(message) .. "</message></error>")
end

-- Reads one command ("name -i 1 -x y -- data", ended by a zero byte); nil when the IDE is gone.
local function readCommand()
    local chars = {}
    while true do
        local char = session.connection:receive(1)
        if char == nil then
            return nil
        end
        if char == "\0" then
            break
        end
        chars[#chars + 1] = char
    end
    local line = table.concat(chars)
    local head, data = line:match("^(.-)%s+%-%-%s+(.*)$")
    head = head or line
    local words = {}
    for word in head:gmatch("%S+") do
        words[#words + 1] = word
    end
    local command = { name = table.remove(words, 1), options = {} }
    for i = 1, #words - 1, 2 do
        command.options[words[i]:sub(2)] = words[i + 1]
    end
    if data then
        command.data = b64decode(data)
    end
    return command
end

-- Files: chunk names ("@path") to file URIs and back ------------------------------------------

local function fileUri(source)
    if source:sub(1, 1) ~= "@" then
        return "dbgp://" .. source:gsub("[^%w%-%._~/]", function(c) return string.format("%%%02X", c:byte()) end)
    end
    local path = source:sub(2):gsub("\\", "/")
    if path:sub(1, 1) ~= "/" and not path:match("^%a:") and session.workingdir then
        path = session.workingdir:gsub("/$", "") .. "/" .. path:gsub("^%./", "")
    end
    if path:sub(1, 1) ~= "/" then
        path = "/" .. path
    end
    return "file://" .. path
end

-- Values as DBGp properties --------------------------------------------------------------------------

local function typeName(value)
    local kind = type(value)
    if kind == "number" then
        return "float"
    elseif kind == "boolean" then
        return "bool"
    elseif kind == "nil" then
        return "null"
    end
    return kind
end

local function property(name, value, depth)
    local kind = type(value)
    local list = { { "name", name }, { "fullname", name }, { "type", typeName(value) } }
    local children = {}
    if kind == "table" then
        local count = 0
        for key, child in pairs(value) do
            count = count + 1
            if depth > 0 then
                children[#children + 1] = property(tostring(key), child, depth - 1)
            end
        end
        list[#list + 1] = { "children", count > 0 and "1" or "0" }
        list[#list + 1] = { "numchildren", count }
    else
        list[#list + 1] = { "children", "0" }
    end
    list[#list + 1] = { "encoding", "base64" }
    local text = kind == "table" and "" or b64encode(tostring(value))
    return "<property " .. attributes(list) .. ">" .. text .. table.concat(children) .. "</property>"
end

-- Stack levels ---------------------------------------------------------------------------------

local hook -- the line hook, defined below; the program's frames sit right above it

-- The level, as seen by the function calling programLevel, of the program's frame `depth`
-- (0: where it stopped); nil when the program is not stopped in the hook.
local function programLevel(depth)
    local level = 2
    while true do
        local info = debug.getinfo(level, "f")
        if not info then
            return nil
        end
        if info.func == hook then
            return level + depth
        end
        level = level + 1
    end
end

local function locals(depth)
    local level = programLevel(depth)
    local values, i = {}, 1
    while level and debug.getinfo(level, "l") do
        local name, value = debug.getlocal(level, i)
        if not name then
            break
        end
        if name:sub(1, 1) ~= "(" then
            values[#values + 1] = { name, value }
        end
        i = i + 1
    end
    return values
end

local function upvalues(depth)
    local level = programLevel(depth)
    local info = level and debug.getinfo(level, "f")
    local values, i = {}, 1
    while info and info.func do
        local name, value = debug.getupvalue(info.func, i)
        if not name then
            break
        end
        values[#values + 1] = { name, value }
        i = i + 1
    end
    return values
end

local function globals()
    local values = {}
    for name, value in pairs(_G) do
        if type(name) == "string" then
            values[#values + 1] = { name, value }
        end
    end
    table.sort(values, function(a, b) return a[1] < b[1] end)
    return values
end

local CONTEXTS = { [0] = "Locals", [1] = "Upvalues", [2] = "Globals" }

-- Commands -------------------------------------------------------------------------------------------

local handlers = {}
local CONTINUE = {}

function handlers.status(command)
    respond("status", command.options.i, { { "status", session.status }, { "reason", "ok" } })
end

function handlers.feature_get(command)
    local name = command.options.n
    local value = session.features[name]
    respond("feature_get", command.options.i, { { "feature_name", name }, { "supported", value and "1" or "0" } },
        value and xmlEscape(value) or "")
end

function handlers.feature_set(command)
    session.features[command.options.n] = command.options.v
    respond("feature_set", command.options.i, { { "feature", command.options.n }, { "success", "1" } })
end

local function continueWith(mode)
    return function(command)
        session.step = { mode = mode, depth = session.stackDepth or 0 }
        session.pending = command
        return CONTINUE
    end
end

handlers.run = continueWith("run")
handlers.step_into = continueWith("into")
handlers.step_over = continueWith("over")
handlers.step_out = continueWith("out")

function handlers.detach(command)
    respond("detach", command.options.i, { { "status", "stopping" }, { "reason", "ok" } })
    session.detached = true
    return CONTINUE
end

function handlers.stop(command)
    respond("stop", command.options.i, { { "status", "stopped" }, { "reason", "ok" } })
    session.detached = true
    return CONTINUE
end

local function breakpointXml(id, breakpoint)
    return "<breakpoint " .. attributes({ { "id", id }, { "type", "line" }, { "state", breakpoint.state },
        { "filename", breakpoint.file }, { "lineno", breakpoint.line } }) .. "/>"
end

function handlers.breakpoint_set(command)
    local options = command.options
    if options.t ~= "line" or not options.f or not tonumber(options.n) then
        return respondError("breakpoint_set", options.i, 201, "only line breakpoints with a file and a line")
    end
    local id = session.nextBreakpointId
    session.nextBreakpointId = id + 1
    session.breakpoints[id] = { file = options.f, line = tonumber(options.n), state = options.s or "enabled" }
    respond("breakpoint_set", options.i, { { "id", id }, { "state", session.breakpoints[id].state } })
end

-- The handler of a command that names an existing breakpoint by its id (-d).
local function onBreakpoint(name, act)
    return function(command)
        local id = tonumber(command.options.d)
        local breakpoint = session.breakpoints[id]
        if not breakpoint then
            return respondError(name, command.options.i, 205, "no such breakpoint")
        end
        act(command, id, breakpoint)
    end
end

handlers.breakpoint_get = onBreakpoint("breakpoint_get", function(command, id, breakpoint)
    respond("breakpoint_get", command.options.i, nil, breakpointXml(id, breakpoint))
end)

handlers.breakpoint_update = onBreakpoint("breakpoint_update", function(command, _, breakpoint)
    breakpoint.state = command.options.s or breakpoint.state
    breakpoint.line = tonumber(command.options.n) or breakpoint.line
    respond("breakpoint_update", command.options.i)
end)

handlers.breakpoint_remove = onBreakpoint("breakpoint_remove", function(command, id)
    session.breakpoints[id] = nil
    respond("breakpoint_remove", command.options.i)
end)

function handlers.breakpoint_list(command)
    local ids = {}
    for id in pairs(session.breakpoints) do
        ids[#ids + 1] = id
    end
    table.sort(ids)
    local body = {}
    for _, id in ipairs(ids) do
        body[#body + 1] = breakpointXml(id, session.breakpoints[id])
    end
    respond("breakpoint_list", command.options.i, nil, table.concat(body))
end

local function frameCount()
    local base = programLevel(0)
    local count = 0
    while base and debug.getinfo(base + count, "l") do
        count = count + 1
    end
    return count
end

function handlers.stack_depth(command)
    respond("stack_depth", command.options.i, { { "depth", frameCount() } })
end

function handlers.stack_get(command)
    local wanted = tonumber(command.options.d)
    local frames = {}
    local base = programLevel(0)
    for depth = 0, frameCount() - 1 do
        if wanted == nil or wanted == depth then
            local info = debug.getinfo(base + depth, "nSl")
            frames[#frames + 1] = "<stack " .. attributes({ { "level", depth }, { "type", "file" },
                { "filename", fileUri(info.source) }, { "lineno", info.currentline },
                { "where", info.name or info.what } }) .. "/>"
        end
    end
    respond("stack_get", command.options.i, nil, table.concat(frames))
end

function handlers.context_names(command)
    local names = {}
    for id = 0, 2 do
        names[#names + 1] = '<context name="' .. CONTEXTS[id] .. '" id="' .. id .. '"/>'
    end
    respond("context_names", command.options.i, nil, table.concat(names))
end

local function contextValues(context, depth)
    if context == 0 then
        return locals(depth)
    elseif context == 1 then
        return upvalues(depth)
    end
    return globals()
end

function handlers.context_get(command)
    local context = tonumber(command.options.c) or 0
    local depth = tonumber(command.options.d) or 0
    local maxDepth = tonumber(session.features.max_depth) or 1
    local body = {}
    for _, pair in ipairs(contextValues(context, depth)) do
        body[#body + 1] = property(pair[1], pair[2], maxDepth)
    end
    respond("context_get", command.options.i, { { "context", context } }, table.concat(body))
end

-- A name in the frame's locals, then upvalues, then globals.
local function lookup(name, depth)
    for context = 0, 2 do
        for _, pair in ipairs(contextValues(context, depth)) do
            if pair[1] == name then
                return true, pair[2]
            end
        end
    end
    return false
end

function handlers.property_get(command)
    local depth = tonumber(command.options.d) or 0
    local found, value = lookup(command.options.n, depth)
    if not found then
        return respondError("property_get", command.options.i, 300, "no such property")
    end
    respond("property_get", command.options.i, nil,
        property(command.options.n, value, tonumber(session.features.max_depth) or 1))
end

-- Evaluates an expression where the program stopped, seeing its locals, upvalues and globals.
function handlers.eval(command)
    local scope = setmetatable({}, {
        __index = function(_, name)
            local _, value = lookup(name, 0)
            return value
        end,
    })
    local chunk, message = loadstring("return " .. (command.data or ""), "=eval")
    if not chunk then
        return respondError("eval", command.options.i, 206, message)
    end
    setfenv(chunk, scope)
    local ok, value = pcall(chunk)
    if not ok then
        return respondError("eval", command.options.i, 206, tostring(value))
    end
    respond("eval", command.options.i, nil, property("", value, 1))
end

function handlers.source(command)
    local path = (command.options.f or ""):match("^file://(.*)$")
    local file = path and io.open(path, "rb")
    if not file then
        return respondError("source", command.options.i, 100, "cannot open the file")
    end
    local text = file:read("*a")
    file:close()
    respond("source", command.options.i, { { "success", "1" }, { "encoding", "base64" } }, b64encode(text))
end

-- Talks to the IDE until a command lets the program go on.
local function serve()
    session.status = "break"
    while true do
        local command = readCommand()
        if command == nil then
            session.detached = true
            return
        end
        local handler = handlers[command.name]
        if handler == nil then
            respondError(command.name or "", command.options.i, 4, "unimplemented command")
        elseif handler(command) == CONTINUE then
            session.status = "running"
            return
        end
    end
end

-- The hook --------------------------------------------------------------------------------------

local function atBreakpoint(source, line)
    local uri = nil
    for _, breakpoint in pairs(session.breakpoints) do
        if breakpoint.line == line and breakpoint.state == "enabled" then
            uri = uri or fileUri(source)
            if breakpoint.file == uri then
                return true
            end
        end
    end
    return false
end

local function shouldStop(info, line)
    if atBreakpoint(info.source, line) then
        return true
    end
    local step = session.step
    if step == nil or step.mode == "run" then
        return false
    elseif step.mode == "into" then
        return true
    elseif step.mode == "over" then
        return session.stackDepth <= step.depth
    end
    return session.stackDepth < step.depth -- out
end

local function reportStop(info, line)
    local pending = session.pending
    session.pending = nil
    respond(pending.name, pending.options.i, { { "status", "break" }, { "reason", "ok" } },
        '<xdebug:message xmlns:xdebug="https://xdebug.org/dbgp/xdebug" ' ..
        attributes({ { "filename", fileUri(info.source) }, { "lineno", line } }) .. "/>")
end

local function stopHook()
    debug.sethook()
end

function hook(event, line)
    if session == nil or session.detached then
        return stopHook()
    end
    if event == "call" then
        session.stackDepth = session.stackDepth + 1
        return
    elseif event == "return" or event == "tail return" then
        session.stackDepth = session.stackDepth - 1
        return
    end
    local info = debug.getinfo(2, "S")
    if info.what == "C" or not shouldStop(info, line) then
        return
    end
    reportStop(info, line)
    serve()
    if session.detached then
        session.connection:close()
        stopHook()
    end
end

local function installHook()
    session.stackDepth = 0
    debug.sethook(hook, "crl")
end

-- Coroutines get the hook too, so breakpoints inside them stop.
local function wrapCoroutines()
    local create = coroutine.create
    coroutine.create = function(f)
        local thread = create(f)
        if session and not session.detached then
            debug.sethook(thread, hook, "crl")
        end
        return thread
    end
    coroutine.wrap = function(f)
        local thread = coroutine.create(f)
        return function(...)
            local results = { coroutine.resume(thread, ...) }
            if not results[1] then
                error(results[2], 0)
            end
            return select(2, unpack(results))
        end
    end
end

-- Start ------------------------------------------------------------------------------------------

local function defaultTo(value, variable, fallback)
    if value ~= nil then
        return value
    end
    return os.getenv(variable) or fallback
end

return function(host, port, idekey, transport, platform, workingdir)
    host = defaultTo(host, "DBGP_IDEHOST", "127.0.0.1")
    port = tonumber(defaultTo(port, "DBGP_IDEPORT", "10000"))
    idekey = defaultTo(idekey, "DBGP_IDEKEY", "luaidekey")
    transport = defaultTo(transport, "DBGP_TRANSPORT", "debugger.transport.luasocket")
    platform = defaultTo(platform, "DBGP_PLATFORM", "unix")
    workingdir = defaultTo(workingdir, "DBGP_WORKINGDIR", nil)

    local connection = require(transport).create()
    connection:settimeout(nil)
    local ok, err = connection:connect(host, port)
    if not ok then
        return nil, "cannot reach the IDE at " .. tostring(host) .. ":" .. tostring(port) .. ": " .. tostring(err)
    end

    session = {
        connection = connection, workingdir = workingdir, idekey = idekey, platform = platform,
        features = { language_supports_threads = "0", language_name = "Lua", language_version = _VERSION,
            protocol_version = "1", supports_async = "0", max_depth = "1", max_children = "64" },
        breakpoints = {}, nextBreakpointId = 1, status = "starting", stackDepth = 0,
    }
    local caller = debug.getinfo(2, "S")
    send("<init " .. attributes({ { "xmlns", "urn:debugger_protocol_v1" }, { "appid", "zant" },
        { "idekey", idekey }, { "session", "" }, { "thread", "main" }, { "parent", "" }, { "language", "Lua" },
        { "protocol_version", "1.0" }, { "fileuri", caller and fileUri(caller.source) or "" } }) .. "/>")
    serve()
    if session.detached then
        connection:close()
        return true
    end
    wrapCoroutines()
    installHook()
    return true
end
