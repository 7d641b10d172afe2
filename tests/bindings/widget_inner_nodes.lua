-- A widget's inner nodes are its children, and a script can remove them (removeAllChildren):
-- the widget keeps what it still uses, so its later calls and its end reach no freed node.

testkit.test("a text field whose children were removed still works and ends cleanly", function()
    local scene = cc.Scene:create()
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(1)
    local field = ccui.TextField:create("hint", "Arial", 20)
    scene:addChild(field)
    field:removeAllChildren()
    testkit.stepFrames(2)
    field:setString("typed")
    assert(field:getString() == "typed")
    field:removeFromParent()
    field = nil
    testkit.stepFrames(2)
    collectgarbage("collect")
end)

-- Each widget that keeps an inner node among its children, with a call that uses it afterwards.
testkit.test("widgets whose inner nodes were removed still work and end cleanly", function()
    local scene = cc.Scene:create()
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(1)
    local cases = {
        { ccui.EditBox:create({ width = 100, height = 30 }), function(box) box:setText("x") end },
        { ccui.ScrollView:create(), function(view) view:setInnerContainerSize({ width = 300, height = 300 }) end },
    }
    for _, case in ipairs(cases) do
        scene:addChild(case[1])
        case[1]:removeAllChildren()
    end
    testkit.stepFrames(2)
    for _, case in ipairs(cases) do
        case[2](case[1])
        case[1]:removeFromParent()
    end
    cases = nil
    testkit.stepFrames(2)
    collectgarbage("collect")
end)
