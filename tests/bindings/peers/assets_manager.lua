-- cc.AssetsManager against nginx on 127.0.0.1 (run by tests/bindings/network_peers.cpp):
--   ZANT_TEST_HTTP     nginx serving "version" (the text 2.0), "package.zip" (res/a.txt and
--                      b.txt), "climbing.zip" (an entry "../outside.txt") and "broken.zip"
--   ZANT_TEST_STORAGE  an empty folder to unpack into

local HTTP = assert(os.getenv("ZANT_TEST_HTTP"), "ZANT_TEST_HTTP not set")
local STORAGE = assert(os.getenv("ZANT_TEST_STORAGE"), "ZANT_TEST_STORAGE not set")
local PROGRESS, SUCCESS, ERROR = 0, 1, 2
local CREATE_FILE, NETWORK, NO_NEW_VERSION, UNCOMPRESS = 0, 1, 2, 3

-- Runs one update; answers what the three handlers heard, as "kind:arguments" strings.
local function update(package, versionQuery, storage, keepVersion)
    local manager = cc.AssetsManager:create(HTTP .. "/" .. package, HTTP .. "/version" .. versionQuery, storage)
    manager:retain()
    if not keepVersion then manager:deleteVersion() end
    local heard = {}
    local done = false
    local function note(name, final)
        return function(...)
            heard[#heard + 1] = name .. ":" .. table.concat({ ... }, ",") .. "#" .. select("#", ...)
            done = done or final
        end
    end
    manager:setDelegate(note("progress", false), PROGRESS)
    manager:setDelegate(note("success", true), SUCCESS)
    manager:setDelegate(note("error", true), ERROR)
    manager:update()
    assert(testkit.stepUntil(function() return done end, 20), "no end of update")
    local version = manager:getVersion()
    manager:release()
    return table.concat(heard, " "), version
end

testkit.test("a new version is downloaded, unpacked and remembered", function()
    local heard, version = update("package.zip", "", STORAGE)
    assert(heard == "progress:100#1 success:#0", heard)
    assert(version == "2.0")
    heard = update("package.zip", "", STORAGE, true)
    assert(heard == "error:" .. NO_NEW_VERSION .. "#1", heard)
end)

testkit.test("failures reach the error handler with their codes", function()
    local cases = {
        { name = "broken archive", package = "broken.zip", heard = "progress:100#1 error:" .. UNCOMPRESS .. "#1" },
        { name = "climbing archive", package = "climbing.zip", heard = "progress:100#1 error:" .. UNCOMPRESS .. "#1" },
        { name = "missing package", package = "missing.zip", heard = "error:" .. NETWORK .. "#1" },
        { name = "folder that cannot be made", package = "package.zip", storage = "/proc/zant-no-folder/",
          heard = "progress:100#1 error:" .. CREATE_FILE .. "#1" },
    }
    for index, case in ipairs(cases) do
        local heard, version = update(case.package, "?case=" .. index, case.storage or STORAGE)
        assert(heard == case.heard, case.name .. ": " .. heard)
        assert(version == "", case.name)
    end
    assert(io.open(STORAGE .. "../outside.txt") == nil)
end)
