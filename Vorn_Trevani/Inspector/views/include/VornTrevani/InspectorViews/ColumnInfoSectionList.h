#pragma once
// The column list of the inspector's "Frame composition" tab: one row per
// displayed column (ColumnListModel, drawn by ColumnInfoListCell), always
// exactly as tall as its rows (33 points each); the tab scrolls around it.
//
// What the user does here goes straight to the frame through its column
// operations, on the document's undo stack, and changes the list's own copy
// of the rows at once; the tab's next update hands the list the frame's new
// columns (setColumns keeps the selected rows).
// - Rename in place: double click, Return (not the keypad's Enter) or the
//   menu's "Rename". A name the frame refuses shows its alert and the row
//   takes its old name back at once; an edit that ends without a change
//   records nothing.
// - Delete (menu, Delete or Backspace): the targets go; a single removed row
//   passes its selection to the row that moves into its place.
// - Copy and Paste of names (menu, and the Edit menu's commands while the
//   list has the keyboard), Cast to and Clean (the shared submenus), Go to
//   Column (the frame's views bring it into view), Group By... (the group-by
//   sheet, disabled while the window has none).
// - Drag to reorder: the selected rows move where the indicator stands, one
//   reorder step listing every column. Refused while the tab shows a sorted
//   or filtered view (marked by a marching dashed accent border) and for
//   rows of any other list. Rows dragged out carry the frame id and names.
// Rename, delete, drop and paste make the selection part of undo: undoing
// the step gives back the selection shown before it.
//
// Targets of a command: the clicked row's (when it is not selected), else
// the selected rows, in row order.
//
// Main thread only. Made by the tab for one frame of `document`; both
// outlive it.

#include "VornTrevani/Inspector/ColumnListModel.h"
#include "VornTrevani/Platform/EditCommandResponder.h"

#include <QElapsedTimer>
#include <QListView>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace vorn {

class DataFrame;
class Document;
class UndoManager;

class ColumnInfoSectionList : public QListView, public EditCommandResponder {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    ColumnInfoSectionList(Document& document, DataFrame& frame, QWidget* parent = nullptr);
    ~ColumnInfoSectionList() override;

    // The tab's update: the displayed rows, the frame's own columns and
    // whether the display is sorted or filtered. Keeps the selected rows.
    void setColumns(std::vector<SchemaItem> columns, std::shared_ptr<const Schema> originalColumns, bool displaySortActive);
    [[nodiscard]] ColumnListModel& columnModel() noexcept { return m_model; }
    [[nodiscard]] bool displaySortActive() const noexcept { return m_model.displaySortActive(); }

    [[nodiscard]] std::vector<int> selectedRows() const;
    void selectRows(const std::vector<int>& rows);
    // The names a command applies to (see above); `clickedRow` is the row a
    // context-menu click landed on, if any.
    [[nodiscard]] std::vector<std::string> targetColumnNames(std::optional<int> clickedRow = std::nullopt) const;

    // The context menu for a click on `clickedRow` (none: no row). Its
    // entries act on the list while it is open.
    [[nodiscard]] QMenu* makeContextMenu(std::optional<int> clickedRow);

    // The commands.
    void renameRow(int row);
    void deleteTargetColumns(std::optional<int> clickedRow = std::nullopt);
    void copyTargetColumnNames(std::optional<int> clickedRow = std::nullopt);
    void pasteColumnNames(std::optional<int> clickedRow = std::nullopt);
    void groupBySelectedColumns();
    void goToColumn(int row);
    // Moves the selected rows above `dropRow`; false when the list takes no drop.
    bool dropSelectedRows(int dropRow);

    // The dash pattern's phase (0 … 8) while the dashed border marches.
    [[nodiscard]] double dashPhase() const;
    [[nodiscard]] bool isBorderMarching() const { return m_dashTimer.isActive(); }

    // EditCommandResponder: copy, paste and delete of column names.
    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    [[nodiscard]] bool canPerform(EditCommand command) const override;
    void perform(EditCommand command) override;

signals:
    // The current row moved to `rect` (the list's coordinates): the tab
    // scrolls it into view.
    void currentRowMoved(const QRect& rect);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void nameEdited(int row, const std::string& oldName, const std::string& newName);
    // Runs `change` on the document's undo stack; when it changed the
    // frame's steps, undoing gives back the selection shown before it.
    bool withSelectionUndo(std::vector<int> selectionBefore, const std::function<void(UndoManager*)>& change);
    void registerSelectionUndo(UndoManager& undo, std::vector<int> rows);
    // An undo's selection: the rows an undone step brings back exist only
    // once the frame has recomputed its columns, so rows past the end are
    // kept and selected at the next update.
    void restoreSelection(std::vector<int> rows);
    [[nodiscard]] int dropRowAt(const QPoint& point) const;
    void updateBorder();
    void updateHeight();

    QPointer<Document> m_document;
    QPointer<DataFrame> m_frame;
    ColumnListModel m_model;
    // The frame's schema the rows were taken from, unsorted and unfiltered.
    std::shared_ptr<const Schema> m_originalColumns;
    std::optional<int> m_dropIndicatorRow;
    // The row a context menu is open for.
    std::optional<int> m_contextRow;
    std::optional<std::vector<int>> m_pendingSelection;
    QTimer m_dashTimer;
    QElapsedTimer m_dashClock;
};

} // namespace vorn
