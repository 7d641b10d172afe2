#include "manual/spine/SpineModule.h"

#include <typeinfo>

#include <lua.hpp>

#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/FileNameArgument.h"
#include "manual/core/ClassExtension.h"
#include "manual/spine/LuaSkeletonAnimation.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

const char* const kType = "sp.SkeletonAnimation";

constexpr CountText kCreateCount{"'createWithFile' function of SkeletonAnimation has", "\n"};
constexpr CountText kAnimationCount{"%s has", " \n", true};

// sp.SkeletonAnimation:create(skeleton file, atlas file [, scale]); a scale given that is no number
// is 0.
int skeleton_create(lua_State* L) {
    const int count = check_count(L, 2, 3, 2, function_name(L), kCreateCount);
    const std::string skeletonFile = file_name_argument(L, 2);
    const std::string atlasFile = file_name_argument(L, 3);
    const float scale = count == 3 ? plain_argument<float>(L, 4) : 1.0f;
    LuaSkeletonAnimation* node = LuaSkeletonAnimation::createWithFile(skeletonFile, atlasFile, scale);
    if (!node) {
        lua_pushnil(L);
        return 1;
    }
    toluafix_push_object(L, static_cast<int>(node->_ID), &node->_luaID, node, kType);
    return 1;
}

// node:setAnimation(track, name, loop): the node, so calls chain; nothing when an argument does
// not convert.
int skeleton_setAnimation(lua_State* L) {
    spine::SkeletonAnimation* node = receiver<spine::SkeletonAnimation>(L);
    const char* name = "sp.SkeletonAnimation:setAnimation";
    int track = 0;
    std::string animation;
    bool loop = false;
    if (!read_int32(L, 2, &track, name) || !read_std_string(L, 3, &animation, name) || !read_bool(L, 4, &loop, name))
        return 0;
    node->setAnimation(track, animation, loop);
    lua_settop(L, 1);
    return 1;
}

// node:addAnimation(track, name, loop [, delay])
int skeleton_addAnimation(lua_State* L) {
    const int count = check_count(L, 3, 4, 3, function_name(L), kAnimationCount);
    spine::SkeletonAnimation* node = receiver<spine::SkeletonAnimation>(L);
    const char* name = "sp.SkeletonAnimation:addAnimation";
    int track = 0;
    std::string animation;
    bool loop = false;
    double delay = 0.0;
    if (!read_int32(L, 2, &track, name) || !read_std_string(L, 3, &animation, name) || !read_bool(L, 4, &loop, name) ||
        (count == 4 && !read_number(L, 5, &delay, name)))
        return 0;
    node->addAnimation(track, animation, loop, lua_conversion::round_to_float(delay));
    lua_settop(L, 1);
    return 1;
}

// The node at 1 after tolua++'s checks; null for nil.
spine::SkeletonAnimation* checked_node(lua_State* L) {
    return dynamic_cast<spine::SkeletonAnimation*>(read_checked_ref(L, 1));
}

ScriptHandlerKind handler_kind(SpineEventType type) {
    return static_cast<ScriptHandlerKind>(static_cast<int>(ScriptHandlerKind::SpineStart) + static_cast<int>(type));
}

// The kit listener of `type`. It holds the handler id and calls it only while it is still the
// node's handler of that kind: once unregistered or replaced, it calls nothing.
void install_listener(spine::SkeletonAnimation* node, int handler, SpineEventType type) {
    auto send = [node, handler, type](int track, int loops, const spine::Event* event) {
        if (ScriptHandlerMgr::getInstance()->findObjectHandler(static_cast<Ref*>(node), handler_kind(type)) == handler)
            push_spine_event(node, handler, static_cast<int>(type), track, loops, event);
    };
    switch (type) {
    case SpineEventType::Start:
        node->setStartListener([send](int track) { send(track, 0, nullptr); });
        break;
    case SpineEventType::End:
        node->setEndListener([send](int track) { send(track, 0, nullptr); });
        break;
    case SpineEventType::Complete:
        node->setCompleteListener([send](int track, int loops) { send(track, loops, nullptr); });
        break;
    case SpineEventType::Event:
        node->setEventListener([send](int track, spine::Event* event) { send(track, 0, event); });
        break;
    }
}

// node:registerSpineEventHandler(function, event type)
int skeleton_registerSpineEventHandler(lua_State* L) {
    ToluaArguments(L, "registerSpineEventHandler").userType(1, kType).function(2).number(3).end(4);
    spine::SkeletonAnimation* node = checked_node(L);
    if (!node)
        return 0;
    // The runtime sends only types 0 to 3: a handler for any other could never be called, so it
    // takes no handler id (one kept for it would stay until the process ends).
    int type = -1;
    if (!to_integer(lua_tonumber(L, 3), &type) || type < 0 || type > 3)
        return 0;
    const auto eventType = static_cast<SpineEventType>(type);
    install_listener(node, replace_script_handler(L, 2, static_cast<Ref*>(node), handler_kind(eventType)), eventType);
    return 0;
}

// node:unregisterSpineEventHandler(event type): types other than 1 to 3 name the start handler.
int skeleton_unregisterSpineEventHandler(lua_State* L) {
    ToluaArguments(L, "unregisterScriptHandler").userType(1, kType).number(2).end(3);
    spine::SkeletonAnimation* node = checked_node(L);
    if (!node)
        return 0;
    const double type = lua_tonumber(L, 2);
    ScriptHandlerKind kind = ScriptHandlerKind::SpineStart;
    if (type == 1)
        kind = ScriptHandlerKind::SpineEnd;
    else if (type == 2)
        kind = ScriptHandlerKind::SpineComplete;
    else if (type == 3)
        kind = ScriptHandlerKind::SpineEvent;
    ScriptHandlerMgr::getInstance()->unregisterScriptHandler(static_cast<Ref*>(node), kind);
    return 0;
}

// The kit class's own setBlendFunc (a blend function table), called with these arguments.
int call_renderer_setBlendFunc(lua_State* L) {
    const int count = lua_gettop(L);
    lua_pushstring(L, "sp.SkeletonRenderer");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
        return 0;
    lua_getfield(L, -1, "setBlendFunc");
    lua_remove(L, -2); /* the class table */
    if (!lua_isfunction(L, -1))
        return 0;
    lua_insert(L, 1);
    lua_call(L, count, LUA_MULTRET);
    return lua_gettop(L);
}

// node:setBlendFunc(source, destination) with two GL enum values; otherwise the kit's form.
int skeleton_setBlendFunc(lua_State* L) {
    if (argument_count(L) != 2)
        return call_renderer_setBlendFunc(L);
    spine::SkeletonAnimation* node = receiver<spine::SkeletonAnimation>(L);
    const std::string name = std::string(kType) + ":setBlendFunc";
    int source = 0;
    int destination = 0;
    if (!read_int32(L, 2, &source, name.c_str()) || !read_int32(L, 3, &destination, name.c_str()))
        return 0;
    static_cast<BlendProtocol*>(node)->setBlendFunc(
        BlendFunc{static_cast<unsigned int>(source), static_cast<unsigned int>(destination)});
    return 0;
}

const FunctionRow skeletonRows[] = {
    {"create", guarded<skeleton_create>},
    {"registerSpineEventHandler", guarded<skeleton_registerSpineEventHandler>},
    {"unregisterSpineEventHandler", guarded<skeleton_unregisterSpineEventHandler>},
    {"setBlendFunc", guarded<skeleton_setBlendFunc>},
    {"addAnimation", guarded<skeleton_addAnimation>},
    {"setAnimation", counted<3, skeleton_setAnimation, kAnimationCount>},
};

} // namespace

void extend_SkeletonAnimation(lua_State* L) {
    lua_pushstring(L, kType);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool registered = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!registered)
        return;
    extend_class(L, kType, skeletonRows);
    record_lua_class(typeid(LuaSkeletonAnimation), "SkeletonAnimation", kType);
}

int register_spine_manual_bindings(lua_State* L) {
    if (L)
        extend_SkeletonAnimation(L);
    return 0;
}
