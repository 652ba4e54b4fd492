#pragma once
// The cells of a TableGrid: the viewport of the grid's scroll area. It draws
// the visible cells with the data source's cell objects, one-point grid
// lines, the selection, the outline of the cell a context menu is open for,
// drop indicators and find matches; turns clicks and drags into selections;
// asks the delegate for cell menus; shows tool tips for truncated values;
// and hosts the in-place cell editor.
//
// In-place editing: the editor is a date input field laid over the cell.
// While the user types, the other cells of the column that show the same
// text as the edited cell did show the typed text over a light yellow fill
// (a pending replacement); Return commits and moves down (Shift+Return up),
// Tab right, Shift+Tab left, Up up, Down down; Escape cancels; a click
// elsewhere commits without moving. A committed change stays visible
// (without the fill) until the data source delivers the recomputed values
// and clears it.
//
// Owned by its grid. Main thread only.

#include "VornTrevani/TableGrid/TableGridTypes.h"
#include "VornTrevani/TableGridViews/TableGridCell.h"

#include <VornEditor/Views/DateInputField.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QTimer;
class QVariantAnimation;

namespace vorn {

class TableGrid;

class TableGridContentView : public QWidget {
    Q_OBJECT

public:
    // A replacement shown in one column before the data source delivers it.
    struct PendingValueReplacement {
        int64_t column = 0;
        // Cells of the column whose text is exactly this show `toValue`.
        QString fromValue;
        // Absent: the NULL token.
        std::optional<QString> toValue;
        // false while the user types (highlighted), true once handed over.
        bool isCommitted = false;
        friend bool operator==(const PendingValueReplacement&, const PendingValueReplacement&) = default;
    };

    // The text movements that end an edit.
    enum class EditMovement { other, returnKey, tab, backtab, up, down, cancel };

    explicit TableGridContentView(TableGrid& grid);
    ~TableGridContentView() override;

    [[nodiscard]] bool allowEditCellValue() const noexcept { return m_allowEditCellValue; }
    void setAllowEditCellValue(bool allow) { m_allowEditCellValue = allow; }
    [[nodiscard]] const std::optional<PendingValueReplacement>& pendingValueReplacement() const noexcept
    {
        return m_pendingValueReplacement;
    }
    void setPendingValueReplacement(std::optional<PendingValueReplacement> replacement);

    // Starts editing the top-left selected cell, with `text` as its initial
    // text when given and not empty (else the cell's own text). Answers
    // whether an editor opened.
    bool editSelectedCell(const std::optional<QString>& text = std::nullopt);
    // Ends an open edit.
    void finishEditing(bool commit, EditMovement movement);
    [[nodiscard]] std::optional<int64_t> editedColumn() const noexcept { return m_editedColumn; }
    [[nodiscard]] std::optional<int64_t> editedRow() const noexcept { return m_editedRow; }
    [[nodiscard]] editor::DateInputField* cellEditor() const noexcept { return m_cellEditor; }

    // Drop feedback of a drag over the grid.
    void setDropColumn(std::optional<int64_t> column);
    void setDropRow(std::optional<int64_t> row);
    [[nodiscard]] std::optional<int64_t> dropColumn() const noexcept { return m_dropColumn; }
    [[nodiscard]] std::optional<int64_t> dropRow() const noexcept { return m_dropRow; }
    [[nodiscard]] bool isDraggingColumnOrRow() const noexcept { return m_isDraggingColumnOrRow; }
    void setDraggingColumnOrRow(bool dragging) { m_isDraggingColumnOrRow = dragging; }

    // Visible cells holding this text get a find highlight; empty for none.
    void setFindHighlight(const QString& query);

    // The rectangles that show the selection, content coordinates.
    [[nodiscard]] std::vector<QRectF> selectionRects();
    // The selection as drawn now: a changed selection slides from where its
    // outline stood to where it now is over 0.05 seconds, as long as it is
    // made of as many rectangles as before and no column is being resized;
    // otherwise it stands at once where it is. The content and header views
    // draw the selection from it.
    [[nodiscard]] const std::vector<QRectF>& shownSelectionRects();
    // The row at content y.
    [[nodiscard]] std::optional<int64_t> rowAtY(double y) const;
    // Moves an open editor with the content (after scrolling).
    void placeEditor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct CellHit {
        int64_t column;
        int64_t row;
    };
    [[nodiscard]] std::optional<CellHit> cellAt(const QPointF& viewportPoint);
    [[nodiscard]] QPointF toContent(const QPointF& viewportPoint) const;
    [[nodiscard]] QRectF toViewport(const QRectF& contentRect) const;
    [[nodiscard]] QRectF cellRect(int64_t column, int64_t row);
    void handleClick(QMouseEvent* event, int clickCount);
    void drawCell(QPainter& painter, TableGridCellStyle& style, TableGridCell& cell, int64_t column, int64_t row,
        const QRectF& frame);
    void drawIndicators(QPainter& painter);
    void editorTextDidChange(const QString& text);
    void updateColumn(int64_t column);
    void autoscroll();

    TableGrid& m_grid;
    bool m_allowEditCellValue = false;
    bool m_handleDrag = false;
    bool m_isDraggingColumnOrRow = false;
    int m_clickCount = 0;
    std::optional<int64_t> m_mouseDownColumn;
    std::optional<int64_t> m_mouseDownRow;
    std::optional<int64_t> m_editedColumn;
    std::optional<int64_t> m_editedRow;
    std::optional<int64_t> m_dropColumn;
    std::optional<int64_t> m_dropRow;
    std::optional<PendingValueReplacement> m_pendingValueReplacement;
    std::optional<QString> m_editedOriginalValue;
    QPointer<editor::DateInputField> m_cellEditor;
    QTimer* m_autoscrollTimer = nullptr;
    QPointF m_lastDragPoint;
    QString m_findQuery;
    TableGridTextPainter m_textPainter;
    // The selection outline's slide (shownSelectionRects).
    QVariantAnimation* m_selectionSlide = nullptr;
    std::vector<QRectF> m_selectionFrom;
    std::vector<QRectF> m_selectionTo;
    std::vector<QRectF> m_selectionShown;
};

} // namespace vorn
