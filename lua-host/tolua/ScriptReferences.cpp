/*
 * Keeps Ref::_scriptReferences in step with the retains a script makes and the references bindings
 * hand it. A release is honoured only while that count is above zero.
 */
#include "lua-host/tolua/ScriptReferences.h"

#include "engine/base/Ref.h"

#include <lauxlib.h>

namespace cocos2d::binding {

void retainForScript(Ref* object) {
    object->retain();
    ++object->_scriptReferences;
}

void handToScript(Ref* object) {
    if (object)
        ++object->_scriptReferences;
}

void releaseForScript(lua_State* L, Ref* object, const char* name) {
    // luaL_error does not return, so the count never goes below zero.
    if (object->_scriptReferences == 0)
        luaL_error(L, "%s: the script holds no reference to release (a release without its retain)", name);
    --object->_scriptReferences;
    object->release();
}

} // namespace cocos2d::binding
