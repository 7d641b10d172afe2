// Fails with: declared by exactly one of owned_by_lua, lives_for_program and kept_by
// A binding that reads an object of a class without a count, which no constant declares.
#include "lua-host/binding/CallKeepers.h"

struct Undeclared {};

void read(Undeclared* object) {
    cocos2d::binding::hold_for_call(object);
}
