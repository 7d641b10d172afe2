-- Entry script of the sample game: once the client has booted (after the start-up update, when
-- there is one), it shows a small title scene of its own.
--
-- The update unpacks newer files into the writable folder's "auc/Resources/". When it brought a
-- newer copy of this script, that copy runs instead, with the updated folders searched first.

local SUBTITLE = "Đang khởi động game..."

local function runUpdatedCopy()
    if sample_running_updated_copy or not (cc and cc.FileUtils) then
        return false
    end
    local files = cc.FileUtils:getInstance()
    local updated = files:getWritablePath() .. "auc/Resources/"
    if not files:isFileExist(updated .. "src/main.lua") then
        return false
    end
    sample_running_updated_copy = true
    files:addSearchPath(updated, true)
    files:addSearchPath(updated .. "res", true)
    files:addSearchPath(updated .. "src", true)
    release_print("sample: running the updated scripts from " .. updated)
    require "main"
    return true
end

local function colour(r, g, b, a)
    return { r = r, g = g, b = b, a = a or 255 }
end

local function visibleArea(director)
    if director.getVisibleSize and director.getVisibleOrigin then
        return director:getVisibleSize(), director:getVisibleOrigin()
    end
    return { width = 540, height = 960 }, { x = 0, y = 0 }
end

local function addLabel(scene, text, size, x, y)
    local label = cc.Label:createWithSystemFont(text, "sans-serif", size)
    if label then
        label:setPosition(x, y)
        scene:addChild(label)
    end
    return label
end

-- A click (or touch) and the Escape, Space or Enter key make the title hop and tell what
-- happened: a one-by-one touch listener and a keyboard listener registered from Lua, and an
-- action sequence ending in a Lua call.
local function reactToInput(scene, title, status)
    local bound = cc.EventListenerTouchOneByOne and cc.EventListenerTouchOneByOne.registerScriptHandler
        and cc.EventListenerKeyboard and cc.EventListenerKeyboard.registerScriptHandler
        and cc.Sequence and cc.Sequence.create and cc.CallFunc and cc.CallFunc.create
    if not (title and status and bound) then
        return
    end
    local function hop(what)
        release_print("sample: " .. what)
        title:stopAllActions()
        title:runAction(cc.Sequence:create(
            cc.MoveBy:create(0.15, { x = 0, y = 30 }),
            cc.MoveBy:create(0.15, { x = 0, y = -30 }),
            cc.CallFunc:create(function() status:setString(what) end)))
    end
    local touches = cc.EventListenerTouchOneByOne:create()
    touches:registerScriptHandler(function() return true end, 40)
    touches:registerScriptHandler(function(touch)
        local point = touch:getLocation()
        hop(string.format("click at %d, %d", point.x, point.y))
    end, 42)
    local keys = cc.EventListenerKeyboard:create()
    keys:registerScriptHandler(function(code) hop("key " .. code) end, 39)
    local dispatcher = scene:getEventDispatcher()
    dispatcher:addEventListenerWithSceneGraphPriority(touches, scene)
    dispatcher:addEventListenerWithSceneGraphPriority(keys, scene)
end

-- The bodies dropping into a corner (src/physics_corner.lua), when the physics module is there.
local function addPhysicsCorner(scene, origin)
    local found, corner = pcall(require, "src.physics_corner")
    if found and corner.add(scene, origin) then
        release_print("sample: physics bodies in the corner")
    end
end

local function showTitleScene()
    if not (cc and cc.Director and cc.Scene and cc.LayerColor and cc.Label) then
        release_print("sample: the engine's Lua modules are missing; no scene shown")
        return
    end
    local director = cc.Director:getInstance()
    local size, origin = visibleArea(director)
    local centreX = origin.x + size.width / 2
    local centreY = origin.y + size.height / 2

    local scene = cc.Scene.createWithPhysics and cc.Scene:createWithPhysics() or cc.Scene:create()
    scene:addChild(cc.LayerColor:create(colour(27, 36, 82)))
    local title = addLabel(scene, "ZANT", 96, centreX, centreY + 60)
    local status = addLabel(scene, SUBTITLE, 28, centreX, centreY - 40)
    reactToInput(scene, title, status)
    addPhysicsCorner(scene, origin)
    if ccexp and ccexp.AudioEngine then
        ccexp.AudioEngine:play2d("res/chime.wav")
    end

    local running = director.getRunningScene and director:getRunningScene()
    if running then
        director:replaceScene(scene)
    else
        director:runWithScene(scene)
    end
    release_print("sample: " .. SUBTITLE)
end

if not runUpdatedCopy() then
    release_print("Hello from the zant sample game: " .. SUBTITLE)
    local ok, err = pcall(showTitleScene)
    if not ok then
        release_print("sample: cannot show the title scene: " .. tostring(err))
    end
end
