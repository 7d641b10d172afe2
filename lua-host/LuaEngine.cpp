/*
 * Runs the engine's single LuaEngine. The first getInstance call builds it, init creates and
 * retains its LuaStack, and the build's key and sign are then set on that stack. Most operations
 * forward to the stack inside a LuaStackGuard. runNotificationHandler and runScheduleHandler push
 * the event's arguments and call a handler by its integer id, answering 0 without calling anything
 * when there is no handler. Removing a script object clears it from the stack and drops all its
 * handlers in ScriptHandlerMgr.
 */
#include "lua-host/LuaEngine.h"

#include <algorithm>
#include <cstring>

#include "engine/base/NotificationCenter.h"
#include "lua-host/LuaStackGuard.h"
#include "lua-host/ScriptKeyConfig.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/scripts/ConfigText.h"

namespace cocos2d {

namespace {

// Shared by getInstance and the destructor. It is cleared only by the instance it points to.
LuaEngine* g_engine = nullptr;

// Hands the build's key and sign to the stack; they are stored scrambled, not as plain text.
void setBuiltInKeyAndSign(LuaStack* stack) {
    // One extra zeroed byte ends each copy. The strlen calls below rely on it after the
    // descrambling in place.
    char key[kScrambledScriptKey.size() + 1] = {};
    char sign[kScrambledScriptSign.size() + 1] = {};
    std::copy(kScrambledScriptKey.begin(), kScrambledScriptKey.end(), key);
    std::copy(kScrambledScriptSign.begin(), kScrambledScriptSign.end(), sign);
    descramble_config_text(key);
    descramble_config_text(sign);
    stack->setScriptKeyAndSign(key, static_cast<int>(std::strlen(key)), sign, static_cast<int>(std::strlen(sign)));
    // The key buffer is wiped once the stack has been given it.
    std::memset(key, 0, sizeof(key));
}

} // namespace

LuaEngine* LuaEngine::getInstance() {
    if (!g_engine) {
        g_engine = new LuaEngine();
        // init must run first, because it creates the _stack that the key and sign are set on.
        g_engine->init();
        setBuiltInKeyAndSign(g_engine->_stack);
    }
    return g_engine;
}

LuaEngine::~LuaEngine() {
    // Balances the retain in init.
    if (_stack) {
        _stack->release();
    }
    if (g_engine == this) {
        g_engine = nullptr;
    }
}

bool LuaEngine::init() {
    _stack = LuaStack::create();
    _stack->retain();
    // Preparing the state leaves the global table on the stack; host operations start empty.
    _stack->clearStack();
    return true;
}

int LuaEngine::handlerOf(void* object, int handlerKind) {
    return ScriptHandlerMgr::getInstance()->findObjectHandler(object, static_cast<ScriptHandlerKind>(handlerKind));
}

// Both stores are cleared, so no later event reaches a handler of the removed object.
void LuaEngine::removeScriptObject(Ref* object) {
    _stack->removeScriptObject(object);
    ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(object);
}

void LuaEngine::releaseHandler(int handler) {
    _stack->releaseHandler(handler);
}

int LuaEngine::duplicateHandler(int handler) {
    LuaStackGuard guard(_stack->getState());
    return _stack->duplicateHandler(handler);
}

int LuaEngine::runString(const char* source) {
    LuaStackGuard guard(_stack->getState());
    return _stack->runString(source);
}

int LuaEngine::runScriptFile(const char* fileName) {
    LuaStackGuard guard(_stack->getState());
    return _stack->runScriptFile(fileName);
}

int LuaEngine::callGlobalFunction(const char* name) {
    LuaStackGuard guard(_stack->getState());
    return _stack->callGlobalFunction(name);
}

bool LuaEngine::reportAssert(const char* message) {
    // Inside a Lua call this does not return: the Lua error unwinds to that call.
    return _stack->reportAssert(message);
}

bool LuaEngine::forwardConfig(ConfigKind kind, const std::string& text) {
    lua_State* L = _stack->getState();
    LuaStackGuard guard(L);
    // A script opts in by defining the global __onParseConfig. Without it nothing is called and
    // the answer is false.
    lua_getglobal(L, "__onParseConfig");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    _stack->pushInt(static_cast<int>(kind));
    // The length is passed so that text with embedded zero bytes arrives whole. Example: "a=1"
    // with kind k calls __onParseConfig(k, "a=1").
    _stack->pushString(text.c_str(), static_cast<int>(text.size()));
    return _stack->runFunction(2) != 0;
}

void LuaEngine::addSearchPath(const char* folder) {
    _stack->addSearchPath(folder);
}

void LuaEngine::addPackageLoader(ScriptPackageLoader loader) {
    _stack->addPackageLoader(loader);
}

int LuaEngine::reloadModule(const char* moduleName) {
    LuaStackGuard guard(_stack->getState());
    return _stack->reloadModule(moduleName);
}

int LuaEngine::runNotificationHandler(__NotificationCenter* center, const char* name) {
    // A null center or name, or a name with no observer, gives handler 0, and then nothing is
    // pushed.
    const int handler = center && name ? center->getObserverHandlerByName(name) : 0;
    if (handler == 0) {
        return 0;
    }
    LuaStackGuard guard(_stack->getState());
    _stack->pushString(name);
    return _stack->runHandler(handler, 1);
}

int LuaEngine::runScheduleHandler(int handler, float elapsed, Node*) {
    if (handler == 0) {
        return 0;
    }
    LuaStackGuard guard(_stack->getState());
    _stack->pushFloat(elapsed);
    return _stack->runHandler(handler, 1);
}

// source decides the argument count. Without a source the handler gets only the event name, with
// null becoming "". With a source the object is passed too, typed "cc.Ref" when no class name is
// given.
int LuaEngine::runEventHandler(int handler, const char* eventName, Ref* source, const char* sourceClassName) {
    LuaStackGuard guard(_stack->getState());
    _stack->pushString(eventName ? eventName : "");
    if (!source) {
        return _stack->runHandler(handler, 1);
    }
    _stack->pushObject(source, sourceClassName ? sourceClassName : "cc.Ref");
    return _stack->runHandler(handler, 2);
}

} // namespace cocos2d
