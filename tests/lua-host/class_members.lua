-- Scripts replacing members of bound classes in the booted host.

testkit.test("a member assigned to a class stays in that class", function()
  cc.Sprite.describe = function(self) return "sprite " .. self:getTag() end
  assert(cc.Node.describe == nil)
  assert(cc.Layer:create().describe == nil)
  local sprite = cc.Sprite:create()
  sprite:setTag(4)
  assert(sprite:describe() == "sprite 4")
end)

testkit.test("the replaced native function stays reachable", function()
  local native = cc.Node.setTag
  cc.Layer.setTag = function(self, tag)
    tolua.getcfunction(self, "setTag")(self, tag * 10)
  end
  local backup = rawget(cc.Node, ".backup")
  assert(backup and backup.setTag == native)
  assert(cc.Node.setTag == native)
  local layer = cc.Layer:create()
  layer:setTag(3)
  assert(layer:getTag() == 30)
  local node = cc.Node:create()
  node:setTag(3)
  assert(node:getTag() == 3)
end)

testkit.test("getcfunction rejects what is not a class or a name", function()
  local ok, message = pcall(tolua.getcfunction, cc.Node, nil)
  assert(not ok and message == "Invalid argument #2 to getcfunction: string expected.", message)
  ok, message = pcall(tolua.getcfunction, "cc.Node", "setTag")
  -- strings have a metatable in Lua 5.1, which holds no ".backup"
  assert(ok and message == nil)
  ok, message = pcall(tolua.getcfunction, true, "setTag")
  assert(not ok and message == "Invalid argument #1 to getcfunction: class or object expected.", message)
end)
