#include "manual/core/DrawingExtensions.h"

#include <string>

#include <tolua++.h>

#include "engine/2d/Label.h"
#include "lua-host/ScalarConversions.h"
#include "lua-host/TextRecordConversions.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

bool is_text_or_nil(lua_State* L, int index) {
    return lua_isnil(L, index) || lua_type(L, index) == LUA_TSTRING;
}

bool is_absent_or(lua_State* L, int index, int type) {
    return lua_isnone(L, index) || lua_type(L, index) == type;
}

// The text form's argument checks: the class table, then text, font file, size
// [, dimensions [, horizontal [, vertical alignment]]].
bool is_text_form(lua_State* L) {
    tolua_Error error{};
    const int count = argument_count(L);
    return count >= 3 && count <= 6 && tolua_isusertable(L, 1, "cc.Label", 0, &error) && is_text_or_nil(L, 2) &&
           is_text_or_nil(L, 3) && lua_type(L, 4) == LUA_TNUMBER && is_absent_or(L, 5, LUA_TTABLE) &&
           is_absent_or(L, 6, LUA_TNUMBER) && is_absent_or(L, 7, LUA_TNUMBER);
}

// An alignment argument (absent: `fallback`); only 0, 1 and 2 name an alignment.
template <class Alignment>
Alignment alignment_argument(lua_State* L, int index, int fallback) {
    int value = fallback;
    if (!lua_isnone(L, index) && !read_int32(L, index, &value, function_name(L)))
        value = fallback;
    if (value < 0 || value > 2)
        raise_out_of_range(L, function_name(L), index - 1, value);
    return static_cast<Alignment>(value);
}

int create_from_text(lua_State* L) {
    const std::string text = lua_isnil(L, 2) ? std::string() : lua_tostring(L, 2);
    const std::string font = lua_isnil(L, 3) ? std::string() : lua_tostring(L, 3);
    const float size = float(lua_tonumber(L, 4));
    Size dimensions = Size::ZERO;
    if (lua_istable(L, 5))
        read_size(L, 5, &dimensions, function_name(L));
    const auto horizontal = alignment_argument<TextHAlignment>(L, 6, 0);
    const auto vertical = alignment_argument<TextVAlignment>(L, 7, 0);
    push_value(L, Label::createWithTTF(text, font, size, dimensions, horizontal, vertical));
    return 1;
}

// cc.Label:createWithTTF(configuration, text [, horizontal alignment [, maximum line width]])
int create_from_config(lua_State* L) {
    check_count(L, 2, 4, 2, function_name(L), kCountC);
    TTFConfig config;
    std::string text;
    if (!read_ttf_config(L, 2, &config, function_name(L)) || !read_std_string(L, 3, &text, function_name(L)))
        return 0;
    const auto horizontal = alignment_argument<TextHAlignment>(L, 4, 1);
    int maxLineWidth = 0;
    if (!lua_isnone(L, 5) && !read_int32(L, 5, &maxLineWidth, function_name(L)))
        maxLineWidth = 0;
    push_value(L, Label::createWithTTF(config, text, horizontal, maxLineWidth));
    return 1;
}

// The one createWithTTF: the text form when its checks pass, the configuration form otherwise.
int createWithTTF(lua_State* L) {
    return is_text_form(L) ? create_from_text(L) : create_from_config(L);
}

const FunctionRow labelRows[] = {{"createWithTTF", guarded<createWithTTF>}};

} // namespace

void extend_Label(lua_State* L) {
    extend_class(L, "cc.Label", labelRows);
}
