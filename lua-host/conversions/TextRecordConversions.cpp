/*
 * Converts label font records between engine structs and Lua tables. read_font_definition resets
 * the shadow, stroke and fill, and applies defaults for the name, size and alignments. It then
 * hands the shadow and stroke keys to read_shadow and read_stroke, whose enable flags decide which
 * defaults apply before the detail keys are read. read_ttf_config checks each key's Lua type
 * itself and falls back to fixed values. The pushers write every field back under the same keys,
 * nesting sizes and colours as subtables.
 */
#include "lua-host/conversions/TextRecordConversions.h"

#include <lua.h>

#include "engine/2d/FontDefinition.h"
#include "engine/2d/TTFConfig.h"
#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/ConversionSupport.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/ScalarConversions.h"

using namespace cocos2d;
using namespace lua_conversion;

namespace {

constexpr const char* kDefaultFontName = "Arial";
constexpr int kDefaultFontSize = 32;
constexpr float kShadowOffsetWhenEnabled = 5.0f;
// The glyph collection used when "glyphs" is not a number, kept as an int to match the truncated
// number read in the other case.
constexpr int kDefaultGlyphs = static_cast<int>(GlyphCollection::NEHE);

// The number under `key` truncated to int; `fallback` when the key is absent.
int int_field(lua_State* L, int table, const char* key, int fallback) {
    Field value(L, table, key);
    return value.isNil() ? fallback : truncate_to_int32(value.number());
}

// Stores the number under `key` when the key is present.
void read_present_number(lua_State* L, int table, const char* key, float* out) {
    // As with int_field, only nil leaves *out unchanged; any other present value is converted by
    // number().
    Field value(L, table, key);
    if (!value.isNil())
        *out = round_to_float(value.number());
}

void read_shadow(lua_State* L, int table, FontShadow* shadow) {
    // Without "shadowEnabled", the function returns here, and shadowOffset, shadowBlur and
    // shadowOpacity keep their earlier values even if the table has them.
    if (!read_present_field(L, table, "shadowEnabled", &shadow->_shadowEnabled, read_bool))
        return;
    if (shadow->_shadowEnabled) {
        // The enabled defaults come before the detail keys so an explicit key overrides them:
        // {shadowEnabled = true, shadowBlur = 3} ends with offset (5, 5), blur 3 and opacity 1.
        shadow->_shadowOffset = Size(kShadowOffsetWhenEnabled, kShadowOffsetWhenEnabled);
        shadow->_shadowBlur = 1.0f;
        shadow->_shadowOpacity = 1.0f;
    }
    read_present_field(L, table, "shadowOffset", &shadow->_shadowOffset, read_size);
    read_present_number(L, table, "shadowBlur", &shadow->_shadowBlur);
    read_present_number(L, table, "shadowOpacity", &shadow->_shadowOpacity);
}

void read_stroke(lua_State* L, int table, FontStroke* stroke) {
    // Unlike the shadow, an absent "strokeEnabled" does not stop the function here. The decision
    // uses the flag's current value, which read_font_definition sets to false first.
    read_present_field(L, table, "strokeEnabled", &stroke->_strokeEnabled, read_bool);
    if (!stroke->_strokeEnabled)
        return;
    stroke->_strokeSize = 1.0f;
    stroke->_strokeColor = Color3B::BLUE;
    read_present_field(L, table, "strokeColor", &stroke->_strokeColor, read_color3b);
    read_present_number(L, table, "strokeSize", &stroke->_strokeSize);
}

// Pushes the value `push` pushes and raw-sets it into the table on the stack top under `key`.
template <class T>
void set_table_field(lua_State* L, const char* key, const T& value, void (*push)(lua_State*, const T&)) {
    push(L, value);
    set_field(L, key);
}

} // namespace

bool read_font_definition(lua_State* L, int index, FontDefinition* out, const char*) {
    if (!L || !out || !is_table(L, index) || !lua_checkstack(L, 4))
        return false;
    const int table = existing_index(L, index);
    // The flags are cleared before reading because read_shadow and read_stroke keep whatever is
    // set when their enable key is absent.
    out->_shadow._shadowEnabled = false;
    out->_stroke._strokeEnabled = false;
    out->_fontFillColor = Color3B::WHITE;
    {
        Field name(L, table, "fontName");
        // Only nil selects the default name; a present number is taken in its text form.
        out->_fontName = name.isNil() ? kDefaultFontName : name.text();
    }
    out->_fontSize = int_field(L, table, "fontSize", kDefaultFontSize);
    // Any int is cast to the alignment enums as it is, with 0 as the fallback.
    out->_alignment = static_cast<TextHAlignment>(int_field(L, table, "fontAlignmentH", 0));
    out->_vertAlignment = static_cast<TextVAlignment>(int_field(L, table, "fontAlignmentV", 0));
    // The fill colour and the dimensions change only when their keys are present. The fill then
    // falls back to the white set above, while the dimensions keep the caller's value.
    read_present_field(L, table, "fontFillColor", &out->_fontFillColor, read_color3b);
    read_present_field(L, table, "fontDimensions", &out->_dimensions, read_size);
    read_shadow(L, table, &out->_shadow);
    read_stroke(L, table, &out->_stroke);
    return true;
}

void push_font_definition(lua_State* L, const FontDefinition& definition) {
    if (!L)
        return;
    // Thirteen hash slots, one per key set below.
    lua_createtable(L, 0, 13);
    set_text_field(L, "fontName", definition._fontName);
    set_number_field(L, "fontSize", definition._fontSize);
    set_number_field(L, "fontAlignmentH", static_cast<int>(definition._alignment));
    set_number_field(L, "fontAlignmentV", static_cast<int>(definition._vertAlignment));
    set_table_field(L, "fontFillColor", definition._fontFillColor, push_color3b);
    set_table_field(L, "fontDimensions", definition._dimensions, push_size);
    set_boolean_field(L, "shadowEnabled", definition._shadow._shadowEnabled);
    set_table_field(L, "shadowOffset", definition._shadow._shadowOffset, push_size);
    set_number_field(L, "shadowBlur", definition._shadow._shadowBlur);
    set_number_field(L, "shadowOpacity", definition._shadow._shadowOpacity);
    set_boolean_field(L, "strokeEnabled", definition._stroke._strokeEnabled);
    set_table_field(L, "strokeColor", definition._stroke._strokeColor, push_color3b);
    set_number_field(L, "strokeSize", definition._stroke._strokeSize);
}

bool read_ttf_config(lua_State* L, int index, _ttfConfig* out, const char*) {
    if (!L || !out || !is_table(L, index) || !lua_checkstack(L, 3))
        return false;
    const int table = existing_index(L, index);
    {
        Field path(L, table, "fontFilePath");
        // Unlike fontName in the definition reader, no default path is supplied.
        out->fontFilePath = path.text();
    }
    {
        Field size(L, table, "fontSize");
        // fontSize accepts numeric strings through isNumeric, while glyphs and outlineSize below
        // require LUA_TNUMBER, so {outlineSize = "2"} reads as 0.
        out->fontSize = size.isNumeric() ? truncate_to_int32(size.number()) : 0;
    }
    {
        Field glyphs(L, table, "glyphs");
        out->glyphs = static_cast<GlyphCollection>(glyphs.type() == LUA_TNUMBER ? truncate_to_int32(glyphs.number())
                                                                                : kDefaultGlyphs);
    }
    {
        Field custom(L, table, "customGlyphs");
        // Only a real string is copied; a number here gives empty custom glyphs, unlike the name
        // keys.
        out->customGlyphs = custom.type() == LUA_TSTRING ? custom.text() : std::string();
    }
    {
        Field distanceField(L, table, "distanceFieldEnabled");
        // Only an actual true boolean enables the distance field; any other type, including the
        // number 1, leaves it off.
        out->distanceFieldEnabled = distanceField.type() == LUA_TBOOLEAN && lua_toboolean(L, distanceField.index());
    }
    {
        Field outline(L, table, "outlineSize");
        out->outlineSize = outline.type() == LUA_TNUMBER ? truncate_to_int32(outline.number()) : 0;
    }
    return true;
}

void push_ttf_config(lua_State* L, const _ttfConfig& config) {
    if (!L)
        return;
    lua_createtable(L, 0, 6);
    set_text_field(L, "fontFilePath", config.fontFilePath);
    set_number_field(L, "fontSize", config.fontSize);
    // glyphs goes out as its int enum value, the form the reader accepts back.
    set_number_field(L, "glyphs", static_cast<int>(config.glyphs));
    set_text_field(L, "customGlyphs", config.customGlyphs);
    set_boolean_field(L, "distanceFieldEnabled", config.distanceFieldEnabled);
    set_number_field(L, "outlineSize", config.outlineSize);
}
