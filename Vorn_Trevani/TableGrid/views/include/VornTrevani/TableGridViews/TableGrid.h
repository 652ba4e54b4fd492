#pragma once
// The spreadsheet-like control that shows one frame's preview as a grid of
// rows and columns. It owns no data: it reads counts, cell texts, titles and
// the change-history marks from a Qt item model (the roles it reads are in
// TableGridItemRoles.h), and only for the rows and columns it draws, so a
// preview of millions of rows scrolls as fast as one of a hundred. It keeps
// its own selection (whole columns, whole rows or the cells at their
// crossings, which an item selection model cannot say) and paints itself.
// What the user asks of the data (an edit, a rename, a deletion, a move, a
// menu) it emits as a request signal for its owner to carry out; what only
// the owner can decide (widths, drops, quick looks) it asks of the policy it
// was made with (TableGridPolicy).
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
// Keys are read from one table (TableGridKeyBindings). Assistive technology
// reads the grid as a table (TableGridAccessibility.h). Main thread only. The
// model is not owned (the grid lets go of it when it is destroyed); the
// policy must outlive the grid.

#include "VornTrevani/Platform/EditCommandResponder.h"
#include "VornTrevani/TableGrid/TableGridColumnLayout.h"
#include "VornTrevani/TableGrid/TableGridKeyBindings.h"
#include "VornTrevani/TableGrid/TableGridSelectionCommands.h"
#include "VornTrevani/TableGrid/TableGridTypes.h"
#include "VornTrevani/TableGridViews/TableGridCell.h"
#include "VornTrevani/TableGridViews/TableGridHeaderCell.h"

#include <VornCore/Foundation/Uuid.h>

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QMimeData;
class QVariantAnimation;

namespace vorn {

class NotificationCenter;
class ObservableUndoManager;
class TableGridContentView;
class TableGridFooterView;
class TableGridHeaderView;
class TableGridPolicy;

class TableGrid : public QAbstractScrollArea, public EditCommandResponder {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    // Where scrollToRow() puts the row in the visible area.
    enum class RowPosition { top = 0, centre = 1, bottom = 2 };

    static constexpr double columnHeaderHeight = 24;

    // `notifications` carries "selectedFramesChanged" (the application's
    // shared centre when null); without a policy the grid answers its own
    // questions (TableGridPolicy's defaults).
    explicit TableGrid(QWidget* parent = nullptr, NotificationCenter* notifications = nullptr,
        TableGridPolicy* policy = nullptr);
    ~TableGrid() override;

    // ----- model, identity, policy, undo -----
    // The data shown, loaded at once. Resets, layout changes and inserted or
    // removed rows and columns reload the grid (reloadData() and
    // updateContentWidth()); a change of cells or titles redraws what it
    // touches. Null shows nothing.
    void setModel(QAbstractItemModel* model);
    [[nodiscard]] QAbstractItemModel* model() const noexcept { return m_model.data(); }
    // The identity of the data shown (a frame's id), written into drags and
    // compared on drops to recognise a drag from the same data; and the
    // document that owns it, the object of "selectedFramesChanged" when the
    // grid takes the focus (none posts nothing).
    void setDataIdentity(const Uuid& id, QObject* document);
    [[nodiscard]] const Uuid& dataId() const noexcept { return m_dataId; }
    [[nodiscard]] QObject* document() const noexcept { return m_document.data(); }
    [[nodiscard]] TableGridPolicy* policy() const noexcept { return m_policy; }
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
    // What the user may ask for; off, the grid neither asks nor offers it:
    // a committed title rename (and Return on a whole column opening one),
    // Delete with whole columns selected (off: the alert sound), moves of
    // columns and of rows by dragging within the grid.
    [[nodiscard]] bool columnRenameEnabled() const noexcept { return m_columnRenameEnabled; }
    void setColumnRenameEnabled(bool enabled) { m_columnRenameEnabled = enabled; }
    [[nodiscard]] bool columnDeletionEnabled() const noexcept { return m_columnDeletionEnabled; }
    void setColumnDeletionEnabled(bool enabled) { m_columnDeletionEnabled = enabled; }
    [[nodiscard]] bool columnMovesEnabled() const noexcept { return m_columnMovesEnabled; }
    void setColumnMovesEnabled(bool enabled) { m_columnMovesEnabled = enabled; }
    [[nodiscard]] bool rowMovesEnabled() const noexcept { return m_rowMovesEnabled; }
    void setRowMovesEnabled(bool enabled) { m_rowMovesEnabled = enabled; }
    // Whether the find bar over the grid shows (its bar tells the grid):
    // Hide Find Banner acts only then.
    [[nodiscard]] bool isFindInterfaceShown() const noexcept { return m_findInterfaceShown; }
    void setFindInterfaceShown(bool shown) { m_findInterfaceShown = shown; }
    // The font of cells whose model gives none (Qt::FontRole); the grid's
    // own font until set.
    [[nodiscard]] QFont cellFont() const;
    void setCellFont(const QFont& font);

    // ----- counts and reload -----
    // Re-reads the counts, keeps the selection within them, resizes the
    // content and redraws. Column widths are left alone (updateContentWidth()).
    void reloadData();
    // The counts of the last reload.
    [[nodiscard]] int64_t numberOfColumns() const noexcept { return m_numberOfColumns; }
    [[nodiscard]] int64_t numberOfRows() const noexcept { return m_numberOfRows; }
    // The model's counts now (0 without one).
    [[nodiscard]] int64_t liveColumnCount() const;
    [[nodiscard]] int64_t liveRowCount() const;

    // ----- cells, values and titles (read from the model) -----
    // The cell that draws one value: its text, alignment, font and mark.
    [[nodiscard]] std::optional<TableGridCell> cell(int64_t column, int64_t row) const;
    // Whether a first click on the cell starts editing it: the model's
    // editOnFirstClick, else singleClickCellEdit().
    [[nodiscard]] bool editsOnFirstClick(int64_t column, int64_t row) const;
    // The cell's Qt::DisplayRole: a QString, or no value for NULL.
    [[nodiscard]] QVariant objectValue(int64_t column, int64_t row) const;
    // The cell's value when it is text.
    [[nodiscard]] std::optional<QString> textValue(int64_t column, int64_t row) const;
    // Asks for a new value of an editable cell (cellEditRequested); no value
    // clears the cell.
    void setObjectValue(const QVariant& value, int64_t column, int64_t row);
    [[nodiscard]] QString headerString(int64_t column) const;
    [[nodiscard]] QString rowHeaderString(int64_t row) const;
    // The change-history mark of a column title.
    [[nodiscard]] std::optional<TableGridColor> headerMark(int64_t column) const;
    // The names of the columns deleted just before `column`; `column` ==
    // the column count gives those deleted after the last one.
    [[nodiscard]] QStringList deletedColumnsBefore(int64_t column) const;
    [[nodiscard]] TableGridDateInputMode dateInputMode(int64_t column) const;
    // A footer cell's text; none when the model gives no footer there.
    [[nodiscard]] std::optional<QString> footerText(Qt::Orientation orientation, int64_t index) const;
    // Whether the cell is editable in place now (the content view allows it
    // and the model's flags say so).
    [[nodiscard]] bool canEditCell(int64_t column, int64_t row) const;
    [[nodiscard]] bool isEditableInModel(int64_t column, int64_t row) const;

    // ----- geometry -----
    [[nodiscard]] double rowHeight() const noexcept { return m_rowHeight; }
    [[nodiscard]] TableGridColumnLayout& columnLayout() noexcept { return m_columnLayout; }
    [[nodiscard]] double widthForColumn(int64_t column);
    // Stores a width and reports it (columnWidthChanged); forgets nothing
    // (callers do).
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
    // The selected column and row indexes (columns alone: whole columns;
    // rows alone: whole rows; both: the cells at their crossings).
    [[nodiscard]] const IndexSet& selectedColumnIndexes() const noexcept { return m_selectedColumns; }
    [[nodiscard]] const IndexSet& selectedRowIndexes() const noexcept { return m_selectedRows; }
    // Propose a selection on one axis: the policy may reshape it, the grid
    // stores it and, with `notify`, emits didChangeSelection().
    void selectColumns(const IndexSet& columns, bool notify = true);
    void selectRows(const IndexSet& rows, bool notify = true);
    // Puts back a selection the owner kept (undo, a recomputed preview):
    // stored as given, redrawn, not announced.
    void restoreSelection(const IndexSet& columns, const IndexSet& rows);
    [[nodiscard]] HorizontalEdge stickyColumnEdge() const noexcept { return m_state.stickyColumnEdge; }
    [[nodiscard]] VerticalEdge stickyRowEdge() const noexcept { return m_state.stickyRowEdge; }
    void setStickyEdges(HorizontalEdge column, VerticalEdge row);

    // ----- commands (keys, menus) -----
    void performAction(TableGridAction action);
    // Whether a menu item of the action is enabled.
    [[nodiscard]] bool validateAction(TableGridAction action) const;

    // The Edit menu's copy, paste, delete, select all and find commands act
    // on the grid as its keys do; undo and redo go past it to the document.
    // Cut copies what is selected and then deletes it as Delete would, only
    // where both can act (whole columns the grid may delete, cells whose
    // values someone clears); a copy that is refused deletes nothing.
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
    // Shows a context menu the owner made on a menu request, with the cell
    // or header it belongs to outlined while it is open (none for footers);
    // the grid deletes the menu when it closes.
    void showMenu(std::unique_ptr<QMenu> menu, const QPoint& globalPosition, std::optional<int64_t> column,
        std::optional<int64_t> row);
    // The Menu key and Shift+F10: the menu of what is selected, as a right
    // click on it asks for it — the first selected column's title menu
    // (whole columns), the first selected row's number menu (whole rows),
    // else the first selected cell's menu, each with the selection scrolled
    // into view and the menu under its title, number or cell. Nothing is
    // asked for without a selection (false).
    bool requestMenuFromKeyboard();
    // Alt+Down: the accessory of the one selected column's title (the
    // filter button of a frame's column), as a click on it.
    bool openSelectedColumnAccessory();
    [[nodiscard]] std::optional<int64_t> headerEditIndex() const noexcept { return m_headerEditIndex; }
    // Opens (or, with nothing, forgets) the in-place rename of a column title.
    void setHeaderEditIndex(std::optional<int64_t> column);

    // ----- drag and drop -----
    // Start a drag of the selected columns (rows) from the header.
    void beginColumnDrag();
    void beginRowDrag();
    // The payload of a column (row) drag of the current selection; null when
    // none can start (no model, nothing selected).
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

    // Reports where the first visible row is, when it changed.
    void reportFirstVisibleRow();
    void beep() const;

    // A double click on a column title (or Return on a whole column): the
    // receivers of columnDoubleClicked handle it when there are any, else the
    // grid opens its rename field. Answers whether someone handled it.
    bool reportColumnDoubleClick(int64_t column);

signals:
    // ----- what happened -----
    void didChangeSelection();
    void didMoveColumns(const vorn::IndexSet& from, const vorn::IndexSet& to);
    void didMoveRows(const vorn::IndexSet& from, const vorn::IndexSet& to);
    // The columns' horizontal layout changed (scrolled, resized, autosized,
    // widths or columns read again).
    void columnsLayoutChanged();
    // The grid stored a new width for a column.
    void columnWidthChanged(qint64 column, double width);
    // The visible rows after the first visible row changed, then the new first row.
    void visibleRowsChanged(qint64 first, qint64 count);
    void firstVisibleRowChanged(qint64 row);
    // An error the grid cannot handle itself (a refused copy); the message is
    // for the user.
    void failed(const QString& message);

    // ----- what the user asks for -----
    // A new value for a cell (no value: clear it to NULL).
    void cellEditRequested(qint64 column, qint64 row, const QVariant& value);
    void columnRenameRequested(qint64 column, const QString& name);
    // Delete with whole columns selected (only while deletion is enabled).
    void columnsDeleteRequested(const vorn::IndexSet& columns);
    // Delete with cells selected (columns and rows): their values are to be
    // cleared. Only while someone hears it; otherwise Delete leaves cells be.
    void valuesDeleteRequested(const vorn::IndexSet& columns, const vorn::IndexSet& rows);
    // Columns (rows) dragged within the grid and dropped before `to`.
    void columnsMoveRequested(const vorn::IndexSet& columns, qint64 to);
    void rowsMoveRequested(const vorn::IndexSet& rows, qint64 to);
    // Context menus over a title, a row number, a cell or a footer; the
    // receiver shows its menu with showMenu() (the selection is already
    // adjusted to what was clicked).
    void columnMenuRequested(qint64 column, const QPoint& globalPosition);
    void rowMenuRequested(qint64 row, const QPoint& globalPosition);
    void cellMenuRequested(qint64 column, qint64 row, const QPoint& globalPosition);
    void columnFooterMenuRequested(qint64 column, const QPoint& globalPosition);
    void rowFooterMenuRequested(qint64 row, const QPoint& globalPosition);
    void columnDoubleClicked(qint64 column);
    void rowDoubleClicked(qint64 row);
    void cellDoubleClicked(qint64 column, qint64 row);
    void columnFooterClicked(qint64 column);
    void rowFooterClicked(qint64 row);
    // A column drag starts: receivers may add representations to `payload`.
    void columnDragStarting(const vorn::IndexSet& columns, QMimeData* payload);
    // The user moved off an edge of the grid; with no receiver a move off
    // the leading or trailing column edge plays the alert sound.
    void leftHorizontally(vorn::HorizontalEdge edge);
    void leftVertically(vorn::VerticalEdge edge);
    // Find commands, for the find bar that hosts the grid.
    void textFinderActionRequested(vorn::TableGridAction action);

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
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
    friend class TableGridHeaderView;
    friend class TableGridFooterView;

    [[nodiscard]] TableGridSelectionState selectionState() const;
    void propose(TableGridSelectionProposal::Axis axis, const IndexSet& proposal, bool notify);
    void applySelectionOutcome(const TableGridSelectionOutcome& outcome);
    void insertTabOrBacktab(bool backwards);
    void insertNewline(bool shift);
    void deleteBackward();
    void deleteToBeginningOfLine();
    // Whether the selection reached the clipboard.
    bool copySelection();
    void pasteSelection();
    // Delete can act now: whole columns, or cells whose deletion is heard.
    [[nodiscard]] bool canDeleteSelection() const;
    void cutSelection();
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
    [[nodiscard]] QVariant cellData(int64_t column, int64_t row, int role) const;
    [[nodiscard]] QVariant headerData(int64_t section, Qt::Orientation orientation, int role) const;
    // What the model's changes do to the grid.
    void modelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void modelReloaded();
    // Tells assistive technology that the table changed shape.
    void announceModelChange();

    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_modelConnections;
    TableGridPolicy* m_policy = nullptr;
    Uuid m_dataId;
    QPointer<QObject> m_document;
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
    IndexSet m_selectedColumns;
    IndexSet m_selectedRows;
    // Sticky edges and the last scroll edges.
    TableGridSelectionState m_state;
    int64_t m_lastReportedFirstVisibleRow = -1;

    std::optional<QFont> m_cellFont;
    std::optional<int64_t> m_headerEditIndex;
    std::optional<int64_t> m_columnMenuAnchor;
    std::optional<int64_t> m_rowMenuAnchor;
    bool m_singleClickCellEdit = false;
    bool m_allowsMultipleSelection = true;
    bool m_animatesScrolling = true;
    bool m_isAppActive = true;
    bool m_columnRenameEnabled = false;
    bool m_columnDeletionEnabled = false;
    bool m_findInterfaceShown = false;
    bool m_columnMovesEnabled = false;
    bool m_rowMovesEnabled = false;
    // The modifiers of the key press being handled (Shift+Return moves up).
    std::optional<Qt::KeyboardModifiers> m_keyModifiers;
};

} // namespace vorn
