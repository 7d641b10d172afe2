#pragma once

// Engine delegates implemented by Lua handlers. Each is a cocos2d::Ref first, so views can keep
// it alive, and finds its handlers in ScriptHandlerMgr against the view it is called for
// (kinds 21-29): a view without the handler gets the default answer or nothing.

#include "engine/base/Ref.h"
#include "engine/extension/TableView.h"

// Rows, sizes and cells from the table view's handlers 29, 27 and 28.
class LUA_TableViewDataSource : public cocos2d::Ref, public cocos2d::extension::TableViewDataSource {
public:
    LUA_TableViewDataSource() = default;
    ~LUA_TableViewDataSource() override = default;

    // Handler 27: (view, index) -> width, height; what is not a number reads as 0.
    cocos2d::Size cellSizeAtIndex(cocos2d::extension::TableView* view, ssize_t index) override;
    // Handler 28: (view, index) -> a cc.TableViewCell; anything else is no cell.
    cocos2d::extension::TableViewCell* cellAtIndex(cocos2d::extension::TableView* view, ssize_t index) override;
    // Handler 29: (view) -> the row count; what is not a number that fits reads as 0.
    ssize_t numberOfCells(cocos2d::extension::TableView* view) override;
};

// Scrolling, zooming and cell touches to the table view's handlers 21-26, with the view (and
// the cell).
class LUA_TableViewDelegate : public cocos2d::Ref, public cocos2d::extension::TableViewDelegate {
public:
    LUA_TableViewDelegate() = default;
    ~LUA_TableViewDelegate() override = default;

    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::ScrollView* view) override;
    void onCellTouched(cocos2d::extension::TableView* view, cocos2d::extension::TableViewCell* cell) override;
    void onCellHighlighted(cocos2d::extension::TableView* view, cocos2d::extension::TableViewCell* cell) override;
    void onCellUnhighlighted(cocos2d::extension::TableView* view, cocos2d::extension::TableViewCell* cell) override;
    void onCellWillRecycle(cocos2d::extension::TableView* view, cocos2d::extension::TableViewCell* cell) override;
};

// Scrolling and zooming to the scroll view's handlers 21 and 22, as a common script event: the
// handler gets one argument, the empty string.
class LuaScrollViewDelegate : public cocos2d::Ref, public cocos2d::extension::ScrollViewDelegate {
public:
    LuaScrollViewDelegate() = default;
    ~LuaScrollViewDelegate() override = default;

    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::ScrollView* view) override;
};
