-- The "gl" table's argument checks: every function raises tolua++'s report naming its GL entry
-- point for one argument too few and one too many, before GL is called; and with arguments that
-- pass, GL is not called without a context (these tests run headless).

-- Lua name, the entry point its errors name, its argument kinds (N number, S string, B Lua
-- boolean, T table), in registration order.
local functions = {
    { "getSupportedExtensions", "glGetSupportedExtensions", "" }, { "activeTexture", "glActiveTexture", "N" },
    { "_attachShader", "glAttachShader", "NN" }, { "_bindAttribLocation", "glBindAttribLocation", "NNS" },
    { "_bindBuffer", "glBindBuffer", "NN" }, { "_bindFramebuffer", "glBindFramebuffer", "NN" },
    { "_bindRenderbuffer", "glBindRenderbuffer", "NN" }, { "_bindTexture", "glBindTexture", "NN" },
    { "blendColor", "glBlendColor", "NNNN" }, { "blendEquation", "glBlendEquation", "N" },
    { "blendEquationSeparate", "glBlendEquationSeparate", "NN" }, { "blendFunc", "glBlendFunc", "NN" },
    { "blendFuncSeparate", "glBlendFuncSeparate", "NNNN" }, { "bufferData", "glBufferData", "NNTN" },
    { "bufferSubData", "glBufferSubData", "NNNT" }, { "checkFramebufferStatus", "glCheckFramebufferStatus", "N" },
    { "clear", "glClear", "N" }, { "clearColor", "glClearColor", "NNNN" }, { "clearDepthf", "glClearDepthf", "N" },
    { "clearStencil", "glClearStencil", "N" }, { "colorMask", "glColorMask", "NNNN" },
    { "_compileShader", "glCompileShader", "N" }, { "compressedTexImage2D", "glCompressedTexImage2D", "NNNNNNNNT" },
    { "compressedTexSubImage2D", "glCompressedTexSubImage2D", "NNNNNNNNNT" },
    { "copyTexImage2D", "glCopyTexImage2D", "NNNNNNNN" }, { "copyTexSubImage2D", "glCopyTexSubImage2D", "NNNNNNNN" },
    { "_createProgram", "glCreateProgram", "" }, { "_createShader", "glCreateShader", "N" },
    { "cullFace", "glCullFace", "N" }, { "_deleteBuffer", "glDeleteBuffers", "N" },
    { "_deleteFramebuffer", "glDeleteFramebuffers", "N" }, { "_deleteProgram", "glDeleteProgram", "N" },
    { "_deleteRenderbuffer", "glDeleteRenderbuffers", "N" }, { "_deleteShader", "glDeleteShader", "N" },
    { "_deleteTexture", "glDeleteTextures", "N" }, { "depthFunc", "glDepthFunc", "N" },
    { "depthMask", "glDepthMask", "N" }, { "depthRangef", "glDepthRangef", "NN" },
    { "detachShader", "glDetachShader", "NN" }, { "disable", "glDisable", "N" },
    { "disableVertexAttribArray", "glDisableVertexAttribArray", "N" }, { "drawArrays", "glDrawArrays", "NNN" },
    { "drawElements", "glDrawElements", "NNNNT" }, { "enable", "glEnable", "N" },
    { "enableVertexAttribArray", "glEnableVertexAttribArray", "N" }, { "finish", "glFinish", "" },
    { "flush", "glFlush", "" }, { "framebufferRenderbuffer", "glFramebufferRenderbuffer", "NNNN" },
    { "framebufferTexture2D", "glFramebufferTexture2D", "NNNNN" }, { "frontFace", "glFrontFace", "N" },
    { "_createBuffer", "glGenBuffers", "" }, { "_createFramebuffer", "glGenFramebuffers", "N" },
    { "_createRenderbuffer", "glGenRenderbuffers", "N" }, { "_createTexture", "glGenTextures", "" },
    { "generateMipmap", "glGenerateMipmap", "N" }, { "_getActiveAttrib", "glGetActiveAttrib", "NN" },
    { "_getActiveUniform", "glGetActiveUniform", "NN" }, { "_getAttachedShaders", "glGetAttachedShaders", "N" },
    { "_getAttribLocation", "glGetAttribLocation", "NS" }, { "getError", "glGetError", "" },
    { "_getProgramInfoLog", "glGetProgramInfoLog", "N" }, { "_getProgramParameter", "glGetProgramiv", "NN" },
    { "_getShaderInfoLog", "glGetShaderInfoLog", "N" }, { "_getShaderSource", "glGetShaderSource", "N" },
    { "_getShaderParameter", "glGetShaderiv", "NN" }, { "getTexParameter", "glGetTexParameterfv", "NN" },
    { "_getUniformLocation", "glGetUniformLocation", "NS" }, { "_getUniform", "glGetUniformfv", "NN" },
    { "hint", "glHint", "NN" }, { "isBuffer", "glIsBuffer", "N" }, { "isEnabled", "glIsEnabled", "N" },
    { "isFramebuffer", "glIsFramebuffer", "N" }, { "isProgram", "glIsProgram", "N" },
    { "isRenderbuffer", "glIsRenderbuffer", "N" }, { "isShader", "glIsShader", "N" },
    { "isTexture", "glIsTexture", "N" }, { "lineWidth", "glLineWidth", "N" }, { "_linkProgram", "glLinkProgram", "N" },
    { "pixelStorei", "glPixelStorei", "NN" }, { "polygonOffset", "glPolygonOffset", "NN" },
    { "readPixels", "glReadPixels", "NNNNNNN" }, { "releaseShaderCompiler", "glReleaseShaderCompiler", "" },
    { "renderbufferStorage", "glRenderbufferStorage", "NNNN" }, { "sampleCoverage", "glSampleCoverage", "NN" },
    { "scissor", "glScissor", "NNNN" }, { "_shaderSource", "glShaderSource", "NS" },
    { "stencilFunc", "glStencilFunc", "NNN" }, { "stencilFuncSeparate", "glStencilFuncSeparate", "NNNN" },
    { "stencilMask", "glStencilMask", "N" }, { "stencilMaskSeparate", "glStencilMaskSeparate", "NN" },
    { "stencilOp", "glStencilOp", "NNN" }, { "stencilOpSeparate", "glStencilOpSeparate", "NNNN" },
    { "_texImage2D", "glTexImage2D", "NNNNNNNNNT" }, { "texParameterf", "glTexParameterf", "NNN" },
    { "texParameteri", "glTexParameteri", "NNN" }, { "_texSubImage2D", "glTexSubImage2D", "NNNNNNNNN" },
    { "uniform1f", "glUniform1f", "NN" }, { "uniform1fv", "glUniform1fv", "NNNT" },
    { "uniform1i", "glUniform1i", "NN" }, { "uniform1iv", "glUniform1iv", "NNNT" },
    { "uniform2f", "glUniform2f", "NNN" }, { "uniform2fv", "glUniform2fv", "NNNT" },
    { "uniform2i", "glUniform2i", "NNN" }, { "uniform2iv", "glUniform2iv", "NNNT" },
    { "uniform3f", "glUniform3f", "NNNN" }, { "uniform3fv", "glUniform3fv", "NNNT" },
    { "uniform3i", "glUniform3i", "NNNN" }, { "uniform3iv", "glUniform3iv", "NNNT" },
    { "uniform4f", "glUniform4f", "NNNNN" }, { "uniform4fv", "glUniform4fv", "NNNT" },
    { "uniform4i", "glUniform4i", "NNNNN" }, { "uniform4iv", "glUniform4iv", "NNNT" },
    { "uniformMatrix2fv", "glUniformMatrix2fv", "NNNT" }, { "uniformMatrix3fv", "glUniformMatrix3fv", "NNNT" },
    { "uniformMatrix4fv", "glUniformMatrix4fv", "NBNT" }, { "_useProgram", "glUseProgram", "N" },
    { "_validateProgram", "glValidateProgram", "N" }, { "vertexAttrib1f", "glVertexAttrib1f", "NN" },
    { "vertexAttrib1fv", "glVertexAttrib1fv", "NNT" }, { "vertexAttrib2f", "glVertexAttrib2f", "NNN" },
    { "vertexAttrib2fv", "glVertexAttrib2fv", "NNT" }, { "vertexAttrib3f", "glVertexAttrib3f", "NNNN" },
    { "vertexAttrib3fv", "glVertexAttrib3fv", "NNT" }, { "vertexAttrib4f", "glVertexAttrib4f", "NNNNN" },
    { "vertexAttrib4fv", "glVertexAttrib4fv", "NNT" }, { "vertexAttribPointer", "glVertexAttribPointer", "NNNBNN" },
    { "viewport", "glViewport", "NNNN" }, { "glEnableVertexAttribs", "glEnableVertexAttribs", "N" },
}

local values = { N = 1, S = "a", B = true, T = {} }

local function arguments_of(kinds, count)
    local list = {}
    for i = 1, count do
        list[i] = values[kinds:sub(i, i)] or 1
    end
    return list
end

-- The report's first line names the entry point; the second names the argument at fault.
local function expect_report(name, entry, arguments, count, position)
    local ok, err = pcall(gl[name], unpack(arguments, 1, count))
    assert(not ok, name .. " with " .. count .. " arguments passed")
    local expected = "error in function '" .. entry .. "'.\n     argument #" .. position .. " is "
    assert(err:sub(1, #expected) == expected, name .. ": " .. tostring(err))
end

testkit.test("the table holds the 128 functions and nothing else", function()
    local count = 0
    for key, value in pairs(gl) do
        count = count + 1
        assert(type(value) == "function", key)
    end
    assert(count == 128 and #functions == 128, count)
    for _, row in ipairs(functions) do
        assert(type(gl[row[1]]) == "function", row[1])
    end
end)

testkit.test("one argument too few and one too many raise the entry point's report", function()
    for _, row in ipairs(functions) do
        local name, entry, kinds = row[1], row[2], row[3]
        local arity = #kinds
        if name == "drawElements" then
            arity = 4 -- the index table is optional
        end
        if arity > 0 then
            expect_report(name, entry, arguments_of(kinds, arity - 1), arity - 1, arity)
        end
        expect_report(name, entry, arguments_of(kinds .. "N", #kinds + 1), #kinds + 1, #kinds + 1)
    end
end)

testkit.test("argument kinds: numeric strings pass, booleans and numbers are not interchangeable", function()
    local cases = {
        { "clear", "glClear", { {} }, 1 },
        { "clear", "glClear", { 1, 2 }, 2 },
        { "uniformMatrix4fv", "glUniformMatrix4fv", { 1, 0, 16, {} }, 2 },
        { "uniformMatrix2fv", "glUniformMatrix2fv", { 1, false, 4, {} }, 2 },
        { "uniformMatrix3fv", "glUniformMatrix3fv", { 1, true, 9, {} }, 2 },
        { "_createBuffer", "glGenBuffers", { 1 }, 1 },
        { "_createTexture", "glGenTextures", { 1 }, 1 },
        { "bufferData", "glBufferData", { 1, "x", {}, 1 }, 2 },
    }
    for _, case in ipairs(cases) do
        expect_report(case[1], case[2], case[3], #case[3], case[4])
    end
end)

testkit.test("a count beyond the bound, or short of what GL reads, raises before anything is reserved", function()
    local cases = {
        { "bufferData", "glBufferData", { 0x8892, 2 ^ 26 + 1, {}, 0x88E4 }, 2 },
        { "bufferData", "glBufferData", { 0x8892, 1e12, {}, 0x88E4 }, 2 },
        { "bufferData", "glBufferData", { 0x8892, -1, {}, 0x88E4 }, 2 },
        { "bufferData", "glBufferData", { 0x8892, 0 / 0, {}, 0x88E4 }, 2 },
        { "bufferSubData", "glBufferSubData", { 0x8892, 0, 2 ^ 40, {} }, 3 },
        { "uniform1iv", "glUniform1iv", { 0, 1, 2 ^ 26 + 1, {} }, 3 },
        { "uniform3fv", "glUniform3fv", { 0, 2, 3, { 1, 2, 3 } }, 3 },
        { "uniformMatrix4fv", "glUniformMatrix4fv", { 0, false, 4, { 1, 2, 3, 4 } }, 3 },
        { "vertexAttrib2fv", "glVertexAttrib2fv", { 0, 1, { 1 } }, 2 },
        { "drawElements", "glDrawElements", { 4, 3, 0x1401, 2, { 0, 1 } }, 4 },
        { "drawElements", "glDrawElements", { 4, 3, 0x1401, 3 }, 5 },
        { "compressedTexImage2D", "glCompressedTexImage2D", { 0xDE1, 0, 0x83F0, 4, 4, 0, 8, 4, { 1, 2, 3, 4 } }, 8 },
    }
    for _, case in ipairs(cases) do
        expect_report(case[1], case[2], case[3], #case[3], case[4])
    end
end)

testkit.test("a count the bound allows is read past the table's end, up to GL's context check", function()
    -- The elements the table lacks read as 0, so only the missing context stops these.
    local cases = {
        { "bufferData", "glBufferData", { 0x8892, 3, { 1, 2 }, 0x88E4 } },
        { "bufferSubData", "glBufferSubData", { 0x8892, 0, 2 ^ 20, {} } },
        { "uniformMatrix4fv", "glUniformMatrix4fv", { 0, false, 16, { 1 } } },
        { "vertexAttrib3fv", "glVertexAttrib3fv", { 0, 3, {} } },
        { "compressedTexImage2D", "glCompressedTexImage2D", { 0xDE1, 0, 0x83F0, 4, 4, 0, 8, 8, { 1, 2 } } },
    }
    for _, case in ipairs(cases) do
        local ok, err = pcall(gl[case[1]], unpack(case[3]))
        assert(not ok and err == case[2] .. ": not available without its GL context", case[1] .. ": " .. tostring(err))
    end
end)

testkit.test("drawElements with another index type does nothing", function()
    gl.drawElements(4, 3, 0x1406, 3, { 0, 1, 2 })
end)

testkit.test("without a GL context every GL call raises the entry point's error instead", function()
    -- Arguments that pass every check before GL: zero counts, sizes and formats, and data enough
    -- for the counts that matrices and attribute vectors need.
    local passing = { N = 0, S = "a", B = true, T = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } }
    -- The engine's own function works without a context; an unknown index type draws nothing.
    local without_gl = { glEnableVertexAttribs = true, drawElements = true }
    local raised = 0
    for _, row in ipairs(functions) do
        local name, entry, kinds = row[1], row[2], row[3]
        local arguments = {}
        for i = 1, #kinds do
            arguments[i] = passing[kinds:sub(i, i)]
        end
        local size = name:match("^uniformMatrix(%d)fv$")
        if size then
            arguments[3] = size * size
        elseif name:match("^vertexAttrib%dfv$") then
            arguments[2] = 4
        end
        local ok, err = pcall(gl[name], unpack(arguments, 1, #kinds))
        if without_gl[name] or without_gl[entry] then
            assert(ok, name .. ": " .. tostring(err))
        else
            assert(not ok and err == entry .. ": not available without its GL context", name .. ": " .. tostring(err))
            raised = raised + 1
        end
    end
    assert(raised == 126, raised)
    -- Index data from the bound buffer asks GL which buffer that is.
    local ok, err = pcall(gl.drawElements, 4, 3, 0x1403, 0)
    assert(not ok and err == "glDrawElements: not available without its GL context", tostring(err))
end)
