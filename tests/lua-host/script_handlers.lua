-- Handlers that scripts register through ScriptHandlerMgr, reached by engine events.

local FUNCTIONS = "toluafix_refid_function_mapping"
local mgr = ScriptHandlerMgr:getInstance()

local function recorder(result)
  local calls = {}
  return calls, function(...)
    calls[#calls + 1] = {...}
    return result
  end
end

testkit.test("a node event reaches the node's handler with the event name", function()
  local node = cc.Node:create()
  local calls, handler = recorder(5)
  mgr:registerScriptHandler(node, handler, 0)
  assert(testkit.sendScriptEvent(0, node, 0) == 5)
  assert(testkit.sendScriptEvent(0, node, 4) == 5)
  assert(testkit.sendScriptEvent(0, node, 9) == 0, "an unknown action calls nothing")
  assert(#calls == 2 and calls[1][1] == "enter" and calls[2][1] == "cleanup")
end)

testkit.test("registering a kind again replaces the handler and releases the old one", function()
  local node = cc.Node:create()
  local before = testkit.registryCount(FUNCTIONS)
  local first, firstHandler = recorder(1)
  local second, secondHandler = recorder(2)
  mgr:registerScriptHandler(node, firstHandler, 0)
  mgr:registerScriptHandler(node, secondHandler, 0)
  assert(testkit.registryCount(FUNCTIONS) == before + 1)
  assert(testkit.sendScriptEvent(0, node, 1) == 2)
  assert(#first == 0 and second[1][1] == "exit")
  mgr:unregisterScriptHandler(node, 0)
  assert(testkit.findHandler(node, 0) == 0)
  assert(testkit.registryCount(FUNCTIONS) == before)
  assert(testkit.sendScriptEvent(0, node, 0) == 0)
end)

testkit.test("a menu click passes the tag and the item", function()
  local item = cc.MenuItem:create()
  item:setTag(31)
  local calls, handler = recorder(1)
  mgr:registerScriptHandler(item, handler, 1)
  assert(testkit.sendScriptEvent(1, item) == 1)
  assert(calls[1][1] == 31 and calls[1][2] == item)
end)

testkit.test("a keypad event names the back and menu keys", function()
  local layer = cc.Layer:create()
  local calls, handler = recorder(1)
  mgr:registerScriptHandler(layer, handler, 5)
  testkit.sendScriptEvent(6, 7, layer)
  testkit.sendScriptEvent(6, 18, layer)
  testkit.sendScriptEvent(6, 40, layer)
  assert(calls[1][1] == "backClicked" and calls[2][1] == "menuClicked" and calls[3][1] == nil)
end)

testkit.test("a common event passes its name and source", function()
  local node = cc.Node:create()
  local calls, handler = recorder(3)
  mgr:registerScriptHandler(node, handler, 3)  -- a kind native code never uses
  local id = testkit.findHandler(node, 3)
  assert(testkit.sendScriptEvent(9, id, "tick", node, "") == 3)
  assert(testkit.sendScriptEvent(9, id, "tock") == 3)
  assert(calls[1][1] == "tick" and calls[1][2] == node)
  assert(calls[2][1] == "tock" and calls[2][2] == nil)
end)

testkit.test("a failing handler answers 0 and only the traceback function sees the error", function()
  local seen
  local saved = __G__TRACKBACK__
  __G__TRACKBACK__ = function(message) seen = message return message end
  local node = cc.Node:create()
  mgr:registerScriptHandler(node, function() error("handler broke", 0) end, 0)
  assert(testkit.sendScriptEvent(0, node, 0) == 0)
  __G__TRACKBACK__ = saved
  assert(seen == "handler broke", tostring(seen))
end)

testkit.test("handlers of an object the engine frees are released", function()
  local before = testkit.registryCount(FUNCTIONS)
  local node = cc.Node:create()
  mgr:registerScriptHandler(node, function() end, 0)
  mgr:registerScriptHandler(node, function() end, 1)
  assert(testkit.registryCount(FUNCTIONS) == before + 2)
  testkit.stepFrames(1) -- the autorelease pool frees the node
  assert(testkit.registryCount(FUNCTIONS) == before)
end)

testkit.test("a table is refused where a function is expected", function()
  local ok, message = pcall(mgr.registerScriptHandler, mgr, cc.Node:create(), {}, 0)
  assert(not ok and message:find("registerScriptHandler", 1, true), message)
end)
