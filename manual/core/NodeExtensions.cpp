/*
 * Node methods for Lua that take handlers, tables or pairs of numbers, plus the name-pattern check
 * that runs before children are searched. Setters hand the node back through self_result, so calls
 * can be chained, while a setter whose argument does not read returns no result. Handlers
 * registered with toluafix_register_function are either passed on to the node and the handler
 * manager, or released once the call ends. nodeRows ties each function to its count check, and
 * extend_Node installs the rows on cc.Node.
 */
#include "manual/core/CoreExtensions.h"

#include <lauxlib.h>

#include "engine/2d/ChildNamePath.h"
#include "engine/2d/Node.h"
#include "engine/math/AffineTransform.h"
#include "engine/physics/PhysicsBody.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

constexpr CountText kPositionCount{"%s function in Node has", "\n"};
constexpr CountText kEnumerateCount{"%s has", " \n", true};

// The receiver again as the one result, even when a Lua handler ran meanwhile.
int self_result(lua_State* L) {
    // Truncating to index 1 drops the arguments and anything a handler left behind, so the single
    // result is the node at index 1.
    lua_settop(L, 1);
    return 1;
}

int registerScriptHandler(lua_State* L) {
    replace_script_handler(L, 2, receiver<Node>(L), ScriptHandlerKind::NodeEvent);
    return 0;
}

int unregisterScriptHandler(lua_State* L) {
    ScriptHandlerMgr::getInstance()->unregisterScriptHandler(receiver<Node>(L), ScriptHandlerKind::NodeEvent);
    return 0;
}

// node:scheduleUpdateWithPriorityLua(handler, priority); a priority that does not read schedules
// nothing and gives the handler back.
int scheduleUpdateWithPriorityLua(lua_State* L) {
    Node* node = receiver<Node>(L);
    const int handler = toluafix_register_function(L, 2);
    int priority = 0;
    if (!read_int32(L, 3, &priority, function_name(L))) {
        LuaEngine::getInstance()->releaseHandler(handler);
        return 0;
    }
    // On success the node is given the handler id, so it is not released here.
    node->scheduleUpdateWithPriorityLua(handler, priority);
    return 0;
}

int unscheduleUpdate(lua_State* L) {
    receiver<Node>(L)->unscheduleUpdate();
    return 0;
}

// node:getPosition([x [, y]]) -> x, y; the start values are ignored.
int getPosition(lua_State* L) {
    check_count(L, 0, 2, 0, function_name(L), kPositionCount);
    float x = 0;
    float y = 0;
    receiver<Node>(L)->getPosition(&x, &y);
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    return 2;
}

// A value given as one table or as two numbers; false when it does not read.
template <class T, bool (*ReadTable)(lua_State*, int, T*, const char*)>
bool table_or_pair(lua_State* L, T* out) {
    // Exactly one argument means a table at index 2. Otherwise two numbers at 2 and 3 are narrowed
    // to float, so setAnchorPoint(0.5, 1) gives Vec2(0.5f, 1.0f).
    if (argument_count(L) == 1)
        return ReadTable(L, 2, out, function_name(L));
    double first = 0;
    double second = 0;
    if (!read_number(L, 2, &first, function_name(L)) || !read_number(L, 3, &second, function_name(L)))
        return false;
    *out = T(static_cast<float>(first), static_cast<float>(second));
    return true;
}

int setContentSize(lua_State* L) {
    Node* node = receiver<Node>(L);
    Size size;
    // A size that does not read returns no result, not the node, and leaves the content size
    // unchanged.
    if (!table_or_pair<Size, read_size>(L, &size))
        return 0;
    node->setContentSize(size);
    return self_result(L);
}

int setAnchorPoint(lua_State* L) {
    Node* node = receiver<Node>(L);
    Vec2 point;
    if (!table_or_pair<Vec2, read_vec2>(L, &point))
        return 0;
    node->setAnchorPoint(point);
    return self_result(L);
}

// node:enumerateChildren(name, handler): the handler sees each match until it answers true. A
// name that is neither text nor a number is "", which matches nothing.
int enumerateChildren(lua_State* L) {
    Node* node = receiver<Node>(L);
    // The pattern is checked before the handler is registered: check_child_name raises through
    // luaL_error, which does not return, so an id registered earlier would never be released.
    const std::string name = plain_argument<std::string>(L, 2);
    check_child_name(L, name);
    const int handler = toluafix_register_function(L, 3);
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    // Each child is pushed as cc.Node and the handler runs with that one argument. A nonzero
    // answer ends the enumeration.
    node->enumerateChildren(name, [stack, handler](Node* child) {
        stack->pushObject(child, "cc.Node");
        return stack->runHandler(handler, 1) != 0;
    });
    // The lambda uses the id only during enumerateChildren, so it can be released as soon as the
    // enumeration returns.
    LuaEngine::getInstance()->releaseHandler(handler);
    return self_result(L);
}

// node:setAdditionalTransform(affine {a, b, c, d, tx, ty} or 16-number matrix)
int setAdditionalTransform(lua_State* L) {
    Node* node = receiver<Node>(L);
    AffineTransform affine;
    Mat4 matrix;
    // The affine form is tried first and converted into the matrix by CGAffineToGL. Only when it
    // does not read is a full Mat4 tried, and when neither reads the error reports a wrong count.
    if (read_affine_transform(L, 2, &affine, function_name(L))) {
        CGAffineToGL(affine, matrix.m);
    } else if (!read_mat4(L, 2, &matrix, function_name(L))) {
        return raise_count(L, kCountB, function_name(L), argument_count(L), 1);
    }
    node->setAdditionalTransform(matrix);
    return self_result(L);
}

// node:setRotationQuat({x, y, z, w}); a value that is not a table is reported as a wrong count.
int setRotationQuat(lua_State* L) {
    Node* node = receiver<Node>(L);
    Quaternion rotation;
    if (!read_quaternion(L, 2, &rotation, function_name(L)))
        return raise_count(L, kCountB, function_name(L), argument_count(L), 1);
    node->setRotationQuat(rotation);
    return self_result(L);
}

// node:setPhysicsBody(body or nil)
int setPhysicsBody(lua_State* L) {
    Node* node = receiver<Node>(L);
    node->setPhysicsBody(argument<PhysicsBody*>(L, 2, "lua_cocos2dx_Node_setPhysicsBody"));
    return self_result(L);
}

int removeFromPhysicsWorld(lua_State* L) {
    receiver<Node>(L)->removeFromPhysicsWorld();
    return self_result(L);
}

// The number given to counted and counted_between matches the arguments each function reads after
// the receiver. getPhysicsBody binds the Node member directly through method.
const FunctionRow nodeRows[] = {
    {"registerScriptHandler", counted<1, registerScriptHandler>},
    {"unregisterScriptHandler", counted<0, unregisterScriptHandler>},
    {"scheduleUpdateWithPriorityLua", counted<2, scheduleUpdateWithPriorityLua>},
    {"unscheduleUpdate", counted<0, unscheduleUpdate>},
    {"getPosition", guarded<getPosition>},
    {"setContentSize", counted_between<1, 2, setContentSize, kCountB>},
    {"setAnchorPoint", counted_between<1, 2, setAnchorPoint, kCountB>},
    {"enumerateChildren", counted<2, enumerateChildren, kEnumerateCount>},
    {"setAdditionalTransform", counted<1, setAdditionalTransform, kCountB>},
    {"setRotationQuat", counted<1, setRotationQuat, kCountB>},
    {"setPhysicsBody", counted<1, setPhysicsBody, kCountB>},
    {"removeFromPhysicsWorld", counted<0, removeFromPhysicsWorld, kCountB>},
    {"getPhysicsBody", method<&Node::getPhysicsBody, kCountB>},
};

} // namespace

void check_child_name(lua_State* L, const std::string& name) {
    const ChildNamePath path(name);
    // A pattern ChildNamePath cannot parse leaves a non-empty error, which is raised with the
    // calling function's name. luaL_error does not return.
    if (!path.error().empty())
        luaL_error(L, "%s: invalid name pattern (%s)", function_name(L), path.error().c_str());
}

void extend_Node(lua_State* L) {
    extend_class(L, "cc.Node", nodeRows);
}
