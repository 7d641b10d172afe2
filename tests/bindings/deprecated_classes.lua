-- The old interface's classes: CCPoint, CCRect, CCSize, CCArray and CCString, and tolua.cast
-- with the old type names.

local function expect_error(message, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "no error, expected " .. message)
    assert(err:find(message, 1, true), string.format("%q does not hold %q", err, message))
end

local function same(a, b)
    for k, v in pairs(a) do if b[k] ~= v then return false end end
    for k, v in pairs(b) do if a[k] ~= v then return false end end
    return true
end

testkit.test("the old value classes make plain tables", function()
    local cases = {
        { CCPoint, {}, { x = 0, y = 0 } },
        { CCPoint, { 3, 4 }, { x = 3, y = 4 } },
        { CCSize, { 5, 6 }, { width = 5, height = 6 } },
        { CCSize, {}, { width = 0, height = 0 } },
        { CCRect, { 1, 2, 3, 4 }, { x = 1, y = 2, width = 3, height = 4 } },
        { CCRect, {}, { x = 0, y = 0, width = 0, height = 0 } },
    }
    for i, case in ipairs(cases) do
        local class, args, expected = case[1], case[2], case[3]
        assert(same(class(unpack(args)), expected), "call " .. i)
        assert(same(class:new(unpack(args)), expected), "new " .. i)
        assert(same(class:new_local(unpack(args)), expected), "new_local " .. i)
    end
    expect_error("error in function 'new'.", CCPoint, "a")
    expect_error("error in function 'new'.", CCRect.new, CCRect, 1, 2)
    expect_error("error in function 'new'.", CCSize.new, CCPoint)
end)

-- A reference model of the array: a Lua list of the same objects.
testkit.test("CCArray follows a list model through a sequence of operations", function()
    local objects = {}
    for i = 1, 6 do objects[i] = cc.Node:create(); objects[i]:setTag(i) end
    local array, model = CCArray:create(), {}
    local function check(step)
        assert(array:count() == #model, step .. ": count " .. array:count() .. " ~= " .. #model)
        for i, object in ipairs(model) do
            assert(array:objectAtIndex(i - 1) == object, step .. ": element " .. i)
            assert(array:indexOfObject(object) == i - 1 and array:containsObject(object))
        end
        assert(array:lastObject() == model[#model])
    end
    local steps = {
        { "add", function() for i = 1, 4 do array:addObject(objects[i]); model[#model + 1] = objects[i] end end },
        { "insert", function() array:insertObject(objects[5], 1); table.insert(model, 2, objects[5]) end },
        { "remove", function() array:removeObject(objects[2]); table.remove(model, 3) end },
        { "removeAt", function() array:removeObjectAtIndex(0); table.remove(model, 1) end },
        { "exchange", function() array:exchangeObjectAtIndex(0, 2); model[1], model[3] = model[3], model[1] end },
        { "exchangeObjects", function() array:exchangeObject(model[1], model[2]); model[1], model[2] = model[2], model[1] end },
        { "replace", function() array:replaceObjectAtIndex(1, objects[6]); model[2] = objects[6] end },
        { "reverse", function() array:reverseObjects(); local r = {}; for i = #model, 1, -1 do r[#r + 1] = model[i] end; model = r end },
        { "fastRemove", function() array:fastRemoveObjectAtIndex(0); model[1] = model[#model]; model[#model] = nil end },
        { "removeLast", function() array:removeLastObject(); model[#model] = nil end },
        { "addFrom", function() array:addObjectsFromArray(CCArray:createWithObject(objects[1])); model[#model + 1] = objects[1] end },
        { "fastRemoveObject", function() array:fastRemoveObject(model[1]); model[1] = model[#model]; model[#model] = nil end },
    }
    for _, step in ipairs(steps) do
        step[2]()
        check(step[1])
    end
    local copy = CCArray:createWithArray(array)
    assert(copy:isEqualToArray(array) and tolua.type(copy) == "CCArray")
    array:removeObjectsInArray(copy)
    model = {}
    check("removeObjectsInArray")
    assert(array:indexOfObject(objects[1]) == 4294967295, "no index reads as the old unsigned answer")
    assert(array:lastObject() == nil and array:randomObject() == nil)
    copy:removeAllObjects()
    assert(copy:count() == 0)
    assert(CCArray:createWithCapacity(1e12):capacity() <= 4096, "a capacity is only a hint")
    array:reduceMemoryFootprint()
end)

testkit.test("CCArray refuses what the old interface refused", function()
    local array = CCArray:create()
    array:addObject(cc.Node:create())
    local only = array:objectAtIndex(0)
    local cases = {
        function() return array:objectAtIndex(1) end,
        function() return array:objectAtIndex(-1) end,
        function() return array:objectAtIndex(0 / 0) end,
        function() array:removeObjectAtIndex(2 ^ 40) end,
        function() array:fastRemoveObjectAtIndex(1) end,
        function() array:exchangeObjectAtIndex(0, 1) end,
        function() array:replaceObjectAtIndex(1, cc.Node:create()) end,
        function() array:replaceObjectAtIndex(0, nil) end,
        function() array:insertObject(cc.Node:create(), 2) end,
        function() array:addObject(nil) end,
        function() array:insertObject(nil, 0) end,
        function() CCArray:create():removeLastObject() end,
    }
    for i, case in ipairs(cases) do
        assert(case() == nil, "case " .. i)
        assert(array:count() == 1 and array:objectAtIndex(0) == only, "case " .. i)
    end
    assert(CCArray:createWithObject(nil):count() == 0)
    expect_error("error in function 'addObject'.", array.addObject, array, 5)
    expect_error("error in function 'count'.", array.count, array, 1)
    expect_error("error in function 'count'.", array.count, cc.Node:create())
    expect_error("error in function 'create'.", CCArray.create, CCString)
    expect_error("error in function 'removeLastObject'.", array.removeLastObject, array, "yes")
end)

testkit.test("CCArray reads a property-list array", function()
    local path = os.tmpname()
    local file = assert(io.open(path, "w"))
    file:write('<?xml version="1.0"?><plist version="1.0"><array><string>a</string><integer>3</integer>'
        .. '<true/><array><real>1.5</real></array><dict><key>k</key><string>v</string></dict><data>x</data></array></plist>')
    file:close()
    local array = CCArray:createWithContentsOfFile(path)
    os.remove(path)
    assert(array:count() == 5, "the <data> element is left out")
    assert(tolua.cast(array:objectAtIndex(0), "CCString"):getCString() == "a")
    assert(tolua.cast(array:objectAtIndex(1), "CCString"):getCString() == "3")
    assert(tolua.cast(array:objectAtIndex(3), "CCArray"):count() == 1)
    assert(CCArray:createWithContentsOfFile("missing.plist"):count() == 0)
    local deep = os.tmpname()
    file = assert(io.open(deep, "w"))
    file:write('<plist>' .. string.rep("<array>", 90) .. string.rep("</array>", 90) .. '</plist>')
    file:close()
    assert(CCArray:createWithContentsOfFile(deep):count() == 1, "the chain is cut where it nests too deep")
    os.remove(deep)
end)

testkit.test("CCString answers its text as numbers, flags and text", function()
    local s = CCString:create("42.5abc")
    assert(tolua.type(s) == "CCString")
    assert(s:intValue() == 42 and s:uintValue() == 42 and s:doubleValue() == 42.5)
    assert(math.abs(s:floatValue() - 42.5) < 1e-6 and s:boolValue() == true)
    assert(s:getCString() == "42.5abc" and s:length() == 7)
    assert(s:compare("42.5abc") == 0 and s:compare("5") < 0)
    assert(CCString:create("false"):boolValue() == false)
    assert(CCString:createWithData("abcdef", 3):getCString() == "abc")
    assert(CCString:createWithData("ab", 1000):getCString() == "ab", "no bytes past the string")
    assert(CCString:createWithData("a\0b", 3):length() == 3)
    assert(CCString:createWithContentsOfFile("missing-file.txt"):getCString() == "")
    -- isEqual takes the old "CCObject" type, which only CCArray derives from.
    assert(s:isEqual(CCArray:create()) == false)
    expect_error("error in function 'isEqual'.", s.isEqual, s, CCString:create("42.5abc"))
    expect_error("error in function 'intValue'.", s.intValue, CCArray:create())
end)

testkit.test("tolua.cast understands the old names", function()
    local node = cc.Sprite:create()
    assert(tolua.cast(node, "CCNode") == nil, "no type \"Node\" is registered")
    assert(tolua.cast(node, "Node") == node, "short names go through the class names")
    assert(tolua.cast(node, "NoSuchClass") == nil)
    assert(tolua.cast(node, "cc.Node") == node and tolua.type(node) == "cc.Sprite", "a cast to a base keeps the type")
    local text = CCString:create("a")
    assert(tolua.cast(text, "CCString") == text, "\"CCString\" keeps its name: the old class itself")
    assert(tolua.cast(text, "CCStringList") == nil, "names holding an old class name keep their \"CC\"")
    assert(tolua.cast(node, "CC") == nil)
    assert(tolua.cast(nil, "Node") == nil and tolua.cast(node, 5) == nil and tolua.cast(node) == nil)
end)
