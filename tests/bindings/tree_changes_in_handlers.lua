-- Node event handlers that change the tree while the tree is telling them of a change: a node's
-- handler removes its parent or empties the scene while the node is being removed or added, or
-- moves the node under another parent while it is leaving. The tree stays consistent (every
-- child's parent is the node that lists it, a child runs exactly when its parent does), nothing
-- still in use is freed, and the game goes on to the next scene.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")

local director = cc.Director:getInstance()

-- Runs act() inside the next frame's scheduler step, once.
local function in_next_frame(act)
    local scheduler = director:getScheduler()
    local id
    local ran = false
    id = scheduler:scheduleScriptFunc(function()
        scheduler:unscheduleScriptEntry(id)
        if not ran then
            ran = true
            act()
        end
    end, 0, false)
    testkit.stepUntil(function() return ran end, 5)
end

-- Every child below `node` lists it as its parent and runs exactly when it does.
local function check_tree(node)
    for _, child in ipairs(node:getChildren()) do
        assert(child:getParent() == node, "a child whose parent is not the node listing it")
        assert(child:isRunning() == node:isRunning(), "a child that runs while its parent does not, or the other way")
        check_tree(child)
    end
end

-- The game goes on: frames pass, and a new scene replaces the one the case ran in, which frees
-- it and everything below it.
local function go_on(scene)
    check_tree(scene)
    testkit.stepFrames(2)
    kit.running_scene()
    testkit.stepFrames(2)
    collectgarbage()
end

-- A handler on `node` that runs act() the first time `event` reaches it.
local function on_first(node, event, act)
    local fired = false
    node:registerScriptHandler(function(e)
        if e == event and not fired then
            fired = true
            act()
        end
    end)
    return function() return fired end
end

-- What a handler does to the tree around the node: parent p in `scene`.
local TEARDOWNS = {
    { name = "removes the parent", act = function(_, p) p:removeFromParent() end },
    { name = "empties the scene", act = function(scene) scene:removeAllChildren() end },
}

-- Which node of the chain scene > panel > p > c is removed, which makes c leave.
local REMOVALS = {
    { name = "the node removed", act = function(nodes) nodes.c:removeFromParent() end },
    { name = "its parent's parent removed", act = function(nodes) nodes.panel:removeFromParent() end },
}

testkit.test("a leaving node's handler that removes its parent or empties a node above it", function()
    local teardowns = { TEARDOWNS[1], TEARDOWNS[2],
        { name = "empties its parent's parent", act = function(_, p) p:getParent():removeAllChildren() end } }
    for _, removal in ipairs(REMOVALS) do
        for _, event in ipairs({ "exit", "exitTransitionStart", "cleanup" }) do
            for _, teardown in ipairs(teardowns) do
                local case = removal.name .. ", " .. event .. " " .. teardown.name
                local scene = kit.running_scene()
                local nodes = { panel = cc.Node:create(), p = cc.Node:create(), c = cc.Node:create() }
                scene:addChild(nodes.panel)
                nodes.panel:addChild(nodes.p)
                nodes.p:addChild(nodes.c)
                local fired = on_first(nodes.c, event, function() teardown.act(scene, nodes.p) end)
                -- Only the tree holds the nodes from the next frame on.
                testkit.stepFrames(1)
                in_next_frame(function() removal.act(nodes) end)
                assert(fired(), case .. ": the handler did not run")
                -- Whatever else went, p went: the scene holds the panel, empty, or nothing.
                local left = scene:getChildren()
                assert(#left == 0 or (#left == 1 and left[1]:getChildrenCount() == 0), case)
                go_on(scene)
            end
        end
    end
end)

testkit.test("an entering node's handler that removes its parent or empties the scene", function()
    for _, event in ipairs({ "enter", "enterTransitionFinish" }) do
        for _, teardown in ipairs(TEARDOWNS) do
            local case = event .. " " .. teardown.name
            local scene = kit.running_scene()
            local p = cc.Node:create()
            scene:addChild(p)
            testkit.stepFrames(1)
            local c = cc.Node:create()
            local fired = on_first(c, event, function() teardown.act(scene, p) end)
            in_next_frame(function() p:addChild(c) end)
            assert(fired(), case .. ": the handler did not run")
            assert(scene:getChildrenCount() == 0, case)
            go_on(scene)
        end
    end
end)

-- Where a leaving node's handler moves it: under a node of the scene, or under one off it.
local DESTINATIONS = {
    { name = "a node of the scene", on_stage = true },
    { name = "a node off the scene", on_stage = false },
}

testkit.test("a leaving node's handler that moves it under another parent", function()
    for _, event in ipairs({ "exitTransitionStart", "exit", "cleanup" }) do
        for _, destination in ipairs(DESTINATIONS) do
            local case = event .. " to " .. destination.name
            local scene = kit.running_scene()
            local p, c, other = cc.Node:create(), cc.Node:create(), cc.Node:create()
            scene:addChild(p)
            p:addChild(c)
            if destination.on_stage then
                scene:addChild(other)
            else
                other:retain()
            end
            local fired = on_first(c, event, function()
                c:retain()
                c:removeFromParent()
                other:addChild(c)
                c:release()
            end)
            testkit.stepFrames(1)
            in_next_frame(function() c:removeFromParent() end)
            assert(fired(), case .. ": the handler did not run")
            assert(c:getParent() == other and other:getChildren()[1] == c, case .. ": the new parent was undone")
            assert(p:getChildrenCount() == 0, case)
            assert(c:isRunning() == destination.on_stage, case)
            check_tree(other)
            go_on(scene)
            if not destination.on_stage then other:release() end
        end
    end
end)

testkit.test("a leaving node's handler that moves its parent elsewhere on the scene", function()
    local removals = {
        { name = "the node removed", act = function(_, c) c:removeFromParent() end },
        { name = "its parent emptied", act = function(p) p:removeAllChildren() end },
    }
    for _, removal in ipairs(removals) do
        for _, event in ipairs({ "exitTransitionStart", "exit", "cleanup" }) do
            local case = removal.name .. ", " .. event
            local scene = kit.running_scene()
            local p, c, other = cc.Node:create(), cc.Node:create(), cc.Node:create()
            scene:addChild(p)
            scene:addChild(other)
            p:addChild(c)
            -- The parent enters again under its new parent while c is still leaving it.
            local fired = on_first(c, event, function()
                p:retain()
                p:removeFromParent()
                other:addChild(p)
                p:release()
            end)
            c:retain()
            testkit.stepFrames(1)
            in_next_frame(function() removal.act(p, c) end)
            assert(fired(), case .. ": the handler did not run")
            assert(c:getParent() == nil and not c:isRunning(), case .. ": the removed node runs")
            assert(p:getParent() == other and p:isRunning() and p:getChildrenCount() == 0, case)
            c:release()
            go_on(scene)
        end
    end
end)

-- A widget of 100 x 100 at the origin of the running scene.
local function placed(widget)
    widget:ignoreContentAdaptWithSize(false)
    widget:setAnchorPoint({ x = 0, y = 0 })
    widget:setContentSize({ width = 100, height = 100 })
    widget:setPosition(0, 0)
    director:getRunningScene():addChild(widget)
    return widget
end

-- Widgets whose own touch handling goes on after their script handler has run; the handler of
-- the touch's phase 0 (began) or 1 (moved) takes the widget off the scene.
local WIDGETS = {
    { name = "slider", make = function() return ccui.Slider:create() end },
    { name = "list view", make = function() return ccui.ListView:create() end },
    { name = "check box", make = function() return ccui.CheckBox:create() end },
}

testkit.test("a widget's touch handler that removes the widget or empties the scene", function()
    for _, widget in ipairs(WIDGETS) do
        for _, phase in ipairs({ 0, 1 }) do
            for _, teardown in ipairs(TEARDOWNS) do
                local case = widget.name .. " phase " .. phase .. " " .. teardown.name
                local scene = kit.running_scene()
                local w = placed(widget.make())
                w:setTouchEnabled(true)
                local fired = false
                w:addTouchEventListener(function(_, kind)
                    if kind == phase and not fired then
                        fired = true
                        teardown.act(scene, w)
                    end
                end)
                testkit.stepFrames(1)
                kit.touch(0, 20, 20)
                kit.touch(1, 30, 30)
                kit.touch(2, 30, 30)
                assert(fired, case .. ": the handler did not run")
                assert(scene:getChildrenCount() == 0, case)
                go_on(scene)
            end
        end
    end
end)

-- Other callbacks a node's script receives while the engine walks its own lists; each handler
-- takes the node off the scene (or empties the scene) and the engine goes on with its walk.
-- arm(scene, node, act) registers a handler running act() once; fire() makes it run.
local CALLBACKS = {
    { name = "update",
      arm = function(_, node, act) node:scheduleUpdateWithPriorityLua(act, 0) end,
      fire = function() testkit.stepFrames(2) end },
    { name = "call-func in a sequence",
      arm = function(_, node, act)
          node:runAction(cc.Sequence:create(cc.CallFunc:create(act), cc.MoveBy:create(1, { x = 5, y = 0 })))
      end,
      fire = function() testkit.stepFrames(2) end },
    { name = "touch listener",
      arm = function(_, node, act)
          local listener = cc.EventListenerTouchOneByOne:create()
          listener:registerScriptHandler(function()
              act()
              return true
          end, 40)
          listener:registerScriptHandler(act, 42)
          node:getEventDispatcher():addEventListenerWithSceneGraphPriority(listener, node)
      end,
      fire = function() kit.tap(20, 20) end },
    { name = "menu tap",
      arm = function(_, node, act)
          local item = cc.MenuItemFont:create("x")
          item:setAnchorPoint({ x = 0, y = 0 })
          item:setContentSize({ width = 100, height = 50 })
          item:setPosition(0, 0)
          item:registerScriptTapHandler(act)
          local menu = cc.Menu:create(item)
          menu:setPosition(0, 0)
          node:addChild(menu)
      end,
      fire = function() kit.tap(20, 20) end },
}

testkit.test("other callbacks whose handler takes their node off the scene or empties it", function()
    for _, callback in ipairs(CALLBACKS) do
        for _, teardown in ipairs(TEARDOWNS) do
            local case = callback.name .. " " .. teardown.name
            local scene = kit.running_scene()
            local p, c = cc.Node:create(), cc.Node:create()
            scene:addChild(p)
            p:addChild(c)
            -- Only the tree holds the nodes from the next frame on.
            testkit.stepFrames(1)
            local fired = false
            callback.arm(scene, c, function()
                if fired then return end
                fired = true
                teardown.act(scene, p)
            end)
            callback.fire()
            assert(fired, case .. ": the handler did not run")
            assert(scene:getChildrenCount() == 0, case)
            go_on(scene)
        end
    end
end)

testkit.test("a node counts as running once its children have entered", function()
    -- The scene started, or a node added to the running scene: inside the child's "enter" the
    -- nodes above it do not run yet, while a node its handler adds enters at once.
    local starts = {
        { name = "a scene being started", stage = function() return cc.Scene:create() end,
          start = function(scene)
              director:replaceScene(scene)
              testkit.stepFrames(2)
          end },
        { name = "a node added to the running scene", stage = kit.running_scene, start = function() end },
    }
    for _, start in ipairs(starts) do
        local scene = start.stage()
        local p, c = cc.Node:create(), cc.Node:create()
        p:addChild(c)
        local seen, late
        on_first(c, "enter", function()
            seen = { c:isRunning(), p:isRunning(), scene:isRunning() }
            late = cc.Node:create()
            p:addChild(late)
            seen[4] = late:isRunning()
        end)
        local parentSaw
        on_first(p, "enter", function() parentSaw = p:isRunning() end)
        scene:addChild(p)
        start.start(scene)
        assert(seen, start.name .. ": the child's handler did not run")
        local text = table.concat({ tostring(seen[1]), tostring(seen[2]), tostring(seen[3]), tostring(seen[4]) }, ",")
        local sceneRuns = start.name ~= "a scene being started"
        assert(seen[1] and not seen[2] and seen[3] == sceneRuns and seen[4], start.name .. ": " .. text)
        assert(parentSaw and p:isRunning() and late:isRunning(), start.name)
        go_on(scene)
    end
end)

testkit.test("an entering node's handler that moves a node above it: each hears enter once", function()
    -- g > p > c is added to the running scene; c's "enter" handler moves p or g. What the scripts
    -- of the three hear, in order.
    local moves = {
        { name = "its parent elsewhere on the scene", act = function(n) n.other:addChild(n.p) end,
          from = function(n) return n.p end,
          heard = { "c:enter", "c:exitTransitionStart", "p:exitTransitionStart", "c:exit", "p:exit",
                    "p:cleanup", "c:cleanup", "c:enter", "p:enter", "c:enterTransitionFinish",
                    "p:enterTransitionFinish", "g:enter", "g:enterTransitionFinish" } },
        { name = "its parent's parent elsewhere on the scene", act = function(n) n.other:addChild(n.g) end,
          from = function(n) return n.g end,
          heard = { "c:enter", "c:exitTransitionStart", "p:exitTransitionStart", "g:exitTransitionStart",
                    "c:exit", "p:exit", "g:exit", "g:cleanup", "p:cleanup", "c:cleanup", "c:enter",
                    "p:enter", "g:enter", "c:enterTransitionFinish", "p:enterTransitionFinish",
                    "g:enterTransitionFinish" } },
        { name = "its parent back under the same node", act = function(n) n.g:addChild(n.p) end,
          from = function(n) return n.p end,
          heard = { "c:enter", "c:exitTransitionStart", "p:exitTransitionStart", "c:exit", "p:exit",
                    "p:cleanup", "c:cleanup", "c:enter", "p:enter", "g:enter", "c:enterTransitionFinish",
                    "p:enterTransitionFinish", "g:enterTransitionFinish" } },
    }
    for _, move in ipairs(moves) do
        local scene = kit.running_scene()
        local n = { g = cc.Node:create(), p = cc.Node:create(), c = cc.Node:create(), other = cc.Node:create() }
        scene:addChild(n.other)
        n.g:addChild(n.p)
        n.p:addChild(n.c)
        local heard = {}
        for _, name in ipairs({ "g", "p", "c" }) do
            n[name]:registerScriptHandler(function(event) heard[#heard + 1] = name .. ":" .. event end)
        end
        local moved = false
        n.c:registerScriptHandler(function(event)
            heard[#heard + 1] = "c:" .. event
            if event == "enter" and not moved then
                moved = true
                local node = move.from(n)
                node:retain()
                node:removeFromParent()
                move.act(n)
                node:release()
            end
        end)
        scene:addChild(n.g)
        local text = table.concat(heard, " ")
        assert(text == table.concat(move.heard, " "), move.name .. ": " .. text)
        for _, name in ipairs({ "g", "p", "c" }) do
            assert(n[name]:isRunning(), move.name .. ": " .. name .. " does not run")
        end
        check_tree(scene)
        go_on(scene)
    end
end)
