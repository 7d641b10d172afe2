-- Widget classes written in Lua: "ccs.CustomGUIReader" registers a class with the object factory
-- and the GUI reader, and the reader builds its widgets from layout files through the script's
-- create and set-properties functions.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
cc.FileUtils:getInstance():addSearchPath(here .. "/studio")
local gui = ccs.GUIReader:getInstance()

-- A Star class whose widgets are built from another layout; what its functions saw goes to `log`.
local function starReader(log, name)
    return ccs.CustomGUIReader:create("Star", function()
        local widget = gui:widgetFromJsonFile("star_base.json")
        log.created[#log.created + 1] = widget
        return widget
    end, function(className, widget, json)
        log.props[#log.props + 1] = { className = className, widget = widget, json = json, reader = name }
    end)
end

testkit.test("a Lua widget class is read from a layout file end to end", function()
    local log = { created = {}, props = {} }
    local reader = starReader(log, "one")
    assert(tolua.type(reader) == "ccs.CustomGUIReader")
    local root = gui:widgetFromJsonFile("with_star.json")
    assert(root and root:getName() == "root")
    assert(#log.created == 1 and #log.props == 1)
    local star = root:getChildByName("star")
    assert(star == log.created[1], "the create function's widget is in the tree")
    local props = log.props[1]
    assert(props.className == "Star" and props.widget == star)
    assert(props.json == '{"n":3,"r":1.5,"nested":{"a":[1,true,null,"x"]}}', props.json)
    local x, y = star:getPosition()
    assert(x == 5 and y == 6, "the fields every widget has")
    assert(star:getChildByName("label"), "children are read under it")
    reader:release()
end)

testkit.test("a widget without options gets an empty object; one widget cannot be used twice", function()
    local log = { created = {}, props = {} }
    local reader = starReader(log, "one")
    local root = gui:widgetFromJsonFile("two_stars.json")
    assert(root and #log.props == 2 and log.props[1].json == "{}")
    local same
    local again = ccs.CustomGUIReader:create("Star", function()
        same = same or gui:widgetFromJsonFile("star_base.json")
        return same
    end, nil)
    assert(gui:widgetFromJsonFile("two_stars.json") == nil, "the second Star would be the first one again")
    again:release()
    reader:release()
end)

testkit.test("a later reader for a class replaces the earlier; releasing one removes only its own entries", function()
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    local log = { created = {}, props = {} }
    local first, second = starReader(log, "first"), starReader(log, "second")
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 4)
    gui:widgetFromJsonFile("with_star.json")
    assert(#log.props == 1 and log.props[1].reader == "second")
    first:release()
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 2, "its handlers go with it")
    assert(gui:widgetFromJsonFile("with_star.json"), "the second reader's entries stay")
    assert(#log.props == 2 and log.props[2].reader == "second")
    second:release()
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
    assert(gui:widgetFromJsonFile("with_star.json") == nil, "no reader, no class")
end)

testkit.test("a create function that gives no engine object makes the layout fail", function()
    local results = { function() return nil end, function() error("broken") end, function() return io.stdout end,
        function() return cc.Scene:create() end }
    for _, create in ipairs(results) do
        local called = false
        local reader = ccs.CustomGUIReader:create("Star", create, function() called = true end)
        assert(gui:widgetFromJsonFile("with_star.json") == nil)
        assert(not called)
        reader:release()
    end
    local reader = ccs.CustomGUIReader:create("Star", "not a function", "nor this")
    assert(gui:widgetFromJsonFile("with_star.json") == nil)
    reader:release()
end)

testkit.test("custom GUI reader errors", function()
    local cases = {
        { { "Star", print }, "ccs.CustomGUIReader:create has wrong number of arguments: 2, was expecting 3" },
        { { {}, print, print }, "ccs.CustomGUIReader:create has wrong number of arguments: 3, was expecting 3" },
    }
    for _, case in ipairs(cases) do
        kit.expect_error(case[2], ccs.CustomGUIReader.create, ccs.CustomGUIReader, unpack(case[1]))
    end
end)
