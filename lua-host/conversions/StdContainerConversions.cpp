/*
 * Copies Lua array tables into std::vectors and back, and tables of text pairs into std::map and
 * back. The vector readers walk positions 1..length through for_each_element, converting each
 * accepted element with a ConversionNumbers function. The map reader walks every pair with
 * lua_next. The pushers build one new table, presized from the container's size, either with
 * push_vector or with a direct loop.
 */
#include "lua-host/conversions/StdContainerConversions.h"

#include <lua.h>

#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/ConversionSupport.h"

using namespace lua_conversion;

namespace {

// Calls take(element index) for each element 1..length of the table at `index`, the element
// on the stack top meanwhile. False when the value is not a table.
template <class Take>
bool for_each_element(lua_State* L, int index, Take take) {
    // The stack check runs before anything is read, so a stack that cannot grow answers false
    // rather than overflowing while Field pushes elements.
    if (!L || !is_table(L, index) || !lua_checkstack(L, 3))
        return false;
    // The index is made absolute because Field pushes each element, which would shift a negative
    // index.
    const int table = existing_index(L, index);
    // lua_objlen gives a border of the array part, so a table with holes may read short: {1, nil,
    // 3} can give 1 or 3 elements.
    const int length = static_cast<int>(lua_objlen(L, table));
    for (int i = 1; i <= length; ++i) {
        Field element(L, table, i);
        take(element);
    }
    return true;
}

template <class T, class Convert>
bool read_number_vector(lua_State* L, int index, std::vector<T>* out, Convert convert) {
    return out && for_each_element(L, index, [&](const Field& element) {
               // Numbers and numeric strings are kept; other elements are skipped, and the kept
               // ones stay in table order.
               if (element.isNumeric())
                   out->push_back(convert(element.number()));
           });
}

template <class T, class Push>
void push_vector(lua_State* L, const std::vector<T>& values, Push push) {
    if (!L)
        return;
    // The array part is presized to the element count, and lua_rawseti fills positions 1..size
    // without metamethods.
    lua_createtable(L, static_cast<int>(values.size()), 0);
    int position = 1;
    for (const T& value : values) {
        push(value);
        // -2 is the new table, below the element just pushed; lua_rawseti pops the element.
        lua_rawseti(L, -2, position++);
    }
}

} // namespace

bool read_float_vector(lua_State* L, int index, std::vector<float>* out, const char*) {
    return read_number_vector(L, index, out, round_to_float);
}

bool read_int_vector(lua_State* L, int index, std::vector<int>* out, const char*) {
    return read_number_vector(L, index, out, truncate_to_int32);
}

bool read_ushort_vector(lua_State* L, int index, std::vector<unsigned short>* out, const char*) {
    return read_number_vector(L, index, out, truncate_to_uint16);
}

bool read_string_vector(lua_State* L, int index, std::vector<std::string>* out, const char*) {
    return out && for_each_element(L, index, [&](const Field& element) {
               if (element.isText())
                   out->push_back(element.text());
           });
}

bool read_string_map(lua_State* L, int index, std::map<std::string, std::string>* out, const char*) {
    // The stack check comes before lua_pushnil, so a stack that cannot grow answers false with out
    // unchanged.
    if (!L || !out || !is_table(L, index) || !lua_checkstack(L, 4))
        return false;
    const int table = existing_index(L, index);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // Pairs with any other key or value type are passed over. out keeps its existing entries,
        // and a key text already present is overwritten.
        if (is_text(L, -2) && is_text(L, -1))
            (*out)[text_at(L, -2)] = text_at(L, -1);
        lua_pop(L, 1); /* the value; the key stays for lua_next */
    }
    return true;
}

void push_float_vector(lua_State* L, const std::vector<float>& values) {
    push_vector(L, values, [L](float value) { lua_pushnumber(L, value); });
}

void push_int_vector(lua_State* L, const std::vector<int>& values) {
    push_vector(L, values, [L](int value) { lua_pushinteger(L, value); });
}

void push_ushort_vector(lua_State* L, const std::vector<unsigned short>& values) {
    push_vector(L, values, [L](unsigned short value) { lua_pushinteger(L, value); });
}

void push_string_vector(lua_State* L, const std::vector<std::string>& values) {
    // lua_pushlstring takes the data and the size, so embedded zero bytes survive.
    push_vector(L, values, [L](const std::string& value) { lua_pushlstring(L, value.data(), value.size()); });
}

void push_string_map(lua_State* L, const std::map<std::string, std::string>& values) {
    if (!L)
        return;
    // The hash part is sized for every entry; lua_rawset at -3 stores the value under the key and
    // pops both, leaving the table on top.
    lua_createtable(L, 0, static_cast<int>(values.size()));
    for (const auto& entry : values) {
        lua_pushlstring(L, entry.first.data(), entry.first.size());
        lua_pushlstring(L, entry.second.data(), entry.second.size());
        lua_rawset(L, -3);
    }
}
