-- Engine objects that reach Lua: their script ids, and what happens when the engine frees them.

local PTRS = "toluafix_refid_ptr_mapping"
local TYPES = "toluafix_refid_type_mapping"

testkit.test("a pushed object is recorded once under its script id", function()
  local before = testkit.registryCount(PTRS)
  local node = cc.Node:create()
  node:retain()
  local parent = cc.Node:create()
  parent:addChild(node)
  assert(parent:getChildren()[1] == node, "the same user data comes back")
  assert(testkit.registryCount(PTRS) == before + 2)
  assert(testkit.registryCount(TYPES) == before + 2)
  node:release()
end)

testkit.test("an object the engine frees leaves the registry and its Lua value reaches nothing", function()
  local before = testkit.registryCount(PTRS)
  local sprite = cc.Sprite:create()
  sprite.note = "kept in the peer table"
  assert(testkit.registryCount(PTRS) == before + 1)
  testkit.stepFrames(1) -- the autorelease pool drops the only reference
  assert(testkit.registryCount(PTRS) == before)
  assert(testkit.registryCount(TYPES) == before)
  assert(testkit.isNull(sprite))
  assert(sprite.note == nil)
  local ok, message = pcall(sprite.getTag, sprite)
  assert(not ok and message:find("invalid 'cobj'", 1, true), message)
end)

testkit.test("an object kept alive stays reachable across frames", function()
  local layer = cc.Layer:create()
  layer:retain()
  layer:setTag(12)
  testkit.stepFrames(2)
  assert(not testkit.isNull(layer))
  assert(layer:getTag() == 12)
  layer:release()
end)

testkit.test("a script releases only the references it holds", function()
  local parent = cc.Node:create()
  parent:retain()
  local child = cc.Node:create()
  parent:addChild(child)
  testkit.stepFrames(1) -- the autorelease pool lets go of both
  -- An object the script only received: the scene holds it, not the script.
  local ok, message = pcall(child.release, child)
  assert(not ok and message:find("cc.Ref:release: the script holds no reference to release", 1, true), message)
  assert(child:getReferenceCount() == 1 and parent:getChildren()[1] == child)
  -- Each retain gives one release, no more.
  child:retain()
  child:retain()
  child:release()
  child:release()
  assert(not pcall(child.release, child))
  assert(child:getReferenceCount() == 1)
  testkit.stepFrames(1)
  assert(not testkit.isNull(child), "still in its parent")
  -- A retain kept until the engine has let go is the last reference.
  child:retain()
  parent:removeAllChildren()
  child:release()
  assert(testkit.isNull(child))
  parent:release()
  assert(testkit.isNull(parent))
end)

testkit.test("objects come back under their most derived registered type", function()
  local parent = cc.Node:create()
  parent:addChild(cc.Sprite:create())
  parent:addChild(cc.Menu:create())
  parent:addChild(cc.TableViewCell:create())
  local armature = ccs.Armature:create("hero")
  armature:addBone(ccs.Bone:create("arm"))
  parent:addChild(armature)
  local types = {}
  for i, child in ipairs(parent:getChildren()) do types[i] = tolua.type(child) end
  assert(table.concat(types, " ") == "cc.Sprite cc.Menu cc.TableViewCell ccs.Armature", table.concat(types, " "))
  assert(tolua.type(armature:getBone("arm")) == "ccs.Bone")
  assert(armature:getBone("leg") == nil)
end)

testkit.test("a class outside the Ref family is plain user data", function()
  local before = testkit.registryCount(PTRS)
  local audio = cc.SimpleAudioEngine:getInstance()
  assert(tolua.type(audio) == "cc.SimpleAudioEngine")
  assert(audio:playEffect("a.wav") + 1 == audio:playEffect("b.wav"))
  assert(testkit.registryCount(PTRS) == before, "no script id for it")
end)

testkit.test("a handler registered for a node runs on its events and goes with the node", function()
  local FUNCTIONS = "toluafix_refid_function_mapping"
  local before = testkit.registryCount(FUNCTIONS)
  local node = cc.Node:create()
  local seen = {}
  ScriptHandlerMgr:getInstance():registerScriptHandler(node, function(event) seen[#seen + 1] = event end, 0)
  assert(testkit.registryCount(FUNCTIONS) == before + 1)
  assert(testkit.findHandler(node, 0) ~= 0)
  testkit.sendScriptEvent(0, node, 0)
  testkit.sendScriptEvent(0, node, 4)
  assert(table.concat(seen, ",") == "enter,cleanup", table.concat(seen, ","))
  testkit.stepFrames(1)
  assert(testkit.isNull(node))
  assert(testkit.registryCount(FUNCTIONS) == before)
end)
