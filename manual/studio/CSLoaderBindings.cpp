// "cc.CSLoader": scene files with a per-node callback, and their timelines.

#include <lua.hpp>

#include "engine/2d/Node.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/CSLoader.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/ScriptCallbacks.h"
#include "manual/core/ClassExtension.h"
#include "manual/studio/StudioBindings.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// cc.CSLoader:createNode(file [, function(object) ... end])
int csloader_createNode(lua_State* L) {
    const int count = argument_count(L);
    std::string file;
    // Index 1 holds the receiver, so the file name is read from 2 and the callback from 3; a count
    // other than 1 or 2, or a file name that is not a string, raises the count error.
    if ((count != 1 && count != 2) || !read_std_string(L, 2, &file, function_name(L)))
        return raise_count(L, kCountD, function_name(L), count, 1);
    if (count == 1) {
        push_native_object<Node>(L, "cc.Node", CSLoader::createNode(file));
        return 1;
    }
    // The id is 0 when the third argument is not a function, and the loader callback then does
    // nothing.
    const int handler = toluafix_register_function(L, 3);
    // The state is captured only so that run_handler_with_object can compare it with the installed
    // engine's state before any use.
    lua_State* state = owner_state(L);
    Node* node = CSLoader::createNode(file, [state, handler](Ref* object) {
        if (handler)
            run_handler_with_object(state, handler, object, "cc.Ref");
    });
    // The handler goes with the node; without one nothing would ever release it.
    if (node && handler)
        ScriptHandlerMgr::getInstance()->addCustomHandler(static_cast<Ref*>(node), handler);
    else if (handler)
        toluafix_release_function(L, handler);
    push_native_object<Node>(L, "cc.Node", node);
    return 1;
}

// cc.CSLoader:createTimeline(file): nothing for a file name that cannot be read.
int csloader_createTimeline(lua_State* L) {
    std::string file;
    if (!read_std_string(L, 2, &file, function_name(L)))
        return 0;
    // The timeline is pushed under "ccs.ActionTimeline"; a name that is not a string leaves no
    // result at all.
    push_native_object<cocostudio::timeline::ActionTimeline>(L, "ccs.ActionTimeline", CSLoader::createTimeline(file));
    return 1;
}

// createTimeline has its argument count checked by counted<1>, while createNode checks its own
// count because it accepts either 1 or 2 arguments.
const FunctionRow csloaderRows[] = {
    {"createTimeline", counted<1, csloader_createTimeline, kCountC>},
    {"createNode", guarded<csloader_createNode>},
};

} // namespace

int register_csloader_manual_bindings(lua_State* L) {
    // Adds both rows to the class "cc.CSLoader" and answers 0 in every case.
    extend_class(L, "cc.CSLoader", csloaderRows);
    return 0;
}
