// The old array-taking creators, added to the class tables the registry holds under the bare
// names "Animation", "Sequence", "Menu" and "LayerMultiplex".

#include <lua.hpp>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/Animation.h"
#include "engine/2d/LayerMultiplex.h"
#include "engine/2d/Menu.h"
#include "engine/base/data/Value.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "manual/core/ClassExtension.h"
#include "manual/deprecated/DeprecatedClasses.h"
#include "manual/deprecated/ToluaCall.h"

using namespace cocos2d;
using namespace deprecated;

namespace deprecated {

inline constexpr char kFiniteTimeAction[] = "FiniteTimeAction";

// The actions of createWithTwoActions are checked under the old bare type name.
template <>
inline constexpr const char* tolua_type<FiniteTimeAction> = kFiniteTimeAction;

} // namespace deprecated

namespace {

// Where the current creators are kept, for calls the old forms do not take: the create of
// "cc.Sequence" (the core bindings') and the createWithSpriteFrames of "cc.Animation".
const char* const kEarlierSequenceCreate = "deprecated.Sequence.create";
const char* const kEarlierAnimationCreate = "deprecated.Animation.createWithSpriteFrames";

bool registry_holds_table(lua_State* L, const char* name) {
    lua_getfield(L, LUA_REGISTRYINDEX, name);
    const bool present = lua_istable(L, -1);
    lua_pop(L, 1);
    return present;
}

// Keeps `function` of the class table the registry holds under `luaType`, under `key`. Taken
// before the old creator goes in: the old and the current tables may be one.
void keep_earlier(lua_State* L, const char* luaType, const char* function, const char* key) {
    lua_getfield(L, LUA_REGISTRYINDEX, luaType);
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, function);
        lua_setfield(L, LUA_REGISTRYINDEX, key);
    }
    lua_pop(L, 1);
}

// Hands the whole call to the function kept under `key`; the failed check when there is none.
int call_earlier(lua_State* L, const char* key, tolua_Error* error) {
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    if (!lua_isfunction(L, -1))
        return raise_check_failure(L, error);
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// The elements of the array that are T, in order; the others are left out.
template <class T>
Vector<T*> vector_of(__Array* array) {
    Vector<T*> out;
    array_to_object_vector(array, out);
    return out;
}

// The numbers of the array as values: strings, doubles, floats, integers and booleans; an empty
// array gives an empty vector.
ValueVector values_of(__Array* array) {
    ValueVector out;
    Ref* object = nullptr;
    CCARRAY_FOREACH(array, object) {
        if (auto* text = dynamic_cast<__String*>(object))
            out.push_back(Value(text->getCString()));
        else if (auto* number = dynamic_cast<__Double*>(object))
            out.push_back(Value(number->getValue()));
        else if (auto* single = dynamic_cast<__Float*>(object))
            out.push_back(Value(single->getValue()));
        else if (auto* integer = dynamic_cast<__Integer*>(object))
            out.push_back(Value(integer->getValue()));
        else if (auto* flag = dynamic_cast<__Bool*>(object))
            out.push_back(Value(flag->getValue()));
    }
    return out;
}

Animation* animation_with_array(__Array* frames, float delay) {
    return Animation::createWithSpriteFrames(vector_of<SpriteFrame>(frames), delay, 1);
}

Sequence* sequence_with_array(__Array* actions) {
    return Sequence::create(vector_of<FiniteTimeAction>(actions));
}

Menu* menu_with_array(__Array* items) {
    return Menu::createWithArray(vector_of<MenuItem>(items));
}

LayerMultiplex* multiplex_with_array(__Array* layers) {
    return LayerMultiplex::createWithArray(vector_of<Layer>(layers));
}

template <void (Menu::*Align)(const ValueVector&)>
void menu_align(Menu* menu, __Array* numbers) {
    (menu->*Align)(values_of(numbers));
}

constexpr char kAnimation[] = "Animation";
constexpr char kSequence[] = "Sequence";
constexpr char kMenu[] = "Menu";
constexpr char kLayerMultiplex[] = "LayerMultiplex";

// Animation:createWithSpriteFrames(array[, delay]); any other call goes to the
// createWithSpriteFrames of "cc.Animation".
int animation_create(lua_State* L) {
    tolua_Error error{};
    if (tolua_isusertable(L, 1, kAnimation, 0, &error) && tolua_isusertype(L, 2, kCCArray, 0, &error)) {
        if (tolua_isnoobj(L, 3, &error)) {
            push_result(L, animation_with_array(tolua_object<__Array>(L, 2), 0.0f));
            return 1;
        }
        if (tolua_isnumber(L, 3, 0, &error) && tolua_isnoobj(L, 4, &error)) {
            push_result(L,
                        animation_with_array(tolua_object<__Array>(L, 2), static_cast<float>(tolua_tonumber(L, 3, 0))));
            return 1;
        }
    }
    return call_earlier(L, kEarlierAnimationCreate, &error);
}

// Sequence:create(array); any other call goes to the create of "cc.Sequence".
int sequence_create(lua_State* L) {
    tolua_Error error{};
    if (tolua_isusertable(L, 1, kSequence, 0, &error) && tolua_isusertype(L, 2, kCCArray, 0, &error) &&
        tolua_isnoobj(L, 3, &error)) {
        push_result(L, sequence_with_array(tolua_object<__Array>(L, 2)));
        return 1;
    }
    return call_earlier(L, kEarlierSequenceCreate, &error);
}

// Menu.alignItemsIn...WithArray(menu, array): self is a "Menu" user type.
template <void (Menu::*Align)(const ValueVector&)>
int menu_align_with_array(lua_State* L) {
    tolua_Error error{};
    if (!tolua_isusertype(L, 1, kMenu, 0, &error) || !tolua_isusertype(L, 2, kCCArray, 0, &error) ||
        !tolua_isnoobj(L, 3, &error))
        return raise_check_failure(L, &error);
    auto* menu = tolua_object<Menu>(L, 1);
    if (!menu)
        return raise_invalid_self(L);
    menu_align<Align>(menu, tolua_object<__Array>(L, 2));
    return 0;
}

const binding::FunctionRow animationRows[] = {
    {"createWithSpriteFrames", binding::guarded<animation_create>},
};
const binding::FunctionRow sequenceRows[] = {
    {"createWithTwoActions", tolua_class_function<kSequence, &Sequence::createWithTwoActions>},
    {"create", binding::guarded<sequence_create>},
};
const binding::FunctionRow menuRows[] = {
    {"createWithArray", tolua_class_function<kMenu, &menu_with_array>},
    {"alignItemsInColumnsWithArray", binding::guarded<menu_align_with_array<&Menu::alignItemsInColumnsWithArray>>},
    {"alignItemsInRowsWithArray", binding::guarded<menu_align_with_array<&Menu::alignItemsInRowsWithArray>>},
};
const binding::FunctionRow multiplexRows[] = {
    {"createWithArray", tolua_class_function<kLayerMultiplex, &multiplex_with_array>},
};

} // namespace

void register_deprecated_extend_Animation(lua_State* L) {
    if (!registry_holds_table(L, kAnimation))
        return;
    keep_earlier(L, "cc.Animation", "createWithSpriteFrames", kEarlierAnimationCreate);
    extend_class(L, kAnimation, animationRows);
}

void register_deprecated_extend_Sequence(lua_State* L) {
    if (!registry_holds_table(L, kSequence))
        return;
    keep_earlier(L, "cc.Sequence", "create", kEarlierSequenceCreate);
    extend_class(L, kSequence, sequenceRows);
}

void register_deprecated_extend_Menu(lua_State* L) {
    extend_class(L, kMenu, menuRows);
}

void register_deprecated_extend_LayerMultiplex(lua_State* L) {
    extend_class(L, kLayerMultiplex, multiplexRows);
}
