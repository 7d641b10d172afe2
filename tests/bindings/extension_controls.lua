-- Controls report touches as control events with their mask; scripts listen per event bit.

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

local E = {
    TOUCH_DOWN = 1, DRAG_INSIDE = 2, DRAG_OUTSIDE = 4, DRAG_ENTER = 8, DRAG_EXIT = 16,
    TOUCH_UP_INSIDE = 32, TOUCH_UP_OUTSIDE = 64, TOUCH_CANCEL = 128, VALUE_CHANGED = 256,
}

-- One touch (id 1) at a point in GL coordinates (origin at the bottom left).
local function touch(phase, x, y)
    local height = cc.Director:getInstance():getWinSize().height
    testkit.dispatchTouches(phase, { { 1, x, height - y } })
end

-- A control of 100 x 50 at (0, 0) in a running scene.
local function stagedControl()
    local scene = cc.Scene:create()
    local control = cc.Control:create()
    control:setContentSize({ width = 100, height = 50 })
    scene:addChild(control)
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(2)
    return control
end

-- Records (sender, mask) of every call as "mask" strings.
local function recorder(control, events)
    local seen = {}
    control:registerControlEventHandler(function(sender, mask)
        assert(sender == control, "the sender is the control")
        seen[#seen + 1] = mask
    end, events)
    return seen
end

local all = 511

testkit.test("touch paths send their control events, each with its mask", function()
    local cases = {
        { name = "tap inside", touches = { { 0, 10, 10 }, { 2, 10, 10 } }, masks = { E.TOUCH_DOWN, E.TOUCH_UP_INSIDE } },
        { name = "drag out and release outside", touches = { { 0, 10, 10 }, { 1, 20, 10 }, { 1, 200, 10 }, { 1, 210, 10 }, { 2, 210, 10 } },
          masks = { E.TOUCH_DOWN, E.DRAG_INSIDE, E.DRAG_EXIT, E.DRAG_OUTSIDE, E.TOUCH_UP_OUTSIDE } },
        { name = "out and back in", touches = { { 0, 10, 10 }, { 1, 200, 10 }, { 1, 10, 10 }, { 2, 10, 10 } },
          masks = { E.TOUCH_DOWN, E.DRAG_EXIT, E.DRAG_ENTER, E.TOUCH_UP_INSIDE } },
        { name = "cancelled", touches = { { 0, 10, 10 }, { 3, 10, 10 } }, masks = { E.TOUCH_DOWN, E.TOUCH_CANCEL } },
        { name = "began outside", touches = { { 0, 300, 300 }, { 2, 300, 300 } }, masks = {} },
    }
    for _, case in ipairs(cases) do
        local control = stagedControl()
        local seen = recorder(control, all)
        for _, t in ipairs(case.touches) do
            touch(t[1], t[2], t[3])
        end
        assert(table.concat(seen, ",") == table.concat(case.masks, ","), case.name .. ": " .. table.concat(seen, ","))
    end
end)

testkit.test("a disabled control takes no touch", function()
    local control = stagedControl()
    local seen = recorder(control, all)
    control:setEnabled(false)
    touch(0, 10, 10)
    touch(2, 10, 10)
    assert(#seen == 0)
end)

testkit.test("a handler hears only the bits it was registered for", function()
    local control = stagedControl()
    local seen = recorder(control, E.TOUCH_UP_INSIDE + E.VALUE_CHANGED)
    control:sendActionsForControlEvents(E.TOUCH_DOWN)
    control:sendActionsForControlEvents(E.VALUE_CHANGED)
    control:sendActionsForControlEvents(E.TOUCH_UP_INSIDE)
    assert(table.concat(seen, ",") == "256,32", table.concat(seen, ","))
end)

testkit.test("each bit gets its own handler id; unregistering one bit keeps the others", function()
    local control = stagedControl()
    local seen = recorder(control, 3)
    local first = testkit.findHandler(control, 7)
    local second = testkit.findHandler(control, 8)
    assert(first ~= 0 and second ~= 0 and first ~= second, first .. " " .. second)
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    control:unregisterControlEventHandler(3)
    assert(testkit.findHandler(control, 7) == 0 and testkit.findHandler(control, 8) == second)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions - 1)
    control:sendActionsForControlEvents(E.DRAG_INSIDE)
    control:sendActionsForControlEvents(E.TOUCH_DOWN)
    assert(table.concat(seen, ",") == "2", table.concat(seen, ","))
    control:unregisterControlEventHandler(0)
    assert(testkit.findHandler(control, 8) == second)
end)

testkit.test("registering with no event bit keeps no handler id", function()
    local control = stagedControl()
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    control:registerControlEventHandler(function() end, 0)
    control:registerControlEventHandler(function() end, 512)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions)
end)

testkit.test("a control button is a control whose size is its title's", function()
    local button = cc.ControlButton:create("Play", "Arial", 20)
    assert(tolua.type(button) == "cc.ControlButton")
    local size = button:getContentSize()
    assert(size.width > 0 and size.height > 0)
    local seen = {}
    button:registerControlEventHandler(function(sender, mask) seen[#seen + 1] = tolua.type(sender) .. mask end, 1)
    button:sendActionsForControlEvents(1)
    assert(seen[1] == "cc.ControlButton1", tostring(seen[1]))
end)

testkit.test("wrong argument counts and events out of range", function()
    local control = cc.Control:create()
    expect_error("cc.Control:registerControlEventHandler function of Control has wrong number of arguments: 1, was expecting 2\n",
        control.registerControlEventHandler, control, function() end)
    expect_error("cc.Control:unregisterControlEventHandler function of Control  has wrong number of arguments: 0, was expecting 1\n",
        control.unregisterControlEventHandler, control)
    expect_error("cc.Control:registerControlEventHandler: argument 2 is out of range: 1e+20",
        control.registerControlEventHandler, control, function() end, 1e20)
end)
