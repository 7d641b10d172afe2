// XXTEA and the script loader: any bytes, signed or not, decrypt or are refused, compile or give
// an error text, and a script archive preloads what compiles. Nothing is run.

#include "fuzz/FuzzSupport.h"
#include "lua-host/LuaStack.h"
#include "lua-host/scripts/Xxtea.h"

#include <lua.h>

#include <cstdlib>

namespace {

const char kKey[] = "0123456789abcdef";
const char kSign[] = "ZANTSG";

cocos2d::LuaStack* stack() {
    static cocos2d::LuaStack* instance = [] {
        cocos2d::LuaStack* created = cocos2d::LuaStack::create();
        created->retain();
        created->setScriptKeyAndSign(kKey, 16, kSign, 6);
        return created;
    }();
    return instance;
}

const auto* keyBytes = reinterpret_cast<const unsigned char*>(kKey);

void checkXxtea(const uint8_t* data, size_t size) {
    const cocos2d::XxteaResult result = cocos2d::xxteaDecrypt(data, size, keyBytes, 16);
    if (result.status != cocos2d::XxteaStatus::Ok)
        return;
    const std::vector<unsigned char> again =
        cocos2d::xxteaEncrypt(result.plaintext.data(), result.plaintext.size(), keyBytes, 16);
    if (cocos2d::xxteaDecrypt(again.data(), again.size(), keyBytes, 16).plaintext != result.plaintext)
        std::abort();
}

// Compiles the bytes as they are and behind the sign, dropping the chunk or the error text.
void compile(lua_State* L, const std::string& bytes) {
    for (const std::string& chunk : {bytes, kSign + bytes}) {
        const int top = lua_gettop(L);
        stack()->loadChunk(L, chunk.data(), static_cast<int>(chunk.size()), "fuzz");
        if (lua_gettop(L) != top + 1)
            std::abort();
        lua_settop(L, top);
    }
}

void preload(lua_State* L, const std::string& bytes) {
    stack()->preloadZip(fuzz::writeScratchFile("scripts.zip", bytes).c_str());
    lua_getglobal(L, "package");
    lua_newtable(L);
    lua_setfield(L, -2, "preload");
    lua_pop(L, 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkXxtea(data, size);
    lua_State* L = stack()->getState();
    const std::string bytes = fuzz::textOf(data, size);
    compile(L, bytes);
    if (bytes.compare(0, 2, "PK") == 0 || bytes.compare(0, 6, kSign) == 0)
        preload(L, bytes);
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}
