#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {
namespace extension {

// One row of a TableView; the index tells which row it shows (-1 when it shows none).
class TableViewCell : public Node {
public:
    CREATE_FUNC(TableViewCell);

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    void reset() { _idx = -1; }

protected:
    TableViewCell() = default;

private:
    ssize_t _idx = -1;
};

} // namespace extension
} // namespace cocos2d
