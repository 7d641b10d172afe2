// The "cc" classes of the engine's input: the event dispatcher, the event listeners and the
// events they hear, with the methods scripts use to install listeners and read events.

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/events/EventAcceleration.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/events/EventListenerAcceleration.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/events/EventListenerFocus.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerMouse.h"
#include "engine/base/events/EventListenerTouch.h"
#include "engine/base/events/EventMouse.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Node and Director rows repeat those classes only to add getEventDispatcher. The dispatcher's
// methods take listeners and events as registered objects. Every listener row names
// cc.EventListener as its parent, where setEnabled, isEnabled and isRegistered live. Only
// EventListenerTouchOneByOne adds its own methods, for touch swallowing. The event rows name
// cc.Event as their parent, and cc.Event's row, with getType and stopPropagation, is in
// coreClasses. EventAcceleration and several listeners register just the type and parent. The
// Touch row adds getLocation to the Touch row in coreClasses.
const GeneratedClass eventClasses[] = {
    {"Node", "cc.Node", "cc.Ref", typeid(Node), {{"getEventDispatcher", method<&Node::getEventDispatcher>}}},
    {"Director",
     "cc.Director",
     "cc.Ref",
     typeid(Director),
     {{"getEventDispatcher", method<&Director::getEventDispatcher>}}},
    {"EventDispatcher",
     "cc.EventDispatcher",
     "cc.Ref",
     typeid(EventDispatcher),
     {{"addEventListenerWithSceneGraphPriority", method<&EventDispatcher::addEventListenerWithSceneGraphPriority>},
      {"addEventListenerWithFixedPriority", method<&EventDispatcher::addEventListenerWithFixedPriority>},
      {"removeEventListener", method<&EventDispatcher::removeEventListener>},
      {"dispatchEvent", method<&EventDispatcher::dispatchEvent>}}},
    {"EventListener",
     "cc.EventListener",
     "cc.Ref",
     typeid(EventListener),
     {{"setEnabled", method<&EventListener::setEnabled>},
      {"isEnabled", method<&EventListener::isEnabled>},
      {"isRegistered", method<&EventListener::isRegistered>}}},
    {"EventListenerKeyboard", "cc.EventListenerKeyboard", "cc.EventListener", typeid(EventListenerKeyboard), {}},
    {"EventListenerMouse", "cc.EventListenerMouse", "cc.EventListener", typeid(EventListenerMouse), {}},
    {"EventListenerTouchOneByOne",
     "cc.EventListenerTouchOneByOne",
     "cc.EventListener",
     typeid(EventListenerTouchOneByOne),
     {{"setSwallowTouches", method<&EventListenerTouchOneByOne::setSwallowTouches>},
      {"isSwallowTouches", method<&EventListenerTouchOneByOne::isSwallowTouches>}}},
    {"EventListenerTouchAllAtOnce",
     "cc.EventListenerTouchAllAtOnce",
     "cc.EventListener",
     typeid(EventListenerTouchAllAtOnce),
     {}},
    {"EventListenerCustom", "cc.EventListenerCustom", "cc.EventListener", typeid(EventListenerCustom), {}},
    {"EventListenerFocus", "cc.EventListenerFocus", "cc.EventListener", typeid(EventListenerFocus), {}},
    {"EventListenerAcceleration",
     "cc.EventListenerAcceleration",
     "cc.EventListener",
     typeid(EventListenerAcceleration),
     {}},
    {"EventKeyboard",
     "cc.EventKeyboard",
     "cc.Event",
     typeid(EventKeyboard),
     {{"getKeyCode", method<&EventKeyboard::getKeyCode>}}},
    {"EventMouse",
     "cc.EventMouse",
     "cc.Event",
     typeid(EventMouse),
     {{"getMouseEventType", method<&EventMouse::getMouseEventType>},
      {"getCursorX", method<&EventMouse::getCursorX>},
      {"getCursorY", method<&EventMouse::getCursorY>},
      {"getMouseButton", method<&EventMouse::getMouseButton>},
      {"getScrollY", method<&EventMouse::getScrollY>}}},
    {"EventTouch",
     "cc.EventTouch",
     "cc.Event",
     typeid(EventTouch),
     {{"getEventCode", method<&EventTouch::getEventCode>}}},
    {"EventAcceleration", "cc.EventAcceleration", "cc.Event", typeid(EventAcceleration), {}},
    {"Touch", "cc.Touch", "cc.Ref", typeid(Touch), {{"getLocation", method<&Touch::getLocation>}}},
};

} // namespace

// register_generated_core_module calls this after the core, service and scene tables. cc.Ref,
// cc.Event, cc.Node and cc.Director, which these rows name as parents or repeat, are first
// registered in coreClasses.
int register_generated_core_event_classes(lua_State* L) {
    // Registers the event rows into the "cc" table with the same registrar every module here uses.
    register_generated_classes(L, "cc", eventClasses);
    // The result is the constant 1.
    return 1;
}
