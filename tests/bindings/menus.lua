-- Menus and menu items built from mixed arguments, tap handlers, toggles and multiplexes.

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

testkit.test("a menu takes the items among its arguments, in order", function()
    local a, b = cc.MenuItemFont:create("Start"), cc.MenuItemFont:create(42)
    local menu = cc.Menu:create(a, false, cc.Node:create(), b)
    assert(tolua.type(menu) == "cc.Menu" and menu:getChildrenCount() == 2)
    local children = menu:getChildren()
    assert(children[1] == a and children[2] == b)
    assert(cc.Menu:create():getChildrenCount() == 0)
    menu:alignItemsInColumns(1, 1)
    local _, y1 = a:getPosition()
    local _, y2 = b:getPosition()
    assert(y1 > y2, "rows go top to bottom")
    menu:alignItemsInRows(2)
    assert(a:getPosition() == b:getPosition())
end)

testkit.test("a tap handler hears each activation with the tag and the item", function()
    local item = cc.MenuItemLabel:create(cc.Node:create())
    item:setTag(7)
    local taps = {}
    item:registerScriptTapHandler(function(tag, sender) taps[#taps + 1] = { tag, sender } end)
    item:activate()
    assert(#taps == 1 and taps[1][1] == 7 and taps[1][2] == item)
    item:unregisterScriptTapHandler()
    item:activate()
    assert(#taps == 1)
end)

testkit.test("toggles step through their items; multiplexes show one layer", function()
    local on, off = cc.MenuItemFont:create("on"), cc.MenuItemFont:create("off")
    local toggle = cc.MenuItemToggle:create(on, "x", off)
    assert(toggle:getSelectedIndex() == 0 and toggle:getSelectedItem() == on)
    toggle:activate()
    assert(toggle:getSelectedIndex() == 1)
    toggle:activate()
    assert(toggle:getSelectedIndex() == 0)
    local first, second = cc.Layer:create(), cc.Layer:create()
    local multiplex = cc.LayerMultiplex:create(first, 3, second)
    assert(multiplex:getLayerCount() == 2 and first:getParent() == multiplex)
    multiplex:switchTo(1)
    assert(second:getParent() == multiplex and first:getParent() == nil)
    expect_error("error in tolua_cocos2dx_LayerMultiplex_create \n", cc.LayerMultiplex.create, cc.LayerMultiplex, first, io.stdout)
end)

testkit.test("image and sprite items take 0, 2 or 3 images and 2 or 3 nodes", function()
    assert(tolua.type(cc.MenuItemImage:create()) == "cc.MenuItemImage")
    assert(tolua.type(cc.MenuItemImage:create("missing-a.png", "missing-b.png")) == "cc.MenuItemImage")
    local normal, selected, disabled = cc.Node:create(), cc.Node:create(), cc.Node:create()
    local item = cc.MenuItemSprite:create(normal, selected, disabled)
    assert(item:getNormalImage() == normal and item:getDisabledImage() == disabled)
    item:selected()
    assert(selected:isVisible() and not normal:isVisible())
    assert(cc.MenuItemSprite:create(cc.Node:create(), cc.Node:create()):getDisabledImage() == nil)
end)

testkit.test("menu errors", function()
    local menu = cc.Menu:create()
    local item = cc.MenuItemFont:create("x")
    local cases = {
        { cc.Menu.create, {}, "create wrong number of arguments: -1, was expecting 0\n" },
        { menu.alignItemsInRows, { menu }, "'alignItemsInRows' has wrong number of arguments in tolua_cocos2dx_Menu_alignItemsInRows: 0, was expecting 1\n" },
        { menu.alignItemsInColumns, { menu }, "'alignItemsInColumns' has wrong number of arguments in tolua_cocos2dx_Menu_alignItemsInColumns: 0, was expecting 1\n" },
        { item.registerScriptTapHandler, { item }, "cc.MenuItem:registerScriptTapHandler has wrong number of arguments: 0, was expecting 1\n" },
        { item.unregisterScriptTapHandler, { item, 1 }, "cc.MenuItem:unregisterScriptTapHandler has wrong number of arguments: 1, was expecting 0\n" },
        { cc.MenuItemFont.create, { cc.MenuItemFont }, "cc.MenuItemFont:create has wrong number of arguments: 0, was expecting 1\n" },
        { cc.MenuItemImage.create, { cc.MenuItemImage, "a" }, "cc.MenuItemImage:create has wrong number of arguments: 1, was expecting 0\n" },
        { cc.MenuItemLabel.create, { cc.MenuItemLabel }, "cc.MenuItemLabel:create has wrong number of arguments: 0, was expecting 1\n" },
        { cc.MenuItemSprite.create, { cc.MenuItemSprite, menu }, "cc.MenuItemSprite:create has wrong number of arguments: 1, was expecting 3\n" },
        { cc.MenuItemToggle.create, { cc.MenuItemToggle }, "cc.MenuItemToggle:create has wrong number of arguments: 0, was expecting 1\n" },
        { cc.LayerMultiplex.create, { cc.LayerMultiplex }, "cc.LayerMultiplex:create has wrong number of arguments: 0, was expecting 1\n" },
        { cc.MenuItemLabel.create, { cc.MenuItemLabel, cc.DelayTime:create(1) }, "invalid arguments in function 'cc.MenuItemLabel:create'" },
        { item.registerScriptTapHandler, { menu, print }, "invalid 'cobj' in function 'cc.MenuItem:registerScriptTapHandler'" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2], 1, table.maxn(case[2])))
    end
end)
