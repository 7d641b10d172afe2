#include "manual/core/DrawingExtensions.h"

#include <string>

#include <tolua++.h>

#include "engine/2d/Label.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "lua-host/conversions/TextRecordConversions.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// The text form's argument checks, tolua++'s own: the class table, then text, font file (each a
// string, a number or nil), size (a number or a numeric string) [, dimensions table
// [, horizontal [, vertical alignment]]].
bool is_text_form(lua_State* L) {
    tolua_Error error{};
    const int count = argument_count(L);
    return count >= 3 && count <= 6 && tolua_isusertable(L, 1, "cc.Label", 0, &error) &&
           tolua_isstring(L, 2, 0, &error) && tolua_isstring(L, 3, 0, &error) && tolua_isnumber(L, 4, 0, &error) &&
           tolua_istable(L, 5, 1, &error) && tolua_isnumber(L, 6, 1, &error) && tolua_isnumber(L, 7, 1, &error);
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
    const std::string text = text_argument(L, 2, function_name(L));
    const std::string font = text_argument(L, 3, function_name(L));
    const float size = argument<float>(L, 4);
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
