#pragma once

// A point-table argument read into a native array that goes with it: freed when the binding
// returns, and when a Lua error unwinds it.

#include <lua.h>

#include <memory>

#include "engine/math/Vec2.h"
#include "lua-host/conversions/GeometryConversions.h"

struct PointArrayArgument {
    std::unique_ptr<cocos2d::Vec2[]> array;
    int count = 0;

    // read_point_array's answer: an empty table reads as no points (true), an element that is
    // not a table as false.
    bool read(lua_State* L, int index, const char* functionName) {
        cocos2d::Vec2* points = nullptr;
        int read = 0;
        const bool ok = read_point_array(L, index, &points, &read, functionName);
        array.reset(points);
        count = points ? read : 0;
        return ok;
    }
};
