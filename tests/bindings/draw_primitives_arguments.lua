-- cc.DrawPrimitives without a window: the functions, their argument reports, and the counted and
-- uncounted point lists (nothing is drawn without a GL context, and nothing fails for it).

local D = cc.DrawPrimitives
local p = { x = 1, y = 2 }
local red = { r = 1, g = 0, b = 0, a = 1 }

local function first_line(f, ...)
    local ok, err = pcall(f, ...)
    if ok then
        return nil
    end
    return (err:match("^[^\n]*"))
end

testkit.test("the table holds the 16 functions", function()
    local names = { "drawPoint", "drawPoints", "drawLine", "drawRect", "drawSolidRect", "drawPoly", "drawSolidPoly",
        "drawCircle", "drawSolidCircle", "drawQuadBezier", "drawCubicBezier", "drawCatmullRom", "drawCardinalSpline",
        "drawColor4B", "drawColor4F", "setPointSize" }
    local count = 0
    for _ in pairs(D) do
        count = count + 1
    end
    assert(count == 16, count)
    for _, name in ipairs(names) do
        assert(type(D[name]) == "function", name)
    end
end)

testkit.test("argument failures and list errors raise the function's report", function()
    local cases = {
        { "drawPoint", { 1 } }, { "drawPoint", { p, p } }, { "drawPoints", { { p } } },
        { "drawPoints", { { p, p, p }, 4 } }, { "drawLine", { p } }, { "drawRect", { p, 1 } },
        { "drawSolidRect", { p, p } }, { "drawPoly", { { p, 1 }, 2, true }, "ccDrawPoly" },
        { "drawPoly", { { p }, 1, 1 }, "ccDrawPoly" }, { "drawSolidPoly", { { p }, 1, 1 } },
        { "drawCircle", { p, 1, 0, 8 } }, { "drawCircle", { p, 1, 0, 8, true, 1, 1, 1 } },
        { "drawSolidCircle", { p, 1, 0, 8, 1, 1, 1 } }, { "drawSolidCircle", { p, 1, 0, false } },
        { "drawQuadBezier", { p, p, p } }, { "drawCubicBezier", { p, p, p, p, {} } },
        { "drawCatmullRom", { { p }, "x" } }, { "drawCardinalSpline", { { p }, 1 } },
        { "drawColor4B", { 1, 2, 3 } }, { "drawColor4F", { 1, 2, 3, 4, 5 } }, { "setPointSize", { true } },
        { "drawPoints", { { p }, -1 } }, { "drawPoints", { {}, 2 ^ 26 + 1 } },
        { "drawPoly", { { p }, 2 ^ 26 + 1, true }, "ccDrawPoly" }, { "drawSolidPoly", { { p, p }, 3, red } },
    }
    for _, case in ipairs(cases) do
        local name, arguments = case[1], case[2]
        local expected = "error in function '" .. (case[3] or name) .. "'."
        local got = first_line(D[name], unpack(arguments, 1, table.maxn(arguments)))
        assert(got == expected, name .. ": " .. tostring(got))
    end
end)

testkit.test("empty counts, optional scales and unreadable lists raise nothing", function()
    D.drawPoints({}, 0)
    D.drawPoly({}, 0, false)
    D.drawSolidPoly({}, 0, red)
    D.drawPoints({ p, p, p }, 2)
    -- The list is indexed as a table is, its length never asked: elements may come from __index.
    local endless = setmetatable({}, { __index = function() return p end })
    D.drawPoints(endless, 3)
    D.drawSolidPoly(endless, 4, red)
    D.drawCircle(p, 5, 0, 8, false)
    D.drawCircle(p, 5, 0, 8, true, 2, 3)
    D.drawSolidCircle(p, 5, 0, 8, 2)
    D.drawCardinalSpline({ p, 3, p }, 0.5, 10)
    D.drawCatmullRom({}, 10)
    D.drawColor4B(256, 1.9, 0, 255)
end)
