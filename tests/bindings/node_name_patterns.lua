-- Searching children by name with hostile names and patterns: a huge name or pattern, a pattern
-- that backtracks without end elsewhere, a path that walks ".." back and forth, and patterns the
-- matcher refuses, through node:enumerateChildren and cc.utils:findChildren.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

local function parent_of(names)
    local parent = cc.Node:create()
    for _, name in ipairs(names) do
        local child = cc.Node:create()
        child:setName(name)
        parent:addChild(child)
    end
    return parent
end

-- The names enumerateChildren and findChildren give for `pattern` under `parent`.
local function found(parent, pattern)
    local enumerated, listed = {}, {}
    parent:enumerateChildren(pattern, function(node)
        enumerated[#enumerated + 1] = node:getName()
        return false
    end)
    for _, node in ipairs(cc.utils:findChildren(parent, pattern)) do listed[#listed + 1] = node:getName() end
    assert(table.concat(enumerated, ",") == table.concat(listed, ","), "both searches agree")
    return enumerated
end

testkit.test("huge names and patterns are matched without running out of stack", function()
    local long = string.rep("a", 100000)
    local parent = parent_of({ long, "b" })
    assert(#found(parent, long) == 1)
    assert(#found(parent, "a*") == 1)
    assert(#found(parent, string.rep("(", 100000) .. "a" .. string.rep(")", 100000) .. "*") == 1)
end)

testkit.test("a pattern that backtracks exponentially elsewhere answers at once", function()
    local parent = parent_of({ string.rep("a", 32), string.rep("a", 31) .. "b" })
    local names = found(parent, "(a*)*b")
    assert(#names == 1 and names[1] == string.rep("a", 31) .. "b", #names)
end)

testkit.test("paths going down and back up visit each node once", function()
    local names = {}
    for i = 1, 10 do names[i] = "x" .. i end
    local parent = parent_of(names)
    local grand = cc.Node:create()
    grand:setName("top")
    grand:addChild(parent)
    parent:setName("middle")
    -- Every child and back up, thirty times over: 10^30 paths, one node at the end.
    local back_and_forth = string.rep("x.*/../", 30) .. "x1"
    assert(table.concat(found(parent, back_and_forth), ",") == "x1")
    assert(table.concat(found(grand, "middle/x2/.."), ",") == "middle")
    assert(table.concat(found(grand, "//x[35]"), ",") == "x3,x5")
end)

testkit.test("a pattern the matcher refuses raises and keeps no handler", function()
    local parent = parent_of({ "aa" })
    local handlers = testkit.registryCount("toluafix_refid_function_mapping")
    for _, pattern in ipairs({ "(a)\\1", "item[", "a{1001}", string.rep("a/", 64) .. "a" }) do
        local ok, err = pcall(parent.enumerateChildren, parent, pattern, function() error("called") end)
        assert(not ok and err:find("cc.Node:enumerateChildren: invalid name pattern (", 1, true), err)
        ok, err = pcall(cc.utils.findChildren, cc.utils, parent, pattern)
        assert(not ok and err:find("cc.utils:findChildren: invalid name pattern (", 1, true), err)
    end
    assert(testkit.registryCount("toluafix_refid_function_mapping") == handlers)
end)
