#pragma once
// The spreadsheet-like control that shows one frame's preview as a grid of
// rows and columns. It owns no data: a data source supplies counts, cells,
// values, titles and widths, and a delegate owns the selection and answers
// for menus, moves, renames, deletions and edits. It reads rows lazily: it
// asks only for the cells it draws, so a preview of millions of rows scrolls
// as fast as one of a hundred.
//
// Shape: a scroll area whose viewport is the content view (the cells), with
// a column header bar (24 points) above it, a row header bar (50 points) at
// its leading side and, when shown, a column footer below and a row footer at
// its trailing side; the bars follow the content's scroll position.
//
// Content coordinates have their origin at the top left of the first cell
// (y grows downwards); grid coordinates are this widget's. Row r occupies
// rowHeight × r … rowHeight × (r + 1); column x positions are sums of
// widths (TableGridColumnLayout).
//
// Keys are read from one table (TableGridKeyBindings). Main thread only. The
// data source and delegate are not owned and must outlive the grid or be
// replaced first.

#include "VornTrevani/Platform/EditCommandResponder.h"
#include "VornTrevani/TableGrid/TableDiffAnnotation.h"
#include "VornTrevani/TableGrid/TableGridColumnLayout.h"
#include "VornTrevani/TableGrid/TableGridKeyBindings.h"
#include "VornTrevani/TableGrid/TableGridSelectionCommands.h"
#include "VornTrevani/TableGrid/TableGridTypes.h"
#include "VornTrevani/TableGridViews/TableGridCell.h"
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QMenu;
class QMimeData;
class QVariantAnimation;

namespace vorn {

class NotificationCenter;
class ObservableUndoManager;
class TableGridContentView;
class TableGridDataSource;
class TableGridDelegate;
class TableGridFooterView;
class TableGridHeaderView;

class TableGrid : public QAbstractScrollArea, public EditCommandResponder {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    // Where scrollToRow() puts the row in the visible area.
    enum class RowPosition { top = 0, centre = 1, bottom = 2 };

    static constexpr double columnHeaderHeight = 24;

    // `notifications` carries "selectedFramesChanged" (the application's
    // shared centre when null).
    explicit TableGrid(QWidget* parent = nullptr, NotificationCenter* notifications = nullptr);
    ~TableGrid() override;

    // ----- data source, delegate, undo -----
    void setDataSource(TableGridDataSource* dataSource);
    [[nodiscard]] TableGridDataSource* dataSource() const noexcept { return m_dataSource; }
    // A null delegate is ignored (the old one stays).
    void setDelegate(TableGridDelegate* delegate);
    [[nodiscard]] TableGridDelegate* delegate() const noexcept { return m_delegate; }
    // Where column resizes register their undo; none: resizes are not undoable.
    void setUndoManager(ObservableUndoManager* undoManager);
    [[nodiscard]] ObservableUndoManager* undoManager() const;

    // ----- behaviour switches -----
    [[nodiscard]] bool singleClickCellEdit() const noexcept { return m_singleClickCellEdit; }
    void setSingleClickCellEdit(bool edit) { m_singleClickCellEdit = edit; }
    [[nodiscard]] bool allowsMultipleSelection() const noexcept { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    // Scrolls glide over a quarter second unless the user prefers reduced motion.
    [[nodiscard]] bool animatesScrolling() const noexcept { return m_animatesScrolling; }
    void setAnimatesScrolling(bool animates) { m_animatesScrolling = animates; }

    // ----- change-history marks -----
    [[nodiscard]] const std::shared_ptr<const TableDiffAnnotation>& diffAnnotation() const noexcept
    {
        return m_diffAnnotation;
    }
    void setDiffAnnotation(std::shared_ptr<const TableDiffAnnotation> annotation);

    // ----- counts and reload -----
    // Re-reads the counts, keeps the selection within them, resizes the
    // content and redraws. Column widths are left alone (updateContentWidth()).
    void reloadData();
    // The counts of the last reload.
    [[nodiscard]] int64_t numberOfColumns() const noexcept { return m_numberOfColumns; }
    [[nodiscard]] int64_t numberOfRows() const noexcept { return m_numberOfRows; }
    // The data source's counts now (0 without one).
    [[nodiscard]] int64_t liveColumnCount() const;
    [[nodiscard]] int64_t liveRowCount() const;

    // ----- cells, values and titles -----
    [[nodiscard]] std::optional<TableGridCell> cell(int64_t column, int64_t row) const;
    [[nodiscard]] QVariant objectValue(int64_t column, int64_t row) const;
    // The cell's value when it is text.
    [[nodiscard]] std::optional<QString> textValue(int64_t column, int64_t row) const;
    void setObjectValue(const QVariant& value, int64_t column, int64_t row);
    [[nodiscard]] QString headerString(int64_t column) const;
    [[nodiscard]] QString rowHeaderString(int64_t row) const;
    [[nodiscard]] bool canEditCell(int64_t column, int64_t row) const;

    // ----- geometry -----
    [[nodiscard]] double rowHeight() const noexcept { return m_rowHeight; }
    [[nodiscard]] TableGridColumnLayout& columnLayout() noexcept { return m_columnLayout; }
    [[nodiscard]] double widthForColumn(int64_t column);
    // Stores a width and tells the data source; forgets nothing (callers do).
    void setWidth(double width, int64_t column);
    // Forgets the column positions and sizes the content to the sum of the widths.
    void updateContentWidth();
    // A column's span in content coordinates (empty for no such column).
    [[nodiscard]] QRectF contentRectOfColumn(int64_t column);
    // The column at content x.
    [[nodiscard]] std::optional<int64_t> columnAtContentX(double x);
    [[nodiscard]] std::optional<std::pair<int64_t, int64_t>> columnsMeetingContent(double minX, double maxX);
    // From the top of the grid through the header and the visible content.
    [[nodiscard]] QRectF rectOfColumn(int64_t column);
    // Across row header, content and row footer.
    [[nodiscard]] QRectF rectOfRow(int64_t row) const;
    [[nodiscard]] RowRange rowsInRect(const QRectF& gridRect) const;
    // The rectangle enclosing the selection, content coordinates, outset by 1.
    [[nodiscard]] QRectF selectionRect();
    [[nodiscard]] QRectF frameOfCell(int64_t column, int64_t row);
    // The width that shows the title and the values of the rows around the visible ones.
    [[nodiscard]] double fittingWidth(int64_t column);
    [[nodiscard]] QSizeF contentSize() const noexcept { return m_contentSize; }
    // The visible part of the content, in content coordinates.
    [[nodiscard]] QRectF visibleContentRect() const;
    [[nodiscard]] QPointF contentToGrid(const QPointF& point) const;
    [[nodiscard]] QPointF gridToContent(const QPointF& point) const;
    [[nodiscard]] QRectF contentToGrid(const QRectF& rect) const;

    // ----- selection -----
    [[nodiscard]] IndexSet selectedColumnIndexes() const;
    [[nodiscard]] IndexSet selectedRowIndexes() const;
    // Propose a selection on one axis: the delegate may reshape it, stores it,
    // and with `notify` hears of it (didChangeSelection() too).
    void selectColumns(const IndexSet& columns, bool notify = true);
    void selectRows(const IndexSet& rows, bool notify = true);
    [[nodiscard]] HorizontalEdge stickyColumnEdge() const noexcept { return m_state.stickyColumnEdge; }
    [[nodiscard]] VerticalEdge stickyRowEdge() const noexcept { return m_state.stickyRowEdge; }
    void setStickyEdges(HorizontalEdge column, VerticalEdge row);

    // ----- commands (keys, menus) -----
    void performAction(TableGridAction action);
    // Whether a menu item of the action is enabled.
    [[nodiscard]] bool validateAction(TableGridAction action) const;

    // The Edit menu's copy, paste, delete, select all and find commands act
    // on the grid as its keys do; undo and redo go past it to the document.
    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    [[nodiscard]] bool canPerform(EditCommand command) const override;
    void perform(EditCommand command) override;

    // ----- scrolling -----
    void scrollSelectionToVisible(HorizontalEdge horizontal, VerticalEdge vertical);
    void scrollDistance(const QPointF& distance, bool animated);
    void scrollToArea(const QRectF& contentRect, bool animated);
    // Puts content point `point` at the top left of the visible content.
    void scrollToPoint(const QPointF& point, bool animated);
    // 1-based row numbers; out of range beeps.
    void scrollToRow(int64_t rowNumber, bool animated, RowPosition position);
    void jumpToRow(int64_t rowNumber, bool animated, bool deselectColumns);
    [[nodiscard]] QPointF scrollPosition() const;

    // ----- menus and renames -----
    [[nodiscard]] std::optional<int64_t> columnMenuAnchor() const noexcept { return m_columnMenuAnchor; }
    [[nodiscard]] std::optional<int64_t> rowMenuAnchor() const noexcept { return m_rowMenuAnchor; }
    void setMenuAnchors(std::optional<int64_t> column, std::optional<int64_t> row);
    // Shows a context menu the delegate made, with the cell or header it
    // belongs to outlined while it is open (none for footers); the grid
    // deletes the menu when it closes.
    void showMenu(std::unique_ptr<QMenu> menu, const QPoint& globalPosition, std::optional<int64_t> column,
        std::optional<int64_t> row);
    [[nodiscard]] std::optional<int64_t> headerEditIndex() const noexcept { return m_headerEditIndex; }
    // Opens (or, with nothing, forgets) the in-place rename of a column title.
    void setHeaderEditIndex(std::optional<int64_t> column);

    // ----- drag and drop -----
    // Start a drag of the selected columns (rows) from the header.
    void beginColumnDrag();
    void beginRowDrag();
    // The payload of a column (row) drag of the current selection; null when
    // none can start (no data source, nothing selected).
    [[nodiscard]] std::unique_ptr<QMimeData> makeColumnDragPayload();
    [[nodiscard]] std::unique_ptr<QMimeData> makeRowDragPayload();
    // The destination side, at a grid point; `fromThisGrid` tells a drag that
    // this very grid started. Answers the action to show.
    Qt::DropAction dragEntered(const QMimeData& payload, const QPointF& point, bool fromThisGrid);
    Qt::DropAction dragUpdated(const QMimeData& payload, const QPointF& point);
    void dragEnded();
    bool performDrop(const QMimeData& payload, const QPointF& point);

    // ----- drawing -----
    [[nodiscard]] QColor selectionColor() const;
    // Active: the application is active, the window is the active window and
    // the keyboard focus is in the grid.
    [[nodiscard]] bool isActiveGrid() const;
    void setNeedsDisplayEverywhere();
    void setShowsColumnHeader(bool shows);
    void setShowsRowHeader(bool shows);
    void setShowsColumnFooter(bool shows);
    void setShowsRowFooter(bool shows);
    [[nodiscard]] double rowHeaderWidth() const noexcept { return m_rowHeaderWidth; }

    [[nodiscard]] TableGridContentView* contentView() const noexcept { return m_contentView; }
    [[nodiscard]] TableGridHeaderView* columnHeaderView() const noexcept { return m_columnHeaderView; }
    [[nodiscard]] TableGridHeaderView* rowHeaderView() const noexcept { return m_rowHeaderView; }
    [[nodiscard]] TableGridFooterView* columnFooterView() const noexcept { return m_columnFooterView; }
    [[nodiscard]] TableGridFooterView* rowFooterView() const noexcept { return m_rowFooterView; }

    // Tells the delegate where the first visible row is, when it changed.
    void reportFirstVisibleRow();
    void beep() const;

signals:
    void didChangeSelection();
    void didMoveColumns(const vorn::IndexSet& from, const vorn::IndexSet& to);
    void didMoveRows(const vorn::IndexSet& from, const vorn::IndexSet& to);
    // Find commands, for the find bar that hosts the grid.
    void textFinderActionRequested(vorn::TableGridAction action);

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TableGridContentView;

    [[nodiscard]] TableGridSelectionState selectionState() const;
    void propose(TableGridSelectionProposal::Axis axis, const IndexSet& proposal, bool notify);
    void applySelectionOutcome(const TableGridSelectionOutcome& outcome);
    void insertTabOrBacktab(bool backwards);
    void insertNewline(bool shift);
    void deleteBackward();
    void deleteToBeginningOfLine();
    void copySelection();
    void pasteSelection();
    void scrollPage(bool down);
    void toggleQuickLookFromKeyboard();
    void updateLayout();
    void updateScrollRanges();
    void setScrollPositionNow(const QPointF& position);
    [[nodiscard]] QPointF clampedScrollPosition(const QPointF& position) const;
    void startDrag(std::unique_ptr<QMimeData> payload, const QRectF& imageRect, const QPointF& imageOrigin);
    [[nodiscard]] std::optional<int64_t> columnUnderGridPoint(const QPointF& point);
    [[nodiscard]] std::optional<int64_t> rowUnderGridPoint(const QPointF& point) const;
    [[nodiscard]] std::optional<int64_t> rowDropIndex(const QPointF& point) const;
    [[nodiscard]] QMargins barMargins() const;
    // The destination side of drags over the grid or its content view, at a grid point.
    void handleDragEnter(QDragEnterEvent& event, const QPointF& point);
    void handleDragMove(QDragMoveEvent& event, const QPointF& point);
    void handleDrop(QDropEvent& event, const QPointF& point);

    TableGridDataSource* m_dataSource = nullptr;
    TableGridDelegate* m_delegate = nullptr;
    NotificationCenter* m_notifications = nullptr;
    QPointer<ObservableUndoManager> m_undoManager;

    TableGridContentView* m_contentView = nullptr;
    TableGridHeaderView* m_columnHeaderView = nullptr;
    TableGridHeaderView* m_rowHeaderView = nullptr;
    TableGridFooterView* m_columnFooterView = nullptr;
    TableGridFooterView* m_rowFooterView = nullptr;
    std::array<QWidget*, 4> m_corners {};
    QVariantAnimation* m_scrollAnimation = nullptr;

    bool m_showsColumnHeader = true;
    bool m_showsRowHeader = true;
    bool m_showsColumnFooter = false;
    bool m_showsRowFooter = false;
    double m_rowHeaderWidth = 50;
    double m_columnFooterHeight = 24;
    double m_rowFooterWidth = 24;
    double m_rowHeight = 20;

    TableGridColumnLayout m_columnLayout;
    int64_t m_numberOfColumns = 0;
    int64_t m_numberOfRows = 0;
    QSizeF m_contentSize;
    // Sticky edges and the last scroll edges (the selection itself is the delegate's).
    TableGridSelectionState m_state;
    int64_t m_lastReportedFirstVisibleRow = -1;

    std::shared_ptr<const TableDiffAnnotation> m_diffAnnotation;
    std::optional<int64_t> m_headerEditIndex;
    std::optional<int64_t> m_columnMenuAnchor;
    std::optional<int64_t> m_rowMenuAnchor;
    bool m_singleClickCellEdit = false;
    bool m_allowsMultipleSelection = true;
    bool m_animatesScrolling = true;
    bool m_isAppActive = true;
    // The modifiers of the key press being handled (Shift+Return moves up).
    std::optional<Qt::KeyboardModifiers> m_keyModifiers;
};

} // namespace vorn
