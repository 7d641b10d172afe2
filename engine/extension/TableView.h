#pragma once

#include "engine/extension/ScrollView.h"
#include "engine/extension/TableViewCell.h"

namespace cocos2d {
namespace extension {

// A scroll view whose content is a list of cells, each a child of the table.
class TableView : public ScrollView {
public:
    CREATE_FUNC(TableView);

    // Adds `cell` as the row `idx`.
    void insertCell(TableViewCell* cell, ssize_t idx);
    // The child cell showing row `idx`, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;

protected:
    TableView() = default;
};

} // namespace extension
} // namespace cocos2d
