-- The "gl" table against a real GL context (the window of gl_window.cpp, 200 x 160): object life
-- cycles, shader logs, uniform reads, indexed drawing and pixel reads. Each failure raises.

local GL_ARRAY_BUFFER, GL_STATIC_DRAW, GL_FLOAT = 0x8892, 0x88E4, 0x1406
local GL_VERTEX_SHADER, GL_FRAGMENT_SHADER = 0x8B31, 0x8B30
local GL_COMPILE_STATUS, GL_LINK_STATUS = 0x8B81, 0x8B82
local GL_COLOR_BUFFER_BIT, GL_RGBA, GL_UNSIGNED_BYTE = 0x4000, 0x1908, 0x1401
local GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR = 0x0DE1, 0x2801, 0x2601
local GL_TRIANGLES = 4

local function check(condition, message)
    if not condition then
        error(message, 2)
    end
end

local function expect_error(first_line, f, ...)
    local ok, err = pcall(f, ...)
    check(not ok, "no error for " .. first_line)
    check(err:sub(1, #first_line) == first_line, err)
end

local function shader(kind, source)
    local s = gl._createShader(kind)
    gl._shaderSource(s, source)
    gl._compileShader(s)
    return s
end

local function program(vertex, fragment)
    local p = gl._createProgram()
    local v, f = shader(GL_VERTEX_SHADER, vertex), shader(GL_FRAGMENT_SHADER, fragment)
    gl._attachShader(p, v)
    gl._attachShader(p, f)
    gl._bindAttribLocation(p, 0, "a_position")
    gl._linkProgram(p)
    check(gl._getProgramParameter(p, GL_LINK_STATUS) == 1, "link: " .. gl._getProgramInfoLog(p))
    return p, v, f
end

local VERTEX = "attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }"

-- Objects: made, recognised, deleted.
local kinds = {
    { gl._createBuffer, gl.isBuffer, gl._deleteBuffer, gl._bindBuffer, GL_ARRAY_BUFFER },
    { gl._createTexture, gl.isTexture, gl._deleteTexture, gl._bindTexture, GL_TEXTURE_2D },
    -- These two take one number, whose value is not used.
    { gl._createFramebuffer, gl.isFramebuffer, gl._deleteFramebuffer, gl._bindFramebuffer, 0x8D40, 7 },
    { gl._createRenderbuffer, gl.isRenderbuffer, gl._deleteRenderbuffer, gl._bindRenderbuffer, 0x8D41, 7 },
}
for _, k in ipairs(kinds) do
    local name = k[6] and k[1](k[6]) or k[1]()
    check(type(name) == "number" and name > 0, "a new name")
    k[4](k[5], name) -- a name becomes an object when first bound
    check(k[2](name) == true, "is after bind")
    k[4](k[5], 0)
    k[3](name)
    check(k[2](name) == false, "is after delete")
end
check(gl.isTexture(123456) == false, "isTexture of no texture")
check(gl.getError() == 0, "no GL error so far")

-- Shaders: an empty log for a good one, a log without a trailing zero byte for a bad one.
local good = shader(GL_VERTEX_SHADER, VERTEX)
check(gl._getShaderParameter(good, GL_COMPILE_STATUS) == 1, "good shader compiles")
check(gl._getShaderInfoLog(good) == "", "empty log: [" .. gl._getShaderInfoLog(good) .. "]")
check(gl._getShaderSource(good) == VERTEX, "source back")
local bad = shader(GL_FRAGMENT_SHADER, "void main() { this is not glsl }")
local log = gl._getShaderInfoLog(bad)
check(gl._getShaderParameter(bad, GL_COMPILE_STATUS) == 0 and #log > 0, "bad shader has a log")
check(not log:find("%z"), "no zero byte in the log")
gl._deleteShader(good)
gl._deleteShader(bad)

-- Uniforms of several types in one program: each read by its own location.
local p, v, f = program(VERTEX, [[
uniform float u_f; uniform vec3 u_v; uniform ivec2 u_i; uniform sampler2D u_s;
void main() { gl_FragColor = vec4(u_f, u_v.x + u_v.y + u_v.z, float(u_i.x + u_i.y), texture2D(u_s, vec2(0.5)).r); }]])
gl._useProgram(p)
local lf, lv, li, ls = gl._getUniformLocation(p, "u_f"), gl._getUniformLocation(p, "u_v"),
    gl._getUniformLocation(p, "u_i"), gl._getUniformLocation(p, "u_s")
check(gl._getUniformLocation(p, "absent") == -1, "absent uniform")
gl.uniform1f(lf, 0.25)
gl.uniform3fv(lv, 1, 3, { 1.5, 2.5, 3.5 })
gl.uniform2i(li, 7, -3)
local function same(t, expected)
    check(#t == #expected, "count " .. #t)
    for i = 1, #expected do
        check(t[i] == expected[i], "value " .. i .. ": " .. tostring(t[i]))
    end
end
same(gl._getUniform(p, lf), { 0.25 })
same(gl._getUniform(p, lv), { 1.5, 2.5, 3.5 })
-- Elements the table lacks are set as 0.
gl.uniform3fv(lv, 1, 3, { 4.5 })
same(gl._getUniform(p, lv), { 4.5, 0, 0 })
same(gl._getUniform(p, li), { 7, -3 })
expect_error("error in function 'glGetUniformfv'.", gl._getUniform, p, ls)
local shaders = gl._getAttachedShaders(p)
check(#shaders == 2 and ((shaders[1] == v and shaders[2] == f) or (shaders[1] == f and shaders[2] == v)), "attached")
local size, kind, name = gl._getActiveAttrib(p, 0)
check(size == 1 and kind == 0x8B50 and name == "a_position", "active attribute " .. tostring(name))
size, kind, name = gl._getActiveAttrib(p, 99)
check(size == -1 and kind == 4294967295 and name == "", "no such attribute")
check(gl.getError() == 0x501, "GL rejected the index")
check(gl._getProgramInfoLog(gl._createProgram()) == "", "a new program has no log")

-- Indexed drawing with byte indices (258 keeps its low 8 bits: 2) covers the lower left half.
local solid = program(VERTEX, "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }")
gl.viewport(0, 0, 200, 160)
gl.clearColor(0, 0, 1, 1)
gl.clear(GL_COLOR_BUFFER_BIT)
local buffer = gl._createBuffer()
gl._bindBuffer(GL_ARRAY_BUFFER, buffer)
gl.bufferData(GL_ARRAY_BUFFER, 6, { -1, -1, 1, -1, -1, 1 }, GL_STATIC_DRAW)
gl.vertexAttribPointer(0, 2, GL_FLOAT, false, 0, 0)
gl.enableVertexAttribArray(0)
gl._useProgram(solid)
gl.drawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, 3, { 0, 1, 258 })
same(gl.readPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4), { 0, 255, 0, 255 })
same(gl.readPixels(190, 150, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4), { 0, 0, 255, 255 })
-- Another index type draws nothing and raises nothing.
gl.clear(GL_COLOR_BUFFER_BIT)
gl.drawElements(GL_TRIANGLES, 3, GL_FLOAT, 3, { 0, 1, 2 })
same(gl.readPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4), { 0, 0, 255, 255 })
gl.disableVertexAttribArray(0)
gl._useProgram(0)

-- Pixel reads: a clear colour (a numeric string is a number), an empty read, a length short of
-- the rectangle refused.
gl.clearColor("1", 0, 0, 1)
gl.clear(GL_COLOR_BUFFER_BIT)
same(gl.readPixels(0, 0, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, 8), { 255, 0, 0, 255, 255, 0, 0, 255 })
same(gl.readPixels(0, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, 0), {})
expect_error("error in function 'glReadPixels'.", gl.readPixels, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, 15)

-- Textures: a parameter set and read back, a sub-image from a data table.
local texture = gl._createTexture()
gl._bindTexture(GL_TEXTURE_2D, texture)
gl._texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, 0, {})
gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)
check(gl.getTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER) == GL_LINEAR, "texture parameter")
gl._texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4, { 1, 2, 3, 4 })
same(gl._texSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4), { 0, 0, 0, 0 })
expect_error("error in function 'glTexImage2D'.", gl._texImage2D, GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA,
    GL_UNSIGNED_BYTE, 4, { 1, 2, 3, 4 })
gl._bindTexture(GL_TEXTURE_2D, 0)
gl._deleteTexture(texture)

-- The ES entry points (OpenGL 4.1 or ARB_ES2_compatibility) are there in the context.
gl.clearDepthf(0.5)
gl.depthRangef(0, 1)
gl.releaseShaderCompiler()
check(#gl.getSupportedExtensions() > 0, "extensions")
check(gl.getError() == 0, "no GL error at the end")
return buffer
