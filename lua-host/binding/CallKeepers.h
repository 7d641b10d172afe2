#pragma once

// How an object a binding reads stays alive until the call returns when it has no count of its
// own. Every such class that a binding reads is declared once, by a specialisation of
// `CallKeeping` deriving from one of three:
//
//   OwnedByLua       its Lua value owns it (made by `new` or handed over by a creator; its
//                    collector deletes it): the call's stack keeps the value from the garbage
//                    collector, and the call marks the object in use (CallHolds::use), so a
//                    collector the script calls meanwhile leaves it to the garbage collector.
//   LivesForProgram  a singleton or static object no script can end: the call does nothing.
//   KeptBy           others' end would end it: `hold(object)` holds them for the call
//                    (CallHolds::hold), as the call holds an engine object it reads.
//
// The primary template has no definition: reading a class that has no declaration does not
// compile (hold_for_call), and a class given a collector must be OwnedByLua (Collector.h). The
// engine's classes are declared below; a class of the binding layer next to its definition.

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

struct OwnedByLua {};
struct LivesForProgram {};
struct KeptBy {};

template <class T>
struct CallKeeping;

template <>
struct CallKeeping<PhysicsWorld> : KeptBy {
    // Its scene deletes it.
    static void hold(const PhysicsWorld& world) { CallHolds::hold(world.getScene()); }
};
template <>
struct CallKeeping<PhysicsJoint> : KeptBy {
    // Either body deletes it, and so does its world, which its scene deletes.
    static void hold(const PhysicsJoint& joint) {
        CallHolds::hold(joint.getBodyA());
        CallHolds::hold(joint.getBodyB());
        if (const PhysicsWorld* world = joint.getWorld())
            CallKeeping<PhysicsWorld>::hold(*world);
    }
};
template <>
struct CallKeeping<PhysicsJointPin> : CallKeeping<PhysicsJoint> {};
template <>
struct CallKeeping<PhysicsJointDistance> : CallKeeping<PhysicsJoint> {};
// Made for one handler call, which encloses every binding called on them (the script cannot end
// the call it runs in); a value the script keeps ends with its identity, so a later read finds
// nothing.
template <>
struct CallKeeping<PhysicsContactPreSolve> : KeptBy {
    static void hold(const PhysicsContactPreSolve&) {}
};
template <>
struct CallKeeping<PhysicsContactPostSolve> : KeptBy {
    static void hold(const PhysicsContactPostSolve&) {}
};

template <>
struct CallKeeping<AABB> : OwnedByLua {};
template <>
struct CallKeeping<OBB> : OwnedByLua {};
template <>
struct CallKeeping<Ray> : OwnedByLua {};
template <>
struct CallKeeping<PolygonInfo> : OwnedByLua {};
template <>
struct CallKeeping<AutoPolygon> : OwnedByLua {};
template <>
struct CallKeeping<Properties> : OwnedByLua {};
// A raw "cc.Vec3" array: no class registers the type, so only nil reads; were one made, its Lua
// value would own it.
template <>
struct CallKeeping<Vec3> : OwnedByLua {};

template <>
struct CallKeeping<Application> : LivesForProgram {};
template <>
struct CallKeeping<FileUtils> : LivesForProgram {};
template <>
struct CallKeeping<UserDefault> : LivesForProgram {};
template <>
struct CallKeeping<CocosDenshion::SimpleAudioEngine> : LivesForProgram {};
template <>
struct CallKeeping<cocostudio::timeline::ActionTimelineCache> : LivesForProgram {};
// The engine's default profile, a static object; end() only gives it its first values back.
template <>
struct CallKeeping<experimental::AudioProfile> : LivesForProgram {};

namespace keepers_detail {
template <class T, class = void>
struct declared : std::false_type {};
template <class T>
struct declared<T, std::void_t<decltype(sizeof(CallKeeping<T>))>> : std::true_type {};
} // namespace keepers_detail

// Whether `T` is declared, and how (false when it is not declared).
template <class T>
inline constexpr bool has_call_keeping = keepers_detail::declared<T>::value;
template <class T, class Kind>
constexpr bool declared_as() {
    if constexpr (has_call_keeping<T>)
        return std::is_base_of_v<Kind, CallKeeping<T>>;
    else
        return false;
}
template <class T, class Kind>
inline constexpr bool call_keeping_is = declared_as<T, Kind>();

// Holds `object` for the call when it is an engine object, otherwise what its declaration says.
template <class T>
void hold_for_call(T* object) {
    using C = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Ref, C>) {
        CallHolds::hold(const_cast<C*>(object));
    } else {
        static_assert(has_call_keeping<C>,
                      "a bound class without a count needs a CallKeeping<C> declaration (OwnedByLua, "
                      "LivesForProgram or KeptBy with hold), see lua-host/binding/CallKeepers.h");
        if constexpr (has_call_keeping<C>) {
            static_assert(
                call_keeping_is<C, OwnedByLua> + call_keeping_is<C, LivesForProgram> + call_keeping_is<C, KeptBy> == 1,
                "a CallKeeping declaration derives from exactly one of OwnedByLua, LivesForProgram, KeptBy");
            if (!object)
                return;
            if constexpr (call_keeping_is<C, OwnedByLua>)
                CallHolds::use(object);
            else if constexpr (call_keeping_is<C, KeptBy>)
                CallKeeping<C>::hold(*object);
        }
    }
}

} // namespace cocos2d::binding
