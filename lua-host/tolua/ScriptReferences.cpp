#include "lua-host/tolua/ScriptReferences.h"

#include "engine/base/Ref.h"

#include <lauxlib.h>

#include <unordered_map>

namespace cocos2d::binding {

namespace {

// Keyed by the object's process-unique id, which is never reused: an entry outliving its object
// can never be taken for a newer object at the same address.
std::unordered_map<unsigned int, unsigned int>& heldByScript() {
    static std::unordered_map<unsigned int, unsigned int> held;
    return held;
}

} // namespace

void retainForScript(Ref* object) {
    object->retain();
    ++heldByScript()[object->_ID];
}

void handToScript(const Ref* object) {
    if (object)
        ++heldByScript()[object->_ID];
}

void releaseForScript(lua_State* L, Ref* object, const char* name) {
    auto& held = heldByScript();
    const auto entry = held.find(object->_ID);
    if (entry == held.end())
        luaL_error(L, "%s: the script holds no reference to release (a release without its retain)", name);
    if (--entry->second == 0)
        held.erase(entry);
    // Last, as it may free the object, whose end erases what is left of its entry.
    object->release();
}

void forgetScriptReferences(const Ref* object) {
    heldByScript().erase(object->_ID);
}

} // namespace cocos2d::binding
