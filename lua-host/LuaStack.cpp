#include "lua-host/LuaStack.h"

#include <lauxlib.h>
#include <lualib.h>
#include <tolua++.h>

#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "lua-host/binding/ExceptionGuard.h"
#include "lua-host/binding/RunningThread.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/handlers/ScriptHandlerMgrBinding.h"
#include "lua-host/scripts/ScriptLoader.h"
#include "lua-host/tolua/tolua_fix.h"

namespace cocos2d {

namespace {

// Deeper variant nesting than this is pushed as nil; real payloads are a few levels deep.
constexpr int kMaxVariantDepth = 64;

// Registry field holding the stack that owns a state, as light user data.
const char* const kOwnerField = "cc.LuaStack";

const LuaStack::Registrar* stateRegistrars = nullptr;
size_t stateRegistrarCount = 0;

const luaL_Reg kPrintGlobals[] = {
    {"print", binding::guarded<lua_global_print>.get()},
    {"release_print", binding::guarded<lua_global_release_print>.get()},
    {nullptr, nullptr},
};

// The returned value as an integer: a number, or a string that reads as one, by Lua's own
// conversion; a boolean as 0 or 1; anything else 0. Most handlers return a number or nothing, so
// the conversion is tried first and the type asked only when it gives 0.
int resultAsInteger(lua_State* L, int index) {
    const lua_Integer number = lua_tointeger(L, index);
    if (number != 0) {
        return static_cast<int>(number);
    }
    return lua_type(L, index) == LUA_TBOOLEAN ? lua_toboolean(L, index) : 0;
}

// With the global's name on top: replaces it by the global when that is a function (a raw read:
// a strict-globals metatable on _G must not raise here, outside any protected call); otherwise
// pops it and answers false.
inline bool replaceByGlobalFunction(lua_State* L) {
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}

// One line for a callback that failed; `messageIndex` holds its error value (0: there is none,
// nothing was called).
void logCallbackError(lua_State* L, const char* caller, int messageIndex) {
    const char* message = messageIndex ? lua_tostring(L, messageIndex) : "not a function";
    log("[LUA ERROR] %s: %s", caller ? caller : "callback",
        message ? message : lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, messageIndex)));
}

// Requires argument 1 and returns nothing, so reloading answers like a chunk that requires it.
int requireDiscardingResult(lua_State* L) {
    lua_getglobal(L, "require");
    lua_insert(L, 1);
    lua_call(L, 1, 0);
    return 0;
}

Ref* collectedValueAt(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
        return __Bool::create(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
        return __Double::create(lua_tonumber(L, index));
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return __String::create(std::string(text, length));
    }
    default: {
        // tolua++ pushes while it tests, so it needs an absolute index.
        const int absolute = index < 0 ? lua_gettop(L) + index + 1 : index;
        tolua_Error err;
        if (!tolua_isusertype(L, absolute, "cc.Ref", 0, &err)) {
            return nullptr;
        }
        return live_engine_object(tolua_tousertype(L, absolute, nullptr));
    }
    }
}

} // namespace

LuaStack* LuaStack::create() {
    auto* stack = new LuaStack();
    stack->init();
    stack->autorelease();
    return stack;
}

LuaStack* LuaStack::createWithState(lua_State* state) {
    auto* stack = new LuaStack();
    stack->initWithState(state);
    stack->autorelease();
    return stack;
}

LuaStack::~LuaStack() {
    if (_state) {
        lua_close(_state);
    }
}

bool LuaStack::initWithState(lua_State* state) {
    _state = state;
    anchorOwner();
    anchorTracebackName();
    anchorFunctionTable();
    return true;
}

void LuaStack::anchorFunctionTable() {
    lua_getfield(_state, LUA_REGISTRYINDEX, TOLUAFIX_REFID_FUNCTION_MAPPING);
    _functionTable = lua_istable(_state, -1) ? luaL_ref(_state, LUA_REGISTRYINDEX) : LUA_NOREF;
    if (_functionTable == LUA_NOREF) {
        lua_pop(_state, 1);
    }
}

void LuaStack::anchorOwner() {
    lua_pushlightuserdata(_state, this);
    lua_setfield(_state, LUA_REGISTRYINDEX, kOwnerField);
}

LuaStack* LuaStack::fromState(lua_State* state) {
    if (!state) {
        return nullptr;
    }
    lua_getfield(state, LUA_REGISTRYINDEX, kOwnerField);
    auto* owner = static_cast<LuaStack*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return owner;
}

void LuaStack::anchorTracebackName() {
    lua_pushstring(_state, "__G__TRACKBACK__");
    _tracebackName = luaL_ref(_state, LUA_REGISTRYINDEX);
}

void LuaStack::setStateRegistrars(const Registrar* registrars, size_t count) {
    stateRegistrars = registrars;
    stateRegistrarCount = registrars ? count : 0;
}

bool LuaStack::init() {
    _state = luaL_newstate();
    luaL_openlibs(_state);
    anchorOwner();
    anchorTracebackName();
    toluafix_open(_state);
    anchorFunctionTable();
    // Leaves the global table on top: tolua++ registers named modules into the table there.
    lua_getglobal(_state, "_G");
    luaL_register(_state, nullptr, kPrintGlobals);
    native_type_lua_names.clear();
    for (size_t i = 0; i < stateRegistrarCount; ++i) {
        stateRegistrars[i](_state);
    }
    open_script_handler_mgr_module(_state);
    addPackageLoader(script_module_loader);
    return true;
}

void LuaStack::addSearchPath(const char* folder) {
    lua_getglobal(_state, "package");
    lua_getfield(_state, -1, "path");
    const char* oldPath = lua_tostring(_state, -1);
    lua_pushfstring(_state, "%s;%s/?.lua", oldPath ? oldPath : "", folder ? folder : "");
    lua_setfield(_state, -3, "path");
    lua_pop(_state, 2); /* old path, package */
}

void LuaStack::addPackageLoader(lua_CFunction loader) {
    if (!loader) {
        return;
    }
    lua_getglobal(_state, "package");
    lua_getfield(_state, -1, "loaders");
    const int loaders = lua_gettop(_state);
    // Shift entries 2..n up by one so the new loader runs after the preload searcher but
    // before Lua's own file searchers.
    for (int i = static_cast<int>(lua_objlen(_state, loaders)) + 1; i > 2; --i) {
        lua_rawgeti(_state, loaders, i - 1);
        lua_rawseti(_state, loaders, i);
    }
    lua_pushcfunction(_state, loader);
    lua_rawseti(_state, loaders, 2);
    lua_pop(_state, 2); /* loaders, package */
}

int LuaStack::reloadModule(const char* moduleName) {
    if (!moduleName || !*moduleName) {
        return 1;
    }
    const int top = lua_gettop(_state);
    lua_getglobal(_state, "package");
    lua_getfield(_state, -1, "loaded");
    lua_getfield(_state, -1, moduleName);
    if (!lua_isnil(_state, -1)) {
        lua_pushnil(_state);
        lua_setfield(_state, -3, moduleName);
    }
    lua_settop(_state, top);
    lua_pushcfunction(_state, requireDiscardingResult);
    lua_pushstring(_state, moduleName);
    return runFunction(1);
}

void LuaStack::removeScriptObject(Ref* object) {
    if (object) {
        toluafix_release_object(_state, object->_luaID);
    }
}

void LuaStack::releaseHandler(int handler) {
    toluafix_release_function(_state, handler);
}

int LuaStack::duplicateHandler(int handler) {
    if (!pushFunctionByHandler(handler)) {
        return -1;
    }
    const int id = toluafix_register_function(_state, lua_gettop(_state));
    lua_pop(_state, 1);
    return id;
}

int LuaStack::runString(const char* source) {
    luaL_loadstring(_state, source ? source : "");
    return runFunction(0);
}

int LuaStack::callGlobalFunction(const char* name) {
    lua_getglobal(_state, name);
    if (!lua_isfunction(_state, -1)) {
        lua_pop(_state, 1);
        return 0;
    }
    return runFunction(0);
}

void LuaStack::clearStack() {
    lua_settop(_state, 0);
}

void LuaStack::pushInt(int value) {
    lua_pushinteger(_state, value);
}
void LuaStack::pushFloat(float value) {
    lua_pushnumber(_state, value);
}
void LuaStack::pushLong(long value) {
    lua_pushnumber(_state, static_cast<lua_Number>(value));
}
void LuaStack::pushBoolean(bool value) {
    lua_pushboolean(_state, value);
}
void LuaStack::pushString(const char* bytes, int length) {
    lua_pushlstring(_state, bytes, length);
}
void LuaStack::pushString(const char* text) {
    lua_pushstring(_state, text);
}
void LuaStack::pushNil() {
    lua_pushnil(_state);
}

void LuaStack::pushObject(Ref* object, const char* luaType) {
    if (!object) {
        lua_pushnil(_state);
        return;
    }
    toluafix_push_object(_state, static_cast<int>(object->_ID), &object->_luaID, object, luaType);
}

void LuaStack::pushVariant(const LuaVariant& value) {
    pushVariantAt(value, 0);
}

void LuaStack::pushVariantMap(const LuaVariantMap& map) {
    pushVariantAt(LuaVariant(map), 0);
}

void LuaStack::pushVariantList(const LuaVariantList& list) {
    pushVariantAt(LuaVariant(list), 0);
}

void LuaStack::pushVariantAt(const LuaVariant& value, int depth) {
    const bool nested = value.kind() == LuaVariant::Map || value.kind() == LuaVariant::List;
    if (nested && (depth >= kMaxVariantDepth || !lua_checkstack(_state, 3))) {
        lua_pushnil(_state);
        return;
    }
    switch (value.kind()) {
    case LuaVariant::Integer:
        pushInt(value.intValue());
        break;
    case LuaVariant::Float:
        pushFloat(value.floatValue());
        break;
    case LuaVariant::Boolean:
        pushBoolean(value.boolValue());
        break;
    case LuaVariant::String:
        pushString(value.stringValue().c_str());
        break;
    case LuaVariant::Object:
        pushObject(value.objectValue(), value.objectType().c_str());
        break;
    case LuaVariant::Map:
        lua_newtable(_state);
        for (const auto& entry : value.mapValue()) {
            lua_pushstring(_state, entry.first.c_str());
            pushVariantAt(entry.second, depth + 1);
            lua_rawset(_state, -3);
        }
        break;
    case LuaVariant::List: {
        lua_newtable(_state);
        int index = 1;
        for (const auto& element : value.listValue()) {
            pushVariantAt(element, depth + 1);
            lua_rawseti(_state, -2, index++);
        }
        break;
    }
    }
}

bool LuaStack::pushFunctionByHandler(int handler) {
    if (_functionTable != LUA_NOREF) {
        lua_rawgeti(_state, LUA_REGISTRYINDEX, _functionTable);
        lua_rawgeti(_state, -1, handler);
        lua_replace(_state, -2); /* the function takes the table's place */
    } else {
        toluafix_push_function(_state, handler);
    }
    if (!lua_isfunction(_state, -1)) {
        lua_pop(_state, 1);
        return false;
    }
    return true;
}

bool LuaStack::hasArguments(int count) const {
    return count >= 0 && lua_gettop(_state) >= count;
}

// The call path's helpers are inline: every engine event that reaches a script runs them, and an
// out-of-line call costs about as much as one of the Lua API calls they make.
inline bool LuaStack::pushTraceback() {
    lua_rawgeti(_state, LUA_REGISTRYINDEX, _tracebackName);
    return replaceByGlobalFunction(_state);
}

int LuaStack::insertTraceback(int functionIndex) {
    if (!pushTraceback()) {
        return 0;
    }
    lua_insert(_state, functionIndex);
    return functionIndex;
}

inline bool LuaStack::pushArgumentCopies(int firstArgument, int argCount) {
    // The traceback, the function and one copy fit in the headroom (LUA_MINSTACK) that every
    // push of the host relies on; more copies are checked.
    if (argCount > 1 && !lua_checkstack(_state, argCount)) {
        return false;
    }
    for (int i = 0; i < argCount; ++i) {
        lua_pushvalue(_state, firstArgument + i);
    }
    return true;
}

inline int LuaStack::protectedCall(int argCount, int resultCount, int errorHandlerIndex) {
    const binding::RunningThread running(_state);
    ++_callDepth;
    const int status = lua_pcall(_state, argCount, resultCount, errorHandlerIndex);
    --_callDepth;
    return status;
}

inline int LuaStack::callForInteger(int argCount, int traceback) {
    if (protectedCall(argCount, 1, traceback) != 0) {
        return 0;
    }
    return resultAsInteger(_state, -1);
}

int LuaStack::runFunction(int argCount) {
    const int top = lua_gettop(_state);
    if (argCount < 0 || top <= argCount || !lua_isfunction(_state, -(argCount + 1))) {
        lua_settop(_state, argCount >= 0 && top > argCount ? top - argCount - 1 : 0);
        return 0;
    }
    const int function = top - argCount;
    const int result = callForInteger(argCount, insertTraceback(function));
    lua_settop(_state, function - 1);
    return result;
}

int LuaStack::runHandler(int handler, int argCount) {
    // The arguments go in every case, even when the handler is not a function; what lay below
    // them belongs to the caller and stays.
    const int top = lua_gettop(_state);
    if (argCount < 0 || top < argCount) {
        lua_settop(_state, argCount > 0 ? 0 : top);
        return 0;
    }
    const int base = top - argCount;
    int result = 0;
    // Traceback, function and copies of the arguments go above the caller's arguments, which
    // the final settop drops with everything else: cheaper than rotating two values below them.
    const int traceback = pushTraceback() ? top + 1 : 0;
    if (pushFunctionByHandler(handler) && pushArgumentCopies(base + 1, argCount)) {
        result = callForInteger(argCount, traceback);
    }
    lua_settop(_state, base);
    return result;
}

int LuaStack::runFunctionWithResults(int handler, int argCount, int resultCount, const ResultReader& reader) {
    if (!hasArguments(argCount)) {
        return 0;
    }
    const int function = lua_gettop(_state) - argCount + 1;
    if (!pushFunctionByHandler(handler)) {
        return 1;
    }
    if (argCount > 0) {
        lua_insert(_state, function);
    }
    const int traceback = insertTraceback(function);
    if (protectedCall(argCount, resultCount, traceback) != 0) {
        lua_pop(_state, traceback ? 2 : 1); /* error value [, traceback] */
        return 0;
    }
    if (resultCount > 0 && reader) {
        reader(_state, resultCount);
    }
    if (traceback) {
        // By position, so results a reader left behind are not taken for the traceback.
        lua_remove(_state, traceback);
    }
    return 1;
}

bool LuaStack::runHandlerCollect(int handler, int argCount, int resultCount, __Array* results) {
    if (!hasArguments(argCount)) {
        return false;
    }
    const int base = lua_gettop(_state) - argCount;
    bool collected = false;
    if (!pushFunctionByHandler(handler)) {
        collected = true;
    } else {
        if (argCount > 0) {
            lua_insert(_state, base + 1);
        }
        const int traceback = insertTraceback(base + 1);
        if (protectedCall(argCount, resultCount, traceback) == 0 && resultCount >= 1) {
            for (int i = 0; i < resultCount; ++i) {
                Ref* value = collectedValueAt(_state, -1);
                if (value && results) {
                    results->addObject(value);
                }
                lua_pop(_state, 1);
            }
            collected = true;
        }
    }
    lua_settop(_state, base);
    return collected;
}

bool LuaStack::runCallback(lua_State* state, int argCount, const char* caller) {
    const int top = lua_gettop(state);
    const int function = argCount >= 0 && top > argCount ? top - argCount : 0;
    if (!function || !lua_isfunction(state, function)) {
        // What lies there (a compile error's message, say) tells more than "not a function".
        logCallbackError(state, caller, function && lua_isstring(state, function) ? function : 0);
        lua_settop(state, function ? function - 1 : top);
        return false;
    }
    lua_pushliteral(state, "__G__TRACKBACK__");
    const int traceback = replaceByGlobalFunction(state) ? function : 0;
    if (traceback) {
        lua_insert(state, function);
    }
    LuaStack* owner = fromState(state);
    if (owner) {
        ++owner->_callDepth;
    }
    const binding::RunningThread running(state);
    const bool ran = lua_pcall(state, argCount, 0, traceback) == 0;
    if (owner) {
        --owner->_callDepth;
    }
    if (!ran) {
        logCallbackError(state, caller, lua_gettop(state));
    }
    lua_settop(state, function - 1);
    return ran;
}

bool LuaStack::reportAssert(const char* message) {
    // Only the thread that runs now may unwind: inside a coroutine that is the coroutine's own
    // state, not this stack's main one. No running thread on this OS thread (an assertion on a
    // worker thread) or one of another state: the engine handles it its own way.
    lua_State* running = binding::RunningThread::current();
    if (!running || _callDepth <= 0 || fromState(running) != this) {
        return false;
    }
    lua_pushfstring(running, "ASSERT FAILED ON LUA EXECUTE: %s", message ? message : "unknown");
    lua_error(running);
    return true; // not reached: lua_error unwinds to the running protected call
}

void LuaStack::setScriptKeyAndSign(const char* key, int keyLength, const char* sign, int signLength) {
    clearScriptKeyAndSign();
    if (!key || !sign || keyLength <= 0 || signLength <= 0) {
        return;
    }
    _key.assign(key, key + keyLength);
    _sign.assign(sign, sign + signLength);
    _decrypting = true;
}

void LuaStack::clearScriptKeyAndSign() {
    // Without a sign every chunk would count as encrypted, so clearing also ends decryption.
    _decrypting = false;
    _key.clear();
    _key.shrink_to_fit();
    _sign.clear();
    _sign.shrink_to_fit();
}

} // namespace cocos2d
