/*
 * Binds GLNode to Lua under the tolua++ type name "cc.GLNode". register_gl_node_type declares the
 * usertype. register_gl_node_class makes the class table, derived from "cc.Node", holding create
 * and setShaderProgram. add_gl_node_handler_functions adds the draw-handler pair to whatever class
 * table is on top of the stack. Each Lua-facing function first checks its arguments with
 * ToluaArguments, then reads self through node_at_1, and is registered wrapped in guarded under
 * its own name as the error name.
 */
#include "manual/opengl/GLNodeBinding.h"

#include <new>

#include <lauxlib.h>
#include <tolua++.h>

#include "lua-host/binding/ExceptionGuard.h"
#include "lua-host/binding/Receiver.h"
#include "lua-host/binding/ToluaArguments.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/opengl/GLNode.h"
#include "manual/opengl/GlArguments.h"

using cocos2d::ScriptHandlerKind;
using cocos2d::ScriptHandlerMgr;
using cocos2d::binding::guarded;
using cocos2d::binding::ToluaArguments;

namespace opengl_binding {

namespace {

const char* const kType = "cc.GLNode";

// The node the function is called on (held for the call, as every object read); null for nil or
// a node that is gone.
GLNode* node_at_1(lua_State* L) {
    GLNode* node = nullptr;
    return read_native_object(L, 1, kType, &node, nullptr) ? node : nullptr;
}

int lua_glnode_create(lua_State* L) {
    // create is called on the class table, so position 1 is checked as a user table rather than a
    // node, and end(2) refuses any further argument.
    ToluaArguments(L, "create").userTable(1, kType).end(2);
    auto* node = new (std::nothrow) GLNode();
    // If the nothrow allocation fails, the function returns no results, so the Lua caller gets
    // nil.
    if (!node)
        return 0;
    node->autorelease();
    toluafix_push_object(L, static_cast<int>(node->_ID), &node->_luaID, node, kType);
    return 1;
}

int lua_glnode_setShaderProgram(lua_State* L) {
    ToluaArguments(L, "setShaderProgram").userType(1, kType).userType(2, "cc.GLProgram").end(3);
    GLNode* node = node_at_1(L);
    // A nil or collected self raises a Lua error here instead of calling setGLProgram through
    // null.
    if (!node)
        return luaL_error(L, "invalid 'self' in function 'setShaderProgram'");
    cocos2d::GLProgram* program = nullptr;
    // The result of the read is ignored: if it fails, program stays null and setGLProgram is
    // handed null.
    read_native_object(L, 2, "cc.GLProgram", &program, "setShaderProgram");
    node->setGLProgram(program);
    return 0;
}

int lua_glnode_registerScriptDrawHandler(lua_State* L) {
    ToluaArguments(L, "registerScriptDrawHandler").userType(1, kType).function(2).end(3);
    replace_script_handler(L, 2, node_at_1(L), ScriptHandlerKind::GlNodeDraw);
    return 0;
}

int lua_glnode_unregisterScriptDrawHandler(lua_State* L) {
    ToluaArguments(L, "unregisterScriptDrawHandler").userType(1, kType).end(2);
    // Unregistering looks up the same node pointer and handler kind that registration used.
    ScriptHandlerMgr::getInstance()->unregisterScriptHandler(node_at_1(L), ScriptHandlerKind::GlNodeDraw);
    return 0;
}

// The Lua name and the error name are the same, so error messages name the function as scripts
// call it.
const NamedRow kClassFunctions[] = {
    {"create", "create", guarded<lua_glnode_create>},
    {"setShaderProgram", "setShaderProgram", guarded<lua_glnode_setShaderProgram>},
};

const NamedRow kHandlerFunctions[] = {
    {"registerScriptDrawHandler", "registerScriptDrawHandler", guarded<lua_glnode_registerScriptDrawHandler>},
    {"unregisterScriptDrawHandler", "unregisterScriptDrawHandler", guarded<lua_glnode_unregisterScriptDrawHandler>},
};

} // namespace

void register_gl_node_type(lua_State* L) {
    tolua_usertype(L, kType);
}

void register_gl_node_class(lua_State* L) {
    // Creates GLNode in the open module as a subclass of cc.Node with no collector function, then
    // fills it between beginmodule and endmodule.
    tolua_cclass(L, "GLNode", kType, "cc.Node", nullptr);
    tolua_beginmodule(L, "GLNode");
    add_named_functions(L, kClassFunctions);
    tolua_endmodule(L);
}

void add_gl_node_handler_functions(lua_State* L) {
    add_named_functions(L, kHandlerFunctions);
}

} // namespace opengl_binding
