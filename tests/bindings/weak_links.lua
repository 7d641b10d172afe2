-- Objects that keep another without counting it: once the other goes, every reader (a getter,
-- the engine's own steps, a touch) finds nothing and does nothing.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local picture = here .. "/drawing/red_block.png"

local written = {}
local graph = kit.graph_file(written, '{"class": "Layer", "children": [{"class": "Node", "name": "child"}]}')

-- A menu at the centre of a running scene holding the item make() answers; answers the item and
-- where to touch it.
local function staged_item(make)
    local scene = kit.running_scene()
    local item = make()
    local size = cc.Director:getInstance():getWinSize()
    item:setPosition(size.width / 2, size.height / 2)
    scene:addChild(cc.Menu:create(item))
    testkit.stepFrames(1)
    return item, size.width / 2, size.height / 2
end

local function sized()
    local node = cc.Node:create()
    node:setContentSize({ width = 40, height = 40 })
    return node
end

local function sprite_item_gone(make)
    local item, x, y = staged_item(make)
    item:removeAllChildren()
    collectgarbage()
    testkit.stepFrames(1)
    kit.touch(0, x, y)
    kit.touch(1, x + 1, y)
    kit.touch(2, x + 1, y)
    item:selected()
    item:unselected()
    item:setEnabled(false)
    item:setEnabled(true)
    testkit.stepFrames(1)
    assert(item:getNormalImage() == nil and item:getSelectedImage() == nil and item:getDisabledImage() == nil)
end

local function label_item_gone(make)
    local item, x, y = staged_item(make)
    item:removeAllChildren()
    collectgarbage()
    testkit.stepFrames(1)
    kit.tap(x, y)
    assert(item:getLabel() == nil)
    local label = cc.Node:create()
    item:setLabel(label)
    assert(item:getLabel() == label, "a new label is taken")
end

-- A 100 x 100 scroll view (or table view) at the origin of a running scene; `let_go` removes its
-- container; then everything the view does finds no container.
local function view_without_container(make, let_go, before)
    local scene = kit.running_scene()
    local view = make()
    view:setViewSize({ width = 100, height = 100 })
    scene:addChild(view)
    testkit.stepFrames(1)
    let_go(view)
    collectgarbage()
    testkit.stepFrames(1)
    if before then before(view) end
    kit.touch(0, 50, 50)
    kit.touch(1, 40, 40)
    kit.touch(2, 40, 40)
    view:setContentOffset({ x = -10, y = -10 })
    view:setZoomScale(2)
    local offset = view:getContentOffset()
    assert(offset.x == 0 and offset.y == 0 and view:getZoomScale() == 1)
    testkit.stepFrames(1)
    assert(view:getContainer() == nil)
    return view
end

local function table_view()
    local view = cc.TableView:create({ width = 100, height = 100 })
    local rows = 5
    view:registerScriptHandler(function() return rows end, 8)
    view:registerScriptHandler(function() return 100, 40 end, 6)
    view:registerScriptHandler(function(v) return v:dequeueCell() or cc.TableViewCell:create() end, 7)
    view:reloadData()
    return view
end

local function reload(view) view:reloadData() end
local function scroll_view() return cc.ScrollView:create() end
local function remove_children(view) view:removeAllChildren() end
local function remove_container(view) view:getContainer():removeFromParent() end

local rows = {
    { "a builder manager kept past its root", function()
        local proxy = cc.CCBProxy:create()
        local reader = proxy:createCCBReader()
        local heard = 0
        assert(proxy:readCCBFromFile(graph, reader))
        local manager = reader:getAnimationManager()
        manager:retain()
        manager:setCallFuncForLuaCallbackNamed(cc.CallFunc:create(function() heard = heard + 1 end), "onHit")
        assert(manager:getRootNode() ~= nil)
        collectgarbage()
        testkit.stepFrames(2)
        assert(manager:getRootNode() == nil)
        assert(manager:runCallback("onHit") == false and heard == 0)
        manager:release()
    end },
    { "a sprite item whose images were removed", function()
        sprite_item_gone(function() return cc.MenuItemSprite:create(sized(), sized(), sized()) end)
    end },
    { "an image item whose images were removed", function()
        sprite_item_gone(function() return cc.MenuItemImage:create(picture, picture, picture) end)
    end },
    { "a label item whose label was removed", function()
        label_item_gone(function() return cc.MenuItemLabel:create(cc.Label:createWithSystemFont("go", "Arial", 20)) end)
    end },
    { "a font item whose label was removed", function()
        label_item_gone(function() return cc.MenuItemFont:create("go") end)
    end },
    { "a scroll view whose children were removed", function()
        view_without_container(scroll_view, remove_children)
    end },
    { "a scroll view whose container left", function()
        view_without_container(scroll_view, remove_container)
    end },
    { "a table view whose children were removed", function()
        local view = view_without_container(table_view, remove_children, reload)
        view:reloadData()
        assert(view:cellAtIndex(0) == nil, "no row is shown without a container")
    end },
    { "a table view whose container left", function()
        local view = view_without_container(table_view, remove_container, reload)
        view:reloadData()
        assert(view:cellAtIndex(0) == nil)
    end },
}

for _, row in ipairs(rows) do
    testkit.test(row[1], row[2])
end

testkit.test("a part a script removes and keeps is no longer the holder's", function()
    local label = cc.Node:create()
    local item = cc.MenuItemLabel:create(label)
    label:removeFromParent()
    assert(item:getLabel() == nil and label:getParent() == nil)
    local normal = cc.Node:create()
    local sprite_item = cc.MenuItemSprite:create(normal, cc.Node:create())
    normal:removeFromParent()
    sprite_item:unselected()
    assert(sprite_item:getNormalImage() == nil and normal:isVisible(), "a removed image is not shown or hidden")
end)

testkit.test("a table view's data source may take the container away while it answers", function()
    local view = cc.TableView:create({ width = 100, height = 100 })
    view:registerScriptHandler(function(v)
        v:getContainer():removeFromParent()
        return 3
    end, 8)
    view:registerScriptHandler(function() return 100, 40 end, 6)
    view:registerScriptHandler(function() return cc.TableViewCell:create() end, 7)
    view:reloadData()
    assert(view:getContainer() == nil and view:cellAtIndex(0) == nil)
end)

testkit.test("a toggle refuses itself and the nodes above it as sub-items, changing nothing", function()
    local toggle, x, y = staged_item(function()
        return cc.MenuItemToggle:create(cc.MenuItemFont:create("on"), cc.MenuItemFont:create("off"))
    end)
    local menu = toggle:getParent()
    toggle:setSelectedIndex(1)
    local off = toggle:getSelectedItem()
    for _, above in ipairs({ toggle, menu }) do
        local ok = kit.in_handler(function() toggle:addSubItem(above) end)
        assert(not ok, "refused")
        assert(toggle:getSelectedIndex() == 1 and toggle:getSelectedItem() == off)
    end
    kit.tap(x, y)
    assert(toggle:getSelectedIndex() == 0, "the touch steps through the two items only")
end)

testkit.test("a toggle refuses a toggle that holds it, however deep", function()
    local a = cc.MenuItemToggle:create(cc.MenuItemFont:create("a"))
    local b = cc.MenuItemToggle:create(cc.MenuItemFont:create("b"))
    local c = cc.MenuItemToggle:create(cc.MenuItemFont:create("c"))
    a:addSubItem(b)
    b:addSubItem(c)
    assert(not kit.in_handler(function() c:addSubItem(a) end))
    assert(not kit.in_handler(function() c:addSubItem(b) end))
    c:setSelectedIndex(1)
    assert(c:getSelectedIndex() == 0)
    a:setSelectedIndex(1)
    b:setSelectedIndex(1)
    assert(a:getSelectedItem() == b and b:getSelectedItem() == c and c:getParent() == b)
end)

testkit.test("a focus listener after one that removed the widget losing focus still reaches it", function()
    local scene = kit.running_scene()
    local widgets = {}
    for i, x in ipairs({ 0, 100 }) do
        local w = ccui.Widget:create()
        w:ignoreContentAdaptWithSize(false)
        w:setContentSize({ width = 40, height = 40 })
        w:setAnchorPoint({ x = 0, y = 0 })
        w:setPosition(x, 0)
        w:setTouchEnabled(true)
        w:setFocusEnabled(true)
        scene:addChild(w)
        widgets[i] = w
    end
    testkit.stepFrames(1)
    kit.tap(10, 10)
    local dispatcher = cc.Director:getInstance():getEventDispatcher()
    local remover, reader = cc.EventListenerFocus:create(), cc.EventListenerFocus:create()
    local seen = {}
    remover:registerScriptHandler(function(lost)
        if lost then lost:removeFromParent() end
    end)
    reader:registerScriptHandler(function(lost, gained)
        collectgarbage()
        seen[#seen + 1] = lost and tolua.type(lost) .. ":" .. tostring(lost:getParent()) or "nil"
    end)
    dispatcher:addEventListenerWithFixedPriority(remover, 1)
    dispatcher:addEventListenerWithFixedPriority(reader, 2)
    widgets = nil
    collectgarbage()
    kit.tap(110, 10)
    assert(seen[1] == "ccui.Widget:nil", tostring(seen[1]))
    dispatcher:removeEventListener(remover)
    dispatcher:removeEventListener(reader)
end)

-- A node's destructor lets its user object and children go, and each may run the script (a
-- finalizer at an allocation). The node itself, its own Lua value or a child's parent, is gone
-- for that script from its last release on, never read half destroyed.
testkit.test("an object whose last reference went is gone for the finalizers its destructor runs", function()
    kit.eachCollection("a node's release", 64, function(nth)
        local parent = cc.Node:create()
        parent:retain()
        local kept = cc.Node:create()
        kept:retain()
        parent:addChild(kept)
        parent:setUserObject(cc.Node:create())
        for _ = 1, 8 do
            parent:addChild(cc.Node:create())
        end
        testkit.stepFrames(1)
        local reads = {}
        local changed, ok, err = kit.releaseAtNthCollection(nth, function()
            reads[#reads + 1] = { pcall(parent.getChildrenCount, parent) }
            reads[#reads + 1] = { pcall(function()
                local above = kept:getParent()
                return above and above:getChildrenCount()
            end) }
        end, function() parent:release() end)
        assert(ok, tostring(err))
        for _, read in ipairs(reads) do
            assert(read[1] or read[2]:find("invalid 'cobj' in function", 1, true), tostring(read[2]))
        end
        assert(kept:getParent() == nil)
        kept:release()
        return changed
    end)
end)

testkit.test("(the graph file goes)", function()
    for _, path in ipairs(written) do os.remove(path) end
end)
