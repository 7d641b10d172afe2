-- The global matrix and vector functions against results worked out by hand, and the calls that
-- answer nothing at all.

local s = math.sqrt(0.5)
local IDENTITY = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }
local function translation(x, y, z)
    return { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1 }
end
local function scaling(x, y, z)
    return { x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1 }
end
local ROTATION_Z90 = { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }
-- T(1, 2, 3) * Rz(90 degrees) * S(2, 3, 4), column by column.
local TRS = { 0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1 }

-- Every expected key (array index or name) within 1e-5, and no key beyond them.
local function expect_near(actual, expected, what)
    assert(type(actual) == "table", what .. ": no table but " .. tostring(actual))
    for key, value in pairs(expected) do
        assert(type(actual[key]) == "number" and math.abs(actual[key] - value) <= 1e-5,
            string.format("%s: [%s] is %s, expected %s", what, tostring(key), tostring(actual[key]), value))
    end
    for key in pairs(actual) do
        assert(expected[key] ~= nil, what .. ": unexpected key " .. tostring(key))
    end
end

local function expect_nothing(what, f, ...)
    assert(select("#", f(...)) == 0, what .. " answered something")
end

testkit.test("the ten functions are globals", function()
    for _, name in ipairs({ "mat4_getInversed", "mat4_transformVector", "mat4_decompose", "mat4_multiply",
        "mat4_translate", "mat4_createRotationZ", "mat4_setIdentity", "mat4_createTranslation",
        "mat4_createRotation", "vec3_cross" }) do
        assert(type(_G[name]) == "function", name)
    end
end)

testkit.test("inverse, product and translate", function()
    expect_near(mat4_getInversed(translation(1, 2, 3)), translation(-1, -2, -3), "inverse of a translation")
    expect_near(mat4_getInversed(scaling(2, 4, 8)), scaling(0.5, 0.25, 0.125), "inverse of a scale")
    expect_near(mat4_getInversed(TRS, "ignored"), mat4_multiply(mat4_multiply(scaling(0.5, 1 / 3, 0.25),
        { 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }), translation(-1, -2, -3)), "inverse of T R S")
    expect_near(mat4_multiply(translation(1, 2, 3), scaling(2, 3, 4)),
        { 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1 }, "T * S")
    expect_near(mat4_multiply(scaling(2, 3, 4), translation(1, 2, 3)),
        { 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1 }, "S * T")
    expect_near(mat4_translate(IDENTITY, { x = 1, y = 2, z = 3 }), translation(1, 2, 3), "translate")
    expect_near(mat4_translate(scaling(2, 3, 4), { x = 1 }), { 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 0, 0, 1 },
        "translate after a scale, missing keys 0")
    -- A non-number element reads as 0.
    local withText = translation(1, 2, 3)
    withText[14] = "x"
    expect_near(mat4_multiply(withText, IDENTITY), translation(1, 0, 3), "non-number element")
end)

testkit.test("transformVector: a 4-vector, or x y z w into a 3-vector", function()
    local m = mat4_multiply(translation(1, 2, 3), ROTATION_Z90)
    expect_near(mat4_transformVector(m, { x = 1, y = 0, z = 0, w = 1 }, {}), { x = 1, y = 3, z = 3, w = 1 }, "point")
    expect_near(mat4_transformVector(m, { x = 1, y = 0, z = 0, w = 0 }, { x = 9 }), { x = 0, y = 1, z = 0, w = 0 },
        "direction")
    expect_near(mat4_transformVector(m, 1, 0, "2", 1, {}), { x = 1, y = 3, z = 5 }, "separate numbers")
    expect_near(mat4_transformVector(m, 0, 1, 0, {}, {}), { x = -1, y = 0, z = 0 }, "non-number w reads 0")
    expect_nothing("4 arguments", mat4_transformVector, m, { x = 1 }, {}, {})
    expect_nothing("unreadable destination", mat4_transformVector, m, { x = 1 }, 5)
    expect_nothing("short matrix", mat4_transformVector, { 1, 2, 3 }, { x = 1 }, {})
end)

testkit.test("decompose gives the parts asked for", function()
    local parts = mat4_decompose(TRS, {}, {}, {})
    expect_near(parts.scale, { x = 2, y = 3, z = 4 }, "scale")
    expect_near(parts.rotation, { x = 0, y = 0, z = s, w = s }, "rotation")
    expect_near(parts.translation, { x = 1, y = 2, z = 3 }, "translation")

    local only = mat4_decompose(TRS, nil, { x = 5, y = 5, z = 5, w = 5 }, nil)
    assert(next(only) == "rotation" and next(only, "rotation") == nil, "only the rotation")
    expect_near(only.rotation, { x = 0, y = 0, z = s, w = s }, "rotation only")

    local pairsOf = {
        { { {}, nil, {} }, { "scale", "translation" } },
        { { nil, {}, {} }, { "rotation", "translation" } },
        { { {}, {}, nil }, { "rotation", "scale" } },
        { { {}, nil, nil }, { "scale" } },
        { { nil, nil, {} }, { "translation" } },
    }
    for _, case in ipairs(pairsOf) do
        local args, keys = case[1], case[2]
        local result = mat4_decompose(TRS, args[1], args[2], args[3])
        local found = {}
        for key in pairs(result) do
            found[#found + 1] = key
        end
        table.sort(found)
        assert(table.concat(found, ",") == table.concat(keys, ","), table.concat(found, ","))
    end
end)

testkit.test("decompose answers nothing for absent, unreadable or no parts", function()
    expect_nothing("only the matrix: the absent parts count as asked for", mat4_decompose, TRS)
    expect_nothing("two parts absent", mat4_decompose, TRS, {})
    expect_nothing("nothing asked for", mat4_decompose, TRS, nil, nil, nil)
    expect_nothing("scale not a table", mat4_decompose, TRS, 5, nil, nil)
    expect_nothing("short matrix", mat4_decompose, { 1 }, {}, {}, {})
end)

testkit.test("the constructors overwrite their destination", function()
    local junk = { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 }
    expect_near(mat4_createRotationZ(junk, math.pi / 2), ROTATION_Z90, "rotation about z")
    expect_near(mat4_createRotationZ(junk, "x"), IDENTITY, "angle that is not a number is 0")
    expect_nothing("destination of 3 entries", mat4_createRotationZ, { 1, 2, 3 }, 1)
    expect_nothing("no angle", mat4_createRotationZ, junk)

    expect_near(mat4_setIdentity(junk), IDENTITY, "identity")
    expect_nothing("no destination", mat4_setIdentity)
    expect_nothing("destination too long", mat4_setIdentity, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 })

    expect_near(mat4_createTranslation(1, 2, 3, junk), translation(1, 2, 3), "translation from numbers")
    expect_near(mat4_createTranslation({ x = 1, y = 2, z = 3 }, junk), translation(1, 2, 3), "from a vector")
    expect_nothing("3 arguments", mat4_createTranslation, 1, 2, junk)
    expect_nothing("vector not a table", mat4_createTranslation, 1, junk)

    expect_near(mat4_createRotation({ x = 0, y = 0, z = s, w = s }, junk), ROTATION_Z90, "from a quaternion")
    expect_near(mat4_createRotation({ z = 2 }, math.pi / 2, junk), ROTATION_Z90, "from an axis and an angle")
    expect_near(mat4_createRotation({ x = 1 }, math.pi, junk), scaling(1, -1, -1), "half turn about x")
    expect_nothing("axis and angle without a destination", mat4_createRotation, { z = 1 }, math.pi / 2)
    expect_nothing("4 arguments", mat4_createRotation, { z = 1 }, 1, junk, junk)
end)

testkit.test("cross product, with or without a destination", function()
    local X, Y = { x = 1, y = 0, z = 0 }, { x = 0, y = 1, z = 0 }
    expect_near(vec3_cross(X, Y), { x = 0, y = 0, z = 1 }, "x cross y")
    expect_near(vec3_cross(X, Y, { x = 7, y = 7, z = 7 }), { x = 0, y = 0, z = 1 }, "with a destination")
    expect_near(vec3_cross({ x = 1, y = 2, z = 3 }, { x = 4, y = 5, z = 6 }), { x = -3, y = 6, z = -3 }, "general")
    expect_nothing("one argument", vec3_cross, X)
    expect_nothing("b not a table", vec3_cross, X, 5)
    expect_nothing("destination not a table", vec3_cross, X, Y, "z")
    expect_nothing("4 arguments", vec3_cross, X, Y, {}, {})
end)
