-- One of two runs sharing a writable folder (ZANT_TEST_WRITABLE): "write" stores values through
-- cc.UserDefault, "read" (a new process) finds them again.

local folder = assert(os.getenv("ZANT_TEST_WRITABLE"))
local phase = assert(os.getenv("ZANT_TEST_PHASE"))
cc.FileUtils:getInstance():setWritablePath(folder)

local VALUES = {
    plain = "a value",
    empty = "",
    quoted = "line \"one\"\nline two\0after zero",
    ["key with spaces"] = "vi\195\170t",
}

testkit.test("user defaults of the " .. phase .. " run", function()
    local defaults = cc.UserDefault:getInstance()
    if phase == "write" then
        assert(defaults:getStringForKey("plain", "none") == "none", "the folder starts empty")
        for key, value in pairs(VALUES) do
            defaults:setStringForKey(key, value)
        end
    else
        for key, value in pairs(VALUES) do
            assert(defaults:getStringForKey(key, "missing") == value, key)
        end
        assert(defaults:getStringForKey("never set", "fallback") == "fallback")
    end
end)
