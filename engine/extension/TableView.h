#pragma once

#include "engine/base/data/Vector.h"
#include "engine/extension/ScrollView.h"
#include "engine/extension/TableViewCell.h"

#include <vector>

namespace cocos2d {
namespace extension {

class TableView;

// What a table shows: how many rows, each row's size and the cell that shows it.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeAtIndex(TableView* table, ssize_t index) { return cellSizeForTable(table); }
    // The size of every row when the data source has no per-row sizes.
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size::ZERO; }
    // The cell showing row `index` (a new one or one from TableView::dequeueCell), or null.
    virtual TableViewCell* cellAtIndex(TableView* table, ssize_t index) = 0;
    virtual ssize_t numberOfCells(TableView* table) = 0;
};

// Told of scrolling and of what touches do to the table's cells.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void onCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void onCellHighlighted(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void onCellUnhighlighted(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The cell stops showing its row; it waits for TableView::dequeueCell.
    virtual void onCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

// A vertical scroll view of rows, row 0 at the top. It asks its data source for the row count,
// every row's size and a cell for each row that is inside the window; rows that leave the
// window give their cells back for reuse. A touch that begins and ends on one cell without
// dragging touches that cell. Data source and delegate that are cocos2d::Ref objects are
// retained while the table uses them.
class TableView : public ScrollView {
public:
    // Rows beyond this are not shown: a data source cannot make the table ask for sizes forever.
    static constexpr ssize_t kMaxRows = 100000;

    CREATE_FUNC(TableView);
    static TableView* create(TableViewDataSource* dataSource, const Size& size, Node* container = nullptr);

    void setDataSource(TableViewDataSource* dataSource) { retainDelegate(_dataSource, dataSource); }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate) { retainDelegate(_tableDelegate, delegate); }
    TableViewDelegate* getDelegate() const { return _tableDelegate; }

    // Recycles every shown cell, asks the data source again and shows the top of the table.
    // A call from inside one of the data source's answers is ignored.
    void reloadData();
    // A recycled cell to show a row again (autoreleased), or null.
    TableViewCell* dequeueCell();
    // The shown cell of row `index`, or null.
    TableViewCell* cellAtIndex(ssize_t index) const;
    ssize_t numberOfRows() const { return static_cast<ssize_t>(_rowTops.size()) - 1; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    TableView() = default;
    ~TableView() override;
    void didScroll() override;
    void didZoom() override;

private:
    // Shows the rows inside the window and recycles the others.
    void showVisibleRows();
    void recycle(TableViewCell* cell);
    void showRow(TableViewDataSource* source, ssize_t index);
    // The row under a point in the container's space, or -1.
    ssize_t rowAt(const Vec2& containerPoint) const;
    // Tells the delegate (kept alive meanwhile) about a cell.
    void tellDelegate(void (TableViewDelegate::*operation)(TableView*, TableViewCell*), TableViewCell* cell);

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    // Distance from the top of the table to the top of each row, and the total height at the end.
    std::vector<float> _rowTops{0.0f};
    Vector<TableViewCell*> _cellsUsed;
    Vector<TableViewCell*> _cellsFreed;
    class Busy;
    bool _busy = false;
    // The row a touch began on while it has not dragged, -1 otherwise.
    ssize_t _touchedRow = -1;
    Vec2 _touchBegan;
};

} // namespace extension
} // namespace cocos2d
