/*
 * Lays rows out top to bottom in a scroll view's container and keeps cells only for the rows
 * inside the window. reloadData asks the data source for the row count and sizes and stores
 * running row tops in _rowTops, then sizes the container. showVisibleRows maps the window onto a
 * range of rows, recycles cells outside it into _cellsFreed and asks the data source for cells of
 * missing rows. A Busy guard marks the table while the data source answers, and reloads or row
 * updates that start during that time are ignored. A touch remembers its row in _touchedRow, which
 * a drag past kTouchSlop clears; this drives the delegate's highlight, unhighlight and touch
 * calls.
 */
#include "engine/extension/TableView.h"

#include "engine/base/events/Touch.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace cocos2d {
namespace extension {

namespace {

// Rows taller than this are cut to it, so that row positions stay finite numbers.
constexpr float kMaxRowHeight = 1.0e6f;
// A touch that moves this far from where it began is a drag, not a touch of a cell.
constexpr float kTouchSlop = 10.0f;

float rowHeight(const Size& size) {
    // NaN and infinities become 0, negative heights become 0 and, for example, 2e6 becomes 1e6.
    return std::isfinite(size.height) ? std::clamp(size.height, 0.0f, kMaxRowHeight) : 0.0f;
}

} // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container) {
    return autoreleasedIfInitialised(new (std::nothrow) TableView(), [&](TableView* view) {
        if (!view->initWithViewSize(size, container))
            return false;
        // Set only after initialisation succeeded.
        view->setDataSource(dataSource);
        return true;
    });
}

TableView::~TableView() {
    retainDelegate<TableViewDataSource>(_dataSource, nullptr);
    retainDelegate<TableViewDelegate>(_tableDelegate, nullptr);
}

// While the data source answers, the table is busy: it and its data source stay alive, and
// nested reloads and row updates (from the answers) are ignored.
class TableView::Busy {
public:
    // Remembers the data source set at construction and holds it, so replacing it during an answer
    // cannot free the one being asked.
    explicit Busy(TableView* table) : _table(table), _source(table->_dataSource), _hold(_source) {
        _table->_busy = true;
    }
    // The flag drops on every way out of the scope, including early returns.
    ~Busy() { _table->_busy = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

    TableViewDataSource* source() const { return _source; }

private:
    TableView* _table;
    TableViewDataSource* _source;
    KeepAlive _hold;
};

void TableView::reloadData() {
    if (_busy)
        return;
    // Keeps the table alive while the data source and delegate run code that may remove it.
    KeepAlive holdTable(this);
    {
        Busy busy(this);
        TableViewDataSource* source = busy.source();
        // recycle removes the cell from _cellsUsed, so each pass shortens the list until it is
        // empty.
        while (!_cellsUsed.empty())
            recycle(_cellsUsed.back());
        _touchedRow = -1;
        // Negative counts become 0, and counts above kMaxRows are cut to it.
        const ssize_t count = source ? std::clamp<ssize_t>(source->numberOfCells(this), 0, kMaxRows) : 0;
        // Running sums: heights 40 and 60 give {0, 40, 100}.
        _rowTops.assign(1, 0.0f);
        for (ssize_t index = 0; index < count; ++index)
            _rowTops.push_back(_rowTops.back() + rowHeight(source->cellSizeAtIndex(this, index)));
        // The data source's answers may have removed the container.
        if (Node* container = getContainer()) {
            container->setContentSize(Size(getViewSize().width, _rowTops.back()));
            // The lowest offset puts the table's top at the window's top.
            container->setPosition(Vec2(0.0f, minContainerOffset().y));
        }
    }
    // Called after the Busy scope has closed, because showVisibleRows returns at once while the
    // table is busy.
    showVisibleRows();
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty())
        return nullptr;
    // Retained before the erase and autoreleased after it, so the cell survives leaving the free
    // list until the caller takes it.
    TableViewCell* cell = _cellsFreed.at(0);
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t index) const {
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == index)
            return cell;
    return nullptr;
}

void TableView::showVisibleRows() {
    if (_busy)
        return;
    KeepAlive holdTable(this);
    Busy busy(this);
    TableViewDataSource* source = busy.source();
    const float height = _rowTops.back();
    // A zero or negative zoom is treated as 1.
    const float zoom = getZoomScale() > 0.0f ? getZoomScale() : 1.0f;
    const float offset = getContentOffset().y;
    // The window in distances from the top of the table.
    const float from = height - (getViewSize().height - offset) / zoom;
    // For example, a table 1000 high with a 200 high window at offset -800 and zoom 1 gives from 0
    // and to 200.
    const float to = height + offset / zoom;
    // The first row whose bottom is at or below from: with rows 100 high and from 0, this is row
    // 0.
    const auto first = std::lower_bound(_rowTops.begin() + 1, _rowTops.end(), from) - _rowTops.begin() - 1;
    // The last row whose top is at most to, never past the last row; with to 200 this is row 2,
    // whose top touches the window's edge. With no rows, last is -1 and nothing is shown.
    const auto last = std::upper_bound(_rowTops.begin(), _rowTops.end() - 1, to) - _rowTops.begin() - 1;
    // A copy, because recycle erases from _cellsUsed.
    const Vector<TableViewCell*> shown = _cellsUsed;
    for (TableViewCell* cell : shown)
        if (cell->getIdx() < first || cell->getIdx() > last)
            recycle(cell);
    // Stops if there is no data source or an answer removed the container.
    for (ssize_t index = first; source && getContainer() && index <= last; ++index)
        if (!cellAtIndex(index))
            showRow(source, index);
}

void TableView::recycle(TableViewCell* cell) {
    if (!_cellsUsed.contains(cell))
        return;
    // The delegate hears of the cell while it is still used and in the container.
    tellDelegate(&TableViewDelegate::onCellWillRecycle, cell);
    // Added to the free list before it leaves the used one.
    _cellsFreed.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    cell->removeFromParentAndCleanup(true);
    cell->reset();
}

// A cell already showing a row is not taken for a second one.
void TableView::showRow(TableViewDataSource* source, ssize_t index) {
    TableViewCell* cell = source->cellAtIndex(this, index);
    // Rows past the count are refused.
    if (!cell || _cellsUsed.contains(cell) || index >= numberOfRows())
        return;
    // Holds the cell while it leaves the free list and its parent, which may drop the other
    // references to it.
    const Retained<TableViewCell> keepCell(cell);
    _cellsFreed.eraseObject(cell);
    if (cell->getParent())
        cell->removeFromParent();
    // The cell's exit handlers, like the data source, may have removed the container.
    Node* container = getContainer();
    if (!container)
        return;
    cell->setIdx(index);
    // The row's bottom measured from the table's bottom: with tops {0, 40, 100}, row 0 sits at y
    // 60 and row 1 at y 0.
    cell->setPosition(Vec2(0.0f, _rowTops.back() - _rowTops[index + 1]));
    container->addChild(cell);
    _cellsUsed.pushBack(cell);
}

ssize_t TableView::rowAt(const Vec2& containerPoint) const {
    const float fromTop = _rowTops.back() - containerPoint.y;
    if (numberOfRows() <= 0 || fromTop < 0.0f || fromTop > _rowTops.back())
        return -1;
    // With tops {0, 40, 100}, a point 30 from the top finds 40 and gives row 0; a point exactly at
    // the bottom (100) would give row 2, which the min then turns into row 1.
    const auto row = std::upper_bound(_rowTops.begin(), _rowTops.end(), fromTop) - _rowTops.begin() - 1;
    return std::min<ssize_t>(row, numberOfRows() - 1);
}

void TableView::tellDelegate(void (TableViewDelegate::*operation)(TableView*, TableViewCell*), TableViewCell* cell) {
    TableViewDelegate* delegate = _tableDelegate;
    // A row with no shown cell tells the delegate nothing.
    if (!delegate || !cell)
        return;
    KeepAlive holdDelegate(delegate);
    // Both are held while the delegate runs, since it may recycle the cell or replace itself.
    KeepAlive holdCell(cell);
    (delegate->*operation)(this, cell);
}

void TableView::didScroll() {
    // Rows are refreshed first, so the table delegate and then the scroll view's own delegate see
    // the cells for the new offset.
    showVisibleRows();
    if (TableViewDelegate* delegate = _tableDelegate) {
        KeepAlive hold(delegate);
        delegate->scrollViewDidScroll(this);
    }
    ScrollView::didScroll();
}

void TableView::didZoom() {
    showVisibleRows();
    if (TableViewDelegate* delegate = _tableDelegate) {
        KeepAlive hold(delegate);
        delegate->scrollViewDidZoom(this);
    }
    ScrollView::didZoom();
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event))
        return false;
    _touchBegan = touch->getLocation();
    // The container exists here because ScrollView::onTouchBegan refuses touches without one; a
    // point off the rows gives -1.
    _touchedRow = rowAt(getContainer()->convertToNodeSpace(_touchBegan));
    tellDelegate(&TableViewDelegate::onCellHighlighted, cellAtIndex(_touchedRow));
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Moving exactly 10 points still counts as a touch; any farther ends it as a drag, which only
    // unhighlights the cell.
    if (_touchedRow < 0 || touch->getLocation().distance(_touchBegan) <= kTouchSlop)
        return;
    const ssize_t row = _touchedRow;
    _touchedRow = -1;
    tellDelegate(&TableViewDelegate::onCellUnhighlighted, cellAtIndex(row));
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Cleared before anything is called, so nested touch handling sees no touched row.
    const ssize_t row = _touchedRow;
    _touchedRow = -1;
    ScrollView::onTouchEnded(touch, event);
    TableViewCell* cell = row >= 0 ? cellAtIndex(row) : nullptr;
    if (!cell)
        return;
    // The cell is held across both calls, because the unhighlight handler may recycle it.
    KeepAlive hold(cell);
    tellDelegate(&TableViewDelegate::onCellUnhighlighted, cell);
    // Released outside the window, the cell is only unhighlighted.
    if (isTouchInView(touch))
        tellDelegate(&TableViewDelegate::onCellTouched, cell);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    const ssize_t row = _touchedRow;
    _touchedRow = -1;
    ScrollView::onTouchCancelled(touch, event);
    tellDelegate(&TableViewDelegate::onCellUnhighlighted, row >= 0 ? cellAtIndex(row) : nullptr);
}

} // namespace extension
} // namespace cocos2d
