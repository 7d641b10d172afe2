/*
 * Defines the engine's shared macros: an assertion that hands failures to reportAssertFailure,
 * null-checked retain, release and delete helpers, a two-phase create() factory, std::bind
 * shortcuts for member callbacks, copy deletion, logging and namespace helpers. The statement-like
 * macros wrap their body in do { } while (0), so each expands to one statement that takes the
 * caller's semicolon and nests under an unbraced if/else. The pointer macros evaluate their
 * argument more than once and assign to it, so pass a plain variable, not an expression with side
 * effects.
 */
#pragma once

#include "engine/base/Log.h"

#include <functional>
#include <new>

// A failed assertion is offered to the installed script engine first (so a script caller gets
// a script error); otherwise it is logged and handed to the replaceable failure action.
#define CCASSERT(cond, msg)                                                                                            \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::cocos2d::reportAssertFailure(#cond, (msg), __FILE__, __LINE__);                                          \
    } while (0)

// Null is skipped, so an optional pointer can be passed without a check; otherwise the count must
// already be above zero or retain's assertion fires.
#define CC_SAFE_RETAIN(p)                                                                                              \
    do {                                                                                                               \
        if (p)                                                                                                         \
            (p)->retain();                                                                                             \
    } while (0)
// The variable keeps its value, so if this drops the last reference it points at a destroyed
// object afterwards; use CC_SAFE_RELEASE_NULL when the variable stays in use.
#define CC_SAFE_RELEASE(p)                                                                                             \
    do {                                                                                                               \
        if (p)                                                                                                         \
            (p)->release();                                                                                            \
    } while (0)
// Releases and clears in one step; a null pointer is left untouched and nothing is released.
#define CC_SAFE_RELEASE_NULL(p)                                                                                        \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            (p)->release();                                                                                            \
            (p) = nullptr;                                                                                             \
        }                                                                                                              \
    } while (0)
// For objects from plain new; delete of null is already a no-op in C++, so no check is needed
// before it, and p is always set to null.
#define CC_SAFE_DELETE(p)                                                                                              \
    do {                                                                                                               \
        delete (p);                                                                                                    \
        (p) = nullptr;                                                                                                 \
    } while (0)
// Must pair with new[]; deleting an array with plain delete, or a single object with delete[], is
// undefined behaviour.
#define CC_SAFE_DELETE_ARRAY(p)                                                                                        \
    do {                                                                                                               \
        delete[](p);                                                                                                   \
        (p) = nullptr;                                                                                                 \
    } while (0)
// A bare if rather than a do-while wrapper, because a break inside do { } while (0) would only
// leave that wrapper; it must sit directly inside the loop or switch it is meant to leave.
#define CC_BREAK_IF(cond)                                                                                              \
    if (cond)                                                                                                          \
    break

// Two-phase construction: allocate, init(), hand the creator's reference to the pool.
#define CREATE_FUNC(TYPE)                                                                                              \
    static TYPE* create() {                                                                                            \
        TYPE* created = new (std::nothrow) TYPE();                                                                     \
        if (created && created->init()) {                                                                              \
            created->autorelease();                                                                                    \
            return created;                                                                                            \
        }                                                                                                              \
        delete created;                                                                                                \
        return nullptr;                                                                                                \
    }

// The bound target is a copied raw pointer and is not retained, so the callback does not keep its
// target alive. ##__VA_ARGS__ drops the comma when no extra arguments are given; extra arguments
// are bound after the placeholders.
#define CC_CALLBACK_0(selector, target, ...) std::bind(&selector, target, ##__VA_ARGS__)
// CC_CALLBACK_1(Foo::onEvent, this) yields a callable f where f(x) calls this->onEvent(x).
#define CC_CALLBACK_1(selector, target, ...) std::bind(&selector, target, std::placeholders::_1, ##__VA_ARGS__)
// Same with two forwarded arguments, for handlers taking two parameters.
#define CC_CALLBACK_2(selector, target, ...)                                                                           \
    std::bind(&selector, target, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)

// The caller supplies the final semicolon. Declaring the copy operations, even as deleted, also
// suppresses the implicit move constructor and move assignment.
#define CC_DISALLOW_COPY_AND_ASSIGN(TYPE)                                                                              \
    TYPE(const TYPE&) = delete;                                                                                        \
    TYPE& operator=(const TYPE&) = delete

// Always compiled in; the format string is checked against its arguments through the printf
// attribute on log.
#define CCLOG(...) ::cocos2d::log(__VA_ARGS__)

// NS_CC_BEGIN and NS_CC_END must be used as a pair; USING_NS_CC brings every cocos2d name into the
// current scope.
#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d
