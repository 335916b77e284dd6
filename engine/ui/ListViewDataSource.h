#pragma once
// What a recycling list asks of its data: the row count, each row's height and a row view.

namespace engine {

class ListView;
class ListRowView;

class ListViewDataSource {
public:
    virtual ~ListViewDataSource() = default;
    virtual int GetNumberOfCells(ListView& list) = 0;
    // Height in canvas units of the row at a data index.
    virtual float GetCellViewSize(ListView& list, int dataIndex) = 0;
    // A row view filled for the data index, normally from ListView::DequeueRow.
    virtual ListRowView* GetCellView(ListView& list, int dataIndex, int cellIndex) = 0;
};

}  // namespace engine
