/*
 * Gives Lua scripts on cc.Layer touch, keyboard and accelerometer switches, and stores them as a
 * __Dictionary in the layer's user object. Each setter writes its setting there first. It then
 * builds an engine event listener whose callbacks wrap each event in a script-data record and send
 * it to the script engine. The listener goes into the same dictionary under its own key, so the
 * next setter or unregister call can take it off the dispatcher. Changing touch mode, priority or
 * swallowing rebuilds the touch listener while touch is on. Registering a handler builds no
 * listener; only the matching enabled setter does.
 */
#include "manual/core/CoreExtensions.h"

#include <tolua++.h>

#include "engine/2d/Layer.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/Types.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerAcceleration.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerTouch.h"
#include "engine/platform/Device.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Dictionary keys. touchEnabled, keyboardEnabled and accelerometerEnabled hold __Bool values;
// touchMode, priority and swallowTouches hold __Integer values; the listener keys hold the
// listeners the setters built.
const char* const kTouchEnabled = "touchEnabled";
const char* const kTouchMode = "touchMode";
const char* const kSwallowTouches = "swallowTouches";
const char* const kPriority = "priority";
const char* const kAllAtOnceListener = "touchListenerAllAtOnce";
const char* const kOneByOneListener = "touchListenerOneByOne";
const char* const kKeyboardEnabled = "keyboardEnabled";
const char* const kKeyboardListener = "keyboardListener";
const char* const kAccelerometerEnabled = "accelerometerEnabled";
const char* const kAccelerometerListener = "accListener";

// The layer's input settings: its user object. Setters attach a new one when the layer has
// none; a user object a script set to something else is left alone, and then the layer has no
// input settings (setters change nothing, getters answer nothing).
__Dictionary* settings(Layer* layer, bool create) {
    Ref* userObject = layer->getUserObject();
    if (!userObject && create) {
        userObject = __Dictionary::create();
        layer->setUserObject(userObject);
    }
    // dynamic_cast gives null when the user object is not a __Dictionary, and every caller stops
    // on that null.
    return dynamic_cast<__Dictionary*>(userObject);
}

// A __Bool gives its own value and an __Integer counts as true when non-zero, which is how
// swallowTouches is stored; a missing key or any other type reads false.
bool flag(__Dictionary* dictionary, const char* key) {
    Ref* value = dictionary->objectForKey(key);
    if (auto* boxed = dynamic_cast<__Bool*>(value))
        return boxed->getValue();
    auto* number = dynamic_cast<__Integer*>(value);
    return number && number->getValue() != 0;
}

// A missing key or a non-__Integer value reads as 0, so a __Bool flag read through here is 0.
int integer(__Dictionary* dictionary, const char* key) {
    auto* number = dynamic_cast<__Integer*>(dictionary->objectForKey(key));
    return number ? number->getValue() : 0;
}

// The object under `key` cast to T, or null when the key is absent or holds another type.
template <class T>
T* stored(__Dictionary* dictionary, const char* key) {
    return dynamic_cast<T*>(dictionary->objectForKey(key));
}

// Wraps a script-data record in a ScriptEvent of `kind` and returns the script engine's answer.
int send(ScriptEventKind kind, void* record) {
    ScriptEvent event(kind, record);
    return ScriptEngineManager::sendEventToScript(event);
}

// Touch codes used below: 0 began, 1 moved, 2 ended, 3 cancelled. The Event argument is not passed
// on.
int sendLayerTouchEvent(Layer* layer, int code, Touch* touch, Event*) {
    TouchScriptData record(code, layer, touch);
    return send(ScriptEventKind::Touch, &record);
}

int sendLayerTouchesEvent(Layer* layer, int code, const std::vector<Touch*>& touches, Event*) {
    TouchesScriptData record(code, layer, touches);
    return send(ScriptEventKind::Touches, &record);
}

// The listener for the stored mode and swallow flag, its forwarders capturing only the layer.
EventListener* makeTouchListener(Layer* layer, __Dictionary* dictionary, const char** key) {
    // Mode 0, which is also what a missing key reads as, builds an all-at-once listener; any
    // non-zero mode builds a one-by-one listener, and only that kind carries the swallow flag.
    // *key receives the dictionary key the caller stores the listener under.
    if (integer(dictionary, kTouchMode) != 0) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(flag(dictionary, kSwallowTouches));
        // The touch is claimed only when the script answers non-zero.
        listener->onTouchBegan = [layer](Touch* touch, Event* event) {
            return sendLayerTouchEvent(layer, 0, touch, event) != 0;
        };
        listener->onTouchMoved = [layer](Touch* touch, Event* event) { sendLayerTouchEvent(layer, 1, touch, event); };
        listener->onTouchEnded = [layer](Touch* touch, Event* event) { sendLayerTouchEvent(layer, 2, touch, event); };
        listener->onTouchCancelled = [layer](Touch* touch, Event* event) {
            sendLayerTouchEvent(layer, 3, touch, event);
        };
        *key = kOneByOneListener;
        return listener;
    }
    auto* listener = EventListenerTouchAllAtOnce::create();
    // Builds one callback per code, so the four phases differ only in the code they send.
    auto forwarder = [layer](int code) {
        return [layer, code](const std::vector<Touch*>& touches, Event* event) {
            sendLayerTouchesEvent(layer, code, touches, event);
        };
    };
    listener->onTouchesBegan = forwarder(0);
    listener->onTouchesMoved = forwarder(1);
    listener->onTouchesEnded = forwarder(2);
    listener->onTouchesCancelled = forwarder(3);
    *key = kAllAtOnceListener;
    return listener;
}

// Takes both stored touch listeners off the dispatcher and drops their keys. With no dispatcher,
// or with neither listener stored, it returns before touching the dictionary.
void removeTouchListeners(Layer* layer, __Dictionary* dictionary) {
    EventDispatcher* dispatcher = layer->getEventDispatcher();
    auto* allAtOnce = stored<EventListener>(dictionary, kAllAtOnceListener);
    auto* oneByOne = stored<EventListener>(dictionary, kOneByOneListener);
    if (!dispatcher || (!allAtOnce && !oneByOne))
        return;
    dispatcher->removeEventListener(allAtOnce);
    dispatcher->removeEventListener(oneByOne);
    dictionary->removeObjectForKey(kAllAtOnceListener);
    dictionary->removeObjectForKey(kOneByOneListener);
}

// The enabled flag is recorded even when no listener can be built. Any old touch listener is then
// removed before a new one is made from the current mode and swallow settings.
void setLayerTouchEnabled(Layer* layer, bool enabled) {
    __Dictionary* dictionary = layer ? settings(layer, true) : nullptr;
    if (!dictionary)
        return;
    dictionary->setObject(__Bool::create(enabled), kTouchEnabled);
    removeTouchListeners(layer, dictionary);
    if (!enabled || !layer->getEventDispatcher())
        return;
    const char* key = nullptr;
    EventListener* listener = makeTouchListener(layer, dictionary, &key);
    // A non-zero priority goes through the layer's addStageListener with that priority; 0 ties the
    // listener to the layer's place in the scene graph.
    const int priority = integer(dictionary, kPriority);
    if (priority != 0)
        layer->addStageListener(listener, priority);
    else
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    // Stored under the key makeTouchListener chose, which removeTouchListeners looks up on the
    // next change.
    dictionary->setObject(listener, key);
}

// Stores an integer setting; a change while touch is on rebuilds the touch listener at once.
void storeTouchSetting(Layer* layer, __Dictionary* dictionary, const char* key, int value) {
    // An unchanged value does nothing. Storing 0 under a missing key also does nothing, because
    // the missing key already reads as 0.
    if (integer(dictionary, key) == value)
        return;
    dictionary->setObject(__Integer::create(value), key);
    if (flag(dictionary, kTouchEnabled)) {
        // Disabling and then re-enabling rebuilds the listener from the new value; the flag ends
        // true again because the second call writes it.
        setLayerTouchEnabled(layer, false);
        setLayerTouchEnabled(layer, true);
    }
}

void removeStoredListener(Layer* layer, __Dictionary* dictionary, const char* key) {
    auto* listener = stored<EventListener>(dictionary, key);
    if (listener && layer->getEventDispatcher())
        layer->getEventDispatcher()->removeEventListener(listener);
}

// layer:registerScriptTouchHandler(handler [, isMultiTouches [, priority [, swallowTouches]]]);
// a priority that is nil or not a number is 0, as is such a mode for setTouchMode.
int registerScriptTouchHandler(lua_State* L) {
    Layer* layer = receiver<Layer>(L);
    const int count = argument_count(L);
    // Counts exclude the receiver, so count 2 means handler and isMultiTouches, the latter at
    // stack index 3. For example, registerScriptTouchHandler(f) alone gives mode 1 (one by one),
    // priority 0 and swallow 1; passing true as isMultiTouches gives mode 0 (all at once).
    const bool multiTouches = count >= 2 && lua_toboolean(L, 3);
    const int priority = count >= 3 ? plain_argument<int>(L, 4) : 0;
    const bool swallow = count >= 4 ? lua_toboolean(L, 5) : true;
    __Dictionary* dictionary = settings(layer, true);
    if (!dictionary)
        return 0;
    // Each store can rebuild the listener while touch is on, so this can rebuild up to three
    // times; touch itself is not switched on here.
    storeTouchSetting(layer, dictionary, kTouchMode, multiTouches ? 0 : 1);
    storeTouchSetting(layer, dictionary, kPriority, priority);
    storeTouchSetting(layer, dictionary, kSwallowTouches, swallow ? 1 : 0);
    replace_script_handler(L, 2, layer, ScriptHandlerKind::LayerTouch);
    return 0;
}

int unregisterScriptTouchHandler(lua_State* L) {
    Layer* layer = receiver<Layer>(L);
    // Takes the listeners off the dispatcher but leaves their dictionary entries and the
    // touchEnabled flag as they are.
    if (__Dictionary* dictionary = settings(layer, false)) {
        removeStoredListener(layer, dictionary, kAllAtOnceListener);
        removeStoredListener(layer, dictionary, kOneByOneListener);
    }
    ScriptHandlerMgr::getInstance()->unregisterScriptHandler(layer, ScriptHandlerKind::LayerTouch);
    return 0;
}

// Stores the Lua function only; a keypad or accelerometer listener exists only after
// setKeyboardEnabled or setAccelerometerEnabled builds one.
template <ScriptHandlerKind Kind>
int registerHandler(lua_State* L) {
    replace_script_handler(L, 2, receiver<Layer>(L), Kind);
    return 0;
}

// The listener key arrives as the address of its constant, so one template serves both keypad and
// accelerometer. The listener leaves the dispatcher, but its entry and the enabled flag stay.
template <ScriptHandlerKind Kind, const char* const* ListenerKey>
int unregisterHandler(lua_State* L) {
    Layer* layer = receiver<Layer>(L);
    if (__Dictionary* dictionary = settings(layer, false))
        removeStoredListener(layer, dictionary, *ListenerKey);
    ScriptHandlerMgr::getInstance()->unregisterScriptHandler(layer, Kind);
    return 0;
}

// A flag or mode getter: no value at all without settings.
template <const char* const* Key, bool IsFlag>
int getSetting(lua_State* L) {
    __Dictionary* dictionary = settings(receiver<Layer>(L), false);
    if (!dictionary)
        return 0;
    // With settings present, a missing key gives false or 0 rather than no value.
    if (IsFlag)
        lua_pushboolean(L, flag(dictionary, *Key));
    else
        lua_pushnumber(L, integer(dictionary, *Key));
    return 1;
}

int setTouchEnabled(lua_State* L) {
    // lua_toboolean makes nil and false disable; any other value enables.
    setLayerTouchEnabled(receiver<Layer>(L), lua_toboolean(L, 2));
    return 0;
}

int setTouchMode(lua_State* L) {
    Layer* layer = receiver<Layer>(L);
    // Any integer is kept as given. makeTouchListener treats every non-zero mode as one by one, so
    // getTouchMode can answer 5 while the listener is one by one.
    const int mode = plain_argument<int>(L, 2);
    if (__Dictionary* dictionary = settings(layer, true))
        storeTouchSetting(layer, dictionary, kTouchMode, mode);
    return 0;
}

int setSwallowsTouches(lua_State* L) {
    Layer* layer = receiver<Layer>(L);
    if (__Dictionary* dictionary = settings(layer, true))
        storeTouchSetting(layer, dictionary, kSwallowTouches, lua_toboolean(L, 2) ? 1 : 0);
    return 0;
}

int setKeyboardEnabled(lua_State* L) {
    Layer* layer = receiver<Layer>(L);
    const bool enabled = lua_toboolean(L, 2);
    __Dictionary* dictionary = settings(layer, true);
    if (!dictionary)
        return 0;
    // Same order as touch: record the flag, remove the old keyboard listener, and build a new one
    // only when enabling with a dispatcher present. This listener always uses scene-graph
    // priority.
    dictionary->setObject(__Bool::create(enabled), kKeyboardEnabled);
    removeStoredListener(layer, dictionary, kKeyboardListener);
    if (!enabled || !layer->getEventDispatcher())
        return 0;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
    // The keypad handler hears keys on release only.
    listener->onKeyReleased = [layer](EventKeyboard::KeyCode code, Event*) {
        // The key code goes as an int alongside the layer; the Event is dropped.
        KeypadScriptData record(static_cast<int>(code), layer);
        send(ScriptEventKind::Keypad, &record);
    };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    dictionary->setObject(listener, kKeyboardListener);
    return 0;
}

int setAccelerometerEnabled(lua_State* L) {
    Layer* layer = receiver<Layer>(L);
    const bool enabled = lua_toboolean(L, 2);
    __Dictionary* dictionary = settings(layer, true);
    if (!dictionary)
        return 0;
    dictionary->setObject(__Bool::create(enabled), kAccelerometerEnabled);
    removeStoredListener(layer, dictionary, kAccelerometerListener);
    // A static device setting, changed even when no listener can be built afterwards.
    Device::setAccelerometerEnabled(enabled);
    if (!enabled || !layer->getEventDispatcher())
        return 0;
    auto* listener = EventListenerAcceleration::create([layer](Acceleration* acceleration, Event*) {
        BasicScriptData record(layer, acceleration);
        send(ScriptEventKind::Accelerometer, &record);
    });
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    dictionary->setObject(listener, kAccelerometerListener);
    return 0;
}

// layer:setAccelerometerInterval(seconds); one that is no number is 0.
int setAccelerometerInterval(lua_State* L) {
    // The receiver is read but its result is unused; the interval is a static device setting.
    receiver<Layer>(L);
    Device::setAccelerometerInterval(plain_argument<float>(L, 2));
    return 0;
}

// The counts match each argument list after the receiver: registerScriptTouchHandler takes 1 to 4,
// the other registers and setters take one, and the unregisters and getters take none.
const FunctionRow layerRows[] = {
    {"registerScriptTouchHandler", counted_between<1, 4, registerScriptTouchHandler>},
    {"unregisterScriptTouchHandler", counted<0, unregisterScriptTouchHandler>},
    {"registerScriptKeypadHandler", counted<1, registerHandler<ScriptHandlerKind::Keypad>>},
    {"unregisterScriptKeypadHandler", counted<0, unregisterHandler<ScriptHandlerKind::Keypad, &kKeyboardListener>>},
    {"registerScriptAccelerateHandler", counted<1, registerHandler<ScriptHandlerKind::Accelerometer>>},
    {"unregisterScriptAccelerateHandler",
     counted<0, unregisterHandler<ScriptHandlerKind::Accelerometer, &kAccelerometerListener>>},
    {"setTouchEnabled", counted<1, setTouchEnabled>},
    {"isTouchEnabled", counted<0, getSetting<&kTouchEnabled, true>>},
    {"setTouchMode", counted<1, setTouchMode>},
    {"getTouchMode", counted<0, getSetting<&kTouchMode, false>>},
    {"setSwallowsTouches", counted<1, setSwallowsTouches>},
    {"isSwallowsTouches", counted<0, getSetting<&kSwallowTouches, true>>},
    {"setKeyboardEnabled", counted<1, setKeyboardEnabled>},
    {"isKeyboardEnabled", counted<0, getSetting<&kKeyboardEnabled, true>>},
    {"setAccelerometerEnabled", counted<1, setAccelerometerEnabled>},
    {"isAccelerometerEnabled", counted<0, getSetting<&kAccelerometerEnabled, true>>},
    {"setAccelerometerInterval", counted<1, setAccelerometerInterval>},
};

} // namespace

void extend_Layer(lua_State* L) {
    extend_class(L, "cc.Layer", layerRows);
}
