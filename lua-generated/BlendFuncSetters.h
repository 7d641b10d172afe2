#pragma once

// The generated setBlendFunc and getBlendFunc of the classes with a blend function:
// node:setBlendFunc({src = s, dst = d}), node:getBlendFunc(). The hand-written two-number form
// falls back on the setter for other argument counts. Written once for every such class (some
// inherit the functions, so a member pointer would name the base class).

#include "engine/math/BlendFunc.h"
#include "lua-host/BindingKit.h"

namespace generated_blend {

template <class C>
int set(lua_State* L) {
    using namespace cocos2d::binding;
    check_count(L, 1, function_name(L));
    C* self = receiver<C>(L);
    self->setBlendFunc(argument<cocos2d::BlendFunc>(L, 2));
    return 0;
}

template <class C>
int get(lua_State* L) {
    using namespace cocos2d::binding;
    check_count(L, 0, function_name(L));
    push_value(L, receiver<C>(L)->getBlendFunc());
    return 1;
}

} // namespace generated_blend

template <class C>
inline constexpr cocos2d::binding::Function generated_setBlendFunc = cocos2d::binding::guarded<generated_blend::set<C>>;

template <class C>
inline constexpr cocos2d::binding::Function generated_getBlendFunc = cocos2d::binding::guarded<generated_blend::get<C>>;
