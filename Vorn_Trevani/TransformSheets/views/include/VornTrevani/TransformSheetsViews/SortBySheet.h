#pragma once
// The sort-by sheet: the levels of a multi-level sort in a list (each row
// "Sort by"/"Then by", a column and an order; rows are dragged, or moved
// with Alt+Up and Alt+Down, to reorder, Delete removes the selected ones), "+" and "-" under it, and "Cancel" and
// "Sort". Its state and action are SortBySheetModel's.
//
// Main thread only; the document must outlive the sheet.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/TransformSheets/SortBySheetModel.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QListWidget;
class QPushButton;

namespace vorn {

class Document;

class SortBySheet : public QDialog {
    Q_OBJECT

public:
    SortBySheet(Document& document, SortByItem item, QWidget* parent = nullptr);

    // None when the frame was not available on opening.
    [[nodiscard]] const std::optional<SortBySheetModel>& model() const noexcept { return m_model; }
    [[nodiscard]] QListWidget* levelList() const noexcept { return m_list; }
    [[nodiscard]] QPushButton* addButton() const noexcept { return m_add; }
    [[nodiscard]] QPushButton* removeButton() const noexcept { return m_remove; }
    [[nodiscard]] QPushButton* sortButton() const noexcept { return m_sort; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void removeSelected();
    void readMovedRows();
    void moveCurrentLevel(int by);
    void updateButtons();

    QPointer<Document> m_document;
    SortByItem m_item;
    std::optional<SortBySheetModel> m_model;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_sort = nullptr;
};

} // namespace vorn
