/*
 * Runs the scrolling data grid: it places the header and footer bars around a content view, turns
 * keys, scrolling and drags into work, and asks a data source for cells and a delegate for
 * decisions. The selection lives in the delegate; the grid itself keeps just the sticky edges and
 * the last scroll directions. A key becomes an action, an action may become a selection command,
 * and the command's outcome is applied through selectColumns and selectRows. Content coordinates
 * ignore scrolling and bars, grid coordinates include both. After the source's counts change,
 * reloadData must run, since content size and scroll ranges are set there.
 */
#include "VornTrevani/TableGrid/Views/TableGrid.h"

#include "VornTrevani/TableGrid/TableGridCopy.h"
#include "VornTrevani/TableGrid/TableGridGeometry.h"
#include "VornTrevani/TableGrid/TableGridPasteboard.h"
#include "VornTrevani/TableGrid/Views/TableGridContentView.h"
#include "VornTrevani/TableGrid/Views/TableGridDataSource.h"
#include "VornTrevani/TableGrid/Views/TableGridDelegate.h"
#include "VornTrevani/TableGrid/Views/TableGridFooterView.h"
#include "VornTrevani/TableGrid/Views/TableGridHeaderView.h"

#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFontMetricsF>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace geometry = tableGridGeometry;

namespace {

// Names the selection command behind an action. No result means that the action is not a matter of
// selection, and performAction then handles it in its own switch.
std::optional<TableGridSelectionCommand> selectionCommand(TableGridAction action)
{
    using A = TableGridAction;
    using C = TableGridSelectionCommand;
    switch (action) {
    case A::moveUp: return C::moveUp;
    case A::moveDown: return C::moveDown;
    case A::moveLeft: return C::moveLeft;
    case A::moveRight: return C::moveRight;
    case A::moveUpAndModifySelection: return C::moveUpAndModifySelection;
    case A::moveDownAndModifySelection: return C::moveDownAndModifySelection;
    case A::moveLeftAndModifySelection: return C::moveLeftAndModifySelection;
    case A::moveRightAndModifySelection: return C::moveRightAndModifySelection;
    case A::moveToBeginningOfDocument: return C::moveToBeginningOfDocument;
    case A::moveToEndOfDocument: return C::moveToEndOfDocument;
    case A::moveToBeginningOfDocumentAndModifySelection: return C::moveToBeginningOfDocumentAndModifySelection;
    case A::moveToEndOfDocumentAndModifySelection: return C::moveToEndOfDocumentAndModifySelection;
    case A::moveToBeginningOfLine: return C::moveToBeginningOfLine;
    case A::moveToEndOfLine: return C::moveToEndOfLine;
    case A::moveToBeginningOfLineAndModifySelection: return C::moveToBeginningOfLineAndModifySelection;
    case A::moveToEndOfLineAndModifySelection: return C::moveToEndOfLineAndModifySelection;
    case A::selectAll: return C::selectAll;
    default: return std::nullopt;
    }
}

// The tabular-text type of copied cells, beside plain text.
const QString tabSeparatedValuesType = QStringLiteral("text/tab-separated-values");

} // namespace

// A null notification centre stands for the shared one. The widgets made here belong to the grid
// as their Qt parent, so they need no clean-up in the destructor.
TableGrid::TableGrid(QWidget* parent, NotificationCenter* notifications)
    : QAbstractScrollArea(parent)
    , m_notifications(notifications ? notifications : &NotificationCenter::shared())
{
    // As the viewport, the content view fills the area inside the bars, so viewport()->geometry()
    // gives the place of the content in grid coordinates throughout this code.
    m_contentView = new TableGridContentView(*this);
    setViewport(m_contentView);
    m_columnHeaderView = new TableGridHeaderView(*this, TableGridHeaderOrientation::horizontal);
    m_rowHeaderView = new TableGridHeaderView(*this, TableGridHeaderOrientation::vertical);
    m_columnFooterView = new TableGridFooterView(*this, false);
    m_rowFooterView = new TableGridFooterView(*this, true);
    // Taken by reference so that the new widget is stored in the array. The four plain widgets
    // fill the places where a horizontal and a vertical bar meet.
    for (QWidget*& corner : m_corners) {
        corner = new QWidget(this);
        corner->setAutoFillBackground(true);
        corner->setBackgroundRole(QPalette::Window);
    }
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Drag events go to the widget under the pointer. The viewport covers the middle of the grid,
    // so it has to accept drops as well as the grid around it.
    m_contentView->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Each tick goes through setScrollPositionNow, which clamps again. If the table shrinks during
    // the 250 milliseconds, the animation therefore cannot scroll past the new end.
    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setDuration(250);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setScrollPositionNow(value.toPointF()); });

    // The source is looked up at each call, so the function stays right when the data source is
    // replaced. No answer leaves the choice of width to the column layout.
    m_columnLayout.setWidthSource([this](int64_t column) -> std::optional<double> {
        return m_dataSource ? m_dataSource->width(*this, column) : std::nullopt;
    });
    // The colour of the selection depends on whether the application is active, hence the redraw
    // on each change.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        m_isAppActive = state == Qt::ApplicationActive;
        setNeedsDisplayEverywhere();
    });
    // Has to come after the bars and corners are made, because it places each of them.
    updateLayout();
}

TableGrid::~TableGrid() = default;

// ----- data source, delegate, undo -----

void TableGrid::setDataSource(TableGridDataSource* dataSource)
{
    // Only the source changes here: the counts, the content size and the selection stay as they
    // were until reloadData runs.
    m_dataSource = dataSource;
    // Remembered positions were worked out from the widths of the previous source.
    m_columnLayout.forgetPositions();
    // The column footer shows when the data source supplies its cells.
    setShowsColumnFooter(m_dataSource && m_dataSource->providesColumnFooters());
}

void TableGrid::setDelegate(TableGridDelegate* delegate)
{
    // Null is ignored. The delegate set before stays in place and goes on holding the selection.
    if (!delegate)
        return;
    m_delegate = delegate;
    setShowsColumnFooter(m_dataSource && m_dataSource->providesColumnFooters());
}

void TableGrid::setUndoManager(ObservableUndoManager* undoManager)
{
    m_undoManager = undoManager;
}

ObservableUndoManager* TableGrid::undoManager() const
{
    return m_undoManager.data();
}

// The annotation is shared and read-only. Its marks may touch cells and bars alike, so all of them
// are redrawn.
void TableGrid::setDiffAnnotation(std::shared_ptr<const TableDiffAnnotation> annotation)
{
    m_diffAnnotation = std::move(annotation);
    setNeedsDisplayEverywhere();
}

// ----- counts and reload -----

int64_t TableGrid::liveColumnCount() const
{
    // Asks the source at each call, so the answer can differ from m_numberOfColumns, which holds
    // the count of the last reload. A negative answer or a missing source gives 0.
    return m_dataSource ? std::max<int64_t>(0, m_dataSource->numberOfColumns(*this)) : 0;
}

int64_t TableGrid::liveRowCount() const
{
    return m_dataSource ? std::max<int64_t>(0, m_dataSource->numberOfRows(*this)) : 0;
}

// Brings the grid in line with the source after its data changed. The order matters: the counts
// come first, then the selection is cut down to them, then the content size, and last the scroll
// ranges that depend on that size.
void TableGrid::reloadData()
{
    m_numberOfColumns = liveColumnCount();
    m_numberOfRows = liveRowCount();
    m_columnLayout.setReloadedColumnCount(m_numberOfColumns);
    if (m_delegate) {
        const IndexSet columns = selectedColumnIndexes();
        // Drops selected indexes that no longer exist. With 3 columns left, a selection of 1 and 5
        // becomes just 1, and the delegate hears of it; a selection that still fits causes no
        // notice.
        if (const IndexSet kept = columns.clampedTo(m_numberOfColumns); kept != columns)
            selectColumns(kept, true);
        const IndexSet rows = selectedRowIndexes();
        if (const IndexSet kept = rows.clampedTo(m_numberOfRows); kept != rows)
            selectRows(kept, true);
    }
    // The right edge of the last column is the width of the content. Without columns there is no
    // last index to ask for, so the width is 0.
    const double width = m_numberOfColumns > 0 ? m_columnLayout.span(m_numberOfColumns - 1, m_numberOfColumns).maxX() : 0;
    // An empty table still counts as one row high, so the content never has a height of 0 rows.
    m_contentSize = QSizeF(width, m_rowHeight * double(std::max<int64_t>(m_numberOfRows, 1)));
    // Row numbers are never cut: past 50 points' worth of digits the row
    // header widens to the widest number.
    TableGridHeaderCell rowHeader;
    // The orientation is set before the font is asked for, so that the measurement uses the font
    // of a row header.
    rowHeader.orientation = TableGridHeaderOrientation::vertical;
    const double widest = QFontMetricsF(rowHeader.titleFont()).horizontalAdvance(rowHeaderString(m_numberOfRows - 1));
    // Twelve points of room are added and the sum is rounded up to a whole point: a title 43.2
    // wide asks for 56. Narrower results fall back to the default width.
    const double rowHeaderWidth = std::max(geometry::defaultRowHeaderWidth, std::ceil(widest + 12));
    // Moving all the bars is needed only when the width really changed, which for most reloads of
    // a table of similar length it has not.
    if (rowHeaderWidth != m_rowHeaderWidth) {
        m_rowHeaderWidth = rowHeaderWidth;
        updateLayout();
    }
    // A shorter table clamps the scroll position, so its last rows fill the
    // visible area instead of leaving it empty.
    updateScrollRanges();
    // Comes after the scroll ranges, because clamping them may have moved the content under an
    // open editor.
    m_contentView->placeEditor();
    setNeedsDisplayEverywhere();
}

// ----- cells, values and titles -----

std::optional<TableGridCell> TableGrid::cell(int64_t column, int64_t row) const
{
    if (!m_dataSource)
        return std::nullopt;
    return m_dataSource->cell(*this, column, row);
}

QVariant TableGrid::objectValue(int64_t column, int64_t row) const
{
    if (!m_dataSource)
        return {};
    return m_dataSource->objectValue(*this, column, row);
}

// Gives a text only when the source's value is itself a string. A number or a missing value gives
// nothing; it is not converted.
std::optional<QString> TableGrid::textValue(int64_t column, int64_t row) const
{
    const QVariant value = objectValue(column, row);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Does nothing when the source does not take values. The source's method works on sets of columns
// and rows, so a single cell is passed as two sets of one index.
void TableGrid::setObjectValue(const QVariant& value, int64_t column, int64_t row)
{
    if (m_dataSource && m_dataSource->canSetObjectValue())
        m_dataSource->setObjectValue(*this, value, IndexSet{column}, IndexSet{row});
}

// The source's own title comes first. A source without one for this column gets the default title
// made from the index.
QString TableGrid::headerString(int64_t column) const
{
    if (m_dataSource) {
        if (std::optional<QString> title = m_dataSource->headerString(*this, column))
            return *title;
    }
    return geometry::defaultColumnTitle(column);
}

QString TableGrid::rowHeaderString(int64_t row) const
{
    if (m_dataSource) {
        if (std::optional<QString> title = m_dataSource->rowHeaderString(*this, row))
            return *title;
    }
    return geometry::defaultRowTitle(row);
}

// Every condition must hold: the content view allows editing, there is a source, and that source
// accepts values. A delegate can still refuse the single cell; without a delegate nobody objects.
bool TableGrid::canEditCell(int64_t column, int64_t row) const
{
    return m_contentView->allowEditCellValue() && m_dataSource && m_dataSource->canSetObjectValue()
        && (!m_delegate || m_delegate->shouldEditCell(*this, column, row));
}

// ----- geometry -----

double TableGrid::widthForColumn(int64_t column)
{
    return m_columnLayout.width(column);
}

// Records the width in the layout and tells the source. The content size and the scroll ranges
// stay as they are; updateContentWidth brings them up to date.
void TableGrid::setWidth(double width, int64_t column)
{
    m_columnLayout.setWidth(column, width);
    if (m_dataSource)
        m_dataSource->setWidth(*this, width, column);
}

void TableGrid::updateContentWidth()
{
    // Without this the total would be added up from the old column positions.
    m_columnLayout.forgetPositions();
    const double total = m_columnLayout.totalWidth(liveColumnCount());
    m_contentSize.setWidth(total);
    updateScrollRanges();
    m_contentView->placeEditor();
    setNeedsDisplayEverywhere();
}

QRectF TableGrid::contentRectOfColumn(int64_t column)
{
    const TableGridColumnLayout::Span span = m_columnLayout.span(column, liveColumnCount());
    // A span without width at position 0 is taken as no column, and the result is a null
    // rectangle. A column without width further right still gets a rectangle at its own place.
    if (span.width <= 0 && span.minX == 0)
        return {};
    return {span.minX, 0, span.width, m_contentSize.height()};
}

std::optional<int64_t> TableGrid::columnAtContentX(double x)
{
    return m_columnLayout.columnAt(x, liveColumnCount());
}

std::optional<std::pair<int64_t, int64_t>> TableGrid::columnsMeetingContent(double minX, double maxX)
{
    return m_columnLayout.columnsMeeting(minX, maxX, liveColumnCount());
}

// Covers the column from the top of the grid, header included, down to the end of the content or
// of the viewport, whichever comes first. The result is in grid coordinates and moves with
// horizontal scrolling.
QRectF TableGrid::rectOfColumn(int64_t column)
{
    const TableGridColumnLayout::Span span = m_columnLayout.span(column, liveColumnCount());
    const QPointF origin = contentToGrid(QPointF(span.minX, 0));
    double height = m_contentSize.height() + barMargins().top();
    // QRect::bottom() is the last line inside the rectangle, hence the 1. With a viewport ending
    // at 299, a content of 400 and a header of 24, the height is the smaller of 424 and 300, so
    // 300.
    const double available = viewport()->geometry().bottom() + 1;
    height = std::min(height, available);
    return {origin.x(), 0, span.width, height};
}

// Spans the row header, the content and the row footer. Horizontal scrolling does not shift it,
// only the vertical position does.
QRectF TableGrid::rectOfRow(int64_t row) const
{
    const QPointF origin = contentToGrid(QPointF(0, m_rowHeight * double(row)));
    const QMargins margins = barMargins();
    return {0, origin.y(), m_contentSize.width() + margins.left() + margins.right(), m_rowHeight};
}

// Takes a rectangle in grid coordinates and gives the rows it touches. A null rectangle touches
// none.
RowRange TableGrid::rowsInRect(const QRectF& gridRect) const
{
    if (gridRect.isNull())
        return {};
    const QPointF top = gridToContent(gridRect.topLeft());
    return geometry::rowsInExtent(top.y(), top.y() + gridRect.height(), m_rowHeight, liveRowCount());
}

// The result is in content coordinates; a caller that paints or redraws has to take off the scroll
// position, as redrawArea does.
QRectF TableGrid::selectionRect()
{
    return geometry::selectionBounds(selectedColumnIndexes(), selectedRowIndexes(),
        [this](int64_t column) { return m_columnLayout.span(column, liveColumnCount()); }, m_rowHeight,
        m_contentSize.width(), m_contentSize.height());
}

// All rows have the same height, so the top follows from the index alone: row 3 at a height of 20
// starts at 60. The indexes are not checked against the counts.
QRectF TableGrid::frameOfCell(int64_t column, int64_t row)
{
    const TableGridColumnLayout::Span span = m_columnLayout.span(column, liveColumnCount());
    return contentToGrid(QRectF(span.minX, m_rowHeight * double(row), span.width, m_rowHeight));
}

// Finds the width at which the column's title and its measured cells fit. The visible rows and the
// total are both handed on to fittingColumnWidth, which asks back for the width of single rows.
double TableGrid::fittingWidth(int64_t column)
{
    TableGridHeaderCell header;
    header.title = headerString(column);
    const double headerWidth = QFontMetricsF(QApplication::font()).horizontalAdvance(header.title);
    const RowRange visible = rowsInRect(viewport()->geometry());
    const int64_t rowCount = liveRowCount();
    return fittingColumnWidth(headerWidth, visible, rowCount, [&](int64_t row) -> std::optional<double> {
        std::optional<TableGridCell> measured = cell(column, row);
        // A cell the source does not supply has no width and is reported as such, not as 0.
        if (!measured)
            return std::nullopt;
        // The full text replaces the value the cell would show. Where the source has no text for
        // the cell, the cell's own value is measured.
        if (std::optional<QString> text = textValue(column, row))
            measured->value = *text;
        return measured->textWidth();
    });
}

QRectF TableGrid::visibleContentRect() const
{
    const QPointF position = scrollPosition();
    return {position, QSizeF(viewport()->size())};
}

// The scroll bars are the one place where the position is kept, so it is in whole points and
// always within their ranges.
QPointF TableGrid::scrollPosition() const
{
    return {double(horizontalScrollBar()->value()), double(verticalScrollBar()->value())};
}

// Takes off the scrolling and adds the bars: content x 100, scrolled by 30 beside a row header of
// 50, lies at 100 - 30 + 50 = 120. gridToContent undoes exactly this.
QPointF TableGrid::contentToGrid(const QPointF& point) const
{
    return point - scrollPosition() + QPointF(viewport()->geometry().topLeft());
}

QPointF TableGrid::gridToContent(const QPointF& point) const
{
    return point + scrollPosition() - QPointF(viewport()->geometry().topLeft());
}

QRectF TableGrid::contentToGrid(const QRectF& rect) const
{
    return {contentToGrid(rect.topLeft()), rect.size()};
}

// ----- selection -----

IndexSet TableGrid::selectedColumnIndexes() const
{
    // The delegate holds the selection. Without one the grid reports nothing selected, whatever
    // selectColumns was given.
    return m_delegate ? m_delegate->selectedColumns(*this) : IndexSet();
}

IndexSet TableGrid::selectedRowIndexes() const
{
    return m_delegate ? m_delegate->selectedRows(*this) : IndexSet();
}

namespace {

// The part of the content view a change of selection must redraw: the
// rectangle and its outline, in viewport coordinates.
QRect redrawArea(const QRectF& contentRect, const QPointF& scroll)
{
    // An empty area adds nothing when it is united with another, so selecting from nothing or to
    // nothing needs no special case.
    if (contentRect.isNull())
        return {};
    // Four points on each side cover the outline drawn around the selection, and rounding outwards
    // keeps partly covered pixels in the area.
    return contentRect.translated(-scroll).adjusted(-4, -4, 4, 4).toAlignedRect();
}

} // namespace

// Asks the delegate, stores the result there, redraws what changed and then tells listeners.
// Passing the current selection ends the call at once, without a question, a redraw or a notice.
void TableGrid::selectColumns(const IndexSet& columns, bool notify)
{
    if (columns == selectedColumnIndexes())
        return;
    IndexSet stored = columns;
    // The delegate may put another set in place of the proposed one, so callers must read the
    // selection again instead of assuming that their set was taken.
    if (m_delegate) {
        if (std::optional<IndexSet> replaced = m_delegate->willSelectColumns(*this, columns))
            stored = *replaced;
    }
    // Has to be worked out before the new selection is stored, since selectionRect reads the
    // delegate's current one. Without the old area the previous outline would stay on the screen.
    const QRect before = redrawArea(selectionRect(), scrollPosition());
    if (m_delegate)
        m_delegate->setSelectedColumns(*this, stored);
    // One update covers the old and the new area together, which spares a redraw of the whole
    // content.
    m_contentView->update(before.united(redrawArea(selectionRect(), scrollPosition())));
    m_columnHeaderView->update();
    m_rowHeaderView->update();
    m_columnFooterView->update();
    // Listeners are told after the selection is stored, so they can read it from the grid. Without
    // notify the change still takes effect, but without the signal and the delegate's
    // selectionDidChange.
    if (notify) {
        emit didChangeSelection();
        if (m_delegate)
            m_delegate->selectionDidChange(*this);
    }
}

// Works in the same order as selectColumns, but leaves the column footer alone.
void TableGrid::selectRows(const IndexSet& rows, bool notify)
{
    if (rows == selectedRowIndexes())
        return;
    IndexSet stored = rows;
    if (m_delegate) {
        if (std::optional<IndexSet> replaced = m_delegate->willSelectRows(*this, rows))
            stored = *replaced;
    }
    const QRect before = redrawArea(selectionRect(), scrollPosition());
    if (m_delegate)
        m_delegate->setSelectedRows(*this, stored);
    m_contentView->update(before.united(redrawArea(selectionRect(), scrollPosition())));
    m_rowHeaderView->update();
    m_columnHeaderView->update();
    if (notify) {
        emit didChangeSelection();
        if (m_delegate)
            m_delegate->selectionDidChange(*this);
    }
}

void TableGrid::setStickyEdges(HorizontalEdge column, VerticalEdge row)
{
    m_state.stickyColumnEdge = column;
    m_state.stickyRowEdge = row;
}

// Joins what the grid keeps itself with the selection from the delegate. The counts are those of
// the last reload, so a command works within the table as it was last laid out.
TableGridSelectionState TableGrid::selectionState() const
{
    TableGridSelectionState state = m_state;
    state.columns = selectedColumnIndexes();
    state.rows = selectedRowIndexes();
    state.columnCount = m_numberOfColumns;
    state.rowCount = m_numberOfRows;
    return state;
}

// Carries out what a selection command decided. A beep or a leave ends the work early, so
// proposals in the same outcome are then not applied; the sticky edges are taken over before that
// in any case.
void TableGrid::applySelectionOutcome(const TableGridSelectionOutcome& outcome)
{
    if (outcome.stickyColumnEdge)
        m_state.stickyColumnEdge = *outcome.stickyColumnEdge;
    if (outcome.stickyRowEdge)
        m_state.stickyRowEdge = *outcome.stickyRowEdge;
    if (outcome.beep) {
        beep();
        return;
    }
    if (outcome.leaveHorizontally) {
        // A true answer means that the delegate took the move, for instance into a neighbouring
        // view. Otherwise the outcome itself says whether a beep is due.
        const bool heard = m_delegate && m_delegate->leaveHorizontally(*this, *outcome.leaveHorizontally);
        if (!heard && outcome.beepWhenLeaveUnheard)
            beep();
        return;
    }
    if (outcome.leaveVertically) {
        if (m_delegate)
            m_delegate->leaveVertically(*this, *outcome.leaveVertically);
        return;
    }
    // Proposals are applied in the order given, and each one that changes something is announced
    // by itself. Listeners can therefore see the columns change before the rows do.
    for (const TableGridSelectionProposal& proposal : outcome.proposals) {
        if (proposal.axis == TableGridSelectionProposal::Axis::columns)
            selectColumns(proposal.indexes, true);
        else
            selectRows(proposal.indexes, true);
    }
    if (outcome.redrawRowHeader)
        m_rowHeaderView->update();
    // Scrolling comes last because it aims at the selection just stored, and it needs an edge for
    // both directions.
    if (outcome.scrollHorizontalEdge && outcome.scrollVerticalEdge)
        scrollSelectionToVisible(*outcome.scrollHorizontalEdge, *outcome.scrollVerticalEdge);
}

// ----- commands -----

void TableGrid::performAction(TableGridAction action)
{
    using A = TableGridAction;
    // Moves and selections go through one rule function that gets a snapshot of the state and
    // returns an outcome, so they do not reach the switch below.
    if (const std::optional<TableGridSelectionCommand> command = selectionCommand(action)) {
        applySelectionOutcome(applySelectionCommand(*command, selectionState()));
        return;
    }
    // The action does not say whether Shift is held, so the keyboard is asked. It matters for
    // Return alone, where Shift reverses the direction.
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    switch (action) {
    case A::insertTab: insertTabOrBacktab(false); break;
    case A::insertBacktab: insertTabOrBacktab(true); break;
    case A::insertNewline: insertNewline(shift); break;
    case A::deleteBackward:
    case A::deleteSelection: deleteBackward(); break;
    case A::deleteToBeginningOfLine: deleteToBeginningOfLine(); break;
    case A::copy: copySelection(); break;
    case A::paste: pasteSelection(); break;
    case A::scrollPageDown: scrollPage(true); break;
    case A::scrollPageUp: scrollPage(false); break;
    case A::scrollToBeginningOfDocument: scrollToPoint(QPointF(visibleContentRect().x(), 0), true); break;
    case A::scrollToEndOfDocument: {
        // A content shorter than the viewport would give a negative position: 300 - 500 becomes 0.
        // The horizontal position is kept.
        const double y = std::max(0.0, m_contentSize.height() - viewport()->height());
        scrollToPoint(QPointF(visibleContentRect().x(), y), true);
        break;
    }
    // The grid does not search by itself; it passes the request on through a signal.
    case A::showFindInterface:
    case A::findNext:
    case A::findPrevious: emit textFinderActionRequested(action); break;
    default: break;
    }
}

bool TableGrid::validateAction(TableGridAction action) const
{
    switch (action) {
    case TableGridAction::paste: return false;
    // One selected axis is enough to copy, be it whole columns or whole rows.
    case TableGridAction::copy: return !selectedColumnIndexes().isEmpty() || !selectedRowIndexes().isEmpty();
    case TableGridAction::deleteSelection:
        // Deleting applies to whole columns, so a selection that also names rows does not qualify.
        // deleteBackward tests the same condition before it asks the delegate.
        return !selectedColumnIndexes().isEmpty() && selectedRowIndexes().isEmpty();
    default: return true;
    }
}

// Tab is a move to the right and Shift+Tab one to the left. The move comes first, so in
// single-click editing the editor opens on the cell just reached.
void TableGrid::insertTabOrBacktab(bool backwards)
{
    performAction(backwards ? TableGridAction::moveLeft : TableGridAction::moveRight);
    if (m_singleClickCellEdit)
        m_contentView->editSelectedCell(QString());
}

// Return has three meanings, tried in this order: rename a column when no rows are selected, open
// the editor on a single editable cell, or move one row down, or up with Shift.
void TableGrid::insertNewline(bool shift)
{
    const IndexSet columns = selectedColumnIndexes();
    const IndexSet rows = selectedRowIndexes();
    // A rename that is already under way rules out this case, so Return does not start a second
    // one.
    if (rows.isEmpty() && m_delegate && m_delegate->supportsColumnRename() && !m_headerEditIndex) {
        const std::optional<int64_t> column = currentColumn(selectionState());
        if (!column) {
            beep();
            return;
        }
        // The delegate may handle the column in its own way, as for a double click. Only when it
        // declines does the header open its rename field.
        if (!m_delegate->didDoubleClickColumn(*this, *column))
            setHeaderEditIndex(*column);
        return;
    }
    // With an editor already open this case is skipped, and Return moves on to the next row. The
    // counts are tested before the first indexes are read, because an empty set has none.
    if (!m_contentView->editedColumn() && columns.count() == 1 && rows.count() == 1
        && canEditCell(*gridIndexes::first(columns), *gridIndexes::first(rows))) {
        m_contentView->editSelectedCell(std::nullopt);
        return;
    }
    performAction(shift ? TableGridAction::moveUp : TableGridAction::moveDown);
    if (m_singleClickCellEdit)
        m_contentView->editSelectedCell(QString());
}

void TableGrid::deleteBackward()
{
    const IndexSet columns = selectedColumnIndexes();
    // The delegate is asked only when the selection consists of whole columns. If it refuses, or
    // rows are selected as well, the grid beeps and deletes nothing.
    if (selectedRowIndexes().isEmpty() && !columns.isEmpty() && m_delegate && m_delegate->deleteColumns(*this, columns))
        return;
    beep();
}

void TableGrid::deleteToBeginningOfLine()
{
    const IndexSet columns = selectedColumnIndexes();
    const IndexSet rows = selectedRowIndexes();
    if (columns.count() == 1 && rows.count() == 1
        && canEditCell(*gridIndexes::first(columns), *gridIndexes::first(rows))) {
        // An invalid QVariant is written, which is no value at all and differs from an empty
        // string. This needs exactly one selected cell that may be edited.
        setObjectValue(QVariant(), *gridIndexes::first(columns), *gridIndexes::first(rows));
        return;
    }
    beep();
}

void TableGrid::copySelection()
{
    const IndexSet columns = selectedColumnIndexes();
    const IndexSet rows = selectedRowIndexes();
    // The delegate may do the copying itself; the grid's own text is built only when it does not.
    if (m_delegate && m_delegate->copyCells(*this, columns, rows))
        return;
    // The text is made from textValue, so the cells go in with the text the source gives them.
    const TableGridCopy::Result copied = TableGridCopy::tabSeparatedText(columns, rows, liveColumnCount(),
        liveRowCount(), [this](int64_t column, int64_t row) { return textValue(column, row); });
    // On failure the clipboard keeps its contents, and the delegate receives the reason after the
    // beep.
    if (!copied.text) {
        beep();
        if (m_delegate)
            m_delegate->gridDidFail(*this, copied.error);
        return;
    }
    // setMimeData takes ownership of the payload, so it is not deleted here.
    auto* payload = new QMimeData;
    payload->setText(*copied.text);
    // The same text goes in twice: as plain text for any program, and as UTF-8 under the tabular
    // type for those that look for cells.
    payload->setData(tabSeparatedValuesType, copied.text->toUtf8());
    QGuiApplication::clipboard()->setMimeData(payload);
}

void TableGrid::pasteSelection()
{
    // The delegate does the pasting. A reload follows only if it reports that something was
    // pasted, as the counts may have changed.
    if (m_delegate && m_delegate->pasteCells(*this, selectedColumnIndexes(), selectedRowIndexes()))
        reloadData();
}

void TableGrid::scrollPage(bool down)
{
    const QRectF visible = visibleContentRect();
    const double height = viewport()->height();
    // One row of the previous page stays in view.
    const double overlap = m_rowHeight;
    // With a viewport of 400 and rows of 20, a page is 380: from 100 it goes down to 480, while
    // going up would give -280 and stops at 0.
    double y = down ? visible.y() + height - overlap : visible.y() - (height - overlap);
    // Keeps the last page full. For a content shorter than the viewport this turns negative, which
    // the lower limit in the next call puts back to 0.
    if (down)
        y = std::min(y, m_contentSize.height() - height);
    scrollToPoint(QPointF(visible.x(), std::max(0.0, y)), true);
}

void TableGrid::toggleQuickLookFromKeyboard()
{
    // Needs at least one selected column, since the first index is read without a test.
    // keyPressEvent calls this only when exactly one is selected.
    m_columnHeaderView->toggleQuickLook(*gridIndexes::first(selectedColumnIndexes()));
}

// ----- scrolling -----

void TableGrid::scrollSelectionToVisible(HorizontalEdge horizontal, VerticalEdge vertical)
{
    // The directions are recorded even when nothing has to scroll, because the next selection
    // command receives them through selectionState.
    m_state.previousHorizontalSelectionDirection = horizontal;
    m_state.previousVerticalSelectionDirection = vertical;
    const QRectF visible = visibleContentRect();
    const IndexSet columns = selectedColumnIndexes();
    const IndexSet rows = selectedRowIndexes();

    // The edge says which end of the selection the user is moving, and that end is the one brought
    // into view.
    std::optional<int64_t> column = horizontal == HorizontalEdge::left ? gridIndexes::first(columns)
                                                                      : gridIndexes::last(columns);
    // With only rows selected, a column in the middle of the view is taken, so the grid scrolls
    // vertically without a sideways jump. Visible columns 4 to 9 give 4 + 6 / 2 = 7.
    if (!column) {
        if (const auto meeting = columnsMeetingContent(visible.left(), visible.right()))
            column = meeting->first + (meeting->second - meeting->first + 1) / 2;
    }
    std::optional<int64_t> row = vertical == VerticalEdge::top ? gridIndexes::first(rows) : gridIndexes::last(rows);
    // The same for rows when only columns are selected: a range of 5 rows starting at 10 gives row
    // 12.
    if (!row) {
        const RowRange range = geometry::rowsInExtent(visible.top(), visible.bottom(), m_rowHeight, liveRowCount());
        if (range.location)
            row = *range.location + range.length / 2;
    }
    // Nothing to aim at in an empty table. The live count also rules out a selected column that
    // the source has dropped since the last reload.
    if (!column || !row || *column >= liveColumnCount())
        return;
    const TableGridColumnLayout::Span span = m_columnLayout.span(*column, liveColumnCount());
    const QRectF target(span.minX, m_rowHeight * double(*row), span.width, m_rowHeight);
    if (visible.contains(target))
        return;
    // Moves by the smallest distance that shows the cell. The left edge is tested first, so a cell
    // that starts outside on the left is lined up there.
    double dx = 0;
    if (target.left() < visible.left())
        dx = target.left() - visible.left();
    else if (target.right() > visible.right())
        dx = target.right() - visible.right();
    double dy = 0;
    if (target.top() < visible.top())
        dy = target.top() - visible.top();
    else if (target.bottom() > visible.bottom())
        dy = target.bottom() - visible.bottom();
    scrollDistance(QPointF(dx, dy), true);
}

// Both ranges start at 0, and updateScrollRanges keeps their upper ends from going below it, so
// the limits are always in order.
QPointF TableGrid::clampedScrollPosition(const QPointF& position) const
{
    return {std::clamp(position.x(), 0.0, double(horizontalScrollBar()->maximum())),
        std::clamp(position.y(), 0.0, double(verticalScrollBar()->maximum()))};
}

// Positions are rounded to whole points, as scroll bars hold integers. Changing the values makes
// Qt call scrollContentsBy, which redraws the grid.
void TableGrid::setScrollPositionNow(const QPointF& position)
{
    const QPointF clamped = clampedScrollPosition(position);
    horizontalScrollBar()->setValue(int(std::lround(clamped.x())));
    verticalScrollBar()->setValue(int(std::lround(clamped.y())));
}

void TableGrid::scrollDistance(const QPointF& distance, bool animated)
{
    // During an animation the distance counts from where it will end. If it is at 120 on its way
    // to 200, a further 50 leads to 250 and not to 170, so quick key presses add up.
    const QPointF start = m_scrollAnimation->state() == QAbstractAnimation::Running
        ? m_scrollAnimation->endValue().toPointF()
        : scrollPosition();
    scrollToPoint(start + distance, animated);
}

void TableGrid::scrollToArea(const QRectF& contentRect, bool animated)
{
    const QRectF visible = visibleContentRect();
    double dx = 0;
    // Scrolls no further than needed. For an area wider than the view the smaller distance wins:
    // with 0 to 400 visible, an area from 100 to 700 moves the view by 100, not 300, and its left
    // edge stays in sight.
    if (contentRect.left() < visible.left())
        dx = contentRect.left() - visible.left();
    else if (contentRect.right() > visible.right())
        dx = std::min(contentRect.right() - visible.right(), contentRect.left() - visible.left());
    double dy = 0;
    if (contentRect.top() < visible.top())
        dy = contentRect.top() - visible.top();
    else if (contentRect.bottom() > visible.bottom())
        dy = std::min(contentRect.bottom() - visible.bottom(), contentRect.top() - visible.top());
    scrollDistance(QPointF(dx, dy), animated);
}

void TableGrid::scrollToPoint(const QPointF& point, bool animated)
{
    const QPointF target = clampedScrollPosition(point);
    // A running animation is stopped before the position is set, or its next tick would undo the
    // jump.
    m_scrollAnimation->stop();
    // Already being at the target also takes the direct way, so no animation runs without any
    // movement.
    if (!animated || !m_animatesScrolling || target == scrollPosition()) {
        setScrollPositionNow(target);
        return;
    }
    m_scrollAnimation->setStartValue(scrollPosition());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

void TableGrid::scrollToRow(int64_t rowNumber, bool animated, RowPosition position)
{
    // Callers count rows from 1, the grid from 0. A number outside the table beeps and does not
    // scroll.
    const int64_t row = rowNumber - 1;
    if (row < 0 || row >= liveRowCount()) {
        beep();
        return;
    }
    const QRectF visible = visibleContentRect();
    const double top = m_rowHeight * double(row);
    double wanted = top;
    // With the row's top at 1000, a view of 400 and rows of 20, centring asks for 1000 - 190 =
    // 810, and the bottom position for 1000 + 20 - 400 = 620. Neither goes below 0.
    if (position == RowPosition::centre)
        wanted = std::max(top - (visible.height() - m_rowHeight) * 0.5, 0.0);
    else if (position == RowPosition::bottom)
        wanted = std::max(top + m_rowHeight - visible.height(), 0.0);
    // The limit is the position that shows the last page. It is negative when the whole content
    // fits, and the target is then 0.
    const double limit = m_contentSize.height() - visible.height();
    const double target = limit >= 0 ? std::min(wanted, limit) : std::min(wanted, 0.0);
    scrollToPoint(QPointF(visible.x(), target), animated);
}

void TableGrid::jumpToRow(int64_t rowNumber, bool animated, bool deselectColumns)
{
    // Tested here as well as in scrollToRow, so that a number outside the table leaves the
    // selection and the focus untouched.
    if (rowNumber < 1 || rowNumber > liveRowCount()) {
        beep();
        return;
    }
    scrollToRow(rowNumber, animated, RowPosition::centre);
    // Clearing the columns first means that the whole row ends up selected, not a cell in the
    // columns chosen before.
    if (deselectColumns)
        selectColumns({}, true);
    selectRows(IndexSet{rowNumber - 1}, true);
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

// ----- menus and renames -----

void TableGrid::setMenuAnchors(std::optional<int64_t> column, std::optional<int64_t> row)
{
    m_columnMenuAnchor = column;
    m_rowMenuAnchor = row;
    setNeedsDisplayEverywhere();
}

void TableGrid::setHeaderEditIndex(std::optional<int64_t> column)
{
    // Stored before the header opens its field, so the grid already counts as renaming while the
    // field is set up. Passing no column clears the mark, which lets Return start a rename again.
    m_headerEditIndex = column;
    if (column)
        m_columnHeaderView->beginRename(*column);
    m_columnHeaderView->update();
}

// ----- drag and drop -----

std::unique_ptr<QMimeData> TableGrid::makeColumnDragPayload()
{
    const IndexSet columns = selectedColumnIndexes();
    // No payload means no drag: startDrag returns at once when it gets null.
    if (columns.isEmpty() || !m_dataSource)
        return nullptr;
    auto payload = std::make_unique<QMimeData>();
    payload->setData(tableGridPasteboard::columnType, tableGridPasteboard::encodeIndexes(columns));
    // The source's id travels along, so performDrop can tell a move within the same data from
    // columns that come from elsewhere.
    payload->setData(tableGridPasteboard::dataSourceIdType,
        tableGridPasteboard::encodeDataSourceId(m_dataSource->dataSourceId(*this)));
    // The delegate comes after the grid's own formats are set and may add to them.
    if (m_delegate) {
        m_delegate->dragColumnsStart(*this, columns, *payload);
        m_delegate->hydratePasteboardItem(*this, *payload);
    }
    return payload;
}

std::unique_ptr<QMimeData> TableGrid::makeRowDragPayload()
{
    // Works like the payload for columns, but the delegate has no part in it.
    const IndexSet rows = selectedRowIndexes();
    if (rows.isEmpty() || !m_dataSource)
        return nullptr;
    auto payload = std::make_unique<QMimeData>();
    payload->setData(tableGridPasteboard::rowType, tableGridPasteboard::encodeIndexes(rows));
    payload->setData(tableGridPasteboard::dataSourceIdType,
        tableGridPasteboard::encodeDataSourceId(m_dataSource->dataSourceId(*this)));
    return payload;
}

void TableGrid::startDrag(std::unique_ptr<QMimeData> payload, const QRectF& imageRect, const QPointF& imageOrigin)
{
    if (!payload)
        return;
    // A snapshot of the dragged columns (rows), headers included, at 70 % opacity.
    const QRect area = imageRect.toAlignedRect().intersected(rect());
    // The picture is at least one point in size, so there is a valid pixmap even when the dragged
    // area lies wholly outside the grid.
    QPixmap image(area.size().isEmpty() ? QSize(1, 1) : area.size());
    image.fill(Qt::transparent);
    if (!area.isEmpty()) {
        // grab draws the grid together with its child widgets, which is how the headers get into
        // the picture.
        const QPixmap snapshot = grab(area);
        QPainter painter(&image);
        painter.setOpacity(0.7);
        painter.drawPixmap(0, 0, snapshot);
    }
    auto* drag = new QDrag(this);
    // The drag takes ownership of the payload, hence the release.
    drag->setMimeData(payload.release());
    drag->setPixmap(image);
    // Places the picture so that the pointer stays on the spot where the columns or rows were
    // grabbed.
    drag->setHotSpot((mapFromGlobal(QCursor::pos()) - area.topLeft()));
    Q_UNUSED(imageOrigin);
    // Runs until the drag ends and handles events meanwhile, so the drop may already have changed
    // the table when this returns.
    drag->exec(Qt::MoveAction);
}

void TableGrid::beginColumnDrag()
{
    const IndexSet columns = selectedColumnIndexes();
    if (columns.isEmpty())
        return;
    const QRectF first = rectOfColumn(*gridIndexes::first(columns));
    const QRectF last = rectOfColumn(*gridIndexes::last(columns));
    // Spans from the first to the last selected column, so columns between them that are not
    // selected appear in the picture too. The extra point on the left takes in the grid line
    // there.
    const QRectF united = first.united(last);
    startDrag(makeColumnDragPayload(), united.adjusted(-1, 0, 0, 0), united.topLeft());
}

void TableGrid::beginRowDrag()
{
    const IndexSet rows = selectedRowIndexes();
    if (rows.isEmpty())
        return;
    // Also runs from the first to the last selected row, with one extra point above for the grid
    // line.
    const QRectF united = rectOfRow(*gridIndexes::first(rows)).united(rectOfRow(*gridIndexes::last(rows)));
    startDrag(makeRowDragPayload(), united.adjusted(0, -1, 0, 0), united.topLeft());
}

std::optional<int64_t> TableGrid::columnUnderGridPoint(const QPointF& point)
{
    // The lookup uses the horizontal position alone. The rectangle test then rules out points
    // beside or below the column, such as the empty area under a short table.
    const std::optional<int64_t> column = columnAtContentX(gridToContent(point).x());
    if (!column || !rectOfColumn(*column).contains(point))
        return std::nullopt;
    return column;
}

std::optional<int64_t> TableGrid::rowUnderGridPoint(const QPointF& point) const
{
    // Points on the column header belong to no row, even when a row is scrolled underneath it.
    if (point.y() <= barMargins().top())
        return std::nullopt;
    return geometry::rowAtY(gridToContent(point).y(), m_rowHeight, liveRowCount());
}

std::optional<int64_t> TableGrid::rowDropIndex(const QPointF& point) const
{
    const std::optional<int64_t> row = rowUnderGridPoint(point);
    if (!row)
        return std::nullopt;
    return geometry::rowDropIndex(*row, gridToContent(point).y(), m_rowHeight);
}

// Gives the first answer when a drag comes in, and sets the drop marks for payloads that the data
// source judges. Drags from elsewhere get no action here.
Qt::DropAction TableGrid::dragEntered(const QMimeData& payload, const QPointF& point, bool fromThisGrid)
{
    if (!fromThisGrid)
        return Qt::IgnoreAction;
    // The grid's own columns and rows are welcome at once; whether they may go to a certain place
    // is decided in dragUpdated.
    if (payload.hasFormat(tableGridPasteboard::columnType) || payload.hasFormat(tableGridPasteboard::rowType))
        return Qt::MoveAction;
    if (!m_dataSource)
        return Qt::IgnoreAction;
    // The source is told -1 for no column. For rows, -1 stands for the header area, and the row
    // count for the space below the last row.
    const int64_t column = columnUnderGridPoint(point).value_or(-1);
    const int64_t row = point.y() <= barMargins().top() ? -1 : rowUnderGridPoint(point).value_or(liveRowCount());
    const std::optional<Qt::DropAction> answer = m_dataSource->validateDrop(*this, payload, column, row);
    if (!answer || *answer == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    m_contentView->setDropColumn(column < 0 ? std::nullopt : std::optional(column));
    m_contentView->setDropRow(row < 0 ? std::nullopt : std::optional(row));
    return *answer;
}

// Answers for each move of the pointer, in three cases: dragged columns, dragged rows, and other
// payloads, which the data source judges. The drop marks are set along with the answer.
Qt::DropAction TableGrid::dragUpdated(const QMimeData& payload, const QPointF& point)
{
    if (payload.hasFormat(tableGridPasteboard::columnType)) {
        const std::optional<int64_t> column = columnUnderGridPoint(point);
        if (!column)
            return Qt::IgnoreAction;
        // The drop index depends on where the pointer stands within the column, so the column's
        // span goes in with the position.
        const int64_t dropIndex = geometry::columnDropIndex(
            *column, gridToContent(point).x(), m_columnLayout.span(*column, liveColumnCount()));
        const std::optional<IndexSet> dragged =
            tableGridPasteboard::decodeIndexes(payload.data(tableGridPasteboard::columnType));
        if (!dragged)
            return Qt::IgnoreAction;
        // A source that gives no answer counts as one that refuses. Without permission the mark is
        // removed, so the user sees no place to drop.
        const bool allowed = m_dataSource && m_dataSource->canMoveColumns(*this, *dragged, dropIndex).value_or(false);
        m_contentView->setDraggingColumnOrRow(true);
        m_contentView->setDropColumn(allowed ? std::optional(dropIndex) : std::nullopt);
        return allowed ? Qt::MoveAction : Qt::IgnoreAction;
    }
    if (payload.hasFormat(tableGridPasteboard::rowType)) {
        const std::optional<int64_t> dropIndex = rowDropIndex(point);
        if (!dropIndex)
            return Qt::IgnoreAction;
        const std::optional<IndexSet> dragged =
            tableGridPasteboard::decodeIndexes(payload.data(tableGridPasteboard::rowType));
        if (!dragged)
            return Qt::IgnoreAction;
        // Rows follow the same rule as columns: no answer is a refusal.
        const bool allowed = m_dataSource && m_dataSource->canMoveRows(*this, *dragged, *dropIndex).value_or(false);
        m_contentView->setDraggingColumnOrRow(true);
        m_contentView->setDropRow(allowed ? dropIndex : std::nullopt);
        return allowed ? Qt::MoveAction : Qt::IgnoreAction;
    }
    if (!m_dataSource)
        return Qt::IgnoreAction;
    const int64_t column = columnUnderGridPoint(point).value_or(-1);
    const int64_t row = point.y() > barMargins().top() ? rowUnderGridPoint(point).value_or(liveRowCount()) : -1;
    // Tells the content view that the marks now stand for a target cell and not for a gap between
    // columns or rows.
    m_contentView->setDraggingColumnOrRow(false);
    const std::optional<Qt::DropAction> answer = m_dataSource->validateDrop(*this, payload, column, row);
    if (!answer || *answer == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    m_contentView->setDropColumn(column < 0 ? std::nullopt : std::optional(column));
    m_contentView->setDropRow(row < 0 ? std::nullopt : std::optional(row));
    return *answer;
}

void TableGrid::dragEnded()
{
    // Called when a drag leaves and after a drop, done or not, so no mark stays behind.
    m_contentView->setDropColumn(std::nullopt);
    m_contentView->setDropRow(std::nullopt);
}

bool TableGrid::performDrop(const QMimeData& payload, const QPointF& point)
{
    // Payloads without a source id are turned down. Both payloads made by this grid carry one.
    if (!payload.hasFormat(tableGridPasteboard::dataSourceIdType))
        return false;
    if (payload.hasFormat(tableGridPasteboard::columnType)) {
        const std::optional<int64_t> column = columnUnderGridPoint(point);
        if (!column)
            return false;
        const int64_t dropIndex = geometry::columnDropIndex(
            *column, gridToContent(point).x(), m_columnLayout.span(*column, liveColumnCount()));
        const std::optional<Uuid> source =
            tableGridPasteboard::decodeDataSourceId(payload.data(tableGridPasteboard::dataSourceIdType));
        const std::optional<Uuid> target = m_dataSource ? std::optional(m_dataSource->dataSourceId(*this)) : std::nullopt;
        // Two missing ids would compare as equal, so the source is tested as well before it is
        // used.
        if (source == target && m_dataSource) {
            const std::optional<IndexSet> dragged =
                tableGridPasteboard::decodeIndexes(payload.data(tableGridPasteboard::columnType));
            if (!dragged)
                return false;
            const std::optional<bool> moved = m_dataSource->moveColumns(*this, *dragged, dropIndex);
            // The source has three answers: true for moved, false for refused, and none for not
            // handled. Just the last one goes on to the delegate below.
            if (moved) {
                if (!*moved)
                    return false;
                // The new positions of the moved columns are worked out once, so the signal and
                // the delegate report the same set.
                const IndexSet landed = geometry::movedRange(*dragged, dropIndex);
                emit didMoveColumns(*dragged, landed);
                if (m_delegate)
                    m_delegate->didMoveColumns(*this, *dragged, landed);
                return true;
            }
        }
        if (m_delegate) {
            // Columns that the source did not move are offered to the delegate. No answer from it
            // means that the drop fails.
            if (const std::optional<bool> accepted = m_delegate->dropExternalColumns(*this, dropIndex, payload))
                return *accepted;
        }
        return false;
    }
    if (payload.hasFormat(tableGridPasteboard::rowType)) {
        if (!m_dataSource)
            return false;
        const std::optional<IndexSet> dragged = tableGridPasteboard::decodeIndexes(payload.data(tableGridPasteboard::rowType));
        const std::optional<int64_t> dropIndex = rowDropIndex(point);
        if (!dragged || !dropIndex)
            return false;
        const std::optional<bool> moved = m_dataSource->moveRows(*this, *dragged, *dropIndex);
        // For rows a missing answer counts as a refusal, since there is no further party to ask.
        if (!moved || !*moved)
            return false;
        const IndexSet landed = geometry::movedRange(*dragged, *dropIndex);
        emit didMoveRows(*dragged, landed);
        if (m_delegate)
            m_delegate->didMoveRows(*this, *dragged, landed);
        // The selection follows the rows to their new place, after listeners have heard of the
        // move.
        selectRows(landed, true);
        return true;
    }
    if (!m_dataSource)
        return false;
    const int64_t column = columnUnderGridPoint(point).value_or(-1);
    const int64_t row = point.y() <= barMargins().top() ? -1 : rowUnderGridPoint(point).value_or(liveRowCount());
    // Other payloads go to the source with the same -1 and row-count rules as in dragUpdated, so
    // the place shown during the drag is the place of the drop.
    return m_dataSource->acceptDrop(*this, payload, column, row).value_or(false);
}

void TableGrid::handleDragEnter(QDragEnterEvent& event, const QPointF& point)
{
    const auto* source = qobject_cast<const QWidget*>(event.source());
    // A drag can name a child of the grid as its source, and such a drag counts as the grid's own.
    const bool ours = source && (source == this || isAncestorOf(source));
    // The returned action is not used here; the call is made for the drop marks it sets.
    dragEntered(*event.mimeData(), point, ours);
    // Accept the enter of any payload this grid may take, so that moves keep
    // arriving; each move decides whether a drop is possible there.
    const bool mayTake = event.mimeData()->hasFormat(tableGridPasteboard::columnType)
        || event.mimeData()->hasFormat(tableGridPasteboard::rowType) || m_dataSource;
    if (mayTake)
        event.acceptProposedAction();
    else
        event.ignore();
}

void TableGrid::handleDragMove(QDragMoveEvent& event, const QPointF& point)
{
    const Qt::DropAction action = dragUpdated(*event.mimeData(), point);
    // Ignoring the event tells Qt that this spot takes no drop. A later move can still be
    // accepted.
    if (action == Qt::IgnoreAction) {
        event.ignore();
        return;
    }
    event.setDropAction(action);
    event.accept();
}

void TableGrid::handleDrop(QDropEvent& event, const QPointF& point)
{
    const bool done = performDrop(*event.mimeData(), point);
    // The marks go away whether or not the drop worked.
    dragEnded();
    if (done) {
        event.setDropAction(Qt::MoveAction);
        event.accept();
    } else {
        event.ignore();
    }
}

void TableGrid::dragEnterEvent(QDragEnterEvent* event)
{
    // Events that reach the grid itself already carry grid coordinates, which is what the shared
    // handlers expect.
    handleDragEnter(*event, event->position());
}

void TableGrid::dragMoveEvent(QDragMoveEvent* event)
{
    handleDragMove(*event, event->position());
}

void TableGrid::dragLeaveEvent(QDragLeaveEvent* event)
{
    dragEnded();
    event->accept();
}

void TableGrid::dropEvent(QDropEvent* event)
{
    handleDrop(*event, event->position());
}

// ----- drawing -----

QColor TableGrid::selectionColor() const
{
    // The active highlight colour marks the grid that receives the keys; in other cases the
    // selection is a light grey.
    if (isActiveGrid())
        return palette().color(QPalette::Active, QPalette::Highlight);
    return QColor::fromRgbF(0.78f, 0.78f, 0.78f);
}

bool TableGrid::isActiveGrid() const
{
    const QWidget* focus = QApplication::focusWidget();
    // The focus may also lie in a child, such as an open editor, and the grid still counts as
    // active. The application and the window must both be active too.
    return m_isAppActive && isActiveWindow() && focus && (focus == this || isAncestorOf(focus));
}

void TableGrid::setNeedsDisplayEverywhere()
{
    // The content view and the bars are widgets of their own and are each asked to redraw. Several
    // requests in a row are merged into one paint by Qt.
    update();
    m_contentView->update();
    m_columnHeaderView->update();
    m_rowHeaderView->update();
    m_columnFooterView->update();
    m_rowFooterView->update();
}

void TableGrid::setShowsColumnHeader(bool shows)
{
    m_showsColumnHeader = shows;
    updateLayout();
}

void TableGrid::setShowsRowHeader(bool shows)
{
    m_showsRowHeader = shows;
    updateLayout();
}

void TableGrid::setShowsColumnFooter(bool shows)
{
    m_showsColumnFooter = shows;
    updateLayout();
}

void TableGrid::setShowsRowFooter(bool shows)
{
    m_showsRowFooter = shows;
    updateLayout();
}

// The order is left, top, right, bottom. A hidden bar takes no room, and widths are cut to whole
// points.
QMargins TableGrid::barMargins() const
{
    return {m_showsRowHeader ? int(m_rowHeaderWidth) : 0, m_showsColumnHeader ? int(columnHeaderHeight) : 0,
        m_showsRowFooter ? int(m_rowFooterWidth) : 0, m_showsColumnFooter ? int(m_columnFooterHeight) : 0};
}

void TableGrid::updateLayout()
{
    const QMargins margins = barMargins();
    // The margins are set first, because the viewport's geometry read on the next line results
    // from them; all bars are placed around it.
    setViewportMargins(margins);
    const QRect content = viewport()->geometry();
    const auto place = [](QWidget* widget, bool shown, const QRect& area) {
        // A bar without any area is hidden even if it should show, for example when the window
        // leaves no room for it.
        widget->setVisible(shown && !area.isEmpty());
        widget->setGeometry(area);
    };
    place(m_columnHeaderView, m_showsColumnHeader,
        QRect(content.left(), content.top() - margins.top(), content.width(), margins.top()));
    place(m_rowHeaderView, m_showsRowHeader,
        QRect(content.left() - margins.left(), content.top(), margins.left(), content.height()));
    // QRect::bottom() and right() lie inside the rectangle, so the bars after the content begin
    // one point further on.
    place(m_columnFooterView, m_showsColumnFooter,
        QRect(content.left(), content.bottom() + 1, content.width(), margins.bottom()));
    place(m_rowFooterView, m_showsRowFooter,
        QRect(content.right() + 1, content.top(), margins.right(), content.height()));
    // A corner has an area only where both bars beside it have a size, so place hides the others
    // although each is passed as shown.
    place(m_corners[0], true, QRect(content.left() - margins.left(), content.top() - margins.top(), margins.left(), margins.top()));
    place(m_corners[1], true, QRect(content.left() - margins.left(), content.bottom() + 1, margins.left(), margins.bottom()));
    place(m_corners[2], true, QRect(content.right() + 1, content.top() - margins.top(), margins.right(), margins.top()));
    place(m_corners[3], true, QRect(content.right() + 1, content.bottom() + 1, margins.right(), margins.bottom()));
    updateScrollRanges();
}

void TableGrid::updateScrollRanges()
{
    const QSize visible = viewport()->size();
    // Four points of room after the last column keep its trailing edge (and
    // the resize zone on it) clear of the window's edge.
    const double width = m_contentSize.width() + 4;
    // A content of 1000 in a view of 600 gives a range up to 1004 - 600 = 404. When all of it
    // fits, the range is 0 and no bar is needed.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(width - visible.width()))));
    horizontalScrollBar()->setPageStep(std::max(1, visible.width()));
    horizontalScrollBar()->setSingleStep(20);
    // Rows get no extra room, so the last row ends exactly at the lower edge. One step of the bar
    // is one row.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_contentSize.height() - visible.height()))));
    verticalScrollBar()->setPageStep(std::max(1, visible.height()));
    verticalScrollBar()->setSingleStep(int(m_rowHeight));
}

void TableGrid::reportFirstVisibleRow()
{
    const RowRange visible =
        geometry::rowsInExtent(visibleContentRect().top(), visibleContentRect().bottom(), m_rowHeight, liveRowCount());
    // Reports only when another row is at the top. Scrolling sideways, or within the same row,
    // stays silent, and so does an empty table.
    if (!visible.location || *visible.location == m_lastReportedFirstVisibleRow)
        return;
    // Stored before the delegate is told, so a delegate that scrolls in reply does not get the
    // same row reported again.
    m_lastReportedFirstVisibleRow = *visible.location;
    if (m_delegate) {
        m_delegate->didScrollToVisibleRange(*this, *visible.location, visible.length);
        m_delegate->firstVisibleRowDidChange(*this, *visible.location);
    }
}

void TableGrid::beep() const
{
    QApplication::beep();
}

// ----- events -----

bool TableGrid::viewportEvent(QEvent* event)
{
    // The content view handles its own events; the scroll area only learns of
    // its size. Wheel events it leaves alone reach this widget's wheelEvent.
    if (event->type() == QEvent::Resize)
        updateLayout();
    // False leaves the event to the viewport itself, which then handles it as usual.
    return false;
}

// Qt calls this when a scroll bar's value changes. Nothing is shifted on the screen; the content
// and the bars are painted again from the new position.
void TableGrid::scrollContentsBy(int dx, int /*dy*/)
{
    m_contentView->update();
    // An open editor is a widget and would stay where it was, so it is moved along with its cell.
    m_contentView->placeEditor();
    m_columnHeaderView->update();
    m_rowHeaderView->update();
    m_columnFooterView->update();
    m_rowFooterView->update();
    reportFirstVisibleRow();
    // Columns change their place on the screen only when scrolling sideways, so vertical scrolling
    // does not bother the delegate with this.
    if (dx != 0 && m_delegate)
        m_delegate->columnsLayoutDidChange(*this);
}

void TableGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateLayout();
}

void TableGrid::keyPressEvent(QKeyEvent* event)
{
    // Space without modifiers, on exactly one whole column, opens or closes the quick look. It is
    // tested before the key table, so this meaning comes first.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && selectedRowIndexes().isEmpty()
        && selectedColumnIndexes().count() == 1) {
        toggleQuickLookFromKeyboard();
        return;
    }
    const std::optional<TableGridAction> action = tableGridAction(event->key(), event->modifiers());
    if (!action) {
        // A key without an action is passed on, so that a parent widget can use it.
        event->ignore();
        return;
    }
    performAction(*action);
}

// Because of the false result, Qt hands Tab to keyPressEvent like any other key, and from there it
// becomes insertTab or insertBacktab.
bool TableGrid::focusNextPrevChild(bool /*next*/)
{
    // Tab and Shift+Tab move the selection; they never leave the grid.
    return false;
}

void TableGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (m_dataSource) {
        // Tells the rest of the program which frame the user now works in. A source without a
        // document has nothing to report for, so no notification is sent.
        if (QObject* document = m_dataSource->document()) {
            const QString id = QString::fromStdString(m_dataSource->dataSourceId(*this).toString());
            // The frame's id goes out as a list of one, under the key for the selected frames.
            m_notifications->post(NotificationNames::selectedFramesChanged(), document,
                QVariantMap{{NotificationKeys::selectedFrameIds(), QStringList{id}}});
        }
    }
    // The selection's colour depends on the focus, so the grid is redrawn when it comes and also
    // when it goes.
    setNeedsDisplayEverywhere();
}

void TableGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    setNeedsDisplayEverywhere();
}

void TableGrid::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Accepting the press keeps it from travelling on to the parent widget.
    event->accept();
}

void TableGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // When the window becomes active or inactive, isActiveGrid may change its answer while the
    // focus widget stays the same, so a redraw is needed here as well.
    if (event->type() == QEvent::ActivationChange)
        setNeedsDisplayEverywhere();
}

} // namespace vorn
