#include "lua-host/handlers/ScriptHandlerArgument.h"

#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"

namespace cocos2d {

int replace_script_handler(lua_State* L, int index, void* object, ScriptHandlerKind kind) {
    // A null object would never release the id, so none is taken for it.
    if (!object)
        return 0;
    const int handler = toluafix_register_function(L, index);
    ScriptHandlerMgr::getInstance()->registerScriptHandler(object, handler, kind);
    return handler;
}

} // namespace cocos2d
