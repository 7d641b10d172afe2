-- Entry script of the sample game: once the client has booted (after the start-up update, when
-- there is one), it shows a small title scene of its own.

local function colour(r, g, b, a)
    return { r = r, g = g, b = b, a = a or 255 }
end

local function visibleArea(director)
    if director.getVisibleSize and director.getVisibleOrigin then
        return director:getVisibleSize(), director:getVisibleOrigin()
    end
    return { width = 960, height = 640 }, { x = 0, y = 0 }
end

local function addLabel(scene, text, size, x, y)
    local label = cc.Label:createWithSystemFont(text, "sans-serif", size)
    if label then
        label:setPosition(x, y)
        scene:addChild(label)
    end
end

local function showTitleScene()
    if not (cc and cc.Director and cc.Scene and cc.LayerColor and cc.Label) then
        print("sample: the engine's Lua modules are missing; no scene shown")
        return
    end
    local director = cc.Director:getInstance()
    local size, origin = visibleArea(director)
    local centreX = origin.x + size.width / 2
    local centreY = origin.y + size.height / 2

    local scene = cc.Scene:create()
    scene:addChild(cc.LayerColor:create(colour(27, 36, 82)))
    addLabel(scene, "ZANT", 96, centreX, centreY + 60)
    addLabel(scene, "Đang khởi động game...", 28, centreX, centreY - 40)

    local running = director.getRunningScene and director:getRunningScene()
    if running then
        director:replaceScene(scene)
    else
        director:runWithScene(scene)
    end
    print("Hello from the zant sample game")
end

local ok, err = pcall(showTitleScene)
if not ok then
    print("sample: cannot show the title scene: " .. tostring(err))
end
