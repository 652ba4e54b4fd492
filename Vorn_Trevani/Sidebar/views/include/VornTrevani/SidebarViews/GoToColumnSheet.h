#pragma once
// The Go to Column sheet (450 × 180): a borderless field ("Go to Column")
// over the list of every column of every frame of the document, each row the
// column's name with its frame's name at the right. Typing narrows the list
// to the names that contain the text in any letter case and selects the
// first row left; a click selects a row; Up and Down move the selection from
// the field; Return opens the selected column (its frame's tab, then the
// column brought into view) and leaves the sheet open with its text and
// list; Escape closes it.
//
// The list is taken when the sheet is made: frames whose schema is not
// known then add nothing. Made by the window's sheet presenter for a
// GoToColumnSheetItem. Main thread only.

#include "VornTrevani/Sidebar/GoToColumnSheetItems.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLineEdit;
class QListView;

namespace vorn {

class Document;

class GoToColumnSheet final : public QDialog {
    Q_OBJECT

public:
    // `onOpenColumn` opens a column; by default its frame's tab shows and the
    // column is brought into view there.
    GoToColumnSheet(Document& document, QWidget* parent = nullptr,
        std::function<void(const ColumnListItem&)> onOpenColumn = {});

    [[nodiscard]] GoToColumnSheetModel& model() const noexcept { return *m_model; }
    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_field; }
    [[nodiscard]] QListView* list() const noexcept { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showSelection();
    void openSelected();

    QPointer<Document> m_document;
    std::function<void(const ColumnListItem&)> m_onOpenColumn;
    GoToColumnSheetModel* m_model = nullptr;
    QLineEdit* m_field = nullptr;
    QListView* m_list = nullptr;
};

// The sheet presenter's factory for GoToColumnSheetItem requests.
[[nodiscard]] QDialog* makeGoToColumnSheet(const GoToColumnSheetItem& request, Document& document, QWidget* window);

} // namespace vorn
