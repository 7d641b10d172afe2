/*
 * Loads a zip archive of Lua scripts, decrypting it first when the engine stack reports it as
 * signed. Each entry is compiled into package.preload under a dotted module name. preloadZip wraps
 * the Lua-callable preloadZipFromLua, which takes the archive path from the stack top and pushes
 * one boolean telling whether the archive opened.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <lauxlib.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/zip/ZipFile.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "lua-host/scripts/Xxtea.h"

namespace cocos2d {

namespace {

// Buffers from getFileData are released with std::free on every return path once their owner goes
// out of scope.
struct FreeDeleter {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};
using MallocBytes = std::unique_ptr<unsigned char, FreeDeleter>;

// "scripts/app/init.lua" -> "scripts.app.init"; other suffixes stay part of the name.
std::string moduleNameOf(std::string entry) {
    // Only the last suffix counts: "x/y.luac" becomes "x.y", while "a.lua.txt" keeps all of its
    // name.
    const size_t dot = entry.rfind('.');
    if (dot != std::string::npos) {
        const std::string suffix = entry.substr(dot);
        if (suffix == ".lua" || suffix == ".luac") {
            entry.erase(dot);
        }
    }
    std::replace(entry.begin(), entry.end(), '/', '.');
    std::replace(entry.begin(), entry.end(), '\\', '.');
    return entry;
}

// Compiles every non-empty entry into package.preload (at `preload`); entries that do not
// compile are skipped.
void preloadEntries(lua_State* L, LuaStack* stack, ZipFile& zip, int preload) {
    for (std::string entry = zip.getFirstFilename(); !entry.empty(); entry = zip.getNextFilename()) {
        ssize_t size = 0;
        MallocBytes bytes(zip.getFileData(entry, &size));
        if (!bytes || size <= 0) {
            continue;
        }
        const std::string moduleName = moduleNameOf(entry);
        // On success the compiled function is on the stack and lua_setfield pops it into the
        // preload table. A failure leaves one error value, which is popped instead.
        if (stack->loadChunk(L, reinterpret_cast<const char*>(bytes.get()), static_cast<int>(size),
                             moduleName.c_str()) == 0) {
            lua_setfield(L, preload, moduleName.c_str());
        } else {
            lua_pop(L, 1); /* load error message */
        }
    }
}

std::unique_ptr<ZipFile> openArchive(LuaStack* stack, const std::string& name) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    ssize_t size = 0;
    MallocBytes raw(FileUtils::getInstance()->getFileData(fullPath, "rb", &size));
    if (!raw || size <= 0) {
        return nullptr;
    }
    std::vector<unsigned char> plain;
    const unsigned char* data = raw.get();
    size_t length = static_cast<size_t>(size);
    // Any result other than Failed continues with data and length as the call left them, so an
    // empty result still ends below.
    if (stack->decryptIfSigned(data, length, plain) == LuaStack::Decryption::Failed) {
        log("preloadZip: cannot decrypt %s (corrupted data or wrong key)", fullPath.c_str());
        return nullptr;
    }
    if (length == 0) {
        return nullptr;
    }
    return std::unique_ptr<ZipFile>(ZipFile::createWithBuffer(data, length));
}

} // namespace

bool LuaStack::preloadZip(const char* archivePath) {
    lua_pushstring(_state, archivePath ? archivePath : "");
    preloadZipFromLua(_state);
    const bool loaded = lua_toboolean(_state, -1) != 0;
    // preloadZipFromLua pushes exactly one boolean above the path, because the stack here is never
    // empty.
    lua_pop(_state, 2); /* result, archive path */
    return loaded;
}

int LuaStack::preloadZipFromLua(lua_State* L) {
    if (lua_gettop(L) < 1) {
        return 0;
    }
    // The caller's values stay: only what this function pushes is removed again.
    const int top = lua_gettop(L);
    const char* name = lua_tostring(L, -1);
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    std::unique_ptr<ZipFile> zip = openArchive(stack, name ? name : "");
    if (!zip) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    preloadEntries(L, stack, *zip, lua_gettop(L));
    // Drops the package and preload tables so the boolean is the only value added above the
    // caller's.
    lua_settop(L, top);
    lua_pushboolean(L, 1);
    return 1;
}

} // namespace cocos2d
