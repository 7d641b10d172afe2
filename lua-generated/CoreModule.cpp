// The "cc" classes of the engine's core, with the few methods scripts and tests use.

#include "engine/2d/ActionInstant.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Types.h"
#include "engine/base/data/Vector.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/Touch.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"
#include "lua-host/tolua/ScriptReferences.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// ref:retain() and ref:release(): the script's own references, so that a release it was never
// owed cannot free an object the engine still holds.
int ref_retain(lua_State* L) {
    // The count check runs before the receiver is read, so retain takes no arguments beyond its
    // receiver.
    check_count(L, 0, function_name(L));
    retainForScript(receiver<Ref>(L));
    return 0;
}

// Pairs with ref_retain and checks the count the same way.
int ref_release(lua_State* L) {
    check_count(L, 0, function_name(L));
    // Unlike retainForScript, releaseForScript also receives the state and the calling function's
    // name.
    releaseForScript(L, receiver<Ref>(L), function_name(L));
    return 0;
}

// ref:getReferenceCount(): the references the script can account for, so not those that calls in
// progress hold on their receivers (this call's own among them).
int ref_getReferenceCount(lua_State* L) {
    // Checked before the receiver is read, like retain and release.
    check_count(L, 0, function_name(L));
    const Ref* self = receiver<Ref>(L);
    // For example, if the raw count is 3 and the only call hold on the object is this call's own,
    // CallHolds::heldOn returns 1 and the script sees 2.
    lua_pushnumber(L, self->getReferenceCount() - CallHolds::heldOn(self));
    return 1;
}

// node:addChild(child [, localZOrder [, tag]])
int node_addChild(lua_State* L) {
    // count is the number of arguments after the receiver, bounded to 1 to 3 by the first two
    // limits. It selects which addChild overload runs below.
    const int count = check_count(L, 1, 3, 1, function_name(L));
    Node* self = receiver<Node>(L);
    // The child sits at index 2 because the receiver takes index 1.
    Node* child = argument<Node*>(L, 2);
    // A null child is refused with an invalid-arguments error before any addChild call sees it.
    if (!child)
        return raise_invalid_arguments(L, function_name(L));
    // node:addChild(c) uses the one-argument form. node:addChild(c, 5) has a count of 2 and passes
    // localZOrder 5. node:addChild(c, 5, 7) also passes tag 7, read from index 4.
    if (count == 1)
        self->addChild(child);
    else if (count == 2)
        self->addChild(child, argument<int>(L, 3));
    else
        self->addChild(child, argument<int>(L, 3), argument<int>(L, 4));
    return 0;
}

// The Ref rows go through guarded<> with the hand-written functions above. Most other rows bind a
// member directly through method<>. getChildren picks the non-const overload that returns
// Vector<Node*>&. Sprite.create lists the file-path form and then the no-argument form for
// by_count. Touch.new and EventCustom.new go through autoreleased_new; EventCustom's takes the
// event name. cc.Ref has no parent, and the other rows build on it.
const GeneratedClass coreClasses[] = {
    {"Ref",
     "cc.Ref",
     "",
     typeid(Ref),
     {{"retain", guarded<ref_retain>},
      {"release", guarded<ref_release>},
      {"getReferenceCount", guarded<ref_getReferenceCount>}}},
    {"Node",
     "cc.Node",
     "cc.Ref",
     typeid(Node),
     {{"create", method<&Node::create>},
      {"addChild", guarded<node_addChild>},
      {"getChildren", method<overload<Vector<Node*>&()>(&Node::getChildren)>},
      {"getChildrenCount", method<&Node::getChildrenCount>},
      {"getChildByName", method<&Node::getChildByName>},
      {"getParent", method<&Node::getParent>},
      {"removeFromParent", method<&Node::removeFromParent>},
      {"removeAllChildren", method<&Node::removeAllChildren>},
      {"getTag", method<&Node::getTag>},
      {"setTag", method<&Node::setTag>},
      {"getName", method<&Node::getName>},
      {"setName", method<&Node::setName>},
      {"setRotation", method<&Node::setRotation>},
      {"getRotation", method<&Node::getRotation>},
      {"getRotationQuat", method<&Node::getRotationQuat>},
      {"getBoundingBox", method<&Node::getBoundingBox>},
      {"isVisible", method<&Node::isVisible>},
      {"setVisible", method<&Node::setVisible>},
      {"isRunning", method<&Node::isRunning>},
      {"getUserObject", method<&Node::getUserObject>},
      {"setUserObject", method<&Node::setUserObject>}}},
    // A type scripts name and cast to. Strings themselves reach scripts as text inside containers
    // and as the old interface's "CCString" (which derives from this), so none is pushed as it.
    {"String", "cc.String", "cc.Ref", typeid(__String), {}, false},
    {"Scene", "cc.Scene", "cc.Node", typeid(Scene), {{"create", method<&Scene::create>}}},
    {"Layer", "cc.Layer", "cc.Node", typeid(Layer), {{"create", method<&Layer::create>}}},
    {"Sprite",
     "cc.Sprite",
     "cc.Node",
     typeid(Sprite),
     {{"create", by_count<Method<overload<Sprite*(const std::string&)>(&Sprite::create)>,
                          Method<overload<Sprite*()>(&Sprite::create)>>},
      {"getFileName", method<&Sprite::getFileName>}}},
    {"Menu",
     "cc.Menu",
     "cc.Layer",
     typeid(Menu),
     {{"create", method<&Menu::create>},
      {"setEnabled", method<&Menu::setEnabled>},
      {"isEnabled", method<&Menu::isEnabled>}}},
    {"MenuItem",
     "cc.MenuItem",
     "cc.Node",
     typeid(MenuItem),
     {{"create", method<overload<MenuItem*()>(&MenuItem::create)>},
      {"activate", method<&MenuItem::activate>},
      {"isEnabled", method<&MenuItem::isEnabled>},
      {"setEnabled", method<&MenuItem::setEnabled>},
      {"isSelected", method<&MenuItem::isSelected>}}},
    {"Touch",
     "cc.Touch",
     "cc.Ref",
     typeid(Touch),
     {{"new", method<&autoreleased_new<Touch>>},
      {"setTouchInfo", method<&Touch::setTouchInfo>},
      {"getId", method<&Touch::getId>}}},
    {"Event",
     "cc.Event",
     "cc.Ref",
     typeid(Event),
     {{"getType", method<&Event::getType>},
      {"isStopped", method<&Event::isStopped>},
      {"stopPropagation", method<&Event::stopPropagation>}}},
    {"EventCustom",
     "cc.EventCustom",
     "cc.Event",
     typeid(EventCustom),
     {{"new", method<&autoreleased_new<EventCustom, const std::string&>>},
      {"getEventName", method<&EventCustom::getEventName>}}},
    {"Action",
     "cc.Action",
     "cc.Ref",
     typeid(Action),
     {{"getTag", method<&Action::getTag>},
      {"setTag", method<&Action::setTag>},
      {"getTarget", method<&Action::getTarget>},
      {"isDone", method<&Action::isDone>}}},
    {"FiniteTimeAction",
     "cc.FiniteTimeAction",
     "cc.Action",
     typeid(FiniteTimeAction),
     {{"getDuration", method<&FiniteTimeAction::getDuration>}}},
    {"ActionInstant", "cc.ActionInstant", "cc.FiniteTimeAction", typeid(ActionInstant), {}},
    {"CallFunc", "cc.CallFunc", "cc.ActionInstant", typeid(CallFunc), {}},
};

} // namespace

// coreClasses is registered first, and it defines cc.Ref, cc.Node, cc.Event, cc.Action and
// cc.FiniteTimeAction, which the later tables name as parents or repeat to add methods. Then each
// sub-table is registered in a fixed order, ending with animation.
int register_generated_core_module(lua_State* L) {
    register_generated_classes(L, "cc", coreClasses);
    register_generated_core_service_classes(L);
    register_generated_core_scene_classes(L);
    register_generated_core_event_classes(L);
    register_generated_core_action_classes(L);
    register_generated_core_menu_classes(L);
    register_generated_core_drawing_classes(L);
    register_generated_core_platform_classes(L);
    register_generated_core_animation_classes(L);
    // The sub-registrars' results are discarded, and this returns the constant 1.
    return 1;
}
