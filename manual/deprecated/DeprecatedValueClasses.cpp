// "CCPoint", "CCRect" and "CCSize": constructors of the old value classes, which answer plain
// tables ({x, y}, {x, y, width, height}, {width, height}).

#include <tolua++.h>

#include "engine/math/Vec2.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/deprecated/DeprecatedClasses.h"

using namespace cocos2d;

namespace {

// The form with N numbers when the arguments are the class and N numbers; the form without
// arguments (zeros) when they are the class alone; tolua++'s error named 'new' otherwise.
template <const char* Class, int N>
int construct(lua_State* L, void (*push)(lua_State*, const float*)) {
    tolua_Error error{};
    bool numbers = tolua_isusertable(L, 1, Class, 0, &error) && tolua_isnoobj(L, N + 2, &error);
    for (int i = 0; numbers && i < N; ++i)
        numbers = tolua_isnumber(L, i + 2, 0, &error) != 0;
    float values[N] = {};
    if (numbers) {
        for (int i = 0; i < N; ++i)
            values[i] = static_cast<float>(tolua_tonumber(L, i + 2, 0));
    } else if (!tolua_isusertable(L, 1, Class, 0, &error) || !tolua_isnoobj(L, 2, &error)) {
        tolua_error(L, "#ferror in function 'new'.", &error);
    }
    push(L, values);
    return 1;
}

void push_point(lua_State* L, const float* v) {
    push_vec2(L, Vec2(v[0], v[1]));
}
void push_rectangle(lua_State* L, const float* v) {
    push_rect(L, Rect(v[0], v[1], v[2], v[3]));
}
void push_dimensions(lua_State* L, const float* v) {
    push_size(L, Size(v[0], v[1]));
}

constexpr char kCCPoint[] = "CCPoint";
constexpr char kCCRect[] = "CCRect";
constexpr char kCCSize[] = "CCSize";

int point_new(lua_State* L) {
    return construct<kCCPoint, 2>(L, push_point);
}
int rect_new(lua_State* L) {
    return construct<kCCRect, 4>(L, push_rectangle);
}
int size_new(lua_State* L) {
    return construct<kCCSize, 2>(L, push_dimensions);
}

// No CCPoint user data is ever made; the collector keeps the class's shape.
int point_collect(lua_State* L) {
    delete static_cast<Vec2*>(toluafix_take_owned_object(L, 1, "CCPoint"));
    return 0;
}

template <lua_CFunction New>
struct Constructors {
    static constexpr cocos2d::binding::FunctionRow rows[] = {
        {"new", cocos2d::binding::guarded<New>},
        {"new_local", cocos2d::binding::guarded<New>},
        {".call", cocos2d::binding::guarded<New>},
    };
};

} // namespace

void register_ccpoint_class(lua_State* L) {
    register_old_class(L, "CCPoint", "", Constructors<point_new>::rows, point_collect);
}

void register_ccrect_class(lua_State* L) {
    register_old_class(L, "CCRect", "", Constructors<rect_new>::rows);
}

void register_ccsize_class(lua_State* L) {
    register_old_class(L, "CCSize", "", Constructors<size_new>::rows);
}
