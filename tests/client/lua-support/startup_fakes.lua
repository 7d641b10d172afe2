-- Small stand-ins for what the start-up script works with: the game's Platform and TarnTools
-- modules, the json module, the release_print log, an XMLHttpRequest completed by hand and the
-- gateway file. Loaded with dofile by the start-up script tests.

local fakes = { logs = {}, network = {}, nativeCalls = {} }

-- Log lines of the script ("[ZANTGW] ...").
function release_print(line)
    fakes.logs[#fakes.logs + 1] = line
end

function fakes.logged(text)
    for _, line in ipairs(fakes.logs) do
        if line == "[ZANTGW] " .. text then
            return true
        end
    end
    return false
end

-- A Platform module as the game ships it; its own native calls are recorded.
function fakes.installPlatform(withNotError)
    local Platform = {}
    function Platform:callNativeFunc(class, method, args, signature)
        fakes.nativeCalls[#fakes.nativeCalls + 1] = { class, method, args, signature }
        return "previous"
    end
    if withNotError then
        function Platform:callNativeFuncNotError(class, method, args, signature)
            fakes.nativeCalls[#fakes.nativeCalls + 1] = { class, method, args, signature }
            return false, "previous not-error"
        end
    end
    package.loaded.Platform = nil
    package.preload.Platform = function() return Platform end
    return Platform
end

-- A TarnTools module whose httpGetJson goes "to the network" (recorded).
function fakes.installTarnTools()
    local TarnTools = {}
    function TarnTools.httpGetJson(url, onSuccess, onError)
        fakes.network[#fakes.network + 1] = { url = url, onSuccess = onSuccess, onError = onError }
        return "network"
    end
    package.loaded.TarnTools = nil
    package.preload.TarnTools = function() return TarnTools end
    return TarnTools
end

-- json.decode turns {"Res":"<url>"} into { Res = "<url>" }; anything else raises.
json = {
    decode = function(text)
        local res = text:match('^{"Res":"(.-)"}$')
        if not res then
            error("not the gateway's JSON")
        end
        return { Res = res }
    end,
}

-- cc.XMLHttpRequest that never touches the network: the test ends each request with finish().
local FakeRequest = {}
FakeRequest.__index = FakeRequest
function FakeRequest:new()
    local request = setmetatable({}, FakeRequest)
    fakes.requests[#fakes.requests + 1] = request
    return request
end
function FakeRequest:open(method, url) self.method, self.url = method, url end
function FakeRequest:registerScriptHandler(handler) self.handler = handler end
function FakeRequest:send() self.sent = true end
function FakeRequest:finish(status, response)
    self.status, self.response = status, response
    self.handler()
end
fakes.requests = {}

-- Requests that the test ends by hand, for exact control over the order of events.
function fakes.useHandFinishedRequests()
    cc.XMLHttpRequest = FakeRequest
end

function fakes.writeGateway(text)
    local file = assert(io.open(os.getenv("ZANT_TEST_RESOURCES") .. "rova/gateway", "wb"))
    file:write(text)
    file:close()
end

return fakes
