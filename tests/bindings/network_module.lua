-- The network module's LuaSocket preloading and the sound module's entry point.

local PRELOADED = {
    "socket.core", "mime.core", "ltn12", "mime", "socket.ftp", "socket.headers", "socket.http",
    "socket.mbox", "socket.smtp", "socket.tp", "socket.url", "socket",
}

-- Runs f with require able to use package.preload only: no file on any search path is found.
local function with_preload_only(f)
    local loaders, path, cpath = package.loaders, package.path, package.cpath
    package.loaders = { loaders[1] }
    package.path, package.cpath = "", ""
    local ok, err = pcall(f)
    package.loaders, package.path, package.cpath = loaders, path, cpath
    assert(ok, err)
end

testkit.test("package.preload holds the twelve LuaSocket names as functions", function()
    for _, name in ipairs(PRELOADED) do
        assert(type(package.preload[name]) == "function", name)
    end
end)

testkit.test("ltn12 loads before any socket module", function()
    assert(package.loaded["socket"] == nil and package.loaded["socket.core"] == nil)
    with_preload_only(function()
        local ltn12 = require("ltn12")
        local chunks = {}
        assert(ltn12.pump.all(ltn12.source.string("abc"), (ltn12.sink.table(chunks))))
        assert(table.concat(chunks) == "abc")
    end)
    assert(package.loaded["socket.core"] == nil)
end)

testkit.test("socket, socket.http, mime and the rest load without LuaSocket files", function()
    with_preload_only(function()
        local core = require("socket.core")
        assert(type(core.tcp) == "function" and type(core.gettime) == "function")
        local socket = require("socket")
        assert(socket == core, "socket extends the core table")
        assert(type(socket.connect) == "function" and type(socket.bind) == "function")
        local http = require("socket.http")
        assert(type(http.request) == "function")
        local mime = require("mime")
        assert(mime.b64("hello") == "aGVsbG8=" and mime.unb64("aGVsbG8=") == "hello")
        local url = require("socket.url")
        local parsed = url.parse("http://user@example.test:8080/a/b?q=1#f")
        assert(parsed.host == "example.test" and parsed.port == "8080" and parsed.query == "q=1")
        assert(require("socket.headers").canonic["content-type"] == "Content-Type")
        for _, name in ipairs({ "socket.ftp", "socket.smtp", "socket.tp", "socket.mbox" }) do
            assert(type(require(name)) == "table", name)
        end
    end)
end)

testkit.test("the sound module's entry point registered cc.SimpleAudioEngine", function()
    assert(type(cc.SimpleAudioEngine) == "table")
    assert(cc.SimpleAudioEngine:getInstance() ~= nil)
end)
