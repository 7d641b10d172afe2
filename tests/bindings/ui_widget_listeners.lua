-- Widget listeners set from Lua, fired by real touches and typing through the engine's event
-- dispatcher and input method.

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local touch, tap = kit.touch, kit.tap

local function drag(x1, y1, x2, y2)
    touch(0, x1, y1)
    touch(1, (x1 + x2) / 2, (y1 + y2) / 2)
    touch(1, x2, y2)
    touch(2, x2, y2)
end

-- A new running scene.
local function stage()
    local scene = cc.Scene:create()
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(2)
    return scene
end

-- Places a widget with its lower left corner at (x, y), of w x h, on the running scene.
local function place(widget, x, y, w, h)
    widget:ignoreContentAdaptWithSize(false)
    widget:setAnchorPoint({ x = 0, y = 0 })
    widget:setContentSize({ width = w, height = h })
    widget:setPosition(x, y)
    cc.Director:getInstance():getRunningScene():addChild(widget)
    return widget
end

-- A Lua function recording every call as "type:arg,arg" (objects by their Lua type).
local function recorder()
    local calls = {}
    local function describe(value)
        if type(value) == "userdata" then return tolua.type(value) end
        return tostring(value)
    end
    local f = function(...)
        local parts = {}
        for i = 1, select("#", ...) do parts[#parts + 1] = describe((select(i, ...))) end
        calls[#calls + 1] = table.concat(parts, ",")
    end
    return f, calls
end

-- A 100 x 100 list of `items` items 30 high, its inner container at least `height` high.
local function listOf(items, height)
    local list = place(ccui.ListView:create(), 0, 0, 100, 100)
    for _ = 1, items do
        local item = ccui.Layout:create()
        item:setContentSize({ width = 100, height = 30 })
        list:pushBackCustomItem(item)
    end
    list:setInnerContainerSize({ width = 100, height = math.max(height, items * 30) })
    return list
end

local cases = {
    { name = "touch events of a layout, sender as its own type",
      make = function() local w = place(ccui.Layout:create(), 0, 0, 100, 40) w:setTouchEnabled(true) return w end,
      add = "addTouchEventListener", act = function() tap(10, 10) end,
      expect = { "ccui.Layout,0", "ccui.Layout,2" } },
    { name = "a touch leaving the widget is cancelled",
      make = function() local w = place(ccui.Widget:create(), 0, 0, 100, 40) w:setTouchEnabled(true) return w end,
      add = "addTouchEventListener", act = function() drag(10, 10, 300, 300) end,
      expect = { "ccui.Widget,0", "ccui.Widget,1", "ccui.Widget,1", "ccui.Widget,3" } },
    { name = "click: the sender only",
      make = function() local w = place(ccui.Widget:create(), 0, 0, 100, 40) w:setTouchEnabled(true) return w end,
      add = "addClickEventListener", act = function() tap(10, 10) end, expect = { "ccui.Widget" } },
    { name = "check box toggles",
      make = function() return place(ccui.CheckBox:create(), 0, 0, 40, 40) end,
      add = "addEventListener", act = function() tap(10, 10) tap(10, 10) end,
      expect = { "ccui.CheckBox,0", "ccui.CheckBox,1" } },
    { name = "radio button selects once",
      make = function() return place(ccui.RadioButton:create(), 0, 0, 40, 40) end,
      add = "addEventListener", act = function() tap(10, 10) tap(10, 10) end, expect = { "ccui.RadioButton,0" } },
    { name = "radio button group: button, index, event",
      make = function()
          local group = place(ccui.RadioButtonGroup:create(), 0, 0, 1, 1)
          for i = 0, 2 do group:addRadioButton(place(ccui.RadioButton:create(), i * 50, 100, 40, 40)) end
          return group
      end,
      add = "addEventListener", act = function() tap(110, 110) tap(10, 110) tap(10, 110) end,
      expect = { "ccui.RadioButton,2,0", "ccui.RadioButton,0,0" } },
    { name = "slider: ball down, percentage changes, ball up",
      make = function() return place(ccui.Slider:create(), 0, 0, 100, 20) end,
      add = "addEventListener", act = function() drag(20, 10, 60, 10) end,
      expect = { "ccui.Slider,1", "ccui.Slider,0", "ccui.Slider,0", "ccui.Slider,2" } },
    { name = "slider: a cancelled touch",
      make = function() return place(ccui.Slider:create(), 0, 0, 100, 20) end,
      add = "addEventListener", act = function() touch(0, 20, 10) touch(3, 20, 10) end,
      expect = { "ccui.Slider,1", "ccui.Slider,3" } },
    { name = "text field: attach, insert, delete, detach",
      make = function() return place(ccui.TextField:create(), 0, 0, 200, 40) end,
      add = "addEventListener",
      act = function(w)
          tap(10, 10)
          testkit.typeWindowText("ab")
          testkit.pressWindowKey(259, 1)
          testkit.pressWindowKey(259, 0)
          w:didNotSelectSelf()
          assert(w:getString() == "a")
      end,
      expect = { "ccui.TextField,0", "ccui.TextField,2", "ccui.TextField,2", "ccui.TextField,3", "ccui.TextField,1" } },
    { name = "page view turns on a swipe",
      make = function()
          local pages = place(ccui.PageView:create(), 0, 0, 100, 100)
          for _ = 1, 2 do
              local page = ccui.Layout:create()
              page:setContentSize({ width = 100, height = 100 })
              pages:addPage(page)
          end
          return pages
      end,
      add = "addEventListener", act = function(w) drag(90, 50, 10, 50) drag(90, 50, 10, 50) assert(w:getCurrentPageIndex() == 1) end,
      expect = { "ccui.PageView,0" } },
    { name = "scroll view: scrolling, reaching the bottom edge, the end of the drag",
      make = function()
          local view = place(ccui.ScrollView:create(), 0, 0, 100, 100)
          view:setInnerContainerSize({ width = 100, height = 150 })
          return view
      end,
      add = "addEventListener", act = function() drag(50, 10, 50, 90) end,
      expect = { "ccui.ScrollView,4", "ccui.ScrollView,4", "ccui.ScrollView,1", "ccui.ScrollView,11" } },
    { name = "list view: an item tapped",
      make = function() return listOf(3, 0) end,
      add = "addEventListener", act = function(w) tap(10, 45) assert(w:getCurSelectedIndex() == 1) end,
      expect = { "ccui.ListView,0", "ccui.ListView,1" } },
    { name = "list view: its scroll-view listener",
      make = function() return listOf(0, 300) end,
      add = "addScrollViewEventListener", act = function() drag(50, 10, 50, 40) end,
      expect = { "ccui.ListView,4", "ccui.ListView,4", "ccui.ListView,11" } },
}

testkit.test("every widget listener hears real input with the right arguments", function()
    for _, case in ipairs(cases) do
        stage()
        local widget = case.make()
        local f, calls = recorder()
        widget[case.add](widget, f)
        case.act(widget)
        local got = table.concat(calls, " | ")
        assert(got == table.concat(case.expect, " | "), case.name .. ": " .. got)
    end
end)

testkit.test("a replaced listener gives its handler id back; the widget's end releases the rest", function()
    stage()
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    local widget = place(ccui.CheckBox:create(), 0, 0, 40, 40)
    local first, firstCalls = recorder()
    local second, secondCalls = recorder()
    widget:addEventListener(first)
    widget:addTouchEventListener(first)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 2)
    widget:addEventListener(second)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 2)
    tap(10, 10)
    assert(#firstCalls == 2 and #secondCalls == 1, #firstCalls .. " " .. #secondCalls)
    widget:removeFromParent()
    testkit.stepFrames(1)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
end)

testkit.test("a listener may replace itself or remove its widget while it runs", function()
    stage()
    local widget = place(ccui.Widget:create(), 0, 0, 100, 40)
    widget:setTouchEnabled(true)
    local calls = 0
    widget:addTouchEventListener(function(sender, kind)
        calls = calls + 1
        sender:addTouchEventListener(function() calls = calls + 10 end)
        sender:removeFromParent()
    end)
    tap(10, 10)
    testkit.stepFrames(1)
    assert(calls == 1)
end)

testkit.test("margins: a table of four numbers; missing keys are 0", function()
    local parameter = ccui.LayoutParameter:create()
    local m = parameter:getMargin()
    assert(m.left == 0 and m.top == 0 and m.right == 0 and m.bottom == 0)
    parameter:setMargin({ left = 1, top = 2.5, right = "3", bottom = -4 })
    m = parameter:getMargin()
    assert(m.left == 1 and m.top == 2.5 and m.right == 3 and m.bottom == -4)
    parameter:setMargin({ top = 7, right = "wide" })
    m = parameter:getMargin()
    assert(m.left == 0 and m.top == 7 and m.right == 0 and m.bottom == 0)
    parameter:setMargin({})
    m = parameter:getMargin()
    assert(m.left == 0 and m.top == 0 and m.right == 0 and m.bottom == 0)
    expect_error("invalid arguments in function 'ccui.LayoutParameter:setMargin'", parameter.setMargin, parameter, 5)
end)

testkit.test("an edit box reports began, changed, ended and return to its script handler", function()
    stage()
    local box = place(ccui.EditBox:create({ width = 200, height = 40 }), 0, 0, 200, 40)
    local f, calls = recorder()
    box:registerScriptEditBoxHandler(f)
    tap(10, 10)
    testkit.typeWindowText("hi")
    testkit.pressWindowKey(259, 1)
    testkit.pressWindowKey(257, 1)
    testkit.pressWindowKey(257, 0)
    assert(box:getText() == "h")
    local got = table.concat(calls, " | ")
    assert(got == "began,ccui.EditBox | changed,ccui.EditBox | changed,ccui.EditBox | changed,ccui.EditBox | ended,ccui.EditBox | return,ccui.EditBox", got)
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    box:unregisterScriptEditBoxHandler()
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions - 1)
    tap(10, 10)
    testkit.typeWindowText("x")
    assert(#calls == 6 and box:getText() == "hx")
end)

-- A line end typed into a field, or Enter in an edit box, ends its editing from inside the
-- typing: the handler that hears of the end may take the widget off the scene (its last
-- reference), and the typing stops there; a widget the script still holds keeps its text and is
-- no longer edited.
local function typeLine() testkit.typeWindowText("a\nb") end
local function typeAndEnter()
    testkit.typeWindowText("a")
    testkit.pressWindowKey(257, 1)
    testkit.pressWindowKey(257, 0)
    testkit.typeWindowText("b")
end
local function makeTextField() return place(ccui.TextField:create(), 0, 0, 200, 40) end
local function makeEditBox() return place(ccui.EditBox:create({ width = 200, height = 40 }), 0, 0, 200, 40) end
local function onDetach(w, ended) w:addEventListener(function(_, kind) if kind == 1 then ended() end end) end
local function onEnded(w, ended) w:registerScriptEditBoxHandler(function(name) if name == "ended" then ended() end end) end
local ENDINGS = {
    { name = "text field, line end", make = makeTextField, listen = onDetach, type = typeLine, text = "getString" },
    { name = "edit box, line end", make = makeEditBox, listen = onEnded, type = typeLine, text = "getText" },
    { name = "edit box, Enter", make = makeEditBox, listen = onEnded, type = typeAndEnter, text = "getText" },
}

testkit.test("a field whose end of editing takes it off the scene ends the typing there", function()
    for _, ending in ipairs(ENDINGS) do
        for _, kept in ipairs({ false, true }) do
            local case = ending.name .. (kept and ", held by the script" or "")
            local scene = stage()
            local w = ending.make()
            testkit.stepFrames(1) -- only the scene holds the widget from here on
            local ends = 0
            ending.listen(w, function()
                ends = ends + 1
                if kept then w:retain() end
                scene:removeAllChildren()
            end)
            tap(10, 10)
            ending.type()
            assert(ends == 1, case .. ": the end was heard " .. ends .. " times")
            if kept then
                local text = w[ending.text](w)
                assert(text == "a" and w:getParent() == nil, case .. ": " .. text)
                w:release()
            else
                assert(testkit.isNull(w), case .. ": the widget outlived its removal")
            end
        end
    end
end)

testkit.test("focus changes reach the focus listener; a clone outlives its source", function()
    stage()
    local a = place(ccui.Layout:create(), 0, 0, 40, 40)
    local b = place(ccui.Widget:create(), 100, 0, 40, 40)
    for _, w in ipairs({ a, b }) do
        w:setTouchEnabled(true)
        w:setFocusEnabled(true)
    end
    local dispatcher = cc.Director:getInstance():getEventDispatcher()
    local source = cc.EventListenerFocus:create()
    local f, calls = recorder()
    source:registerScriptHandler(f)
    dispatcher:addEventListenerWithFixedPriority(source, 1)
    tap(10, 10)
    tap(110, 10)
    assert(table.concat(calls, " | ") == "nil,ccui.Layout | ccui.Layout,ccui.Widget", table.concat(calls, " | "))
    local copy = source:clone()
    dispatcher:addEventListenerWithFixedPriority(copy, 2)
    dispatcher:removeEventListener(source)
    source = nil
    collectgarbage()
    testkit.stepFrames(2)
    tap(10, 10)
    assert(calls[3] == "ccui.Widget,ccui.Layout" and #calls == 3, table.concat(calls, " | "))
    assert(b:isFocused() == false and a:isFocused() == true)
    dispatcher:removeEventListener(copy)
end)

testkit.test("a second focus handler releases the first; a clone of a listener without one has none", function()
    local listener = cc.EventListenerFocus:create()
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    listener:registerScriptHandler(function() end)
    listener:registerScriptHandler(function() end)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions + 1)
    local bare = cc.EventListenerFocus:create():clone()
    assert(tolua.type(bare) == "cc.EventListenerFocus" and testkit.findHandler(bare, 57) == 0)
end)

testkit.test("wrong argument counts", function()
    local checks = {
        { ccui.Widget, "addTouchEventListener", "'addTouchEventListener' function of Widget has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.Widget, "addClickEventListener", "'addClickEventListener' function of Widget has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.CheckBox, "addEventListener", "'addEventListener' function of CheckBox has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.RadioButton, "addEventListener", "'addEventListener' function of RadioButton has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.RadioButtonGroup, "addEventListener", "'addEventListener' function of RadioButtonGroup has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.Slider, "addEventListener", "'addEventListener' function of Slider has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.TextField, "addEventListener", "'addEventListener' function of TextField has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.PageView, "addEventListener", "'addEventListener' function of PageView has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.ScrollView, "addEventListener", "'addEventListener' function of ScrollView has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.ListView, "addEventListener", "'addEventListener' function of ListView has wrong number of arguments: 0, was expecting 1\n" },
        { ccui.ListView, "addScrollViewEventListener", "'addScrollViewEventListener' function of ListView has wrong number of arguments: 0, was expecting 1\n" },
    }
    for _, check in ipairs(checks) do
        local object = check[1]:create()
        expect_error(check[3], object[check[2]], object)
    end
    local parameter = ccui.LayoutParameter:create()
    expect_error("'getMargin' function of LayoutParameter has wrong number of arguments: 1, was expecting 0\n", parameter.getMargin, parameter, 1)
    expect_error("'setMargin' function of LayoutParameter has wrong number of arguments: 0, was expecting 1\n", parameter.setMargin, parameter)
    local box = ccui.EditBox:create({ width = 10, height = 10 })
    expect_error("ccui.EditBox:registerScriptEditBoxHandler function of EditBox  has wrong number of arguments: 0, was expecting 1\n", box.registerScriptEditBoxHandler, box)
    expect_error("ccui.EditBox:unregisterScriptEditBoxHandler function of EditBox  has wrong number of arguments: 1, was expecting 0\n", box.unregisterScriptEditBoxHandler, box, 1)
    local listener = cc.EventListenerFocus:create()
    expect_error("cc.EventListenerFocus:create has wrong number of arguments: 1, was expecting 0\n", cc.EventListenerFocus.create, cc.EventListenerFocus, 1)
    expect_error("cc.EventListenerFocus:registerScriptHandler has wrong number of arguments: 0, was expecting 1\n", listener.registerScriptHandler, listener)
    expect_error("cc.EventListenerFocus:clone has wrong number of arguments: 1, was expecting 0\n", listener.clone, listener, 1)
end)
