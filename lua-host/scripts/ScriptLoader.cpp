/*
 * Finds, reads and compiles Lua scripts, decrypting those that begin with the configured sign.
 * script_module_loader resolves a require name against package.path, trying the compiled suffix
 * first in each entry. runScriptFile resolves a file name, trying the source suffix first, and
 * then runs the chunk. Both hand the bytes to loadChunk, where isSealed and decryptIfSigned choose
 * between the bytes as they are and their XXTEA plaintext.
 */
#include "lua-host/scripts/ScriptLoader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <lauxlib.h>

#include "engine/base/data/Data.h"
#include "engine/platform/FileUtils.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "lua-host/scripts/Xxtea.h"

namespace cocos2d {

namespace {

const char kLuaSuffix[] = ".lua";
const char kCompiledSuffix[] = ".luac";

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The prefix a package.path entry puts before a module file name.
std::string entryPrefix(std::string entry) {
    // Example: "./src/?.lua" becomes "src/", so module "a/b" is tried as "src/a/b.luac" and then
    // as "src/a/b.lua"; an entry without "?.lua" is used whole as the prefix.
    if (entry.compare(0, 2, "./") == 0) {
        entry.erase(0, 2);
    }
    const size_t mark = entry.find("?.lua");
    return mark == std::string::npos ? entry : entry.substr(0, mark);
}

struct FoundModule {
    std::string path;
    unsigned char* bytes = nullptr;
    ssize_t size = 0;
};

bool readIfExists(const std::string& candidate, FoundModule& found) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(candidate)) {
        return false;
    }
    found.path = candidate;
    found.bytes = files->getFileData(candidate, "rb", &found.size);
    return true;
}

// Walks package.path; the first existing candidate ends the search, even when reading it fails.
FoundModule findModule(const std::string& name, const std::string& packagePath) {
    FoundModule found;
    size_t start = 0;
    // The <= lets an empty path or a trailing ';' yield one empty entry, which tries the bare
    // name.
    while (start <= packagePath.size()) {
        size_t end = packagePath.find(';', start);
        if (end == std::string::npos) {
            end = packagePath.size();
        }
        const std::string prefix = entryPrefix(packagePath.substr(start, end - start)) + name;
        if (readIfExists(prefix + kCompiledSuffix, found) || readIfExists(prefix + kLuaSuffix, found)) {
            return found;
        }
        start = end + 1;
    }
    return found;
}

std::string packagePathOf(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    // A nil package.path gives an empty search path, which tries the bare module name once.
    const char* path = lua_tostring(L, -1);
    std::string result = path ? path : "";
    lua_pop(L, 2); /* path, package */
    return result;
}

} // namespace

std::string stripScriptSuffix(const std::string& name) {
    // Example: "game.main.luac" gives "game.main" and "ui/menu.lua" gives "ui/menu"; the compiled
    // suffix is cut at its last occurrence, the source suffix only at the end.
    const size_t compiled = name.rfind(kCompiledSuffix);
    if (compiled != std::string::npos) {
        return name.substr(0, compiled);
    }
    if (endsWith(name, kLuaSuffix)) {
        return name.substr(0, name.size() - std::strlen(kLuaSuffix));
    }
    return name;
}

int script_module_loader(lua_State* L) {
    std::string name = stripScriptSuffix(luaL_checkstring(L, 1));
    // Stripping comes first so the suffix's dot does not become a directory separator:
    // "game.main.lua" resolves to game/main.
    std::replace(name.begin(), name.end(), '.', '/');
    FoundModule found = findModule(name, packagePathOf(L));
    if (!found.bytes) {
        // Returning no value lets require move on to its next searcher.
        return 0;
    }
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    // Taken from the raw file bytes, which are freed before the load status is checked.
    const bool sealed = stack->isSealed(found.bytes, static_cast<size_t>(found.size));
    // On failure the error message takes the chunk's place; require reports it.
    const int status = stack->loadChunk(L, reinterpret_cast<const char*>(found.bytes), static_cast<int>(found.size),
                                        found.path.c_str());
    std::free(found.bytes);
    // A sealed module that does not load stops require here: Lua's own file searcher, next in
    // line, would read the ciphertext as source and report its garbage instead of the reason.
    if (status != 0 && sealed) {
        return lua_error(L);
    }
    return 1;
}

bool LuaStack::isSealed(const unsigned char* bytes, size_t size) const {
    // Always false while _decrypting is off, so signed files then load as plain bytes; the sign
    // must also fit inside the data.
    return _decrypting && bytes && size >= _sign.size() && std::memcmp(bytes, _sign.data(), _sign.size()) == 0;
}

LuaStack::Decryption LuaStack::decryptIfSigned(const unsigned char*& data, size_t& length,
                                               std::vector<unsigned char>& plain) const {
    if (!isSealed(data, length)) {
        return Decryption::Plain;
    }
    // The ciphertext starts right after the sign: a 10-byte file with a 4-byte sign decrypts 6
    // bytes.
    XxteaResult result = xxteaDecrypt(data + _sign.size(), length - _sign.size(), _key.data(), _key.size());
    if (result.status == XxteaStatus::BadLength) {
        return Decryption::Failed;
    }
    plain = std::move(result.plaintext);
    static const unsigned char kNothing = 0;
    // Gives an empty plaintext a non-null address to hand to luaL_loadbuffer with length 0.
    data = plain.empty() ? &kNothing : plain.data();
    length = plain.size();
    return Decryption::Decrypted;
}

int LuaStack::loadChunk(lua_State* state, const char* bytes, int size, const char* chunkName) {
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes ? bytes : "");
    size_t length = bytes && size > 0 ? static_cast<size_t>(size) : 0;
    std::vector<unsigned char> plain;
    // The message is pushed as luaL_loadbuffer would push it, so every failure leaves exactly one
    // value to pop.
    if (decryptIfSigned(data, length, plain) == Decryption::Failed) {
        lua_pushfstring(state, "%s: cannot decrypt the script (corrupted data or wrong key)",
                        chunkName ? chunkName : "?");
        return LUA_ERRSYNTAX;
    }
    // A ciphertext too short to hold anything compiles as an empty chunk, a function doing nothing.
    return luaL_loadbuffer(state, reinterpret_cast<const char*>(data), length, chunkName);
}

int LuaStack::runScriptFile(const char* fileName) {
    FileUtils* files = FileUtils::getInstance();
    const std::string stripped = stripScriptSuffix(fileName ? fileName : "");
    std::string chosen = stripped;
    // When neither suffixed file exists, the stripped name itself is tried.
    if (files->isFileExist(stripped + kLuaSuffix)) {
        chosen = stripped + kLuaSuffix;
    } else if (files->isFileExist(stripped + kCompiledSuffix)) {
        chosen = stripped + kCompiledSuffix;
    }
    const std::string fullPath = files->fullPathForFilename(chosen);
    const Data data = files->getDataFromFile(fullPath);
    if (data.isNull()) {
        return 0;
    }
    if (loadChunk(_state, reinterpret_cast<const char*>(data.getBytes()), static_cast<int>(data.getSize()),
                  fullPath.c_str()) != 0) {
        // Popping the message leaves the stack unchanged after a failed load, as after a missing
        // file.
        lua_pop(_state, 1); /* load error message */
        return 0;
    }
    return runFunction(0);
}

} // namespace cocos2d
