/*
 * Reads single scalar arguments off the Lua stack for bindings. Every numeric reader shares
 * read_numeric, which applies tolua++'s number test and then a width-specific conversion from
 * ConversionNumbers.h. Booleans and strings use their own tolua++ tests. Every check runs before
 * out is written, so a failed test leaves out unchanged.
 */
#include "lua-host/conversions/ScalarConversions.h"

#include <type_traits>

#include <tolua++.h>

#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/ConversionSupport.h"

using namespace lua_conversion;

// read_ssize forwards its ssize_t* to read_long, which only compiles where ssize_t is long; this
// assertion makes the build stop with a clear message on any platform where they differ.
static_assert(std::is_same_v<ssize_t, long>, "read_ssize shares read_long");

namespace {

// Reads a number argument (tolua++'s number test: a number or numeric string, not nil) and
// stores convert(number) into out.
template <class Out, class Convert>
bool read_numeric(lua_State* L, int index, Out* out, Convert convert) {
    // err is filled only by the tolua++ test and never read; failure is reported through the bool
    // alone.
    tolua_Error err;
    // existing_index answers 0 for a slot past the stack top, so a missing argument fails before
    // tolua++ inspects it.
    if (!L || !out || !existing_index(L, index) || !tolua_isnumber(L, index, 0, &err))
        return false;
    *out = convert(lua_tonumber(L, index));
    return true;
}

} // namespace

bool read_bool(lua_State* L, int index, bool* out, const char*) {
    tolua_Error err;
    if (!L || !out || !existing_index(L, index) || !tolua_isboolean(L, index, 0, &err))
        return false;
    *out = lua_toboolean(L, index) != 0;
    return true;
}

bool read_int32(lua_State* L, int index, int* out, const char*) {
    return read_numeric(L, index, out, truncate_to_int32);
}

bool read_long(lua_State* L, int index, long* out, const char*) {
    // Uses the 32-bit conversion even where long is 64 bits.
    return read_numeric(L, index, out, truncate_to_int32);
}

bool read_ssize(lua_State* L, int index, ssize_t* out, const char* functionName) {
    return read_long(L, index, out, functionName);
}

bool read_int64(lua_State* L, int index, std::int64_t* out, const char*) {
    return read_numeric(L, index, out, truncate_to_int64);
}

bool read_uint8(lua_State* L, int index, std::uint16_t* out, const char*) {
    return read_numeric(L, index, out, truncate_to_uint8);
}

bool read_uint16(lua_State* L, int index, std::uint16_t* out, const char*) {
    return read_numeric(L, index, out, truncate_to_uint16);
}

bool read_uint32(lua_State* L, int index, std::uint32_t* out, const char*) {
    return read_numeric(L, index, out, truncate_to_uint32);
}

bool read_ulong(lua_State* L, int index, unsigned long* out, const char*) {
    return read_numeric(L, index, out, truncate_to_uint32);
}

bool read_number(lua_State* L, int index, double* out, const char*) {
    // An identity conversion: the double goes through unchanged, NaN and infinities included.
    return read_numeric(L, index, out, [](double number) { return number; });
}

bool read_std_string(lua_State* L, int index, std::string* out, const char*) {
    tolua_Error err;
    if (!L || !out || !existing_index(L, index) || !tolua_isstring(L, index, 0, &err))
        return false;
    *out = text_at(L, index);
    return true;
}
