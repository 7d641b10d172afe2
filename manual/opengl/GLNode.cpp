/*
 * Runs drawing through the node's Lua handler: draw queues the one custom command, and onDraw, run
 * later by the renderer, hands the transform and flags to the GlNodeDraw handler. The node holds a
 * retain on its program until the program is replaced or the node is destroyed.
 */
#include "manual/opengl/GLNode.h"

#include <lua.h>

#include "engine/renderer/Renderer.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"

using namespace cocos2d;

GLNode::~GLNode() {
    if (_glProgram)
        _glProgram->release();
}

void GLNode::setGLProgram(GLProgram* program) {
    // Retaining first keeps a program alive when it is set again to itself.
    if (program)
        program->retain();
    if (_glProgram)
        _glProgram->release();
    _glProgram = program;
}

void GLNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    _customCommand.init(getGlobalZOrder(), transform);
    // The handler sees this visit's transform and flags whenever the renderer runs the command.
    _customCommand.func = [this, transform, flags] { onDraw(transform, flags); };
    renderer->addCommand(&_customCommand, this);
}

void GLNode::onDraw(const Mat4& transform, uint32_t flags) {
    const int handler = ScriptHandlerMgr::getInstance()->findObjectHandler(this, ScriptHandlerKind::GlNodeDraw);
    if (handler == 0)
        return;
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    lua_State* L = stack->getState();
    lua_createtable(L, 16, 0);
    for (int i = 0; i < 16; ++i) {
        stack->pushFloat(transform.m[i]);
        lua_rawseti(L, -2, i + 1);
    }
    stack->pushInt(static_cast<int>(flags));
    // The handler gets two arguments, the table and then the flags; the stack is cleared of
    // whatever the handler left.
    stack->runHandler(handler, 2);
    stack->clearStack();
}
