-- The "pb" module as scripts use it: wire bytes, number conventions, IOString buffers and the
-- exact error texts.

local function bytes(...)
    return string.char(...)
end

local function encode(name, ...)
    local out, calls = nil, 0
    pb[name](function(b) out = b; calls = calls + 1 end, ...)
    assert(calls == 1, name .. " called the writer " .. calls .. " times")
    return out
end

local function fails(expected, f, ...)
    local ok, message = pcall(f, ...)
    assert(not ok, "expected an error: " .. expected)
    assert(message == expected, "error was: " .. tostring(message))
end

local D, F, I, Q, i, q = string.byte("d"), string.byte("f"), string.byte("I"), string.byte("Q"), string.byte("i"), string.byte("q")

testkit.test("module is a global and a loaded package", function()
    assert(type(pb) == "table" and package.loaded.pb == pb and require("pb") == pb)
end)

testkit.test("varints", function()
    assert(encode("varint_encoder", 0) == bytes(0))
    assert(encode("varint_encoder", 300) == bytes(0xAC, 0x02))
    local big = encode("varint_encoder", 2 ^ 63)
    assert(#big == 10 and big:byte(10) == 0x01, "2^63")
    assert(encode("signed_varint_encoder", -1) == string.rep(bytes(0xFF), 9) .. bytes(0x01))
    assert(encode("varint_encoder", -1) == string.rep(bytes(0xFF), 9) .. bytes(0x01))  -- wraps
    local value, position = pb.varint_decoder(bytes(0xAC, 0x02), 0)
    assert(value == 300 and position == 2)
    value, position = pb.signed_varint_decoder("xx" .. string.rep(bytes(0xFF), 9) .. bytes(0x01), 2)
    assert(value == -1 and position == 12)
    local tag, after = pb.read_tag(bytes(0x08, 0x96, 0x01), 1)
    assert(tag == bytes(0x96, 0x01) and after == 3)
end)

testkit.test("zig-zag", function()
    assert(pb.zig_zag_encode32(-1) == 1 and pb.zig_zag_encode32(1) == 2 and pb.zig_zag_encode32(0) == 0)
    assert(pb.zig_zag_decode32(3) == -2 and pb.zig_zag_decode32(4) == 2)
    assert(pb.zig_zag_encode32(-2147483648) == 4294967295)
    assert(pb.zig_zag_decode32(4294967295) == -2147483648)
    assert(pb.zig_zag_encode64(-(2 ^ 40)) == 2 ^ 41 - 1)
    assert(pb.zig_zag_decode64(2 ^ 41 - 1) == -(2 ^ 40))
end)

testkit.test("fixed formats round trip", function()
    local cases = { { D, 3.25, 8 }, { D, -1e300, 8 }, { F, 1.5, 4 }, { I, 4294967295, 4 }, { i, -2, 4 },
        { Q, 2 ^ 53, 8 }, { q, -(2 ^ 40), 8 } }
    for _, case in ipairs(cases) do
        local packed = encode("struct_pack", case[1], case[2])
        assert(#packed == case[3], string.char(case[1]))
        assert(pb.struct_unpack(case[1], "ab" .. packed, 2) == case[2], string.char(case[1]))
    end
    assert(encode("struct_pack", I, 1) == bytes(1, 0, 0, 0))
    assert(encode("struct_pack", i, -1) == bytes(0xFF, 0xFF, 0xFF, 0xFF))
    assert(encode("struct_pack", D + 256, 1) == encode("struct_pack", D, 1), "only the low 8 bits of the code count")
end)

testkit.test("bad formats and positions raise the fixed texts", function()
    local called = false
    fails("Unknown, format", pb.struct_pack, function() called = true end, string.byte("x"), 1)
    assert(not called, "the writer ran before the format was checked")
    fails("Unknown, format", pb.struct_unpack, string.byte("x"), "12345678", 0)
    fails("Out of range", pb.struct_unpack, D, "1234567", 0)
    fails("Out of range", pb.struct_unpack, I, "1234", 1)
    fails("Out of range", pb.struct_unpack, I, "1234", -1)
    fails("Out of range", pb.varint_decoder, "\1", 1)
    fails("Out of range", pb.varint_decoder, "", 0)
    fails("Out of range", pb.read_tag, "\1", -5)
    fails("error data " .. bytes(0x80, 0x80) .. ", len:-1", pb.varint_decoder, bytes(1, 0x80, 0x80), 1)
    fails("error data " .. bytes(0xFF) .. ", len:-1", pb.read_tag, bytes(0xFF), 0)
end)

testkit.test("writer errors propagate", function()
    fails("writer says no", pb.varint_encoder, function() error("writer says no", 0) end, 1)
end)

testkit.test("IOString buffers", function()
    local buffer = pb.new_iostring()
    assert(#buffer == 0 and tostring(buffer) == "")
    buffer:write("abc")
    buffer:write("")
    buffer:write("def")
    assert(#buffer == 6 and tostring(buffer) == "abcdef")
    assert(buffer:sub(1, 6) == "abcdef" and buffer:sub(2, 3) == "bc" and buffer:sub(6, 6) == "f")
    fails("Out of range", buffer.sub, buffer, 0, 1)
    fails("Out of range", buffer.sub, buffer, 2, 1)
    fails("Out of range", buffer.sub, buffer, 1, 7)
    buffer:clear()
    assert(#buffer == 0)
    buffer:write(string.rep("x", 65535))
    assert(#buffer == 65535)
    fails("Out of range", buffer.write, buffer, "y")
    assert(#buffer == 65535 and buffer:sub(65535, 65535) == "x")
    local other = pb.new_iostring()
    other:write(string.rep("z", 65534))
    fails("Out of range", other.write, other, "zz")
    assert(#other == 65534, "a failed write changed the buffer")
    assert(getmetatable(buffer) == debug.getregistry()["protobuf.IOString"])
end)

testkit.test("methods check their receiver", function()
    local buffer = pb.new_iostring()
    local ok, message = pcall(buffer.write, {}, "x")
    assert(not ok and message:find("protobuf.IOString expected", 1, true), message)
    ok, message = pcall(buffer.write, buffer)
    assert(not ok and message:find("string expected", 1, true), message)
end)
