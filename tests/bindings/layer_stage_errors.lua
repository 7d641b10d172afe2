-- A layer's touch listener at a fixed priority is not a scene-graph listener: the layer pauses it
-- off the stage and resumes it once the layer runs. It keeps following the layer's stage when an
-- error cuts the layer's entering or leaving short: a child's handler that raises (the host
-- reports it to __G__TRACKBACK__ and goes on), or an error that unwinds the native frames between
-- two handlers (a finalizer's error at an allocation of the host, Lua 5.1 runs finalizers
-- unprotected), which leaves the layer running, or off the stage, half-way through its children.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

-- A layer hearing touches at a fixed priority, with two children whose node events reach
-- `child_handler` (one doing nothing when nil); answers the layer and hears(), which taps and
-- answers whether the layer's handler heard it.
local function touch_layer(child_handler)
    local layer = cc.Layer:create()
    local touches = 0
    layer:registerScriptTouchHandler(function(phase)
        if phase == "began" then
            touches = touches + 1
        end
        return true
    end, false, -5)
    layer:setTouchEnabled(true)
    for _ = 1, 2 do
        local child = cc.Node:create()
        child:registerScriptHandler(child_handler or function() end)
        layer:addChild(child)
    end
    local function hears()
        local before = touches
        kit.tap(10, 10)
        return touches > before
    end
    return layer, hears
end

testkit.test("a child's enter handler that raises is reported and the layer hears touches", function()
    local scene = kit.running_scene()
    local layer, hears = touch_layer(function(event)
        if event == "enter" then
            error("enter refused")
        end
    end)
    local saved, reported = __G__TRACKBACK__, {}
    __G__TRACKBACK__ = function(message)
        reported[#reported + 1] = tostring(message)
        return message
    end
    local ok, err = pcall(scene.addChild, scene, layer)
    __G__TRACKBACK__ = saved
    assert(ok, err)
    assert(#reported == 2 and reported[1]:find("enter refused", 1, true), table.concat(reported, "\n"))
    assert(layer:isRunning() and hears())
    layer:removeFromParent()
    assert(not hears())
end)

local TURNS = {
    { name = "entering", before = function() end, turn = function(scene, layer) scene:addChild(layer) end },
    { name = "leaving", before = function(scene, layer) scene:addChild(layer) end,
        turn = function(_, layer) layer:removeFromParent() end },
}

testkit.test("an error unwinding the layer's entering or leaving leaves its listener following its stage", function()
    for _, turn in ipairs(TURNS) do
        local unwound = 0
        kit.eachCollection(turn.name, 200, function(nth)
            local scene = kit.running_scene()
            local layer, hears = touch_layer()
            turn.before(scene, layer)
            -- Raising only inside the turn, not in the test's own code around it.
            local armed = false
            local raised, ok, err = kit.releaseAtNthCollection(nth, function()
                if armed then
                    error("finalizer raised")
                end
            end, function()
                armed = true
                turn.turn(scene, layer)
                armed = false
            end)
            armed = false
            if not ok then
                assert(tostring(err):find("finalizer raised", 1, true), err)
                unwound = unwound + 1
            end
            local where = string.format("%s, collection %d (%s)", turn.name, nth, ok and "returned" or "unwound")
            assert(hears() == layer:isRunning(), where .. ": running " .. tostring(layer:isRunning()))
            -- Taken off, it hears nothing, and the next turn goes as usual.
            layer:removeFromParent()
            assert(not hears(), where .. ": heard off the stage")
            scene:addChild(layer)
            assert(layer:isRunning() and hears(), where .. ": deaf on the stage")
            layer:removeFromParent()
            return raised
        end)
        assert(unwound > 0, turn.name .. ": no error unwound it")
    end
end)
