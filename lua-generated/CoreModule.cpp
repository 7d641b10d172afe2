// The "cc" classes of the engine's core, with the few methods scripts and tests use.

#include "engine/2d/ActionInstant.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventCustom.h"
#include "engine/base/Touch.h"
#include "engine/base/Vector.h"
#include "lua-generated/GeneratedBindingKit.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace generated;

namespace {

// node:addChild(child [, localZOrder [, tag]])
int node_addChild(lua_State* L) {
    const int count = argument_count(L);
    if (count < 1 || count > 3)
        return wrong_argument_count(L, count, 1);
    Node* self = receiver<Node>(L);
    Node* child = read_argument<Node*>(L, 2);
    if (!child)
        return luaL_error(L, "invalid arguments in function '%s'", binding_name(L));
    if (count == 1)
        self->addChild(child);
    else if (count == 2)
        self->addChild(child, read_argument<int>(L, 3));
    else
        self->addChild(child, read_argument<int>(L, 3), read_argument<int>(L, 4));
    return 0;
}

int node_getChildren(lua_State* L) {
    if (argument_count(L) != 0)
        return wrong_argument_count(L, argument_count(L), 0);
    push_native_vector(L, receiver<Node>(L)->getChildren());
    return 1;
}

// cc.Sprite:create([fileName])
int sprite_create(lua_State* L) {
    const int count = argument_count(L);
    if (count > 1)
        return wrong_argument_count(L, count, 1);
    Sprite* sprite = count == 0 ? Sprite::create() : Sprite::create(luaL_checkstring(L, 2));
    push_native_object(L, "cc.Sprite", sprite);
    return 1;
}

// cc.Touch:new() -> an autoreleased touch
int touch_new(lua_State* L) {
    auto* touch = new Touch();
    touch->autorelease();
    push_native_object(L, "cc.Touch", touch);
    return 1;
}

// touch:setTouchInfo(id, x, y)
int touch_setTouchInfo(lua_State* L) {
    if (argument_count(L) != 3)
        return wrong_argument_count(L, argument_count(L), 3);
    receiver<Touch>(L)->setTouchInfo(read_argument<int>(L, 2), read_argument<float>(L, 3),
                                     read_argument<float>(L, 4));
    return 0;
}

// cc.EventCustom:new(name) -> an autoreleased event
int eventCustom_new(lua_State* L) {
    if (argument_count(L) != 1)
        return wrong_argument_count(L, argument_count(L), 1);
    auto* event = new EventCustom(luaL_checkstring(L, 2));
    event->autorelease();
    push_native_object(L, "cc.EventCustom", event);
    return 1;
}

const GeneratedClass coreClasses[] = {
    {"Ref", "cc.Ref", "", typeid(Ref),
     {{"retain", call0<&Ref::retain>},
      {"release", call0<&Ref::release>},
      {"getReferenceCount", call0<&Ref::getReferenceCount>}}},
    {"Node", "cc.Node", "cc.Ref", typeid(Node),
     {{"create", create0<Node>},
      {"addChild", node_addChild},
      {"getChildren", node_getChildren},
      {"getChildrenCount", call0<&Node::getChildrenCount>},
      {"getChildByName", query1<std::string, &Node::getChildByName>},
      {"getParent", call0<&Node::getParent>},
      {"removeFromParent", call0<&Node::removeFromParent>},
      {"removeAllChildren", call0<&Node::removeAllChildren>},
      {"getTag", call0<&Node::getTag>},
      {"setTag", call1<int, &Node::setTag>},
      {"getName", call0<&Node::getName>},
      {"setName", call1<std::string, &Node::setName>},
      {"isVisible", call0<&Node::isVisible>},
      {"setVisible", call1<bool, &Node::setVisible>},
      {"isRunning", call0<&Node::isRunning>}}},
    {"Scene", "cc.Scene", "cc.Node", typeid(Scene), {{"create", create0<Scene>}}},
    {"Layer", "cc.Layer", "cc.Node", typeid(Layer), {{"create", create0<Layer>}}},
    {"Sprite", "cc.Sprite", "cc.Node", typeid(Sprite),
     {{"create", sprite_create}, {"getFileName", call0<&Sprite::getFileName>}}},
    {"Menu", "cc.Menu", "cc.Layer", typeid(Menu), {{"create", create0<Menu>}}},
    {"MenuItem", "cc.MenuItem", "cc.Node", typeid(MenuItem),
     {{"create", create0<MenuItem>},
      {"activate", call0<&MenuItem::activate>},
      {"isEnabled", call0<&MenuItem::isEnabled>},
      {"setEnabled", call1<bool, &MenuItem::setEnabled>}}},
    {"Touch", "cc.Touch", "cc.Ref", typeid(Touch),
     {{"new", touch_new}, {"setTouchInfo", touch_setTouchInfo}, {"getId", call0<&Touch::getId>}}},
    {"Event", "cc.Event", "cc.Ref", typeid(Event),
     {{"getType", call0<&Event::getType>},
      {"isStopped", call0<&Event::isStopped>},
      {"stopPropagation", call0<&Event::stopPropagation>}}},
    {"EventCustom", "cc.EventCustom", "cc.Event", typeid(EventCustom),
     {{"new", eventCustom_new}, {"getEventName", call0<&EventCustom::getEventName>}}},
    {"Action", "cc.Action", "cc.Ref", typeid(Action),
     {{"getTag", call0<&Action::getTag>},
      {"setTag", call1<int, &Action::setTag>},
      {"getTarget", call0<&Action::getTarget>},
      {"isDone", call0<&Action::isDone>}}},
    {"FiniteTimeAction", "cc.FiniteTimeAction", "cc.Action", typeid(FiniteTimeAction),
     {{"getDuration", call0<&FiniteTimeAction::getDuration>}}},
    {"ActionInstant", "cc.ActionInstant", "cc.FiniteTimeAction", typeid(ActionInstant), {}},
    {"CallFunc", "cc.CallFunc", "cc.ActionInstant", typeid(CallFunc), {}},
};

} // namespace

int register_generated_core_module(lua_State* L) {
    register_generated_classes(L, "cc", coreClasses);
    register_generated_core_service_classes(L);
    register_generated_core_scene_classes(L);
    return 1;
}
