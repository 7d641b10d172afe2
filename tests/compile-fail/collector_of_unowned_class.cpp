// Fails with: a class Lua may delete is declared owned_by_lua
// A collector for a class that lives for the program: Lua would delete a singleton.
#include "engine/platform/FileUtils.h"
#include "lua-host/binding/Collector.h"

const cocos2d::binding::Function collectFileUtils = cocos2d::binding::collector<cocos2d::FileUtils>;
