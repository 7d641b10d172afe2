/*
 * Adds Lua-facing create, registerScriptHandler and clone to engine event-listener classes. The
 * keyboard, mouse and two touch listener classes share the ListenerFunctions template. It is
 * parameterised by a Forwarding struct that lists the class's handler kinds and installs one
 * callback per kind; each callback packs the engine arguments into a value struct and hands it,
 * with the listener, to forward(). Acceleration and custom listeners instead take their single
 * handler at create time through push_new_listener. Lua functions are kept as handler ids under
 * the listener and kind, and every registration stores the handler before the callback that uses
 * it.
 */
#include "manual/core/ListenerBindings.h"

#include <initializer_list>
#include <new>

#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventListenerAcceleration.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerMouse.h"
#include "engine/base/events/EventListenerTouch.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/handlers/ScriptEventValues.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Hands one event to the script engine: the listener's handler of `kind` with `value`.
int forward(void* listener, ScriptHandlerKind kind, void* value) {
    // BasicScriptData pairs the listener with the event's value struct. The kind, as an int,
    // selects which of the listener's handlers the engine runs, and the engine's answer is
    // returned, which TouchBegan uses.
    BasicScriptData data(listener, value);
    return LuaEngine::getInstance()->handleScriptEvent(static_cast<int>(kind), &data);
}

// Forwarding callbacks, by listener class: attach() sets the callback of one kind, capturing the
// listener and the kind; `kinds` are the class's kinds in the order clone copies them.
struct KeyboardForwarding {
    using Listener = EventListenerKeyboard;
    // The order matters only to clone, which duplicates handlers in this order.
    static constexpr std::initializer_list<ScriptHandlerKind> kinds = {ScriptHandlerKind::KeyPressed,
                                                                       ScriptHandlerKind::KeyReleased};
    static void attach(Listener* listener, ScriptHandlerKind kind) {
        auto callback = [listener, kind](EventKeyboard::KeyCode code, Event* event) {
            KeyboardListenerValue value{static_cast<int>(code), event};
            forward(listener, kind, &value);
        };
        (kind == ScriptHandlerKind::KeyPressed ? listener->onKeyPressed : listener->onKeyReleased) = callback;
    }
};

struct MouseForwarding {
    using Listener = EventListenerMouse;
    static constexpr std::initializer_list<ScriptHandlerKind> kinds = {
        ScriptHandlerKind::MouseDown, ScriptHandlerKind::MouseMove, ScriptHandlerKind::MouseScroll,
        ScriptHandlerKind::MouseUp};
    // Maps a kind to its callback member. The default case catches MouseScroll, the only listed
    // kind left, because registerScriptHandler and clone pass only kinds in `kinds`.
    static EventListenerMouse::MouseCallback& slot(Listener* listener, ScriptHandlerKind kind) {
        switch (kind) {
        case ScriptHandlerKind::MouseDown:
            return listener->onMouseDown;
        case ScriptHandlerKind::MouseUp:
            return listener->onMouseUp;
        case ScriptHandlerKind::MouseMove:
            return listener->onMouseMove;
        default:
            return listener->onMouseScroll;
        }
    }
    static void attach(Listener* listener, ScriptHandlerKind kind) {
        slot(listener, kind) = [listener, kind](EventMouse* event) {
            MouseListenerValue value{event};
            forward(listener, kind, &value);
        };
    }
};

struct TouchesForwarding {
    using Listener = EventListenerTouchAllAtOnce;
    static constexpr std::initializer_list<ScriptHandlerKind> kinds = {
        ScriptHandlerKind::TouchesBegan, ScriptHandlerKind::TouchesMoved, ScriptHandlerKind::TouchesEnded,
        ScriptHandlerKind::TouchesCancelled};
    // The default case catches TouchesCancelled, the only listed kind the cases above leave.
    static EventListenerTouchAllAtOnce::ccTouchesCallback& slot(Listener* listener, ScriptHandlerKind kind) {
        switch (kind) {
        case ScriptHandlerKind::TouchesBegan:
            return listener->onTouchesBegan;
        case ScriptHandlerKind::TouchesMoved:
            return listener->onTouchesMoved;
        case ScriptHandlerKind::TouchesEnded:
            return listener->onTouchesEnded;
        default:
            return listener->onTouchesCancelled;
        }
    }
    static void attach(Listener* listener, ScriptHandlerKind kind) {
        slot(listener, kind) = [listener, kind](const std::vector<Touch*>& touches, Event* event) {
            TouchesListenerValue value{touches, event};
            forward(listener, kind, &value);
        };
    }
};

struct TouchForwarding {
    using Listener = EventListenerTouchOneByOne;
    static constexpr std::initializer_list<ScriptHandlerKind> kinds = {
        ScriptHandlerKind::TouchBegan, ScriptHandlerKind::TouchMoved, ScriptHandlerKind::TouchEnded,
        ScriptHandlerKind::TouchCancelled};
    static void attach(Listener* listener, ScriptHandlerKind kind) {
        // TouchBegan needs a callback that returns bool, so it is built apart; the other three
        // share one signature.
        if (kind == ScriptHandlerKind::TouchBegan) {
            // The touch is claimed only when the Lua handler answers true (or a non-zero number).
            listener->onTouchBegan = [listener](Touch* touch, Event* event) {
                TouchListenerValue value{touch, event};
                return forward(listener, ScriptHandlerKind::TouchBegan, &value) != 0;
            };
            return;
        }
        auto callback = [listener, kind](Touch* touch, Event* event) {
            TouchListenerValue value{touch, event};
            forward(listener, kind, &value);
        };
        // Any kind other than Moved or Ended lands on onTouchCancelled; of the listed kinds, only
        // TouchCancelled can get here.
        if (kind == ScriptHandlerKind::TouchMoved)
            listener->onTouchMoved = callback;
        else if (kind == ScriptHandlerKind::TouchEnded)
            listener->onTouchEnded = callback;
        else
            listener->onTouchCancelled = callback;
    }
    // The swallow flag is listener state rather than a handler, so clone copies it separately;
    // only this Forwarding defines copyState.
    static void copyState(Listener* source, Listener* copy) { copy->setSwallowTouches(source->isSwallowTouches()); }
};

// Detects a static copyState member: the specialisation is chosen when &Forwarding::copyState is
// well-formed, and the false_type primary applies otherwise.
template <class Forwarding, class = void>
struct HasCopyState : std::false_type {};
template <class Forwarding>
struct HasCopyState<Forwarding, std::void_t<decltype(&Forwarding::copyState)>> : std::true_type {};

bool is_kind_of(ScriptHandlerKind kind, std::initializer_list<ScriptHandlerKind> kinds) {
    for (ScriptHandlerKind each : kinds)
        if (each == kind)
            return true;
    return false;
}

// The three functions of a listener class whose callbacks scripts set one kind at a time.
template <class Forwarding>
struct ListenerFunctions {
    using Listener = typename Forwarding::Listener;

    // Listener:create() -> the listener; no value when the engine makes none.
    static int create(lua_State* L) {
        Listener* listener = Listener::create();
        if (!listener)
            return 0;
        push_value(L, listener);
        return 1;
    }

    // listener:registerScriptHandler(handler, kind)
    static int registerScriptHandler(lua_State* L) {
        Listener* self = receiver<Listener>(L);
        // A kind read plainly (no number: 0); beyond an int it is no kind. A rejected kind keeps
        // nothing, so it takes no handler id either.
        int number = 0;
        const bool fits = entry_id_argument<int, PlainReads>(L, 3, function_name(L), &number);
        const auto kind = static_cast<ScriptHandlerKind>(number);
        if (!fits || !is_kind_of(kind, Forwarding::kinds))
            return 0;
        // The handler is stored first and the forwarding callback installed after it; calling
        // again for the same kind assigns the callback anew.
        replace_script_handler(L, 2, self, kind);
        Forwarding::attach(self, kind);
        return 0;
    }

    // listener:clone() -> a new listener calling the same Lua functions under new handler ids.
    static int clone(lua_State* L) {
        Listener* self = receiver<Listener>(L);
        // A fresh listener, not a copy: only handlers and, through copyState, the swallow flag
        // carry over.
        Listener* copy = Listener::create();
        if (!copy)
            return 0;
        ScriptHandlerMgr* handlers = ScriptHandlerMgr::getInstance();
        ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
        for (ScriptHandlerKind kind : Forwarding::kinds) {
            const int handler = handlers->findObjectHandler(self, kind);
            // A kind with no handler (id 0), or no script engine, gives 0 and is skipped, leaving
            // that callback unset on the copy. For example, a keyboard listener with only
            // KeyReleased registered clones to one where only onKeyReleased forwards.
            const int duplicate = handler && engine ? engine->duplicateHandler(handler) : 0;
            if (duplicate <= 0)
                continue;
            handlers->registerScriptHandler(copy, duplicate, kind);
            Forwarding::attach(copy, kind);
        }
        if constexpr (HasCopyState<Forwarding>::value)
            Forwarding::copyState(self, copy);
        push_value(L, copy);
        return 1;
    }

    // One row table per listener class, handed to extend_class below.
    static constexpr FunctionRow rows[] = {
        {"create", counted<0, create>},
        {"registerScriptHandler", counted<2, registerScriptHandler>},
        {"clone", counted<0, clone>},
    };
};

// The listener `make` builds around a forwarding callback that knows it before initialising,
// with the Lua function at `handlerIndex` registered for `kind`; pushed, or nil.
template <class Listener, class Make>
int push_new_listener(lua_State* L, int handlerIndex, ScriptHandlerKind kind, Make make) {
    // Built with new rather than create because the callback must capture the listener pointer
    // before init runs. A failed init deletes it here, before autorelease is ever called.
    auto* listener = new (std::nothrow) Listener();
    if (!listener || !make(listener)) {
        delete listener;
        lua_pushnil(L);
        return 1;
    }
    listener->autorelease();
    // Registration happens only after a successful init, so a failed create leaves no handler
    // behind.
    replace_script_handler(L, handlerIndex, listener, kind);
    push_value(L, listener);
    return 1;
}

// cc.EventListenerAcceleration:create(handler)
int acceleration_create(lua_State* L) {
    // Index 1 holds the class table, so the handler sits at 2.
    return push_new_listener<EventListenerAcceleration>(
        L, 2, ScriptHandlerKind::AccelerationListener, [](EventListenerAcceleration* listener) {
            return listener->init([listener](Acceleration* acceleration, Event* event) {
                AccelerationListenerValue value{acceleration, event};
                forward(listener, ScriptHandlerKind::AccelerationListener, &value);
            });
        });
}

// cc.EventListenerCustom:create(eventName, handler); a name that is not text listens for "".
int custom_create(lua_State* L) {
    // lua_isstring is also true for numbers, so a name of 5 listens for "5".
    const std::string name = lua_isstring(L, 2) ? lua_tostring(L, 2) : "";
    // name is captured by reference, which holds because make runs inside push_new_listener while
    // name is alive. The custom event itself is passed as the value, with no wrapper struct.
    return push_new_listener<EventListenerCustom>(L, 3, ScriptHandlerKind::CustomListener,
                                                  [&name](EventListenerCustom* listener) {
                                                      return listener->init(name, [listener](EventCustom* event) {
                                                          forward(listener, ScriptHandlerKind::CustomListener, event);
                                                      });
                                                  });
}

// Acceleration and custom listeners get only create, which takes the handler at once; they have no
// registerScriptHandler or clone.
const FunctionRow accelerationRows[] = {{"create", counted<1, acceleration_create>}};
const FunctionRow customRows[] = {{"create", counted<2, custom_create>}};

} // namespace

void extend_EventListenerKeyboard(lua_State* L) {
    extend_class(L, "cc.EventListenerKeyboard", ListenerFunctions<KeyboardForwarding>::rows);
}

void extend_EventListenerTouchOneByOne(lua_State* L) {
    extend_class(L, "cc.EventListenerTouchOneByOne", ListenerFunctions<TouchForwarding>::rows);
}

void extend_EventListenerTouchAllAtOnce(lua_State* L) {
    extend_class(L, "cc.EventListenerTouchAllAtOnce", ListenerFunctions<TouchesForwarding>::rows);
}

void extend_EventListenerMouse(lua_State* L) {
    extend_class(L, "cc.EventListenerMouse", ListenerFunctions<MouseForwarding>::rows);
}

void extend_EventListenerCustom(lua_State* L) {
    extend_class(L, "cc.EventListenerCustom", customRows);
}

void extend_EventListenerAcceleration(lua_State* L) {
    extend_class(L, "cc.EventListenerAcceleration", accelerationRows);
}
