#include "manual/core/DrawingExtensions.h"

#include <string>

#include <tolua++.h>

#include "engine/2d/AutoPolygon.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "manual/core/BlendFuncExtension.h"
#include "manual/core/ClassExtension.h"
#include "manual/core/ObjectArguments.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

constexpr char kPolygonType[] = "cc.PolygonInfo";

// The polygon info at `index`; null for anything else (nil included).
PolygonInfo* polygon_at(lua_State* L, int index) {
    PolygonInfo* info = nullptr;
    if (lua_isuserdata(L, index) && read_native_object(L, index, kPolygonType, &info, function_name(L)))
        return info;
    return nullptr;
}

// cc.Sprite:create([nil | file | polygon info | file, rect])
int sprite_create(lua_State* L) {
    const int count = argument_count(L);
    Sprite* sprite = nullptr;
    PolygonInfo* info = nullptr;
    Rect rect;
    if (count == 0 || (count == 1 && lua_isnil(L, 2)))
        sprite = Sprite::create();
    else if (count == 1 && lua_isstring(L, 2))
        sprite = Sprite::create(std::string(lua_tostring(L, 2)));
    else if (count == 1 && (info = polygon_at(L, 2)))
        sprite = Sprite::create(*info);
    else if (count == 2 && lua_isstring(L, 2) && read_rect(L, 3, &rect, function_name(L)))
        sprite = Sprite::create(std::string(lua_tostring(L, 2)), rect);
    else
        return raise_count(L, kCountD, function_name(L), count, 2);
    push_native_object(L, "cc.Sprite", sprite);
    return 1;
}

// The polygon argument of initWithPolygon and setPolygonInfo; anything else (nil too: the
// sprite needs a polygon) raises tolua++'s report naming `binding`.
template <const char* Binding>
const PolygonInfo& polygon_argument(lua_State* L) {
    PolygonInfo* info = polygon_at(L, 2);
    if (!info)
        raise_text(L, (std::string("invalid arguments in function '") + Binding + "'").c_str());
    return *info;
}

constexpr char kInitWithPolygon[] = "lua_cocos2dx_Sprite_initWithPolygon";
constexpr char kSetPolygonInfo[] = "lua_cocos2dx_Sprite_setPolygonInfo";
constexpr char kGeneratePolygon[] = "lua_cocos2dx_AutoPolygon_generatePolygon";

int sprite_initWithPolygon(lua_State* L) {
    Sprite* sprite = receiver<Sprite>(L);
    lua_pushboolean(L, sprite->initWithPolygon(polygon_argument<kInitWithPolygon>(L)));
    return 1;
}

int sprite_setPolygonInfo(lua_State* L) {
    Sprite* sprite = receiver<Sprite>(L);
    sprite->setPolygonInfo(polygon_argument<kSetPolygonInfo>(L));
    lua_settop(L, 1);
    return 1;
}

// batch:getDescendants() -> {sprite, ...}: a copy of the list; the sprites are not retained
// for the script (nothing would release them).
int batch_getDescendants(lua_State* L) {
    push_object_array(L, receiver<SpriteBatchNode>(L)->getDescendants(), "cc.Sprite");
    return 1;
}

// cc.AutoPolygon:generatePolygon(file [, rect [, epsilon [, threshold]]]) -> a new polygon info
// that the script owns (its collector deletes it).
int generatePolygon(lua_State* L) {
    const int count = argument_count(L);
    std::string file;
    Rect rect = Rect::ZERO;
    double epsilon = 2.0;
    double threshold = 0.05;
    const char* name = function_name(L);
    const bool read = read_std_string(L, 2, &file, name) && (count < 2 || read_rect(L, 3, &rect, name)) &&
                      (count < 3 || read_number(L, 4, &epsilon, name)) &&
                      (count < 4 || read_number(L, 5, &threshold, name));
    if (!read)
        return raise_text(L, (std::string("invalid arguments in function '") + kGeneratePolygon + "'").c_str());
    auto* info = new PolygonInfo(AutoPolygon::generatePolygon(file, rect, float(epsilon), float(threshold)));
    tolua_pushusertype(L, info, kPolygonType);
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}

void push_text(lua_State* L, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
}

// info.rect / info.filename, read and written; a write takes exactly one value.
// Scripts reach the accessors themselves (rawget(cc.PolygonInfo, ".get")), so the subject is
// checked like any receiver.
template <class Field, Field PolygonInfo::*Member, void (*Push)(lua_State*, const Field&)>
int polygon_get(lua_State* L) {
    Push(L, receiver<PolygonInfo>(L, kPolygonType)->*Member);
    return 1;
}

template <class Field, Field PolygonInfo::*Member, bool (*Read)(lua_State*, int, Field*, const char*)>
int polygon_set(lua_State* L) {
    PolygonInfo* info = receiver<PolygonInfo>(L, kPolygonType);
    if (lua_gettop(L) == 2)
        Read(L, 2, &(info->*Member), "");
    return 0;
}

// Runs `add` with the class table of `luaType` on top of the stack, when the class is registered.
template <class Add>
void with_class_table(lua_State* L, const char* luaType, Add add) {
    lua_pushstring(L, luaType);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        add();
    lua_pop(L, 1);
}

template <class T>
void set_collector(lua_State* L) {
    lua_pushstring(L, ".collector");
    lua_pushcfunction(L, collector<T>.get());
    lua_rawset(L, -3);
}

const FunctionRow spriteRows[] = {
    {"create", guarded<sprite_create>},
    {"initWithPolygon", counted<1, sprite_initWithPolygon, kCountB>},
    {"setPolygonInfo", counted<1, sprite_setPolygonInfo, kCountB>},
    blend_func_row<Sprite>,
};
const FunctionRow batchRows[] = {
    {"getDescendants", counted<0, batch_getDescendants, kCountB>},
    blend_func_row<SpriteBatchNode>,
};
const FunctionRow autoPolygonRows[] = {{"generatePolygon", counted_between<1, 4, generatePolygon, kCountC>}};

} // namespace

void extend_Sprite(lua_State* L) {
    extend_class(L, "cc.Sprite", spriteRows);
}

void extend_SpriteBatchNode(lua_State* L) {
    extend_class(L, "cc.SpriteBatchNode", batchRows);
}

void extend_AutoPolygon(lua_State* L) {
    extend_class(L, "cc.AutoPolygon", autoPolygonRows);
    with_class_table(L, "cc.AutoPolygon", [L] { set_collector<AutoPolygon>(L); });
}

void extend_PolygonInfo(lua_State* L) {
    with_class_table(L, kPolygonType, [L] {
        set_collector<PolygonInfo>(L);
        tolua_variable(L, "rect", guarded<polygon_get<Rect, &PolygonInfo::rect, push_rect>>.get(),
                       guarded<polygon_set<Rect, &PolygonInfo::rect, read_rect>>.get());
        tolua_variable(L, "filename", guarded<polygon_get<std::string, &PolygonInfo::filename, push_text>>.get(),
                       guarded<polygon_set<std::string, &PolygonInfo::filename, read_std_string>>.get());
    });
}
