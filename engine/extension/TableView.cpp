#include "engine/extension/TableView.h"

namespace cocos2d {
namespace extension {

void TableView::insertCell(TableViewCell* cell, ssize_t idx) {
    if (!cell)
        return;
    cell->setIdx(idx);
    addChild(cell);
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    for (Node* child : _children) {
        auto* cell = dynamic_cast<TableViewCell*>(child);
        if (cell && cell->getIdx() == idx)
            return cell;
    }
    return nullptr;
}

} // namespace extension
} // namespace cocos2d
