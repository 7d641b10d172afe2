#pragma once

// How an object a binding reads stays alive until the call returns when it has no count of its
// own. Every such class that a binding reads is declared once, by the one of three constants that
// names it:
//
//   owned_by_lua<C>       its Lua value owns it (made by `new` or handed over by a creator; its
//                         collector deletes it): the call's stack keeps the value from the garbage
//                         collector, and the call marks the object in use (CallHolds::use), so a
//                         collector the script calls meanwhile leaves it to the garbage collector.
//   lives_for_program<C>  a singleton or static object no script can end: the call does nothing.
//   kept_by<C>            others' end would end it: `hold_keepers(object)` (an overload for C or a
//                         base of it) holds them for the call (CallHolds::hold), as the call holds
//                         an engine object it reads.
//
// Reading a class that no constant names, or that two name, does not compile (hold_for_call), and
// a class given a collector must be owned_by_lua (Collector.h): tests/compile-fail/ shows both.
// The engine's classes are listed below; a class of the binding layer is declared next to its
// definition, by a specialisation (template <> inline constexpr bool owned_by_lua<LuaWebSocket> =
// true).

#include <type_traits>

#include "engine/2d/Scene.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "lua-host/binding/CallHolds.h"

namespace CocosDenshion {
class SimpleAudioEngine;
}
namespace cocostudio::timeline {
class ActionTimelineCache;
}
namespace cocos2d {
class AABB;
class Application;
class AutoPolygon;
class FileUtils;
class OBB;
class PhysicsContactPostSolve;
class PhysicsContactPreSolve;
class PolygonInfo;
class Properties;
class Ray;
class UserDefault;
class Vec3;
namespace experimental {
struct AudioProfile;
}
} // namespace cocos2d

namespace cocos2d::binding {

template <class T, class... Classes>
inline constexpr bool one_of = (std::is_same_v<T, Classes> || ...);

// A raw "cc.Vec3" array: no class registers the type, so only nil reads; were one made, its Lua
// value would own it.
template <class T>
inline constexpr bool owned_by_lua = one_of<T, AABB, OBB, Ray, PolygonInfo, AutoPolygon, Properties, Vec3>;

// The engine's default profile is a static object; end() only gives it its first values back.
template <class T>
inline constexpr bool lives_for_program =
    one_of<T, Application, FileUtils, UserDefault, CocosDenshion::SimpleAudioEngine,
           cocostudio::timeline::ActionTimelineCache, experimental::AudioProfile>;

template <class T>
inline constexpr bool kept_by = one_of<T, PhysicsWorld, PhysicsJoint, PhysicsJointPin, PhysicsJointDistance,
                                       PhysicsContactPreSolve, PhysicsContactPostSolve>;

// Its scene deletes it.
inline void hold_keepers(const PhysicsWorld& world) {
    CallHolds::hold(world.getScene());
}
// Either body deletes it, and so does its world, which its scene deletes.
inline void hold_keepers(const PhysicsJoint& joint) {
    CallHolds::hold(joint.getBodyA());
    CallHolds::hold(joint.getBodyB());
    if (const PhysicsWorld* world = joint.getWorld())
        hold_keepers(*world);
}
// Made for one handler call, which encloses every binding called on them (the script cannot end
// the call it runs in); a value the script keeps ends with its identity, so a later read finds
// nothing.
inline void hold_keepers(const PhysicsContactPreSolve&) {}
inline void hold_keepers(const PhysicsContactPostSolve&) {}

// Holds `object` for the call when it is an engine object, otherwise what its declaration says.
template <class T>
void hold_for_call(T* object) {
    using C = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Ref, C>) {
        CallHolds::hold(const_cast<C*>(object));
    } else {
        static_assert(owned_by_lua<C> + lives_for_program<C> + kept_by<C> == 1,
                      "a bound class without a count is declared by exactly one of owned_by_lua, "
                      "lives_for_program and kept_by, see lua-host/binding/CallKeepers.h");
        if (!object)
            return;
        if constexpr (owned_by_lua<C>)
            CallHolds::use(object);
        else if constexpr (kept_by<C>)
            hold_keepers(*object);
    }
}

} // namespace cocos2d::binding
