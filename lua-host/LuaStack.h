#pragma once

#include <functional>
#include <vector>

#include <lauxlib.h>
#include <lua.h>

#include "engine/base/Ref.h"
#include "lua-host/conversions/LuaVariant.h"

namespace cocos2d {

class __Array;

// Owner of the process's Lua state. Every call into Lua made on the engine's behalf goes through
// here, under the scripts' "__G__TRACKBACK__" handler, and every push of a native value too.
class LuaStack : public Ref {
public:
    using ResultReader = std::function<void(lua_State*, int)>;
    using Registrar = int (*)(lua_State*);

    // The binding modules every new state gets, in the order they must run (later ones extend
    // the classes of earlier ones). The host cannot name them: they live in the layers above it,
    // which install the list once at start, before the first state is prepared. The list must
    // outlive every stack; "ScriptHandlerMgr" is always registered after it.
    static void setStateRegistrars(const Registrar* registrars, size_t count);

    static LuaStack* create();
    static LuaStack* createWithState(lua_State* state);

    virtual ~LuaStack();
    virtual void addSearchPath(const char* folder);
    virtual void addPackageLoader(lua_CFunction loader);
    virtual int reloadModule(const char* moduleName);
    virtual void removeScriptObject(Ref* object);
    virtual void releaseHandler(int handler);
    virtual int duplicateHandler(int handler);
    virtual int runString(const char* source);
    virtual int runScriptFile(const char* fileName);
    virtual int callGlobalFunction(const char* name);
    virtual void clearStack();
    virtual void pushInt(int value);
    virtual void pushFloat(float value);
    virtual void pushLong(long value);
    virtual void pushBoolean(bool value);
    virtual void pushString(const char* bytes, int length);
    virtual void pushString(const char* text);
    virtual void pushNil();
    virtual void pushObject(Ref* object, const char* luaType);
    virtual void pushVariant(const LuaVariant& value);
    virtual void pushVariantMap(const LuaVariantMap& map);
    virtual void pushVariantList(const LuaVariantList& list);
    virtual bool pushFunctionByHandler(int handler);
    virtual int runFunctionWithResults(int handler, int argCount, int resultCount, const ResultReader& reader);
    virtual int runFunction(int argCount);
    virtual int runHandler(int handler, int argCount);
    virtual bool runHandlerCollect(int handler, int argCount, int resultCount, __Array* results);
    virtual bool reportAssert(const char* message);

    // Calls the function below the top `argCount` values of `state` for a native service whose
    // caller is gone by the time it answers (a result callback, an embedded start-up script):
    // under "__G__TRACKBACK__" like every other call, with no results, counted in the call depth
    // of the stack that owns `state` when there is one. Nobody up the native stack can report a
    // failure, so a failing call, or a value there that is not a function (a chunk that did not
    // compile leaves its message there), is logged here as one line naming `caller`. Pops the
    // function and its arguments; false on failure. Works on any state, owned by a stack or not.
    static bool runCallback(lua_State* state, int argCount, const char* caller);
    // The stack that owns `state` (or the state whose thread it is); null when none does.
    static LuaStack* fromState(lua_State* state);
    virtual void setScriptKeyAndSign(const char* key, int keyLength, const char* sign, int signLength);
    virtual void clearScriptKeyAndSign();

    bool init();
    bool initWithState(lua_State* state);
    lua_State* getState() const { return _state; }

    // Compiles one chunk onto `state`, decrypting it first when it carries the sign.
    int loadChunk(lua_State* state, const char* bytes, int size, const char* chunkName);
    bool preloadZip(const char* archivePath);
    static int preloadZipFromLua(lua_State* state);

    enum class Decryption { Plain, Decrypted, Failed };
    // When decryption is on and the bytes begin with the sign, points `data` and `length` at
    // the plaintext (held in `plain`); a ciphertext too short to hold one yields no bytes.
    Decryption decryptIfSigned(const unsigned char*& data, size_t& length, std::vector<unsigned char>& plain) const;

    bool isDecrypting() const { return _decrypting; }
    // Decryption is on and the bytes begin with the sign: they are ciphertext.
    bool isSealed(const unsigned char* bytes, size_t size) const;
    int callDepth() const { return _callDepth; }

protected:
    LuaStack() = default;

private:
    void pushVariantAt(const LuaVariant& value, int depth);
    // A caller that names more arguments than the stack holds gets nothing run.
    bool hasArguments(int count) const;
    // Pushes "__G__TRACKBACK__" when scripts define it as a function; otherwise pushes nothing.
    bool pushTraceback();
    // The same, moved to the absolute `functionIndex`, below the function there; answers its
    // index, or 0 when there is none.
    int insertTraceback(int functionIndex);
    // Pushes copies of `argCount` values from the absolute `firstArgument` on; false when the
    // stack cannot grow by that much.
    bool pushArgumentCopies(int firstArgument, int argCount);
    int protectedCall(int argCount, int resultCount, int errorHandlerIndex);
    // Calls the function below the top `argCount` values under the error handler at `traceback`
    // (0: none) and answers its result as an integer (0 on error). The result or error value
    // stays on the stack: callers cut the stack back.
    int callForInteger(int argCount, int traceback);

    void anchorTracebackName();
    void anchorOwner();
    void anchorFunctionTable();

    lua_State* _state = nullptr;
    // Registry reference of the interned name "__G__TRACKBACK__": every call looks the global
    // up, and fetching the name by reference spares hashing it each time.
    int _tracebackName = LUA_NOREF;
    // Registry reference of the script-id layer's function table (the same table it keeps under
    // its name), so a handler's function is found without looking the name up on every call.
    int _functionTable = LUA_NOREF;
    int _callDepth = 0;
    bool _decrypting = false;
    std::vector<unsigned char> _key;
    std::vector<unsigned char> _sign;
};

// Registered as the globals "print" and "release_print".
int lua_global_print(lua_State* state);
int lua_global_release_print(lua_State* state);

} // namespace cocos2d
