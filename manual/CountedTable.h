#pragma once

// Tables read for a count that the script gives: elements 1..n, whatever the table's own length
// (an element the table lacks reads as missing). The count, not the table, is what gets bounded,
// and before anything is read or reserved, so no number a script passes makes a binding work or
// reserve past the bound; a reservation that fails is an answer, not an exception, so the binding
// can raise its own text.

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include <lua.h>

// What one call may do with a counted table. Every element read may run the script (the table's
// __index), so the element count bounds the call's time: 2^20 reads take a fraction of a second
// even when each is a script call. What the call builds from the elements (the elements as read,
// and what the engine makes of each, such as six vertices for a point drawn as a square) is
// bounded in bytes: 16 MiB, some 700,000 vertices, which a draw node makes in a fraction of a
// second. No game's table comes near either.
inline constexpr std::uint64_t kMaxCountedElements = std::uint64_t(1) << 20;
inline constexpr std::uint64_t kMaxCountedBytes = std::uint64_t(16) << 20;

// The most elements one call may read when each costs `bytesPerElement` of what the call builds.
constexpr std::uint64_t counted_call_limit(std::uint64_t bytesPerElement) {
    return std::min(kMaxCountedElements, kMaxCountedBytes / std::max<std::uint64_t>(bytesPerElement, 1));
}

// Whether one call may read `count` such elements: asked before any of them is read.
constexpr bool counted_call_fits(std::uint64_t count, std::uint64_t bytesPerElement) {
    return count <= counted_call_limit(bytesPerElement);
}

// Fills `out` with `count` default elements, unless the count passes `bound` (by default, what one
// call may read of elements the size of T) or memory runs out.
template <class T>
bool allocate_bounded(std::vector<T>* out, std::uint64_t count, std::uint64_t bound = counted_call_limit(sizeof(T))) {
    if (count > bound)
        return false;
    try {
        out->assign(static_cast<std::size_t>(count), T());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Calls read(i) for i from 0 to count - 1 with element i + 1 of the table at `index` on top of the
// stack (an ordinary index, so metamethods apply), and pops it after; stops at the first read that
// answers false, and answers whether every read succeeded.
template <class Read>
bool read_elements(lua_State* L, int index, std::uint64_t count, Read read) {
    const int table = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
    for (std::uint64_t i = 0; i < count; ++i) {
        lua_pushnumber(L, static_cast<lua_Number>(i + 1));
        lua_gettable(L, table);
        const bool read_one = read(i);
        lua_pop(L, 1);
        if (!read_one)
            return false;
    }
    return true;
}

// Fills every element of `values` from the table at `index`, each converted from its number
// (`convert`); an element that is missing or no number reads as 0.
template <class T, class Convert>
void read_numbers(lua_State* L, int index, std::vector<T>* values, Convert convert) {
    read_elements(L, index, values->size(), [&](std::uint64_t i) {
        (*values)[static_cast<std::size_t>(i)] = convert(lua_tonumber(L, -1));
        return true;
    });
}
