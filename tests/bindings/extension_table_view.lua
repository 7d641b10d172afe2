-- Table views whose rows, sizes and cells come from Lua handlers, their delegate handlers, and
-- scroll views with a Lua delegate.

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

local SCROLL, ZOOM, TOUCHED, HIGHLIGHT, UNHIGHLIGHT, RECYCLE, SIZE, CELL, COUNT = 0, 1, 2, 3, 4, 5, 6, 7, 8

local function touch(phase, x, y)
    local height = cc.Director:getInstance():getWinSize().height
    testkit.dispatchTouches(phase, { { 1, x, height - y } })
end

-- A 100 x 100 table view at (0, 0) in a running scene, with a Lua delegate; `log` collects what
-- its handlers hear.
local function stagedTable(rows, rowHeight)
    local log = {}
    local scene = cc.Scene:create()
    local view = cc.TableView:create({ width = 100, height = 100 })
    scene:addChild(view)
    cc.Director:getInstance():replaceScene(scene)
    testkit.stepFrames(2)
    view:setDelegate()
    view:registerScriptHandler(function(v) return rows end, COUNT)
    view:registerScriptHandler(function(v, index) return 100, rowHeight end, SIZE)
    view:registerScriptHandler(function(v, index)
        local cell = v:dequeueCell() or cc.TableViewCell:create()
        log[#log + 1] = "cell" .. index
        return cell
    end, CELL)
    local function note(name)
        return function(v, cell)
            assert(v == view and tolua.type(v) == "cc.TableView")
            log[#log + 1] = name .. (cell and cell:getIdx() or "")
        end
    end
    for kind, name in pairs({ [SCROLL] = "scroll", [ZOOM] = "zoom", [TOUCHED] = "touched", [HIGHLIGHT] = "highlight",
                              [UNHIGHLIGHT] = "unhighlight", [RECYCLE] = "recycle" }) do
        view:registerScriptHandler(note(name), kind)
    end
    return view, log
end

local function take(log)
    local text = table.concat(log, ",")
    for i = #log, 1, -1 do log[i] = nil end
    return text
end

testkit.test("reloadData asks the data source for the count, every size and the visible cells", function()
    local asked = {}
    local view = cc.TableView:create({ width = 100, height = 100 })
    view:registerScriptHandler(function(v, index)
        assert(v == view)
        asked[#asked + 1] = "size" .. index
        return 100, 40
    end, SIZE)
    view:registerScriptHandler(function(v, index)
        asked[#asked + 1] = "cell" .. index
        return cc.TableViewCell:create()
    end, CELL)
    view:registerScriptHandler(function(v)
        asked[#asked + 1] = "count"
        return 5
    end, COUNT)
    view:reloadData()
    assert(table.concat(asked, ",") == "count,size0,size1,size2,size3,size4,cell0,cell1,cell2", table.concat(asked, ","))
    assert(view:getContainer():getContentSize().height == 200)
    for index = 0, 2 do assert(view:cellAtIndex(index):getIdx() == index) end
    assert(view:cellAtIndex(3) == nil)
end)

testkit.test("sizes: two results are width and height, one result gives height 0, none gives zero-sized rows", function()
    local cases = {
        { name = "two results", size = function() return 30, 40 end, height = 120 },
        { name = "one result", size = function() return 30 end, height = 0 },
        { name = "not numbers", size = function() return "wide", {} end, height = 0 },
        { name = "no size handler", height = 0 },
    }
    for _, case in ipairs(cases) do
        local view = cc.TableView:create({ width = 100, height = 100 })
        local cells = 0
        view:registerScriptHandler(function() return 3 end, COUNT)
        view:registerScriptHandler(function() cells = cells + 1 return cc.TableViewCell:create() end, CELL)
        if case.size then view:registerScriptHandler(case.size, SIZE) end
        view:reloadData()
        local height = view:getContainer():getContentSize().height
        assert(height == case.height, case.name .. ": " .. height)
        assert(cells == 3, case.name .. " cells " .. cells)
    end
end)

testkit.test("without a count handler a table has no rows; counts that are not numbers or negative are 0", function()
    for _, count in ipairs({ "none", "text", -4, 0 / 0 }) do
        local view = cc.TableView:create({ width = 100, height = 100 })
        local cells = 0
        view:registerScriptHandler(function() cells = cells + 1 return cc.TableViewCell:create() end, CELL)
        if count ~= "none" then view:registerScriptHandler(function() return count end, COUNT) end
        view:reloadData()
        assert(cells == 0 and view:cellAtIndex(0) == nil, tostring(count))
    end
end)

testkit.test("answers that are not cells, or a cell already shown, show nothing", function()
    local view = cc.TableView:create({ width = 100, height = 100 })
    local shared = cc.TableViewCell:create()
    local answers = { cc.Node:create(), 7, shared, shared }
    view:registerScriptHandler(function() return 4 end, COUNT)
    view:registerScriptHandler(function() return 100, 10 end, SIZE)
    view:registerScriptHandler(function(v, index) return answers[index + 1] end, CELL)
    view:reloadData()
    assert(view:cellAtIndex(0) == nil and view:cellAtIndex(1) == nil)
    assert(view:cellAtIndex(2) == shared and view:cellAtIndex(3) == nil)
end)

testkit.test("a handler that reloads the table from inside reloadData is ignored", function()
    local view = cc.TableView:create({ width = 100, height = 100 })
    local counts = 0
    view:registerScriptHandler(function(v) counts = counts + 1 v:reloadData() return 2 end, COUNT)
    view:registerScriptHandler(function(v) v:reloadData() return cc.TableViewCell:create() end, CELL)
    view:reloadData()
    assert(counts == 1 and view:cellAtIndex(1) ~= nil)
end)

testkit.test("reloading recycles the shown cells, which dequeueCell hands out again", function()
    local view, log = stagedTable(3, 40)
    view:reloadData()
    assert(take(log) == "cell0,cell1,cell2", table.concat(log, ","))
    local second = view:cellAtIndex(1)
    view:reloadData()
    assert(take(log) == "recycle2,recycle1,recycle0,cell0,cell1,cell2")
    assert(view:cellAtIndex(1) == second or view:cellAtIndex(0) == second or view:cellAtIndex(2) == second)
end)

testkit.test("a tap on a cell highlights, unhighlights and touches it; a drag scrolls and recycles", function()
    local view, log = stagedTable(5, 40)
    view:reloadData()
    take(log)
    touch(0, 10, 90)
    touch(2, 10, 90)
    assert(take(log) == "highlight0,unhighlight0,touched0", table.concat(log, ","))
    -- Row 1 is 40 to 80 from the top: the window's y 20 to 60.
    touch(0, 10, 50)
    touch(1, 10, 80)
    assert(take(log) == "highlight1,cell3,scroll,unhighlight1", table.concat(log, ","))
    touch(1, 10, 200)
    touch(2, 10, 200)
    assert(take(log) == "recycle0,recycle1,cell4,scroll", table.concat(log, ","))
    assert(view:getContentOffset().y == 0)
end)

testkit.test("zoom and scroll reach the table delegate's handlers with the view only", function()
    local view, log = stagedTable(2, 40)
    view:reloadData()
    take(log)
    local args
    view:registerScriptHandler(function(...) args = { n = select("#", ...), ... } end, ZOOM)
    view:setZoomScale(0.5)
    assert(args.n == 1 and args[1] == view)
    view:setContentOffset({ x = 0, y = 10 })
    assert(take(log) == "scroll")
end)

testkit.test("a scroll view's Lua delegate calls its handlers with one empty string", function()
    local view = cc.ScrollView:create()
    local heard = {}
    view:setDelegate()
    assert(view:getUserObject() ~= nil)
    view:registerScriptHandler(function(...) heard[#heard + 1] = { n = select("#", ...), ... } end, SCROLL)
    view:registerScriptHandler(function(...) heard[#heard + 1] = { n = select("#", ...), ..., zoom = true } end, ZOOM)
    view:setContentOffset({ x = 5, y = 5 })
    view:setZoomScale(2)
    assert(#heard == 2 and heard[1].n == 1 and heard[1][1] == "" and heard[2].zoom and heard[2][1] == "")
    -- A second delegate replaces the first; the handlers are the view's and stay.
    view:setDelegate()
    view:setContentOffset({ x = 0, y = 0 })
    assert(#heard == 3)
    view:unregisterScriptHandler(SCROLL)
    view:setContentOffset({ x = 1, y = 1 })
    assert(#heard == 3)
end)

testkit.test("the table's data source and delegate outlive a user object the script replaces", function()
    local view, log = stagedTable(2, 40)
    view:setUserObject(cc.Node:create())
    collectgarbage()
    testkit.stepFrames(2)
    view:reloadData()
    assert(take(log) == "cell0,cell1")
    view:setZoomScale(1)
    assert(take(log) == "zoom")
    -- Bridges set while the user object is the script's own work the same.
    view:setDataSource()
    view:setDelegate()
    testkit.stepFrames(2)
    view:reloadData()
    assert(take(log) == "recycle1,recycle0,cell0,cell1", table.concat(log, ","))
end)

testkit.test("setDelegate keeps the data source of the user dictionary; setDataSource replaces it", function()
    local view, log = stagedTable(1, 40)
    view:setDelegate()
    view:setDataSource()
    testkit.stepFrames(2)
    view:reloadData()
    assert(take(log) == "cell0")
end)

testkit.test("create with a container, handler kinds and wrong argument counts", function()
    local container = cc.Node:create()
    local view = cc.TableView:create({ width = 10, height = 10 }, container)
    assert(view:getContainer() == container)
    expect_error("invalid arguments in function 'cc.TableView:create'", cc.TableView.create, cc.TableView, { width = 1, height = 1 }, 5)
    expect_error("'create' function of TableView wrong number of arguments: 0, was expecting 1\n", cc.TableView.create, cc.TableView)
    expect_error("'setDataSource' function of TableView wrong number of arguments: 1, was expecting 0\n", view.setDataSource, view, 1)
    expect_error("'setDelegate' function of TableView wrong number of arguments: 1, was expecting 0\n", view.setDelegate, view, 1)
    expect_error("cc.TableView:registerScriptHandler has wrong number of arguments: 1, was expecting 2\n", view.registerScriptHandler, view, print)
    expect_error("cc.TableView:unregisterScriptHandler has wrong number of arguments: 0, was expecting 1\n", view.unregisterScriptHandler, view)
    local scroll = cc.ScrollView:create()
    expect_error("'setDelegate' function of ScrollView wrong number of arguments: 2, was expecting 0\n", scroll.setDelegate, scroll, 1, 2)
    expect_error("cc.ScrollView:registerScriptHandler function of ScrollView has wrong number of arguments: 0, was expecting 2\n", scroll.registerScriptHandler, scroll)
    expect_error("cc.ScrollView:unregisterScriptHandler function of ScrollView  has wrong number of arguments: 2, was expecting 1\n", scroll.unregisterScriptHandler, scroll, 1, 2)
    view:registerScriptHandler(print, COUNT)
    assert(testkit.findHandler(view, 29) ~= 0)
    view:unregisterScriptHandler(COUNT)
    assert(testkit.findHandler(view, 29) == 0)
end)
