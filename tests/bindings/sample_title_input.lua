-- The sample's title scene through the real bindings: a click and the Escape key, injected the
-- way the window hands them on, make the title hop and the status line tell what happened.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")

testkit.test("the sample's title scene reacts to a click and to a key", function()
    dofile(here .. "/../../sample/src/main.lua")
    testkit.stepFrames(2)
    local scene = cc.Director:getInstance():getRunningScene()
    local children = scene:getChildren()
    local title, status = children[2], children[3]
    assert(tolua.type(status) == "cc.Label", tolua.type(status))
    local _, restingY = title:getPosition()

    testkit.dispatchTouches(0, { { 1, 120, 200 } })
    testkit.dispatchTouches(2, { { 1, 120, 200 } })
    testkit.stepFrames(3, 0.05)
    local _, y = title:getPosition()
    assert(y > restingY, "the title hops")
    testkit.stepFrames(20, 0.05)
    assert(status:getString():match("^click at "), status:getString())
    local _, settledY = title:getPosition()
    assert(math.abs(settledY - restingY) < 1e-3)

    testkit.pressWindowKey(256, 1)
    testkit.pressWindowKey(256, 0)
    testkit.stepFrames(20, 0.05)
    assert(status:getString() == "key 7", status:getString())
end)
