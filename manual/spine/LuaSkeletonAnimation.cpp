/*
 * Defines the skeleton node that scripts create, and the bridge that turns a kit animation event
 * into a Lua call. The node's destructor asks the handler manager to drop every handler registered
 * for it. push_spine_event gathers the event's type, track, current animation name, loop count and
 * optional event data into a variant map. It pushes that map onto the installed Lua stack and runs
 * the handler with it as the single argument.
 */
#include "manual/spine/LuaSkeletonAnimation.h"

#include <new>

#include "lua-host/LuaEngine.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/ScriptCallbacks.h"

using cocos2d::LuaVariantMap;

LuaSkeletonAnimation::LuaSkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile,
                                           float scale)
    : spine::SkeletonAnimation(skeletonDataFile, atlasFile, scale) {}

LuaSkeletonAnimation::~LuaSkeletonAnimation() {
    cocos2d::ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(static_cast<cocos2d::Ref*>(this));
}

LuaSkeletonAnimation* LuaSkeletonAnimation::createWithFile(const std::string& skeletonDataFile,
                                                           const std::string& atlasFile, float scale) {
    // With nothrow, a failed allocation yields null instead of throwing; null is returned as is
    // and only a real node is autoreleased.
    auto* node = new (std::nothrow) LuaSkeletonAnimation(skeletonDataFile, atlasFile, scale);
    if (node)
        node->autorelease();
    return node;
}

namespace {

const char* typeName(int eventType) {
    static const char* const kNames[] = {"start", "end", "complete", "event"};
    // Types outside 0 to 3 give an empty string, so 7 yields "".
    return eventType >= 0 && eventType < 4 ? kNames[eventType] : "";
}

std::string animationName(spine::SkeletonAnimation* node, int trackIndex) {
    const spine::TrackEntry* entry = node->getCurrent(trackIndex);
    // An empty track or an entry without an animation gives an empty name.
    return entry && entry->animation ? entry->animation->name : std::string();
}

LuaVariantMap eventData(const spine::Event& event) {
    return LuaVariantMap{
        {"name", event.data ? event.data->name : std::string()},
        {"intValue", event.intValue},
        {"floatValue", event.floatValue},
        {"stringValue", event.stringValue},
    };
}

} // namespace

int push_spine_event(spine::SkeletonAnimation* node, int handler, int eventType, int trackIndex, int loopCount,
                     const spine::Event* event) {
    if (!node || !handler)
        return 0;
    cocos2d::LuaStack* stack = installed_lua_stack();
    if (!stack)
        return 0;
    LuaVariantMap table{
        {"type", typeName(eventType)},
        {"trackIndex", trackIndex},
        {"animation", animationName(node, trackIndex)},
        {"loopCount", loopCount},
    };
    // Only events that carry kit event data add this field; the start, end and complete listeners
    // pass null.
    if (event)
        table.emplace("eventData", eventData(*event));
    stack->pushVariantMap(table);
    // One argument: the table pushed just above.
    return stack->runHandler(handler, 1);
}
