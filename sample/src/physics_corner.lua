-- A few bodies dropping into the bottom-left corner of the title scene: a physics world steps
-- with the scene and moves the draw nodes that carry the bodies.

local corner = {}

local function colour(r, g, b)
    return { r = r / 255, g = g / 255, b = b / 255, a = 1 }
end

-- Kept dark or saturated enough to stay apart from the scene's white text.
local GROUND = colour(120, 140, 200)
local BODIES = {
    { circle = 14, x = 60, y = 260, colour = colour(240, 140, 60) },
    { box = 24, x = 100, y = 320, colour = colour(90, 200, 120) },
    { circle = 10, x = 130, y = 380, colour = colour(230, 90, 110) },
    { box = 18, x = 80, y = 440, colour = colour(170, 120, 230) },
}

local function addBody(scene, origin, spec)
    local node = cc.DrawNode:create()
    local body
    if spec.circle then
        node:drawSolidCircle({ x = 0, y = 0 }, spec.circle, 0, 24, spec.colour)
        body = cc.PhysicsBody:createCircle(spec.circle)
    else
        local half = spec.box / 2
        node:drawSolidRect({ x = -half, y = -half }, { x = half, y = half }, spec.colour)
        body = cc.PhysicsBody:createBox({ width = spec.box, height = spec.box })
    end
    node:setPosition(origin.x + spec.x, origin.y + spec.y)
    node:setPhysicsBody(body)
    scene:addChild(node)
end

-- The corner's ground and walls, and the bodies above them; nothing without a physics world.
function corner.add(scene, origin)
    local bound = cc.PhysicsBody and cc.PhysicsBody.createEdgeChain and cc.DrawNode
    local world = bound and scene.getPhysicsWorld and scene:getPhysicsWorld()
    if not world then
        return false
    end
    -- Brisker than the default, so the bodies land within the first second.
    world:setGravity({ x = 0, y = -600 })
    local ground = cc.DrawNode:create()
    ground:drawSolidRect({ x = -3, y = -3 }, { x = 180, y = 0 }, GROUND)
    ground:drawSolidRect({ x = -3, y = 0 }, { x = 0, y = 140 }, GROUND)
    ground:drawSolidRect({ x = 180, y = -3 }, { x = 183, y = 40 }, GROUND)
    ground:setPosition(origin.x + 24, origin.y + 40)
    ground:setPhysicsBody(cc.PhysicsBody:createEdgeChain({ { x = 0, y = 140 }, { x = 0, y = 0 }, { x = 180, y = 0 }, { x = 180, y = 40 } }))
    scene:addChild(ground)
    for _, spec in ipairs(BODIES) do
        addBody(scene, origin, spec)
    end
    return true
end

return corner
