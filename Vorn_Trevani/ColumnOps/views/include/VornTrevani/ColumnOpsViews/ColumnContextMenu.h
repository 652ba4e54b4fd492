#pragma once
// The menu of a column of a frame's distribution view, titled
// "Distribution column". Unlike the preview table's menu it knows the frame
// and acts itself: casts and cleans (one step per column), splits, sorts
// (the sort submenu), groups by, drops duplicates and deletes, on the
// clicked column followed by the other selected ones (targetColumns()).
//
// What the menu cannot do itself comes from its host (Services): going to
// the column, inserting a column, copying and pasting the columns, a new
// chart and the profile. An entry whose service is missing shows disabled,
// and so do the entries of sheets the window cannot show.
//
// Main thread only. Document and frame must outlive the menu.

#include <QMenu>

#include <functional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class Document;
class UndoManager;

class ColumnContextMenu : public QMenu {
    Q_OBJECT

public:
    struct Services {
        std::function<void()> goToColumn;
        // Adds a column at the clicked column's place; only with no filters.
        std::function<void()> insertColumn;
        std::function<void()> rename;
        // The target columns, copied as the columns payload / pasted onto.
        std::function<void(const std::vector<std::string>&)> copyColumns;
        std::function<void(const std::vector<std::string>&)> pasteColumns;
        std::function<void()> newChart;
        std::function<void()> profile;
    };

    ColumnContextMenu(Document& document, DataFrame& frame, int64_t targetIndex, std::string targetColumn,
        std::vector<std::string> selectedColumns, Services services, UndoManager* undoManager,
        QWidget* parent = nullptr);

    [[nodiscard]] int64_t targetIndex() const noexcept { return m_targetIndex; }
    // The clicked column, then the selected ones other than it, in order.
    [[nodiscard]] std::vector<std::string> targetColumns() const;
    // The columns drop duplicates acts on: the selection (in its order)
    // when it holds the clicked column, else the clicked column alone.
    [[nodiscard]] std::vector<std::string> duplicateColumns() const;

private:
    Document& m_document;
    DataFrame& m_frame;
    int64_t m_targetIndex;
    std::string m_targetColumn;
    std::vector<std::string> m_selectedColumns;
    Services m_services;
    UndoManager* m_undoManager;
};

} // namespace vorn
