-- Engine assertions raised while a coroutine runs: the error belongs to the coroutine, so its
-- resume answers it and every protected call around the resume carries on as written.

local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local kit = dofile(here .. "/../bindings/helpers/scene_kit.lua")

-- Runs f inside a node-event handler (kit.in_handler) and answers what f returned.
local function in_handler(f)
  local results = { kit.in_handler(f) }
  assert(results[1], "the handler failed: " .. tostring(results[2]))
  return unpack(results, 2)
end

local MESSAGE = "ASSERT FAILED ON LUA EXECUTE: the child has a parent already"

local function raised(err)
  return type(err) == "string" and err:find(MESSAGE, 1, true) ~= nil
end

testkit.test("an assertion in a coroutine ends the coroutine with the error", function()
  local parent, child = cc.Node:create(), cc.Node:create()
  parent:addChild(child)
  local cases = {
    { "resume answers it", function()
      local co = coroutine.create(function() parent:addChild(child); return "not reached" end)
      local ok, err = coroutine.resume(co)
      return not ok and raised(err) and coroutine.status(co) == "dead", err
    end },
    { "a pcall inside the coroutine catches it", function()
      return coroutine.wrap(function()
        local ok, err = pcall(parent.addChild, parent, child)
        return not ok and raised(err), err
      end)()
    end },
    { "an enclosing pcall answers what its function returned", function()
      local ok, value = pcall(function()
        pcall(coroutine.wrap(function() parent:addChild(child) end))
        return 5
      end)
      return ok and value == 5, value
    end },
    { "a coroutine resumed in a coroutine", function()
      local outer = coroutine.wrap(function()
        local ok, err = coroutine.resume(coroutine.create(function() parent:addChild(child) end))
        coroutine.yield(not ok and raised(err), err)
      end)
      return outer()
    end },
  }
  for _, case in ipairs(cases) do
    local passed, detail = in_handler(case[2])
    assert(passed, case[1] .. ": " .. tostring(detail))
  end
  assert(child:getParent() == parent and parent:getChildrenCount() == 1)
end)

testkit.test("the handler's own Lua stack is intact after a coroutine failed", function()
  local parent, child = cc.Node:create(), cc.Node:create()
  parent:addChild(child)
  local a, b, c = in_handler(function()
    local x, y = "x", { 1 }
    coroutine.resume(coroutine.create(function() parent:addChild(child) end))
    return x, y[1], select("#", coroutine.resume(coroutine.create(function() return 1, 2 end)))
  end)
  assert(a == "x" and b == 1 and c == 3, tostring(a) .. " " .. tostring(b) .. " " .. tostring(c))
end)
