-- cc.CCBProxy over the builder's node graph reader: type names, owners, callbacks, errors.

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/helpers/scene_kit.lua")
local written = {}

-- A node graph file written for the test; answers its path.
local function graph_file(root)
    return kit.graph_file(written, root)
end

local every_class = graph_file([[{"class": "Layer", "children": [
    {"class": "Label", "name": "Label", "text": "hi"},
    {"class": "Sprite", "name": "Sprite"},
    {"class": "LayerGradient", "name": "LayerGradient", "startColor": [255, 0, 0]},
    {"class": "LayerColor", "name": "LayerColor", "color": [0, 0, 255, 128]},
    {"class": "Scale9Sprite", "name": "Scale9Sprite"},
    {"class": "Menu", "name": "Menu"},
    {"class": "MenuItemAtlasFont", "name": "MenuItemAtlasFont", "text": "1", "itemHeight": 16},
    {"class": "MenuItemFont", "name": "MenuItemFont", "text": "Start"},
    {"class": "MenuItemLabel", "name": "MenuItemLabel", "text": "Go"},
    {"class": "MenuItemImage", "name": "MenuItemImage"},
    {"class": "MenuItemToggle", "name": "MenuItemToggle", "items": ["on", "off"]},
    {"class": "MenuItemSprite", "name": "MenuItemSprite"},
    {"class": "MenuItem", "name": "MenuItem"},
    {"class": "Layer", "name": "Layer"},
    {"class": "ParticleSystemQuad", "name": "ParticleSystemQuad", "totalParticles": 50},
    {"class": "ControlButton", "name": "ControlButton", "title": "OK"},
    {"class": "Node", "name": "Node"}
]}]])

local outlets = graph_file([[{"class": "Layer", "size": [50, 50], "sizeInPercent": true, "children": [
    {"class": "MenuItemFont", "name": "start", "text": "Start", "ownerVar": "startItem", "ownerCallback": "onStart"},
    {"class": "Node", "name": "plain", "ownerVar": "plainNode"},
    {"class": "ControlButton", "name": "button", "title": "OK"}
]}]])

testkit.test("type names follow the class order, derived classes first", function()
    local proxy = cc.CCBProxy:create()
    assert(tolua.type(proxy) == "cc.CCBProxy")
    local root = proxy:readCCBFromFile(every_class, proxy:createCCBReader())
    assert(root and proxy:getNodeTypeName(root) == "cc.Layer")
    local expected = {
        Label = "cc.Label", Sprite = "cc.Sprite", LayerGradient = "cc.LayerGradient", LayerColor = "cc.LayerColor",
        Scale9Sprite = "ccui.Scale9Sprite", Menu = "cc.Menu", MenuItemAtlasFont = "cc.MenuItemAtlasFont",
        MenuItemFont = "cc.MenuItemFont", MenuItemLabel = "cc.MenuItemLabel", MenuItemImage = "cc.MenuItemImage",
        MenuItemToggle = "cc.MenuItemToggle", MenuItemSprite = "cc.MenuItemSprite", MenuItem = "cc.MenuItem",
        Layer = "cc.Layer", ParticleSystemQuad = "cc.ParticleSystemQuad", Node = "No Support",
        ControlButton = "cc.ControlButton",
    }
    local seen = 0
    for name, typeName in pairs(expected) do
        local node = root:getChildByName(name)
        assert(node, name .. " was not read")
        assert(proxy:getNodeTypeName(node) == typeName, name .. " named " .. tostring(proxy:getNodeTypeName(node)))
        seen = seen + 1
    end
    assert(seen == root:getChildrenCount())
    assert(proxy:getNodeTypeName(CCString:create("text")) == "cc.String")
    assert(proxy:getNodeTypeName(cc.Scene:create()) == "No Support")
    assert(proxy:getNodeTypeName(nil) == nil and proxy:getNodeTypeName("Layer") == nil)
end)

testkit.test("read nodes reach scripts as the types the proxy names, and cast to them", function()
    local proxy = cc.CCBProxy:create()
    local root = proxy:readCCBFromFile(every_class, proxy:createCCBReader())
    for _, node in ipairs(root:getChildren()) do
        local name = proxy:getNodeTypeName(node)
        if name ~= "No Support" then
            assert(tolua.type(node) == name, node:getName() .. " reached Lua as " .. tolua.type(node))
            assert(tolua.cast(node, name) == node, node:getName() .. " does not cast to " .. name)
        end
    end
    -- Each answers its own functions, and those of its base classes.
    local gradient = root:getChildByName("LayerGradient")
    assert(gradient:getVector().y == -1)
    gradient:setBlendFunc(770, 771)
    assert(root:getChildByName("MenuItemAtlasFont"):getItemHeight() == 16)
    assert(root:getChildByName("MenuItemAtlasFont"):getLabel() ~= nil)
    assert(root:getChildByName("ParticleSystemQuad"):getTotalParticles() == 50)
    local size = root:getChildByName("Scale9Sprite"):getOriginalSize()
    assert(size.width == 0 and size.height == 0)
    -- Strings keep their old class, which is also a "cc.String".
    local text = CCString:create("text")
    assert(proxy:getNodeTypeName(text) == "cc.String" and tolua.cast(text, "cc.String") == text)
    assert(tolua.type(text) == "CCString" and text:getCString() == "text")
end)

testkit.test("read with the proxy as owner, the file's outlets go to it; without, they do not", function()
    local proxy = cc.CCBProxy:create()
    local reader = proxy:createCCBReader()
    assert(tolua.type(reader) == "cc.CCBReader")
    local root = proxy:readCCBFromFile(outlets, reader)
    assert(reader:getOwner() == proxy)
    local nodes = reader:getOwnerOutletNodes()
    assert(#nodes == 2 and nodes[1] == root:getChildByName("start") and nodes[2] == root:getChildByName("plain"))
    assert(reader:getAnimationManager():getRootNode() == root)

    root = proxy:readCCBFromFile(outlets, reader, false)
    assert(root and root:getChildrenCount() == 3)
    assert(reader:getOwner() == nil and #reader:getOwnerOutletNodes() == 0)
    root = proxy:readCCBFromFile(outlets, reader, true)
    assert(reader:getOwner() == proxy and #reader:getOwnerOutletNodes() == 2)
end)

testkit.test("load reads with an owner and a parent size", function()
    local proxy = cc.CCBProxy:create()
    local reader = proxy:createCCBReader()
    local root = reader:load(outlets)
    assert(root and reader:getOwner() == nil)
    root = reader:load(outlets, proxy, { width = 300, height = 100 })
    local size = root:getContentSize()
    assert(size.width == 150 and size.height == 50, "half the parent size")
    assert(reader:getOwner() == proxy and #reader:getOwnerOutletNodes() == 2)
    assert(reader:load(outlets, proxy, "not a size") == nil)
    assert(select("#", reader:load({})) == 0, "a name that is not text gives no result")
    assert(reader:load("missing.ccbj") == nil)
end)

testkit.test("files that cannot be read give nil", function()
    local proxy = cc.CCBProxy:create()
    local reader = proxy:createCCBReader()
    local cases = {
        { "", reader },
        { outlets, nil },
        { outlets, cc.Node:create() },
        { nil, reader },
        { "missing.ccbj", reader },
        { graph_file('{"class": "Window"}'), reader },
        { graph_file('{"class": "Sprite", "file": "missing.png"}'), reader },
        { graph_file('[1, 2'), reader },
    }
    for i, case in ipairs(cases) do
        assert(proxy:readCCBFromFile(case[1], case[2]) == nil, "case " .. i)
    end
    local deep = string.rep('{"class": "Node", "children": [', 70) .. '{"class": "Node"}' .. string.rep("]}", 70)
    assert(proxy:readCCBFromFile(graph_file(deep), reader) == nil)
end)

testkit.test("a menu item's callback hears its clicks; other nodes take no handler", function()
    local proxy = cc.CCBProxy:create()
    local root = proxy:readCCBFromFile(outlets, proxy:createCCBReader())
    local item, plain = root:getChildByName("start"), root:getChildByName("plain")
    local clicks = 0
    proxy:setCallback(item, function() clicks = clicks + 1 end)
    assert(testkit.findHandler(item, 1) ~= 0)
    item:activate()
    assert(clicks == 1)
    local functions = testkit.registryCount("toluafix_refid_function_mapping")
    proxy:setCallback(plain, function() end, 0x1FF)
    proxy:setCallback(nil, function() end)
    assert(testkit.findHandler(plain, 1) == 0 and testkit.findHandler(plain, 7) == 0)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions, "no handler id taken")
    item:activate()
    assert(clicks == 2)
    -- A value that is not a function clears the item's callback and gives its id back.
    proxy:setCallback(item, "not a function")
    assert(testkit.findHandler(item, 1) == 0)
    assert(testkit.registryCount("toluafix_refid_function_mapping") == functions - 1)
    item:activate()
    assert(clicks == 2)
end)

testkit.test("a control gets a handler of its own for each event bit", function()
    local proxy = cc.CCBProxy:create()
    local button = proxy:readCCBFromFile(outlets, proxy:createCCBReader()):getChildByName("button")
    assert(tolua.type(button) == "cc.ControlButton")
    local heard = {}
    proxy:setCallback(button, function(sender, event) heard[#heard + 1] = event end)
    assert(testkit.findHandler(button, 7) ~= 0 and testkit.findHandler(button, 8) == 0, "events default to 1")

    local other = cc.ControlButton:create()
    proxy:setCallback(other, function(sender, event) heard[#heard + 1] = event end, 0x1FF)
    local ids = {}
    for kind = 7, 15 do
        local id = testkit.findHandler(other, kind)
        assert(id ~= 0 and not ids[id], "kind " .. kind .. " has an id of its own")
        ids[id] = true
    end
    other:unregisterControlEventHandler(1)
    assert(testkit.findHandler(other, 7) == 0)
    testkit.sendScriptEvent(8, other, 0x22) -- drag inside and touch up inside
    assert(#heard == 2, "the other kinds still call the function: " .. #heard)

    heard = {}
    testkit.sendScriptEvent(8, button, 1)
    assert(#heard == 1)
    local third = cc.ControlButton:create()
    proxy:setCallback(third, function() end, 0)
    for kind = 7, 15 do assert(testkit.findHandler(third, kind) == 0) end
end)

testkit.test("the animation manager keeps a call-func under a callback name", function()
    local proxy = cc.CCBProxy:create()
    local reader = proxy:createCCBReader()
    local root = proxy:readCCBFromFile(outlets, reader)
    local manager = reader:getAnimationManager()
    local targets = {}
    local action = cc.CallFunc:create(function(target) targets[#targets + 1] = target end)
    manager:setCallFuncForLuaCallbackNamed(action, "onHit")
    assert(manager:getCallFunc("onHit") == action)
    assert(manager:runCallback("onHit") and #targets == 1 and targets[1] == root)
    assert(not manager:runCallback("onMiss"))
    manager:setCallFuncForLuaCallbackNamed(cc.Node:create(), "onHit")
    assert(manager:getCallFunc("onHit") == nil, "a node is not a call-func: the name is forgotten")
    manager:setCallFuncForLuaCallbackNamed(action, 5)
    assert(manager:getCallFunc("") == action)
end)

testkit.test("wrong argument counts", function()
    local proxy = cc.CCBProxy:create()
    local reader = proxy:createCCBReader()
    local manager = reader:getAnimationManager() or (proxy:readCCBFromFile(outlets, reader) and reader:getAnimationManager())
    local cases = {
        { cc.CCBProxy.create, { cc.CCBProxy, 1 }, "cc.CCBProxy:create function of CCBProxy has wrong number of arguments: 1, was expecting 0\n" },
        { proxy.createCCBReader, { proxy, 1 }, "cc.CCBProxy:createCCBReader function of CCBProxy  has wrong number of arguments: 1, was expecting 0\n" },
        { proxy.readCCBFromFile, { proxy, outlets }, "cc.CCBReader:readCCBFromFile function of CCBProxy  has wrong number of arguments: 1, was expecting 2\n" },
        { proxy.readCCBFromFile, { proxy, outlets, reader, true, 1 }, "cc.CCBReader:readCCBFromFile function of CCBProxy  has wrong number of arguments: 4, was expecting 2\n" },
        { proxy.getNodeTypeName, { proxy }, " cc.CCBProxy:getNodeTypeName has wrong number of arguments: 0, was expecting 1\n" },
        { proxy.setCallback, { proxy, proxy }, " cc.CCBProxy:setCallback has wrong number of arguments: 1, was expecting 2\n" },
        { reader.load, { reader }, "cc.CCBReader:load has wrong number of arguments: 0, was expecting 1\n" },
        { reader.load, { reader, 1, 2, 3, 4 }, "cc.CCBReader:load has wrong number of arguments: 4, was expecting 1\n" },
        { manager.setCallFuncForLuaCallbackNamed, { manager, 1 }, "cc.CCBAnimationManager:setCallFuncForLuaCallbackNamed has wrong number of arguments: 1, was expecting 2\n" },
        { proxy.getNodeTypeName, { cc.Node:create(), proxy }, "invalid 'cobj' in function 'cc.CCBProxy:getNodeTypeName'" },
    }
    for _, case in ipairs(cases) do
        expect_error(case[3], case[1], unpack(case[2]))
    end
end)

testkit.test("(the test's files go)", function()
    for _, path in ipairs(written) do
        os.remove(path)
    end
end)
