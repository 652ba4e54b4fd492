#pragma once
// The "Sort" submenu of the distribution grid's column menu: sorts the frame
// at once by the clicked column followed by the other selected columns, all
// ascending or all descending (rewriting a trailing sort step), or opens the
// sort sheet with those columns as its levels ("Custom", disabled while the
// window has no sort sheet).
//
// Main thread only. Document and frame must outlive the menu.

#include <QMenu>

#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class Document;

class SortSubmenu : public QMenu {
    Q_OBJECT

public:
    SortSubmenu(Document& document, DataFrame& frame, std::string targetColumn, std::vector<std::string> selectedColumns,
        QWidget* parent = nullptr);

    // The clicked column, then the selected ones other than it, in order.
    [[nodiscard]] std::vector<std::string> sortColumns() const;

private:
    Document& m_document;
    DataFrame& m_frame;
    std::string m_targetColumn;
    std::vector<std::string> m_selectedColumns;
};

} // namespace vorn
