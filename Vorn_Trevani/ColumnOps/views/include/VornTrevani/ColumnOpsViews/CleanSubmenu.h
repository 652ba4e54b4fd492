#pragma once
// The "Clean" submenu of the distribution grid's column menu and of the
// inspector's column list: trim, upper-case and lower-case every value of
// each selected column, and rename the selected columns to names the Parquet
// format accepts. Each column is its own undoable step.
//
// Main thread only. The frame must outlive the menu.

#include <QMenu>

#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class UndoManager;

class CleanSubmenu : public QMenu {
    Q_OBJECT

public:
    CleanSubmenu(DataFrame& frame, std::vector<std::string> selectedColumns, UndoManager* undoManager,
        QWidget* parent = nullptr);

private:
    void makeParquetCompatible();

    DataFrame& m_frame;
    std::vector<std::string> m_selectedColumns;
    UndoManager* m_undoManager;
};

} // namespace vorn
