#pragma once
// The column header bar above a TableGrid's content and the row header bar
// at its leading side. The column header draws the titles, selects whole
// columns by click, Command-click (Ctrl here) and Shift-click and by
// dragging across titles, starts column moves from a selected title,
// resizes columns by their trailing edges (undoably) and sizes them to fit
// on a double click of an edge, opens the rename field on a double click of a
// title, shows a quick look under a column, and marks the columns a
// change-history step changed, with markers where columns were deleted. The
// row header does the same for rows where it applies.
//
// Both follow the content's scroll position and draw only what is visible.
// Owned by the grid. Main thread only.

#include "VornTrevani/TableGrid/TableGridTypes.h"
#include "VornTrevani/TableGridViews/TableGridCell.h"
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class TableGrid;

class TableGridHeaderView : public QWidget {
    Q_OBJECT

public:
    TableGridHeaderView(TableGrid& grid, TableGridHeaderOrientation orientation);
    ~TableGridHeaderView() override;

    [[nodiscard]] TableGridHeaderOrientation orientation() const noexcept { return m_orientation; }

    // The column (row) under a point of this view.
    [[nodiscard]] std::optional<int64_t> columnAt(const QPointF& point);
    [[nodiscard]] std::optional<int64_t> rowAt(const QPointF& point) const;
    // The column whose trailing edge a press at `point` would resize.
    [[nodiscard]] std::optional<int64_t> resizeEdgeAt(const QPointF& point);

    // A resize in three steps, as a drag makes it; ends with one undo step
    // "Resize Column" when the width changed by more than one point.
    void beginColumnResize(int64_t column, const QPointF& point);
    void continueColumnResize(const QPointF& point);
    void endColumnResize();
    [[nodiscard]] bool isResizing() const noexcept { return m_isResizing; }

    // Double click on an edge: the selected whole columns when the clicked one
    // is among several, else the clicked one; one undo step.
    void sizeColumnsToFit(int64_t column);
    void autosizeColumns(const IndexSet& columns);

    // Quick look of a column, under its title: toggled by the space bar,
    // followed by the selection (and by the column as it scrolls); a press
    // outside it, Escape or the application going to the background close it.
    void toggleQuickLook(int64_t column);
    void showQuickLook(int64_t column, bool animated);
    // Closes the quick look (and forgets its column); nothing when none is open.
    void closeQuickLook();
    [[nodiscard]] std::optional<int64_t> quickLookColumn() const noexcept { return m_quickLookColumn; }
    [[nodiscard]] QFrame* quickLookPopover() const noexcept { return m_quickLookPopover; }

    // The in-place rename of a column title (the grid's header edit index).
    void beginRename(int64_t column);
    void endRename(bool commit);
    // Keeps the rename field over its title (after scrolling or resizing).
    void layoutRenameField();
    [[nodiscard]] QLineEdit* renameField() const noexcept { return m_renameField; }

    // Where deleted columns stood, and the names shown on a click there.
    struct DeletedMarker {
        QRectF hitRect;
        std::vector<std::string> columnNames;
    };
    [[nodiscard]] std::vector<DeletedMarker> deletedColumnMarkers();
    [[nodiscard]] QFrame* deletedColumnsPopover() const noexcept { return m_deletedColumnsPopover; }

    // Clicks the accessory of `column`'s title (scrolled into view first),
    // as a press on it does but with no pointer (the keyboard's click);
    // false when the title has none.
    bool clickAccessory(int64_t column);

    // What a header click does (mouse handling calls these).
    void selectSingle(std::optional<int64_t> item);
    void addToSelection(std::optional<int64_t> item);
    void extendSelection(std::optional<int64_t> item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool isColumnHeader() const noexcept
    {
        return m_orientation == TableGridHeaderOrientation::horizontal;
    }
    [[nodiscard]] QRectF headerRect(int64_t item);
    [[nodiscard]] TableGridHeaderCell headerCell(int64_t item);
    // `byPointer`: a press at `point`, else the keyboard's click.
    bool clickAccessoryAt(int64_t column, const QPointF& point, bool byPointer);
    void handlePress(QMouseEvent* event, int clickCount);
    void dragSelect(const QPointF& point);
    void finishClickOrDrag();
    void applyColumnWidth(int64_t column, double width, double previous);
    void restoreColumnWidths(const std::map<int64_t, double>& widths);
    void showDeletedColumnsPopover(const DeletedMarker& marker);
    void selectionDidChange();
    void placeQuickLook();
    void endRenameLater(bool commit);

    TableGrid& m_grid;
    TableGridHeaderOrientation m_orientation;
    bool m_handleDrag = false;
    std::optional<int64_t> m_mouseDownItem;
    QPointF m_mouseDownLocation;
    double m_lastMouseDraggingX = 0;
    bool m_shouldDragItems = false;
    bool m_isInDrag = false;
    bool m_isResizing = false;
    int64_t m_draggingColumnIndex = 0;
    std::optional<double> m_initialResizedColumnWidth;
    std::optional<int64_t> m_lastClickedColumn;
    std::optional<int64_t> m_lastClickedRow;
    QPointer<QFrame> m_deletedColumnsPopover;
    QPointer<QFrame> m_quickLookPopover;
    std::optional<int64_t> m_quickLookColumn;
    QPointer<QLineEdit> m_renameField;
    std::optional<int64_t> m_renameColumn;
    std::optional<QString> m_renameOriginalValue;
    int m_pressClickCount = 0;
    TableGridTextPainter m_textPainter;
};

} // namespace vorn
