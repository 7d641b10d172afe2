-- Counts whose cost multiplies: one call reads at most 2^20 elements of a counted table and builds
-- at most 16 MiB from them (a draw node's point becomes up to nine 24-byte vertices). A count past
-- that raises the function's own error before a single element is read, so a table that answers
-- every index costs nothing.

local red = { r = 1, g = 0, b = 0, a = 1 }

-- A table that answers every index with a point, counting the reads.
local reads = 0
local endless = setmetatable({}, {
    __index = function(_, i)
        reads = reads + 1
        return { x = i, y = 0 }
    end,
})

local function error_of(f, ...)
    local ok, message = pcall(f, ...)
    assert(not ok, "no error")
    return message
end

-- The function's own count text, then the count refused and what one call takes.
local function count_error(call, given, expected, count, limit)
    return string.format(
        "cc.DrawNode:%s has wrong number of arguments: %d, was expecting %d%s\ncount %d refused: one call takes 1 to %d points",
        call, given, expected, call == "drawPolygon" and "" or " ", count, limit)
end

local function gl_report(entry, position, limit)
    return string.format("error in function '%s'.\n     argument #%d is 'number'; 'count of 0 to %d' expected.",
        entry, position, limit)
end

local D = cc.DrawPrimitives

-- Each point's cost: 8 bytes read, 24 per vertex made (9, 3, 6, 6 vertices).
local polygon, solid, lines = math.floor(2 ^ 24 / (8 + 9 * 24)), math.floor(2 ^ 24 / (8 + 3 * 24)),
    math.floor(2 ^ 24 / (8 + 6 * 24))

-- function, arguments with the count, the error it raises
local function refused_calls(node)
    return {
    { node.drawPoints, { node, endless, 2 ^ 26, red }, count_error("drawPoints", 3, 3, 2 ^ 26, lines) },
    { node.drawPoints, { node, endless, lines + 1, 2, red }, count_error("drawPoints", 4, 3, lines + 1, lines) },
    { node.drawPoly, { node, endless, lines + 1, true, red }, count_error("drawPoly", 4, 4, lines + 1, lines) },
    { node.drawSolidPoly, { node, endless, solid + 1, red }, count_error("drawSolidPoly", 3, 3, solid + 1, solid) },
    { node.drawPolygon, { node, endless, polygon + 1, red, 1, red },
        count_error("drawPolygon", 5, 5, polygon + 1, polygon) },
    { node.drawPolygon, { node, endless, 2 ^ 32 - 1, red, 1, red },
        count_error("drawPolygon", 5, 5, 2 ^ 32 - 1, polygon) },
    { D.drawPoints, { endless, 2 ^ 26 }, "error in function 'drawPoints'." },
    { D.drawPoly, { endless, 2 ^ 20 + 1, true }, "error in function 'ccDrawPoly'." },
    { D.drawSolidPoly, { endless, 2 ^ 26, red }, "error in function 'drawSolidPoly'." },
    { gl.uniform1fv, { 0, 2 ^ 26, 2 ^ 26, endless }, gl_report("glUniform1fv", 3, 2 ^ 20) },
    { gl.uniform4iv, { 0, 1, 2 ^ 20 + 1, endless }, gl_report("glUniform4iv", 3, 2 ^ 20) },
    { gl.uniformMatrix4fv, { 0, false, 2 ^ 26, endless }, gl_report("glUniformMatrix4fv", 3, 2 ^ 20) },
    { gl.vertexAttrib4fv, { 0, 2 ^ 26, endless }, gl_report("glVertexAttrib4fv", 2, 2 ^ 20) },
    { gl.bufferData, { 0x8892, 2 ^ 20 + 1, endless, 0x88E4 }, gl_report("glBufferData", 2, 2 ^ 20) },
    }
end

testkit.test("a count past what one call may read or build raises before any element is read", function()
    local node = cc.DrawNode:create()
    local started = os.clock()
    for i, case in ipairs(refused_calls(node)) do
        local message = error_of(case[1], unpack(case[2], 1, table.maxn(case[2])))
        assert(message:find(case[3], 1, true), string.format("case %d: %q", i, message))
        assert(reads == 0, string.format("case %d read %d elements", i, reads))
    end
    assert(node:getVertexCount() == 0)
    assert(os.clock() - started < 1, "the refusals took " .. (os.clock() - started) .. " s")
end)

testkit.test("the largest count a call may take is read", function()
    -- Reading stops at the first element that is no point: two reads show the count was taken.
    local node = cc.DrawNode:create()
    local first_only = setmetatable({}, {
        __index = function(_, i)
            reads = reads + 1
            return i == 1 and { x = 0, y = 0 } or nil
        end,
    })
    local accepted = {
        { node.drawPoints, { node, first_only, lines, red } },
        { node.drawPoly, { node, first_only, lines, true, red } },
        { node.drawSolidPoly, { node, first_only, solid, red } },
        { node.drawPolygon, { node, first_only, polygon, red, 1, red } },
    }
    for i, case in ipairs(accepted) do
        reads = 0
        case[1](unpack(case[2], 1, table.maxn(case[2])))
        assert(reads == 2, string.format("case %d read %d elements", i, reads))
    end
    assert(node:getVertexCount() == 0)
    -- The primitives raise at the first element that is no point, after taking the count.
    for _, case in ipairs({ { "drawPoints", {} }, { "drawPoly", { true }, "ccDrawPoly" }, { "drawSolidPoly", { red } } }) do
        reads = 0
        local message = error_of(D[case[1]], first_only, 2 ^ 20, unpack(case[2]))
        local report = "error in function '" .. (case[3] or case[1]) .. "'."
        assert(reads == 2 and message:find(report, 1, true), message)
    end
end)
