-- Checks shared by the binding tests: loaded with
--   local checks = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "support/checks.lua")

local checks = {}

-- f(...) must raise an error whose text ends with `message` (the position comes before it).
function checks.expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:sub(-#message) == message, string.format("%q is not %q", err, message))
end

function checks.near(a, b, tolerance)
    return math.abs(a - b) < (tolerance or 1e-4)
end

-- A Vec3 table {x, y, z} near (x, y, z).
function checks.same_vec3(v, x, y, z, tolerance)
    return type(v) == "table" and checks.near(v.x, x, tolerance) and checks.near(v.y, y, tolerance)
        and checks.near(v.z, z, tolerance)
end

return checks
