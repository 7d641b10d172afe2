/*
 * Implements the Lua table and scroll view delegates by forwarding each engine callback to a
 * script handler found in ScriptHandlerMgr under the view and a kind. Data-source calls go through
 * ask, which runs the handler with a result count and a reader that turns the returned values into
 * the engine's answer. Event calls go through tell or send_common and expect nothing back. With no
 * handler registered, nothing runs and the caller keeps its default: zero size, no cell, zero
 * rows.
 */
#include "manual/extension/TableViewBridges.h"

#include <lua.hpp>

#include "lua-host/LuaEngine.h"
#include "lua-host/binding/IntegerRange.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/handlers/ScriptEventValues.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using K = ScriptHandlerKind;

namespace {

// 0 stands for no handler, for a null view as well as for an unregistered kind.
int handler_of(ScrollView* view, K kind) {
    return view ? ScriptHandlerMgr::getInstance()->findObjectHandler(static_cast<Ref*>(view), kind) : 0;
}

// Asks the view's handler of `kind` (with the row `index`, when given) for `results` values.
void ask(TableView* view, K kind, ssize_t* index, int results, const ScriptResultReader& reader) {
    // Returning here leaves the caller's default untouched, since the reader never runs.
    if (!handler_of(view, kind))
        return;
    // The index travels by pointer; it is null for the row-count kind, which has no row.
    TableViewScriptValue value{index};
    BasicScriptData data(static_cast<Ref*>(view), &value);
    LuaEngine::getInstance()->handleScriptEventWithResult(static_cast<int>(kind), &data, results, reader);
}

// Tells the view's handler of `kind`, with `cell` for the cell kinds.
void tell(ScrollView* view, K kind, TableViewCell* cell) {
    if (!handler_of(view, kind))
        return;
    TableViewScriptValue value{cell ? static_cast<Ref*>(cell) : nullptr};
    BasicScriptData data(static_cast<Ref*>(view), &value);
    LuaEngine::getInstance()->handleScriptEvent(static_cast<int>(kind), &data);
}

// Both must be present: a missing cell drops the event rather than passing nil in its place.
void tell_cell(TableView* view, K kind, TableViewCell* cell) {
    if (view && cell)
        tell(view, kind, cell);
}

// The value at `index` as a number; 0 for anything else.
float number_or_zero(lua_State* L, int index) {
    // lua_isnumber also accepts numeric strings, so a handler returning "12" gives 12.
    return lua_isnumber(L, index) ? static_cast<float>(lua_tonumber(L, index)) : 0.0f;
}

void send_common(ScrollView* view, K kind) {
    const int handler = handler_of(view, kind);
    if (!handler)
        return;
    // The handler receives only the empty string, not the view.
    CommonScriptData data(handler, "");
    ScriptEvent event(ScriptEventKind::CommonEvent, &data);
    LuaEngine::getInstance()->sendScriptEvent(&event);
}

} // namespace

// The last result is the height, the one before it the width.
Size LUA_TableViewDataSource::cellSizeAtIndex(TableView* view, ssize_t index) {
    Size size = Size::ZERO;
    // Example: a handler returning 320, 44 gives width 320 and height 44; returning "wide", 44
    // gives width 0 and height 44.
    ask(view, K::TableCellSize, &index, 2, [&size](lua_State* L, int) {
        size.height = number_or_zero(L, -1);
        lua_pop(L, 1);
        size.width = number_or_zero(L, -1);
    });
    return size;
}

TableViewCell* LUA_TableViewDataSource::cellAtIndex(TableView* view, ssize_t index) {
    TableViewCell* cell = nullptr;
    ask(view, K::TableCellAtIndex, &index, 1, [&cell](lua_State* L, int) {
        TableViewCell* answered = nullptr;
        if (read_native_object(L, -1, "cc.TableViewCell", &answered, "cellAtIndex"))
            cell = answered;
    });
    return cell;
}

ssize_t LUA_TableViewDataSource::numberOfCells(TableView* view) {
    ssize_t count = 0;
    ask(view, K::TableCellCount, nullptr, 1, [&count](lua_State* L, int) {
        if (lua_isnumber(L, -1))
            cocos2d::binding::to_integer(lua_tonumber(L, -1), &count);
    });
    return count;
}

void LUA_TableViewDelegate::scrollViewDidScroll(ScrollView* view) {
    tell(view, K::ScrollViewScroll, nullptr);
}

void LUA_TableViewDelegate::scrollViewDidZoom(ScrollView* view) {
    tell(view, K::ScrollViewZoom, nullptr);
}

void LUA_TableViewDelegate::onCellTouched(TableView* view, TableViewCell* cell) {
    tell_cell(view, K::TableCellTouched, cell);
}

void LUA_TableViewDelegate::onCellHighlighted(TableView* view, TableViewCell* cell) {
    tell_cell(view, K::TableCellHighlight, cell);
}

void LUA_TableViewDelegate::onCellUnhighlighted(TableView* view, TableViewCell* cell) {
    tell_cell(view, K::TableCellUnhighlight, cell);
}

void LUA_TableViewDelegate::onCellWillRecycle(TableView* view, TableViewCell* cell) {
    tell_cell(view, K::TableCellWillRecycle, cell);
}

// Unlike LUA_TableViewDelegate, these go through send_common, so kinds 21 and 22 reach the handler
// without the view.
void LuaScrollViewDelegate::scrollViewDidScroll(ScrollView* view) {
    send_common(view, K::ScrollViewScroll);
}

void LuaScrollViewDelegate::scrollViewDidZoom(ScrollView* view) {
    send_common(view, K::ScrollViewZoom);
}
