#pragma once
// Base of a recycling list's row views: knows which data row it shows.

#include "engine/core/Script.h"

namespace engine {

class ListRowView : public Script {
public:
    int dataIndex = -1;  // the data row shown
    int cellIndex = -1;  // the row's place in the list (equals dataIndex: no looping)
    // Template the row was made from; rows are only reused for the same template.
    std::string templatePath;

    // Called by ListView::RefreshActiveCellViews; rows redraw themselves here.
    virtual void RefreshCellView() {}
};

}  // namespace engine
