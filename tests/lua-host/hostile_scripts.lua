-- Scripts that ask for too much or call the class machinery with values it never expects: each
-- gets an error or an empty result, never a crash or gigabytes allocated.

local function contentSize(label)
  local size = label:getContentSize()
  return size.width .. "x" .. size.height
end

testkit.test("a label too large for a texture is refused before its pixels are allocated", function()
  local black = {r = 0, g = 0, b = 0, a = 255}
  local makers = {
    function() return cc.Label:createWithSystemFont("W", "", 100000) end,
    function() return cc.Label:createWithSystemFont("W", "", 20, {width = 1e30, height = 10}) end,
    function() return cc.Label:createWithSystemFont("W", "", 20, {width = 10, height = 100000}) end,
    function() return cc.Label:createWithSystemFont(string.rep("W", 2000), "", 200) end,
    function()
      local label = cc.Label:createWithSystemFont("W", "", 20)
      label:enableOutline(black, 100000)
      return label
    end,
    function()
      local label = cc.Label:createWithSystemFont("W", "", 20)
      label:setString(string.rep("W\n", 1000))
      label:enableOutline(black, 10)
      return label
    end,
  }
  for i, make in ipairs(makers) do
    local label = make()
    assert(label, "the label itself exists")
    assert(contentSize(label) == "0x0", i .. ": " .. contentSize(label))
  end
end)

testkit.test("a label as large as a texture may be still renders", function()
  local label = cc.Label:createWithSystemFont("W", "", 20, {width = 2000, height = 1000})
  assert(contentSize(label) == "2000x1000", contentSize(label))
  label:setString("W W")
  assert(contentSize(label) == "2000x1000", contentSize(label))
end)

testkit.test("the class events called directly with wrong values raise errors", function()
  local events = getmetatable(cc.Node:create())
  for _, call in ipairs({
    function() return events.__gc({}) end,
    function() return events.__gc() end,
    function() return events.__gc(1) end,
    function() return events.__gc(newproxy()) end,
    function() return events.__index(newproxy(), "getTag") end,
    function() return events.__index(5, "x") end,
  }) do
    local ok, message = pcall(call)
    assert(not ok and message:find("bad argument #1 to '__", 1, true), tostring(message))
  end
end)

testkit.test("the class events called directly with a table or too few values answer nil", function()
  local events = getmetatable(cc.Node:create())
  assert(events.__index({}) == nil)
  assert(events.__index({}, "x") == nil)
  assert(events.__index(cc.Node) == nil)
  assert(events.__index(cc.Node:create()) == nil)
  -- the ordinary lookups still work
  local node = cc.Node:create()
  node:setTag(7)
  assert(node:getTag() == 7)
  assert(events.__index(node, "getTag") == cc.Node.getTag)
end)
