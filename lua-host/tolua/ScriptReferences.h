#pragma once

// The references a script holds on engine objects: one for each retain it made, and one for each
// object a binding handed it to release (a create function that leaves the releasing to the
// script). A release from the script gives one of them back. A release it was never owed would
// free an object that the scene or a cache still uses, so it is refused with a Lua error instead.
// The count lives in the object (Ref::_scriptReferences). Main thread, like every binding.

#include <lua.h>

namespace cocos2d {
class Ref;
}

namespace cocos2d::binding {

// object:retain() on the script's behalf.
void retainForScript(Ref* object);
// A reference the binding passes on to the script (the object is not autoreleased).
void handToScript(Ref* object);
// object:release() on the script's behalf; a Lua error naming `name` when the script holds no
// reference on the object.
void releaseForScript(lua_State* L, Ref* object, const char* name);

} // namespace cocos2d::binding
