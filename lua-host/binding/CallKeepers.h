#pragma once

// What keeps a bound object alive when it has no count of its own: a row per such class names the
// engine objects whose end would end it, and a binding that reads one holds those for the call
// (hold_for_call), as it holds an engine object itself. An object of a class without a row is
// marked in use for the call (CallHolds::use): when Lua owns it, a collector the script calls
// then deletes nothing. Every bound class that is not a Ref:
//
//   PhysicsWorld                    row: its scene, which deletes it
//   PhysicsJoint (Pin, Distance)    row: its two bodies (either deletes it) and its world's scene
//   PhysicsContactPreSolve/PostSolve  none: made for one handler call, which encloses every
//                                   binding called on them; a kept value ends with its identity
//   AABB, OBB, Ray, PolygonInfo, AutoPolygon, Properties, WebSocket
//                                   none: owned by their Lua value, which the call's stack keeps
//                                   from the garbage collector; in use, a script's call of the
//                                   collector leaves them
//   Bundle3D                        none: no binding reads one
//   Application, FileUtils, UserDefault, SimpleAudioEngine, AudioEngine, ScriptHandlerMgr,
//   CSLoader, ActionTimelineCache   none: live as long as the program
//   AudioProfile                    none: kept by the audio engine for the program's life
//
// A class bound later without a count gets its row here.

#include <type_traits>
#include <utility>

#include "engine/2d/Scene.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "lua-host/binding/CallHolds.h"

namespace cocos2d::binding {

// The rows: each holds, through `hold`, the engine objects the object's life depends on.
inline void hold_keepers(const PhysicsWorld& world) {
    CallHolds::hold(world.getScene());
}

inline void hold_keepers(const PhysicsJoint& joint) {
    CallHolds::hold(joint.getBodyA());
    CallHolds::hold(joint.getBodyB());
    if (const PhysicsWorld* world = joint.getWorld())
        hold_keepers(*world);
}

namespace keepers_detail {
template <class T, class = void>
struct has_row : std::false_type {};
template <class T>
struct has_row<T, std::void_t<decltype(hold_keepers(std::declval<const T&>()))>> : std::true_type {};
} // namespace keepers_detail

// Holds `object` for the call when it is an engine object, otherwise what keeps it alive by its
// row; an object of a class without a row is marked in use.
template <class T>
void hold_for_call(T* object) {
    if (!object)
        return;
    if constexpr (std::is_base_of_v<Ref, std::remove_cv_t<T>>)
        CallHolds::hold(const_cast<std::remove_cv_t<T>*>(object));
    else if constexpr (keepers_detail::has_row<std::remove_cv_t<T>>::value)
        hold_keepers(*object);
    else
        CallHolds::use(object);
}

} // namespace cocos2d::binding
