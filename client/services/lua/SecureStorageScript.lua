-- Start-up script of the desktop client, run once by the native bridge before "src/main.lua".
-- It adapts the game's scripts, written for other platforms, without changing them:
--   1. the cc.UserDefault key "tarn_acount" is stored as a protected string;
--   2. the Platform module's native calls go to zant_native;
--   3. the update gateway is fetched ahead of time when TarnTools is first required, and the
--      first matching TarnTools.httpGetJson call is served from that answer.
-- Each table it wraps gets a marker, so a second run (or a second require) wraps nothing twice.

local rawget, rawset, pcall, type, tostring = rawget, rawset, pcall, type, tostring

local function log(...)
    local parts = { "[ZANTGW] " }
    for i = 1, select("#", ...) do
        parts[#parts + 1] = tostring((select(i, ...)))
    end
    local line = table.concat(parts)
    local printer = rawget(_G, "release_print") or print
    pcall(printer, line)
end

-- 1. Protected key of cc.UserDefault ------------------------------------------------------------

local PROTECTED_KEYS = { tarn_acount = true }

local function protectOrEmpty(value)
    local protected = zant_secure_protect(value)
    if protected == nil then
        return ""
    end
    return protected
end

local function wrapUserDefault()
    local cc = rawget(_G, "cc")
    if type(cc) ~= "table" then
        return
    end
    local UserDefault = cc.UserDefault
    if UserDefault == nil or type(UserDefault.setStringForKey) ~= "function" or rawget(UserDefault, "__zant_secure") then
        return
    end
    rawset(UserDefault, "__zant_secure", true)

    local previousSet = UserDefault.setStringForKey
    local previousGet = UserDefault.getStringForKey

    UserDefault.setStringForKey = function(self, key, value, ...)
        if PROTECTED_KEYS[key] and type(value) == "string" and value ~= "" then
            value = protectOrEmpty(value)
        end
        return previousSet(self, key, value, ...)
    end

    UserDefault.getStringForKey = function(self, key, ...)
        local value = previousGet(self, key, ...)
        if not PROTECTED_KEYS[key] or type(value) ~= "string" or value == "" then
            return value
        end
        local plain, reason = zant_secure_unprotect(value)
        if plain ~= nil then
            return plain
        end
        if reason == "notblob" then
            -- Stored before protection existed: protect it now, answer it as it was.
            previousSet(self, key, protectOrEmpty(value))
            return value
        end
        return ""
    end
end

-- 2 and 3. Modules seen through require ----------------------------------------------------------

local function wrapPlatform(Platform)
    rawset(Platform, "__zant_win", true)
    local previousCall = Platform.callNativeFunc
    local previousCallNotError = Platform.callNativeFuncNotError

    Platform.callNativeFunc = function(self, className, method, args, signature)
        local ok, result = pcall(zant_native, className, method, args)
        if ok and result ~= nil then
            return result
        end
        if previousCall then
            return previousCall(self, className, method, args, signature)
        end
        return nil
    end

    if previousCallNotError then
        Platform.callNativeFuncNotError = function(self, className, method, args, signature)
            local ok, result = pcall(zant_native, className, method, args)
            if ok and result ~= nil then
                return true, result
            end
            return previousCallNotError(self, className, method, args, signature)
        end
    end
end

-- The one gateway prefetch of this Lua state: { url, done, waiters, consumed, resp, status }.
local prefetch = nil

local function firstWord(text)
    return string.match(text, "%S+")
end

local function startPrefetch()
    if prefetch then
        return
    end
    local fileUtils = cc.FileUtils:getInstance()
    if not fileUtils:isFileExist("rova/gateway") then
        return
    end
    local text = fileUtils:getStringFromFile("rova/gateway")
    if type(text) ~= "string" or text == "" then
        return
    end
    local url = firstWord(text)
    if not url then
        return
    end

    local record = { url = url, done = false, waiters = {}, consumed = false }
    local request = cc.XMLHttpRequest:new()
    request.responseType = 4 -- JSON
    request:open("GET", url)
    request:registerScriptHandler(function()
        record.done = true
        record.resp = request.response
        record.status = request.status
        local size = -1
        if type(record.resp) == "string" then
            size = #record.resp
        end
        log("prefetch done status=", record.status, " bytes=", size)
        local waiters = record.waiters
        record.waiters = {}
        for _, waiter in ipairs(waiters) do
            local ok, err = pcall(waiter)
            if not ok then
                log("loi trao ket qua: ", err)
            end
        end
    end)
    request:send()
    prefetch = record
    log("prefetch start ", url)
end

local function runNextFrame(deliver)
    local scheduler = cc.Director:getInstance():getScheduler()
    local entry
    entry = scheduler:scheduleScriptFunc(function()
        scheduler:unscheduleScriptEntry(entry)
        deliver()
    end, 0, false)
end

local function wrapTarnTools(TarnTools)
    rawset(TarnTools, "__zant_gwpf", true)
    local ok, err = pcall(function()
        local previous = TarnTools.httpGetJson
        TarnTools.httpGetJson = function(url, onSuccess, onNetworkError)
            local record = prefetch
            if record == nil or record.consumed or record.url ~= url then
                return previous(url, onSuccess, onNetworkError)
            end
            record.consumed = true

            local function deliver()
                local data = nil
                pcall(function()
                    local json = rawget(_G, "json")
                    if type(record.resp) == "string" and record.resp ~= ""
                        and type(json) == "table" and type(json.decode) == "function" then
                        local decoded, value = pcall(json.decode, record.resp)
                        if decoded and type(value) == "table" then
                            data = value
                        end
                    end
                end)
                if data == nil then
                    log("prefetch khong dung duoc (status=", record.status, ") -> tai lai qua mang")
                    previous(url, onSuccess, onNetworkError)
                    return
                end
                log("GW recv (prefetched)")
                onSuccess(data)
            end

            if record.done then
                local scheduled = pcall(runNextFrame, deliver)
                if not scheduled then
                    return previous(url, onSuccess, onNetworkError)
                end
            else
                record.waiters[#record.waiters + 1] = deliver
            end
        end
    end)
    if not ok then
        log("loi boc httpGetJson: ", err)
    end
    local started, startErr = pcall(startPrefetch)
    if not started then
        log("loi nap truoc gateway: ", startErr)
    end
end

local function wrapRequire()
    local previousRequire = require
    require = function(name)
        local module = previousRequire(name)
        if name == "Platform" and type(module) == "table" and not rawget(module, "__zant_win") then
            wrapPlatform(module)
        elseif name == "TarnTools" and type(module) == "table" and type(module.httpGetJson) == "function"
            and not rawget(module, "__zant_gwpf") then
            wrapTarnTools(module)
        end
        return module
    end
end

wrapUserDefault()
wrapRequire()
