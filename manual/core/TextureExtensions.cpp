/*
 * Adds setTexParameters to cc.Texture2D and addImageAsync to cc.TextureCache. addImageAsync
 * registers the Lua handler when it is called. The engine's completion callback later pushes the
 * texture or nil and runs the handler with that one argument. It then clears the shared stack and
 * releases the handler reference.
 */
#include "manual/core/DrawingExtensions.h"

#include <string>

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

constexpr CountText kTexParametersCount{"'setTexParameters' function of Texture2D", "\n"};
constexpr CountText kAddImageAsyncCount{"%s function of TextureCache has", "\n"};

// texture:setTexParameters(min filter, mag filter, wrap s, wrap t); a value that is no number is 0.
int setTexParameters(lua_State* L) {
    Texture2D* texture = receiver<Texture2D>(L);
    // The four values go into TexParams in the order min filter, mag filter, wrap s, wrap t.
    texture->setTexParameters(TexParams{plain_argument<unsigned int>(L, 2), plain_argument<unsigned int>(L, 3),
                                        plain_argument<unsigned int>(L, 4), plain_argument<unsigned int>(L, 5)});
    return 0;
}

// cache:addImageAsync(path, handler): the handler gets the texture (or nil) once, on a later
// frame, and is released after that call.
int addImageAsync(lua_State* L) {
    TextureCache* cache = receiver<TextureCache>(L);
    // A path that is not a string is passed to the cache as an empty string.
    const std::string path = lua_isstring(L, 2) ? lua_tostring(L, 2) : std::string();
    // The handler id is captured by value, and the only release of this reference is in the
    // callback below.
    const int handler = toluafix_register_function(L, 3);
    cache->addImageAsync(path, [handler](Texture2D* texture) {
        LuaEngine* engine = LuaEngine::getInstance();
        LuaStack* stack = engine->getStack();
        if (texture)
            stack->pushObject(texture, "cc.Texture2D");
        else
            lua_pushnil(stack->getState());
        stack->runHandler(handler, 1);
        // Clearing after the handler runs keeps the pushed texture and any handler results from
        // accumulating on the engine's shared stack.
        stack->clearStack();
        engine->releaseHandler(handler);
    });
    return 0;
}

const FunctionRow textureRows[] = {{"setTexParameters", counted<4, setTexParameters, kTexParametersCount>}};
const FunctionRow textureCacheRows[] = {{"addImageAsync", counted<2, addImageAsync, kAddImageAsyncCount>}};

} // namespace

void extend_Texture2D(lua_State* L) {
    extend_class(L, "cc.Texture2D", textureRows);
}

void extend_TextureCache(lua_State* L) {
    extend_class(L, "cc.TextureCache", textureCacheRows);
}
