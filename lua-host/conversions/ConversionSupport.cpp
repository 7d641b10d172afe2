/*
 * Stack plumbing for the value readers and pushers. Each Field pushes one raw-fetched value and
 * pops it when destroyed, so a reader's fields nest like scopes and the stack ends as it began.
 * NumberTarget narrows each number to its destination's width. The keyed readers, number-table
 * pushers and the NestingPath guard of recursive conversions are built on these.
 */
#include "lua-host/conversions/ConversionSupport.h"

#include <algorithm>

#include <tolua++.h>

#include "lua-host/conversions/ConversionNumbers.h"

namespace lua_conversion {

int existing_index(lua_State* L, int index) {
    const int top = lua_gettop(L);
    // With three values on the stack, -1 gives 3 and -4 gives 0; index 0 gives 4, beyond the top,
    // so it also answers 0.
    const int absolute = index > 0 ? index : top + index + 1;
    return (absolute >= 1 && absolute <= top) ? absolute : 0;
}

bool is_table(lua_State* L, int index) {
    tolua_Error err;
    // The index is checked to exist first, so tolua_istable never inspects a slot past the top.
    return existing_index(L, index) != 0 && tolua_istable(L, index, 0, &err) != 0;
}

bool is_text(lua_State* L, int index) {
    const int type = lua_type(L, index);
    return type == LUA_TSTRING || type == LUA_TNUMBER;
}

std::string text_at(lua_State* L, int index) {
    if (!is_text(L, index))
        return {};
    lua_pushvalue(L, index); /* lua_tolstring turns a number into a string in place */
    size_t length = 0;
    // The pointer is only valid while the copy stays on the stack, so the bytes go into the
    // std::string before the pop; the length keeps embedded zero bytes.
    const char* text = lua_tolstring(L, -1, &length);
    std::string result(text, length);
    lua_pop(L, 1);
    return result;
}

Field::Field(lua_State* L, int table, const char* key) : _L(L) {
    lua_pushstring(L, key);
    lua_rawget(L, table);
    // The absolute index stays valid while further values are pushed above it.
    _index = lua_gettop(L);
}

Field::Field(lua_State* L, int table, int position) : _L(L) {
    lua_rawgeti(L, table, position);
    _index = lua_gettop(L);
}

void NumberTarget::store(double number) const {
    switch (_kind) {
    case Kind::Float:
        *static_cast<float*>(_target) = round_to_float(number);
        break;
    case Kind::Byte:
        *static_cast<unsigned char*>(_target) = truncate_to_uint8(number);
        break;
    case Kind::Int:
        *static_cast<int*>(_target) = truncate_to_int32(number);
        break;
    case Kind::Unsigned:
        *static_cast<unsigned int*>(_target) = truncate_to_uint32(number);
        break;
    }
}

namespace {

// Reads the fields in order; `required`: an absent key ends the read with false.
bool read_fields(lua_State* L, int index, std::initializer_list<NumberField> fields, bool required) {
    // Two slots cover the key pushed by Field, which the raw get then replaces with the value.
    if (!L || !is_table(L, index) || !lua_checkstack(L, 2))
        return false;
    const int table = existing_index(L, index);
    for (const NumberField& field : fields) {
        Field value(L, table, field.key);
        if (value.isNil() && required)
            return false;
        field.target.store(value.isNil() ? field.fallback : value.number());
    }
    return true;
}

} // namespace

bool read_lenient_fields(lua_State* L, int index, std::initializer_list<NumberField> fields) {
    return read_fields(L, index, fields, false);
}

bool read_required_fields(lua_State* L, int index, std::initializer_list<NumberField> fields) {
    return read_fields(L, index, fields, true);
}

void push_number_table(lua_State* L, std::initializer_list<NumberEntry> entries) {
    lua_createtable(L, 0, static_cast<int>(entries.size()));
    for (const NumberEntry& entry : entries) {
        lua_pushnumber(L, entry.value);
        set_field(L, entry.key);
    }
}

void set_field(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    // The stack goes from table, value, key to table, key, value, which the raw set at -3 pops
    // entirely.
    lua_insert(L, -2); /* key below the value */
    lua_rawset(L, -3);
}

void set_number_field(lua_State* L, const char* key, double value) {
    lua_pushnumber(L, value);
    set_field(L, key);
}

void set_boolean_field(lua_State* L, const char* key, bool value) {
    lua_pushboolean(L, value);
    set_field(L, key);
}

void set_text_field(lua_State* L, const char* key, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
    set_field(L, key);
}

bool NestingPath::enter(lua_State* L, const void* node, int slots) {
    if (_nodes.size() >= kMaxDepth || !countElement() || !lua_checkstack(L, slots))
        return false;
    // A null node skips the cycle test; a node refused here as a cycle has already spent one unit
    // of the budget.
    if (node && std::find(_nodes.begin(), _nodes.end(), node) != _nodes.end())
        return false;
    _nodes.push_back(node);
    return true;
}

} // namespace lua_conversion
