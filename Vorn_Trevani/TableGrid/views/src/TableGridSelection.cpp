// The selection, the commands keys and menus send, and scrolling of a
// TableGrid (its other parts are in TableGrid.cpp and TableGridDragAndDrop.cpp).

#include "VornTrevani/TableGridViews/TableGrid.h"

#include "VornTrevani/TableGrid/TableGridCopy.h"
#include "VornTrevani/TableGrid/TableGridGeometry.h"
#include "VornTrevani/TableGridViews/TableGridAccessibility.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridFooterView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/TableGridViews/TableGridPolicy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace geometry = tableGridGeometry;

namespace {

// The tabular-text type of copied cells, beside plain text.
const QString tabSeparatedValuesType = QStringLiteral("text/tab-separated-values");

} // namespace

// ----- selection -----

namespace {

// The part of the content view a change of selection must redraw: the
// rectangle and its outline, in viewport coordinates.
QRect redrawArea(const QRectF& contentRect, const QPointF& scroll)
{
    // A null rectangle gives an empty QRect, which united() in propose() ignores, so going from or
    // to an empty selection redraws just the other side.
    if (contentRect.isNull())
        return {};
    // Content coordinates become viewport ones by subtracting the scroll; the margin of 4 covers
    // the outline, and toAlignedRect() rounds outward so no partly covered pixel is missed. A
    // rectangle at (100, 40) sized 80 x 20, scrolled by (30, 0), becomes (66, 36) sized 88 x 28.
    return contentRect.translated(-scroll).adjusted(-4, -4, 4, 4).toAlignedRect();
}

} // namespace

void TableGrid::selectColumns(const IndexSet& columns, bool notify)
{
    propose(TableGridSelectionProposal::Axis::columns, columns, notify);
}

void TableGrid::selectRows(const IndexSet& rows, bool notify)
{
    propose(TableGridSelectionProposal::Axis::rows, rows, notify);
}

// Both axes change through here: the policy may replace the proposed indexes, the result is
// stored, and the old and new areas are redrawn. The policy is asked even when notify is false;
// that flag governs just the signal and the accessibility announcement.
void TableGrid::propose(TableGridSelectionProposal::Axis axis, const IndexSet& proposal, bool notify)
{
    const bool columns = axis == TableGridSelectionProposal::Axis::columns;
    // A proposal equal to the current selection ends here, before the policy is asked, so
    // repeating a selection neither redraws nor signals.
    if (proposal == (columns ? selectedColumnIndexes() : selectedRowIndexes()))
        return;
    IndexSet stored = proposal;
    if (m_policy) {
        // An empty optional from the policy accepts the proposal as it stands, while an empty
        // IndexSet inside the optional replaces it with no selection on that axis.
        std::optional<IndexSet> replaced =
            columns ? m_policy->willSelectColumns(*this, proposal) : m_policy->willSelectRows(*this, proposal);
        if (replaced)
            stored = std::move(*replaced);
    }
    // Must be taken before the assignment below, because selectionRect() is asked again afterwards
    // for the new area. Without the old area, the previous highlight would stay on screen.
    const QRect before = redrawArea(selectionRect(), scrollPosition());
    (columns ? m_selectedColumns : m_selectedRows) = std::move(stored);
    m_contentView->update(before.united(redrawArea(selectionRect(), scrollPosition())));
    m_columnHeaderView->update();
    m_rowHeaderView->update();
    m_columnFooterView->update();
    if (notify) {
        emit didChangeSelection();
        announceSelectionToAccessibility(*this);
    }
}

// Sets both axes at once, past the policy and without didChangeSelection, so listeners don't hear
// of it. With no old area worked out, everything is redrawn.
void TableGrid::restoreSelection(const IndexSet& columns, const IndexSet& rows)
{
    m_selectedColumns = columns;
    m_selectedRows = rows;
    setNeedsDisplayEverywhere();
}

// The edges live in m_state, which selectionState() passes to the next selection command; nothing
// visible changes, so there is no redraw.
void TableGrid::setStickyEdges(HorizontalEdge column, VerticalEdge row)
{
    m_state.stickyColumnEdge = column;
    m_state.stickyRowEdge = row;
}

// Builds the snapshot that selection commands work from. m_state holds the sticky edges and
// previous directions, while the selected indexes and the counts are filled in here at each call,
// so they can't go stale in m_state.
TableGridSelectionState TableGrid::selectionState() const
{
    TableGridSelectionState state = m_state;
    state.columns = m_selectedColumns;
    state.rows = m_selectedRows;
    state.columnCount = m_numberOfColumns;
    state.rowCount = m_numberOfRows;
    return state;
}

// Carries out what a selection command decided. The order matters: sticky edges are stored even if
// the outcome then beeps or leaves the grid, and each of those two cases returns before any
// proposal is applied or anything is scrolled.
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
        // Asked before the emit, so a slot that connects or disconnects while it runs can't change
        // the answer.
        const bool heard = isSignalConnected(QMetaMethod::fromSignal(&TableGrid::leftHorizontally));
        emit leftHorizontally(*outcome.leaveHorizontally);
        if (!heard && outcome.beepWhenLeaveUnheard)
            beep();
        return;
    }
    if (outcome.leaveVertically) {
        emit leftVertically(*outcome.leaveVertically);
        return;
    }
    // Each proposal goes through propose() with notification, so the policy can still alter it,
    // and an outcome that changes both axes emits didChangeSelection once for each.
    for (const TableGridSelectionProposal& proposal : outcome.proposals) {
        if (proposal.axis == TableGridSelectionProposal::Axis::columns)
            selectColumns(proposal.indexes, true);
        else
            selectRows(proposal.indexes, true);
    }
    if (outcome.redrawRowHeader)
        m_rowHeaderView->update();
    // Comes after the proposals because scrollSelectionToVisible() reads the selection as it now
    // stands. Both edges must be given; one alone does not scroll.
    if (outcome.scrollHorizontalEdge && outcome.scrollVerticalEdge)
        scrollSelectionToVisible(*outcome.scrollHorizontalEdge, *outcome.scrollVerticalEdge);
}

// ----- commands -----

void TableGrid::performAction(TableGridAction action)
{
    using A = TableGridAction;
    // Selection commands are tried first. An empty result means the action isn't one of them and
    // falls to the switch below; an outcome, even one that just beeps, finishes the action.
    if (const std::optional<TableGridSelectionOutcome> outcome = applySelectionCommand(action, selectionState())) {
        applySelectionOutcome(*outcome);
        return;
    }
    // Modifiers held in m_keyModifiers take precedence over the live keyboard state, which is read
    // only when none are stored.
    const bool shift = m_keyModifiers.value_or(QGuiApplication::keyboardModifiers()) & Qt::ShiftModifier;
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
        // Content shorter than the viewport would give a negative position, so the end is then the
        // top: a height of 300 in a viewport of 400 gives 0, not -100. The horizontal position is
        // kept.
        const double y = std::max(0.0, m_contentSize.height() - viewport()->height());
        scrollToPoint(QPointF(visibleContentRect().x(), y), true);
        break;
    }
    case A::showFindInterface:
    case A::findNext:
    case A::findPrevious:
    case A::useSelectionForFind:
    // The grid does no searching here: it passes the action on, and whoever is connected to the
    // signal shows the interface or searches.
    case A::hideFindInterface: emit textFinderActionRequested(action); break;
    default: break;
    }
}

bool TableGrid::validateAction(TableGridAction action) const
{
    switch (action) {
    // Pasting is left wholly to the policy, so without one it is unavailable.
    case TableGridAction::paste: return m_policy && m_policy->canPaste(*this);
    case TableGridAction::copy: return !selectedColumnIndexes().isEmpty() || !selectedRowIndexes().isEmpty();
    case TableGridAction::deleteSelection: return canDeleteSelection();
    // A cell to take the text of; a bar to hide.
    case TableGridAction::useSelectionForFind: return !selectedColumnIndexes().isEmpty() && !selectedRowIndexes().isEmpty();
    case TableGridAction::hideFindInterface: return m_findInterfaceShown;
    default: return true;
    }
}

// Rows without columns can't be deleted, columns without rows count as whole columns, and both
// together mean cells. Cells need a listener on valuesDeleteRequested, because deleteBackward()
// merely emits the request and changes no value itself.
bool TableGrid::canDeleteSelection() const
{
    if (selectedColumnIndexes().isEmpty())
        return false;
    if (selectedRowIndexes().isEmpty())
        return true;
    return isSignalConnected(QMetaMethod::fromSignal(&TableGrid::valuesDeleteRequested));
}

namespace {

// The grid action an Edit menu command stands for.
std::optional<TableGridAction> gridActionOf(EditCommand command)
{
    switch (command) {
    case EditCommand::copy: return TableGridAction::copy;
    case EditCommand::paste: return TableGridAction::paste;
    case EditCommand::delete_: return TableGridAction::deleteSelection;
    case EditCommand::selectAll: return TableGridAction::selectAll;
    case EditCommand::find: return TableGridAction::showFindInterface;
    case EditCommand::findNext: return TableGridAction::findNext;
    case EditCommand::findPrevious: return TableGridAction::findPrevious;
    case EditCommand::useSelectionForFind: return TableGridAction::useSelectionForFind;
    case EditCommand::hideFindBanner: return TableGridAction::hideFindInterface;
    default: return std::nullopt;
    }
}

} // namespace

bool TableGrid::respondsTo(EditCommand command) const
{
    // Cut has no single grid action, as it is a copy followed by a delete, so gridActionOf()
    // leaves it out and the three command methods here each treat it separately.
    return command == EditCommand::cut || gridActionOf(command).has_value();
}

bool TableGrid::canPerform(EditCommand command) const
{
    if (command == EditCommand::cut) {
        // Whole columns the grid may not delete stay where they are: a cut
        // of them would only copy.
        const bool wholeColumns = selectedRowIndexes().isEmpty();
        return canDeleteSelection() && (!wholeColumns || m_columnDeletionEnabled);
    }
    const std::optional<TableGridAction> action = gridActionOf(command);
    return action && validateAction(*action);
}

void TableGrid::perform(EditCommand command)
{
    if (command == EditCommand::cut)
        cutSelection();
    else if (const std::optional<TableGridAction> action = gridActionOf(command))
        performAction(*action);
}

void TableGrid::cutSelection()
{
    // Checked before copying, so a cut that is refused leaves the clipboard as it was.
    if (!canPerform(EditCommand::cut)) {
        beep();
        return;
    }
    // What could not be copied is not deleted either.
    if (copySelection())
        deleteBackward();
}

// Moves through performAction() like an arrow key, so the same edge handling and policy apply. The
// move must come before the edit, which opens on the cell selected by then.
void TableGrid::insertTabOrBacktab(bool backwards)
{
    performAction(backwards ? TableGridAction::moveLeft : TableGridAction::moveRight);
    if (m_singleClickCellEdit)
        m_contentView->editSelectedCell(QString());
}

// Tries three things in turn: renaming a column when no row is selected, editing the single
// selected cell, and otherwise moving one step down, or up with shift.
void TableGrid::insertNewline(bool shift)
{
    const IndexSet columns = selectedColumnIndexes();
    const IndexSet rows = selectedRowIndexes();
    // A rename already under way, marked by m_headerEditIndex, skips this branch, so a second
    // Return does not start it again.
    if (rows.isEmpty() && m_columnRenameEnabled && !m_headerEditIndex) {
        const std::optional<int64_t> column = currentColumn(selectionState());
        if (!column) {
            beep();
            return;
        }
        // The double click is reported first, as if made with the mouse; renaming starts only when
        // that returns false.
        if (!reportColumnDoubleClick(*column))
            setHeaderEditIndex(*column);
        return;
    }
    // With an editor already open this is skipped and Return moves on to the next row. The counts
    // are tested before first() is dereferenced, so both optionals hold a value.
    if (!m_contentView->editedColumn() && columns.count() == 1 && rows.count() == 1
        && canEditCell(*gridIndexes::first(columns), *gridIndexes::first(rows))) {
        m_contentView->editSelectedCell(std::nullopt);
        return;
    }
    performAction(shift ? TableGridAction::moveUp : TableGridAction::moveDown);
    if (m_singleClickCellEdit)
        m_contentView->editSelectedCell(QString());
}

// Emits a request and leaves the data alone; the receiver does the deleting. Without selected rows
// it asks for whole columns, if column deletion is enabled, and with rows for the cells where they
// cross. Whatever fits neither case beeps.
void TableGrid::deleteBackward()
{
    const IndexSet columns = selectedColumnIndexes();
    const IndexSet rows = selectedRowIndexes();
    if (rows.isEmpty() && !columns.isEmpty() && m_columnDeletionEnabled) {
        emit columnsDeleteRequested(columns);
        return;
    }
    if (!rows.isEmpty() && canDeleteSelection()) {
        emit valuesDeleteRequested(columns, rows);
        return;
    }
    beep();
}

void TableGrid::deleteToBeginningOfLine()
{
    const IndexSet columns = selectedColumnIndexes();
    const IndexSet rows = selectedRowIndexes();
    if (columns.count() == 1 && rows.count() == 1
        && canEditCell(*gridIndexes::first(columns), *gridIndexes::first(rows))) {
        // Clears the one selected cell by setting an invalid QVariant, and does so directly
        // instead of through valuesDeleteRequested.
        setObjectValue(QVariant(), *gridIndexes::first(columns), *gridIndexes::first(rows));
        return;
    }
    beep();
}

// Returns whether the copy was made, which cutSelection() relies on before deleting. A policy that
// returns true has taken over the copy, so the clipboard is not touched here.
bool TableGrid::copySelection()
{
    const IndexSet columns = selectedColumnIndexes();
    const IndexSet rows = selectedRowIndexes();
    if (m_policy && m_policy->copyCells(*this, columns, rows))
        return true;
    const TableGridCopy::Result copied = TableGridCopy::tabSeparatedText(columns, rows, liveColumnCount(),
        liveRowCount(), [this](int64_t column, int64_t row) { return textValue(column, row); });
    // No text means the copy failed: the user hears a beep, listeners get the error, and the
    // clipboard keeps its old content.
    if (!copied.text) {
        beep();
        emit failed(copied.error);
        return false;
    }
    auto* payload = new QMimeData;
    payload->setText(*copied.text);
    payload->setData(tabSeparatedValuesType, copied.text->toUtf8());
    // The clipboard takes ownership of the payload, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(payload);
    return true;
}

void TableGrid::pasteSelection()
{
    // The grid reloads only if the policy reports that it pasted; otherwise nothing happens, not
    // even a beep.
    if (m_policy && m_policy->pasteCells(*this, selectedColumnIndexes(), selectedRowIndexes()))
        reloadData();
}

void TableGrid::scrollPage(bool down)
{
    const QRectF visible = visibleContentRect();
    const double height = viewport()->height();
    // One row of the previous page stays in view.
    const double overlap = m_rowHeight;
    // With a viewport of 400, rows of 20 and a position of 100, a page down goes to 480 and a page
    // up to -280, which the final max() turns into 0. That max() also covers content shorter than
    // the viewport, where the limit for paging down is negative.
    double y = down ? visible.y() + height - overlap : visible.y() - (height - overlap);
    if (down)
        y = std::min(y, m_contentSize.height() - height);
    scrollToPoint(QPointF(visible.x(), std::max(0.0, y)), true);
}

void TableGrid::toggleQuickLookFromKeyboard()
{
    m_columnHeaderView->toggleQuickLook(*gridIndexes::first(selectedColumnIndexes()));
}

// ----- scrolling -----

void TableGrid::scrollSelectionToVisible(HorizontalEdge horizontal, VerticalEdge vertical)
{
    m_state.previousHorizontalSelectionDirection = horizontal;
    m_state.previousVerticalSelectionDirection = vertical;
    const QRectF visible = visibleContentRect();
    const IndexSet columns = selectedColumnIndexes();
    const IndexSet rows = selectedRowIndexes();

    // The edge picks the end of the selection to reveal: the first column for left and the last
    // otherwise, so a selection growing to the right is followed at its right end. Rows work the
    // same way with top.
    std::optional<int64_t> column = horizontal == HorizontalEdge::left ? gridIndexes::first(columns)
                                                                      : gridIndexes::last(columns);
    if (!column) {
        // With no column selected, one in the middle of the view stands in, so that axis normally
        // needs no scrolling. Visible columns 2 to 5 give 2 + 4 / 2 = 4.
        if (const auto meeting = columnsMeetingContent(visible.left(), visible.right()))
            column = meeting->first + (meeting->second - meeting->first + 1) / 2;
    }
    std::optional<int64_t> row = vertical == VerticalEdge::top ? gridIndexes::first(rows) : gridIndexes::last(rows);
    if (!row) {
        const RowRange range = geometry::rowsInExtent(visible.top(), visible.bottom(), m_rowHeight, liveRowCount());
        if (range.location)
            row = *range.location + range.length / 2;
    }
    // An empty grid may yield no column or row at all, and a selected column may lie beyond the
    // live count; neither has a cell to reveal.
    if (!column || !row || *column >= liveColumnCount())
        return;
    const TableGridColumnLayout::Span span = m_columnLayout.span(*column, liveColumnCount());
    const QRectF target(span.minX, m_rowHeight * double(*row), span.width, m_rowHeight);
    if (visible.contains(target))
        return;
    double dx = 0;
    if (target.left() < visible.left())
        dx = target.left() - visible.left();
    else if (target.right() > visible.right())
        dx = target.right() - visible.right();
    // Each axis moves by the least that reveals the cell. With rows of 20 and a view from 0 to
    // 150, row 7 spans 140 to 160, so dy is 10.
    double dy = 0;
    if (target.top() < visible.top())
        dy = target.top() - visible.top();
    else if (target.bottom() > visible.bottom())
        dy = target.bottom() - visible.bottom();
    scrollDistance(QPointF(dx, dy), true);
}

QPointF TableGrid::clampedScrollPosition(const QPointF& position) const
{
    return {std::clamp(position.x(), 0.0, double(horizontalScrollBar()->maximum())),
        std::clamp(position.y(), 0.0, double(verticalScrollBar()->maximum()))};
}

void TableGrid::setScrollPositionNow(const QPointF& position)
{
    const QPointF clamped = clampedScrollPosition(position);
    // Scroll bars hold whole numbers, so the position is rounded to the nearest one instead of
    // being cut off.
    horizontalScrollBar()->setValue(int(std::lround(clamped.x())));
    verticalScrollBar()->setValue(int(std::lround(clamped.y())));
}

void TableGrid::scrollDistance(const QPointF& distance, bool animated)
{
    // While an animation runs, the distance is added to where it is heading, not to where it is
    // now, so quick repeated steps add up. At 40 on the way to 100, another 100 leads to 200, not
    // 140.
    const QPointF start = m_scrollAnimation->state() == QAbstractAnimation::Running
        ? m_scrollAnimation->endValue().toPointF()
        : scrollPosition();
    scrollToPoint(start + distance, animated);
}

void TableGrid::scrollToArea(const QRectF& contentRect, bool animated)
{
    const QRectF visible = visibleContentRect();
    double dx = 0;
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
    // Stopped even for an immediate move, so that an earlier animation doesn't go on towards its
    // old target. scrollDistance() has read its end value by then.
    m_scrollAnimation->stop();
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
    // Row numbers count from 1 and indexes from 0; a number outside the grid beeps and scrolls
    // nothing.
    const int64_t row = rowNumber - 1;
    if (row < 0 || row >= liveRowCount()) {
        beep();
        return;
    }
    const QRectF visible = visibleContentRect();
    const double top = m_rowHeight * double(row);
    double wanted = top;
    // For row number 51 with rows of 20 and a view 400 high, top is 1000; centre gives 1000 - 190
    // = 810 and bottom gives 1020 - 400 = 620. Near the start both stop at 0.
    if (position == RowPosition::centre)
        wanted = std::max(top - (visible.height() - m_rowHeight) * 0.5, 0.0);
    else if (position == RowPosition::bottom)
        wanted = std::max(top + m_rowHeight - visible.height(), 0.0);
    const double limit = m_contentSize.height() - visible.height();
    // A negative limit means all rows fit in the view, and the target is then 0.
    const double target = limit >= 0 ? std::min(wanted, limit) : std::min(wanted, 0.0);
    scrollToPoint(QPointF(visible.x(), target), animated);
}

void TableGrid::jumpToRow(int64_t rowNumber, bool animated, bool deselectColumns)
{
    // Tested here as well as in scrollToRow(), which doesn't report failure, so that a bad number
    // leaves selection and focus unchanged.
    if (rowNumber < 1 || rowNumber > liveRowCount()) {
        beep();
        return;
    }
    scrollToRow(rowNumber, animated, RowPosition::centre);
    if (deselectColumns)
        selectColumns({}, true);
    // The number counts from 1, so number 5 selects index 4. The policy may still replace the
    // choice.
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

// Takes ownership of the menu and returns at once, since popup() does not wait. The anchors mark
// the column or row the menu belongs to until it hides.
void TableGrid::showMenu(std::unique_ptr<QMenu> menu, const QPoint& globalPosition, std::optional<int64_t> column,
    std::optional<int64_t> row)
{
    if (!menu)
        return;
    const bool anchored = column || row;
    if (anchored)
        setMenuAnchors(column, row);
    QMenu* shown = menu.release();
    connect(shown, &QMenu::aboutToHide, this, [this, shown, anchored] {
        if (anchored)
            setMenuAnchors(std::nullopt, std::nullopt);
        // The menu is still emitting its own signal at this point, so it is deleted later from the
        // event loop and not on the spot.
        shown->deleteLater();
    });
    shown->popup(globalPosition);
}

// The selection decides which menu is asked for: a column alone, a row alone, or the cell where
// the first of each cross. With nothing selected it returns false and emits nothing.
bool TableGrid::requestMenuFromKeyboard()
{
    const std::optional<int64_t> column = gridIndexes::first(selectedColumnIndexes());
    const std::optional<int64_t> row = gridIndexes::first(selectedRowIndexes());
    if (!column && !row)
        return false;
    scrollSelectionToVisible(HorizontalEdge::left, VerticalEdge::top);
    // Just inside the leading edge of what the menu belongs to, below the
    // title or on the row, where a right click there would open it.
    constexpr double inset = 8;
    if (column && !row) {
        const QRectF title = rectOfColumn(*column);
        emit columnMenuRequested(*column, mapToGlobal(QPointF(title.left() + inset, columnHeaderHeight).toPoint()));
    } else if (row && !column) {
        const QRectF number = rectOfRow(*row);
        emit rowMenuRequested(*row, mapToGlobal(QPointF(number.left() + inset, number.bottom()).toPoint()));
    } else {
        const QRectF cell = frameOfCell(*column, *row);
        emit cellMenuRequested(*column, *row, mapToGlobal(QPointF(cell.left() + inset, cell.bottom()).toPoint()));
    }
    return true;
}

bool TableGrid::openSelectedColumnAccessory()
{
    // Needs exactly one column selected as a whole; a selected row means a cell is meant, not the
    // column.
    if (selectedColumnIndexes().count() != 1 || !selectedRowIndexes().isEmpty())
        return false;
    return m_columnHeaderView->clickAccessory(*gridIndexes::first(selectedColumnIndexes()));
}

void TableGrid::setHeaderEditIndex(std::optional<int64_t> column)
{
    // Stored before beginRename() is called, so the index is already in place while the rename
    // starts. An empty value clears it, which lets insertNewline() start a rename again.
    m_headerEditIndex = column;
    if (column)
        m_columnHeaderView->beginRename(*column);
    m_columnHeaderView->update();
}

} // namespace vorn
