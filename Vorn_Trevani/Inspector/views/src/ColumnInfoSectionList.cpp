/*
 * Lists a frame's columns and lets the user select, rename, reorder, copy, paste and delete them.
 * setColumns refills the model, and menu commands, keys and drops lead back to the frame. Rename,
 * delete and reorder go through withSelectionUndo, which joins the frame's new step and the
 * earlier selection in one undo group. A restored selection whose rows are not back yet waits in
 * m_pendingSelection for the next setColumns, unless a mouse press or key drops it. The list is
 * kept as tall as its rows, so it has nothing to scroll itself, and paintEvent adds the drop line,
 * menu outline and border.
 */
#include "VornTrevani/InspectorViews/ColumnInfoSectionList.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/CastMenu.h"
#include "VornTrevani/ColumnOpsViews/CleanSubmenu.h"
#include "VornTrevani/Distributions/ColumnClipboardCommands.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/Inspector/ColumnMoves.h"
#include "VornTrevani/InspectorViews/ColumnInfoListCell.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Transforms/AnyTransform.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr int rowHeight = ColumnInfoListCell::rowHeight;
constexpr double dashPatternLength = 8; // 5 drawn, 3 gap

// Strokes the rounded rectangle `bounds` with `pen`'s dashes starting at
// `phase` (points along the outline), drawing only the parts that meet
// `exposed`. The list is as tall as all its rows and the section scrolls it,
// so a frame of thousands of columns would otherwise have its whole outline
// cut into dashes at every frame of the animation. The outline runs
// clockwise from the top-left corner; each piece starts its dashes at its own
// distance along it, so the pattern is continuous where pieces meet.
void strokeDashedOutline(QPainter& painter, const QRectF& bounds, qreal radius, QPen pen, qreal phase,
    const QRectF& exposed)
{
    // Half the shorter side caps the radius, so `across` and `side` below cannot turn negative
    // when the list is small.
    const qreal r = std::min({radius, bounds.width() / 2, bounds.height() / 2});
    const qreal width = pen.widthF() > 0 ? pen.widthF() : 1;
    const qreal margin = width * 2;
    // Grown by two pen widths, so a dash whose centre line lies just outside the exposed strip but
    // whose thickness reaches into it is still drawn.
    const QRectF area = exposed.adjusted(-margin, -margin, margin, margin);
    const qreal arc = M_PI * r / 2;     // one corner's quarter circle
    const qreal across = bounds.width() - 2 * r;
    const qreal side = bounds.height() - 2 * r;
    const qreal left = bounds.left(), right = bounds.right(), top = bounds.top(), bottom = bounds.bottom();
    const auto strokeFrom = [&](const QPainterPath& path, qreal along) {
        // Qt measures dash offsets in pen widths, not points, hence the division. The remainder
        // keeps the offset inside one pattern: phase 2 at 15 points along gives 17 mod 8 = 1
        // point, a third of a 3-point pen.
        pen.setDashOffset(std::fmod(phase + along, dashPatternLength) / width);
        painter.strokePath(path, pen);
    };
    // A straight side's dashes are upright rectangles, filled directly
    // rather than cut from a stroke: `y` is where the piece starts, `length`
    // how far it runs (down when `downward`), `along` its place on the outline.
    const qreal dash = pen.dashPattern().value(0, 5.0 / 3.0) * width;
    const auto fillSide = [&](qreal x, qreal y, qreal length, qreal along, bool downward) {
        const QBrush brush = pen.brush();
        // Starts at or before the piece's beginning, so a dash already under way there is finished
        // first. With phase + along = 3 and 5-point dashes, s starts at -3 and paints 0 to 2, then
        // 5 to 10. With 6 it starts at -6, meets only gap, and first paints from 2.
        for (qreal s = -std::fmod(phase + along, dashPatternLength); s < length; s += dashPatternLength) {
            const qreal a = std::max<qreal>(s, 0);
            const qreal b = std::min(s + dash, length);
            if (b <= a)
                continue;
            // Going up, the far end of the dash is its top edge, so the rectangle starts at y - b.
            const qreal y0 = downward ? y + a : y - b;
            painter.fillRect(QRectF(x - width / 2, y0, width, b - a), brush);
        }
    };
    // The top edge with both corners; then the right side down; the bottom
    // edge with its corners; the left side up.
    if (area.top() <= top + r) {
        QPainterPath path(QPointF(left, top + r));
        // Qt counts angles anticlockwise from three o'clock, so the negative sweep runs clockwise,
        // from the left side up to the top edge.
        path.arcTo(QRectF(left, top, 2 * r, 2 * r), 180, -90);
        path.lineTo(right - r, top);
        path.arcTo(QRectF(right - 2 * r, top, 2 * r, 2 * r), 90, -90);
        strokeFrom(path, 0);
    }
    // Clips both straight sides to the exposed rows, so the number of dashes filled follows the
    // visible height and not the number of columns. When only a corner band is exposed, `from` is
    // not below `to` and no side is drawn.
    const qreal from = std::max(top + r, area.top());
    const qreal to = std::min(bottom - r, area.bottom());
    // Where the right side begins along the outline: after two quarter circles and the straight
    // top between them.
    const qreal rightStart = 2 * arc + across;
    if (from < to)
        fillSide(right, from, to - from, rightStart + (from - top - r), true);
    // The left side begins two more quarter circles and one straight edge after this point. It is
    // filled upwards, so its distance is counted from the bottom corner.
    const qreal bottomStart = rightStart + side;
    if (area.bottom() >= bottom - r) {
        QPainterPath path(QPointF(right, bottom - r));
        path.arcTo(QRectF(right - 2 * r, bottom - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(left + r, bottom);
        path.arcTo(QRectF(left, bottom - 2 * r, 2 * r, 2 * r), 270, -90);
        strokeFrom(path, bottomStart);
    }
    if (from < to)
        fillSide(left, to, to - from, bottomStart + 2 * arc + across + (bottom - r - to), false);
}

// The ids of the frame's steps, in order. withSelectionUndo compares two such lists to tell
// whether a change altered the frame; a step that kept its id and place would not show up as a
// change.
std::vector<Uuid> stepIds(const DataFrame& frame)
{
    std::vector<Uuid> ids;
    for (const AnyTransform& step : frame.flowDataFrame()->transforms())
        ids.push_back(step.id());
    return ids;
}

} // namespace

ColumnInfoSectionList::ColumnInfoSectionList(Document& document, DataFrame& frame, QWidget* parent)
    : QListView(parent)
    , m_document(&document)
    , m_frame(&frame)
{
    setObjectName(QStringLiteral("ColumnInfoList"));
    setAccessibleName(tr("Columns"));
    // This also creates the selection model that selectedRows, selectRows and renameRow work with.
    setModel(&m_model);
    setItemDelegate(new ColumnInfoListCell(this));
    setUniformItemSizes(true);
    setSpacing(0);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No gesture opens an editor by itself. renameRow calls edit, which ignores the triggers, so
    // Return, a double click and the menu share one path.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Qt's own indicator is off because paintEvent draws a line at m_dropIndicatorRow.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    viewport()->setAutoFillBackground(false);
    m_model.setFrameId(frame.id());

    connect(&m_model, &ColumnListModel::nameEdited, this,
        [this](int row, const std::string& oldName, const std::string& newName) {
            // After the editor has closed: the frame may answer with an alert.
            QPointer<ColumnInfoSectionList> self(this);
            // The names are captured by value, because the signal's references may be gone by the
            // time the queued call runs.
            QMetaObject::invokeMethod(
                this, [self, row, oldName, newName] {
                    if (self)
                        self->nameEdited(row, oldName, newName);
                },
                Qt::QueuedConnection);
        });
    connect(&m_model, &ColumnListModel::dropRequested, this, [this](int row) { dropSelectedRows(row); });

    // About 30 repaints a second while the timer runs; updateBorder decides when it does.
    m_dashTimer.setInterval(33);
    connect(&m_dashTimer, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    updateHeight();
}

ColumnInfoSectionList::~ColumnInfoSectionList() = default;

// Refills the list and keeps the selection by row number, not by name: if rows 1 and 2 were
// selected, rows 1 and 2 are selected afterwards, whichever columns they now hold. Rows past the
// new end drop out in selectRows.
void ColumnInfoSectionList::setColumns(std::vector<SchemaItem> columns, std::shared_ptr<const Schema> originalColumns,
    bool displaySortActive)
{
    // Read before the refill, which may disturb the selection. A selection left waiting by
    // restoreSelection takes precedence over the one on screen and is used up here.
    const std::vector<int> selected = m_pendingSelection.value_or(selectedRows());
    m_pendingSelection.reset();
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    m_originalColumns = std::move(originalColumns);
    m_model.setDisplaySortActive(displaySortActive);
    m_model.setColumns(std::move(columns));
    selectRows(selected);
    // selectRows may have moved the current row to the last selected one, so the earlier one is
    // put back. NoUpdate leaves the selection as it is.
    if (current >= 0 && current < m_model.rowCount())
        selectionModel()->setCurrentIndex(m_model.index(current), QItemSelectionModel::NoUpdate);
    updateBorder();
    updateHeight();
}

// Callers rely on the ascending order: targetColumnNames runs binary_search over it, and the
// rename commands take front() as the topmost row.
std::vector<int> ColumnInfoSectionList::selectedRows() const
{
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Selects exactly the given rows, leaving out those outside the model; an empty list clears the
// selection. The current row moves too, and currentChanged then reports its rectangle.
void ColumnInfoSectionList::selectRows(const std::vector<int>& rows)
{
    QItemSelection selection;
    for (int row : rows)
        if (row >= 0 && row < m_model.rowCount())
            selection.select(m_model.index(row), m_model.index(row));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!selection.isEmpty())
        selectionModel()->setCurrentIndex(selection.indexes().last(), QItemSelectionModel::NoUpdate);
}

// Decides which columns a command acts on. With rows 1 and 3 selected, a click on 3 gives both
// names, a click on 2 gives only the name of row 2, and no click, or one outside the model, gives
// the selection.
std::vector<std::string> ColumnInfoSectionList::targetColumnNames(std::optional<int> clickedRow) const
{
    const std::vector<int> selected = selectedRows();
    if (clickedRow && (*clickedRow < 0 || *clickedRow >= m_model.rowCount()))
        clickedRow.reset();
    if (!clickedRow || std::binary_search(selected.begin(), selected.end(), *clickedRow))
        return m_model.names(selected);
    return m_model.names({*clickedRow});
}

// Builds the menu for a clicked row, or for the selection when there is none. Copy, Paste and
// Delete work out their targets again when chosen, while Cast and Clean receive the names as they
// are now.
QMenu* ColumnInfoSectionList::makeContextMenu(std::optional<int> clickedRow)
{
    if (clickedRow && (*clickedRow < 0 || *clickedRow >= m_model.rowCount()))
        clickedRow.reset();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ColumnInfoListMenu"));
    const std::vector<std::string> targets = targetColumnNames(clickedRow);
    UndoManager* undo = m_document ? &m_document->undoManager() : nullptr;

    QAction* goTo = menu->addAction(tr("Go to Column"), this, [this, clickedRow] {
        if (clickedRow)
            goToColumn(*clickedRow);
    });
    goTo->setEnabled(clickedRow.has_value() && m_frame && m_document);
    menu->addSeparator();
    if (m_frame) {
        QMenu* cast = new CastToSubmenu(*m_frame, targets, undo, menu);
        cast->setTitle(tr("Cast to"));
        menu->addMenu(cast)->setEnabled(!targets.empty());
        QMenu* clean = new CleanSubmenu(*m_frame, targets, undo, menu);
        clean->setTitle(tr("Clean"));
        menu->addMenu(clean)->setEnabled(!targets.empty());
    }
    menu->addSeparator();
    // Rename needs a single row: the clicked one, even outside the selection, or else the topmost
    // selected one.
    std::optional<int> renamed = clickedRow;
    if (!renamed && !selectedRows().empty())
        renamed = selectedRows().front();
    QAction* rename = menu->addAction(tr("Rename"), this, [this, renamed] {
        if (renamed)
            renameRow(*renamed);
    });
    rename->setEnabled(renamed.has_value());
    menu->addAction(tr("Copy"), this, [this, clickedRow] { copyTargetColumnNames(clickedRow); });
    menu->addAction(tr("Paste"), this, [this, clickedRow] { pasteColumnNames(clickedRow); })
        ->setEnabled(canPerform(EditCommand::paste));
    menu->addSeparator();
    QAction* groupBy = menu->addAction(tr("Group By..."), this, &ColumnInfoSectionList::groupBySelectedColumns);
    // Disabled, not hidden, while the window has no group-by sheet.
    groupBy->setEnabled(m_document && m_document->sheetsManager()->canPresent<GroupByItem>());
    menu->addSeparator();
    menu->addAction(tr("Delete"), this, [this, clickedRow] { deleteTargetColumns(clickedRow); })->setEnabled(!targets.empty());
    return menu;
}

// Opens the editor on a row. NoUpdate moves the current row without selecting it, so renaming a
// clicked row leaves the selection alone. The typed name comes back through the model's nameEdited
// signal.
void ColumnInfoSectionList::renameRow(int row)
{
    if (!m_frame || row < 0 || row >= m_model.rowCount())
        return;
    const QModelIndex index = m_model.index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    edit(index);
}

// Passes an edited name on to the frame. If the rename fails, the old name is put back only when
// the row still exists and still shows newName, since a refill in between may have placed another
// column there.
void ColumnInfoSectionList::nameEdited(int row, const std::string& oldName, const std::string& newName)
{
    if (!m_frame)
        return;
    bool renamed = false;
    withSelectionUndo(selectedRows(), [&](UndoManager* undo) { renamed = renameColumn(*m_frame, oldName, newName, undo); });
    // A name the frame refused: the row shows its name again at once.
    if (!renamed && row < m_model.rowCount() && m_model.columns()[size_t(row)].name == newName)
        m_model.setName(row, oldName);
    // The editor had the focus; taking it back lets the keys go on working in the list.
    setFocus();
}

// Removes the rows from the list first and the columns from the frame second, so the list answers
// at once. The names and the old selection are taken before that, because removal shifts the row
// numbers.
void ColumnInfoSectionList::deleteTargetColumns(std::optional<int> clickedRow)
{
    const std::vector<std::string> names = targetColumnNames(clickedRow);
    if (names.empty() || !m_frame)
        return;
    const std::vector<int> before = selectedRows();
    std::vector<int> removed;
    for (int row = 0; row < m_model.rowCount(); ++row)
        if (std::find(names.begin(), names.end(), m_model.columns()[size_t(row)].name) != names.end())
            removed.push_back(row);
    m_model.removeRowsAt(removed);
    // After a single deletion the column that slides into its place is selected: of rows 0 to 4,
    // removing row 2 selects the new row 2. Removing row 4 leaves four rows, 4 < 4 fails, and the
    // selection is cleared.
    if (removed.size() == 1 && removed.front() < m_model.rowCount())
        selectRows({removed.front()});
    else
        selectionModel()->clearSelection();
    updateHeight();
    withSelectionUndo(before, [&](UndoManager* undo) { deleteColumns(*m_frame, names, undo); });
}

void ColumnInfoSectionList::copyTargetColumnNames(std::optional<int> clickedRow)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(ColumnListModel::copyText(targetColumnNames(clickedRow)));
}

// Renames the target columns from the clipboard. HTML and plain text are both handed on when both
// are present, each as UTF-8 under its own type. The call is written ::vorn::pasteColumnNames
// because this method hides the free function of the same name.
void ColumnInfoSectionList::pasteColumnNames(std::optional<int> clickedRow)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !m_frame || !m_document || (!data->hasHtml() && !data->hasText()))
        return;
    std::map<QString, QByteArray> found;
    if (data->hasHtml())
        found[PasteTypes::html()] = data->html().toUtf8();
    if (data->hasText())
        found[PasteTypes::plainText()] = data->text().toUtf8();
    // The renames keep every row where it is: the selection needs no undo.
    ::vorn::pasteColumnNames(*m_frame, targetColumnNames(clickedRow), {std::make_shared<PasteboardItem>(std::move(found))},
        &m_document->undoManager());
}

// The columns come from the selection, without a clicked row, and the request goes out even when
// nothing is selected.
void ColumnInfoSectionList::groupBySelectedColumns()
{
    if (!m_document || !m_frame)
        return;
    GroupByItem item;
    item.frameId = m_frame->id();
    item.columns = m_model.names(selectedRows());
    m_document->sheetsManager()->request(std::move(item));
}

// The row is checked here because the menu keeps only its number, and the rows may change before
// the command is chosen.
void ColumnInfoSectionList::goToColumn(int row)
{
    if (!m_document || !m_frame || row < 0 || row >= m_model.rowCount())
        return;
    postGoToColumn(m_frame->id(), QString::fromStdString(m_model.columns()[size_t(row)].name));
}

// Moves the selected rows to dropRow as one block, even if they were scattered. Refused while a
// display sort is active or when nothing is selected. What moves is the selection at this moment;
// the dragged data is not consulted here.
bool ColumnInfoSectionList::dropSelectedRows(int dropRow)
{
    if (!m_frame || m_model.displaySortActive())
        return false;
    const std::vector<int> before = selectedRows();
    if (before.empty())
        return false;
    const ColumnMove move = moveRows(m_model.names(), before, dropRow);
    // The list shows the new order before the frame is changed, so the rows stay where they were
    // dropped.
    m_model.setOrder(move.order);
    withSelectionUndo(before, [&](UndoManager* undo) { reorderColumns(*m_frame, move.order, undo); });
    // The moved block is contiguous in the new order: first = 1 and count = 2 select rows 1 and 2.
    std::vector<int> moved;
    for (int row = move.first; row < move.first + move.count; ++row)
        moved.push_back(row);
    selectRows(moved);
    return true;
}

// Runs a change inside an undo group and ties the earlier selection to it. Comparing step ids
// before and after means a refused change registers no selection entry. Without a document or
// frame the change still runs, with a null undo manager, so callers whose change dereferences
// m_frame check it first.
bool ColumnInfoSectionList::withSelectionUndo(std::vector<int> selectionBefore, const std::function<void(UndoManager*)>& change)
{
    if (!m_document || !m_frame) {
        change(nullptr);
        return false;
    }
    UndoManager& undo = m_document->undoManager();
    const std::vector<Uuid> before = stepIds(*m_frame);
    // One entry: undo takes the step back and shows the selection from before it.
    undo.beginUndoGrouping();
    change(&undo);
    const bool changed = m_frame && stepIds(*m_frame) != before;
    if (changed)
        registerSelectionUndo(undo, std::move(selectionBefore));
    undo.endUndoGrouping();
    return changed;
}

// When run, the entry registers its opposite, holding the selection it replaced, so undo and redo
// can swap the two back and forth. The QPointer covers a list destroyed while its entry is still
// held by the manager.
void ColumnInfoSectionList::registerSelectionUndo(UndoManager& undo, std::vector<int> rows)
{
    QPointer<ColumnInfoSectionList> self(this);
    undo.registerUndo(this, [self, &undo, rows] {
        if (!self)
            return;
        // A pending selection counts as the present one; reading only the rows on screen would
        // lose those that are not back yet.
        std::vector<int> now = self->m_pendingSelection.value_or(self->selectedRows());
        self->restoreSelection(rows);
        self->registerSelectionUndo(undo, std::move(now));
    });
}

// Selects what it can now and keeps the whole list pending if a row does not exist yet. When the
// last of five columns was deleted, undo asks for row 4 while the model has four rows: 4 >= 4
// holds, nothing is selected, and setColumns selects it once the fifth row returns.
void ColumnInfoSectionList::restoreSelection(std::vector<int> rows)
{
    selectRows(rows);
    if (std::any_of(rows.begin(), rows.end(), [this](int row) { return row >= m_model.rowCount(); }))
        m_pendingSelection = std::move(rows);
    else
        m_pendingSelection.reset();
}

// Points by which the border's pattern is shifted, from 0 up to but not including 8. At 250 ms and
// again at 1250 ms it is 2; before the clock has started it is 0.
double ColumnInfoSectionList::dashPhase() const
{
    return m_dashClock.isValid() ? double(m_dashClock.elapsed() % 1000) / 1000.0 * dashPatternLength : 0;
}

// Names the commands this list handles at all; canPerform tells whether one is available now.
bool ColumnInfoSectionList::respondsTo(EditCommand command) const
{
    return command == EditCommand::copy || command == EditCommand::paste || command == EditCommand::delete_;
}

// Copy is offered even with nothing selected. Paste needs a frame and text or HTML on the
// clipboard, and Delete needs at least one selected column.
bool ColumnInfoSectionList::canPerform(EditCommand command) const
{
    switch (command) {
    case EditCommand::copy: return true;
    case EditCommand::paste: {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return m_frame && data && (data->hasText() || data->hasHtml());
    }
    case EditCommand::delete_: return m_frame && !targetColumnNames().empty();
    default: return false;
    }
}

// No clicked row is passed, so these commands act on the selection.
void ColumnInfoSectionList::perform(EditCommand command)
{
    switch (command) {
    case EditCommand::copy: copyTargetColumnNames(); break;
    case EditCommand::paste: pasteColumnNames(); break;
    case EditCommand::delete_: deleteTargetColumns(); break;
    default: break;
    }
}

// Reports the current row's rectangle, so that a listener can bring it into view; the list cannot
// scroll to it itself.
void ColumnInfoSectionList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    if (current.isValid())
        emit currentRowMoved(visualRect(current));
}

void ColumnInfoSectionList::mousePressEvent(QMouseEvent* event)
{
    // The user's own choice wins over an undo's pending one.
    m_pendingSelection.reset();
    // A context click names its row for the menu without selecting it: the
    // menu's commands act on the selection when the row is part of it and
    // on the clicked row alone otherwise, and Group By on the selection.
    if (event->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void ColumnInfoSectionList::keyPressEvent(QKeyEvent* event)
{
    m_pendingSelection.reset();
    // While a name is being edited the keys go to the base class, so that Backspace does not
    // delete columns.
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            deleteTargetColumns();
            event->accept();
            return;
        case Qt::Key_Return:
            // The keypad's Enter never starts editing.
            if (event->modifiers() & Qt::KeypadModifier)
                break;
            // The current row can lie outside the selection, for instance after renameRow on a
            // clicked row. It is renamed only if selected; otherwise the topmost selected row is.
            if (currentIndex().isValid() && selectionModel()->isSelected(currentIndex()))
                renameRow(currentIndex().row());
            else if (!selectedRows().empty())
                renameRow(selectedRows().front());
            event->accept();
            return;
        default: break;
        }
    }
    QListView::keyPressEvent(event);
}

void ColumnInfoSectionList::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(viewport()->mapFrom(this, event->pos()));
    QMenu* menu = makeContextMenu(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
    // The row the menu is about is outlined while the menu is open.
    m_contextRow = index.isValid() ? std::optional<int>(index.row()) : std::nullopt;
    viewport()->update();
    QPointer<ColumnInfoSectionList> self(this);
    menu->exec(event->globalPos());
    menu->deleteLater();
    if (self) {
        m_contextRow.reset();
        viewport()->update();
    }
}

// The base class is not called, so a double click starts a rename without also emitting
// doubleClicked or activated.
void ColumnInfoSectionList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        renameRow(index.row());
    event->accept();
}

// Starts a drag of the selected rows. The picture shows only the first index, painted by the
// delegate as a selected row, however many are dragged.
void ColumnInfoSectionList::startDrag(Qt::DropActions)
{
    QModelIndexList indexes = selectionModel()->selectedRows();
    QMimeData* data = m_model.mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    QPixmap picture(viewport()->width(), rowHeight);
    picture.fill(Qt::transparent);
    if (!indexes.isEmpty()) {
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(0, 0, picture.width(), rowHeight);
        option.state |= QStyle::State_Selected;
        itemDelegate()->paint(&painter, option, indexes.first());
    }
    drag->setPixmap(picture);
    // The rows are moved by the drop, never removed by the drag.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

// Turns a point into an insertion position from 0 to rowCount. The upper half of row 2 gives 2,
// the lower half gives 3. A point that meets no row gives 0 above the viewport and the end of the
// list otherwise.
int ColumnInfoSectionList::dropRowAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return point.y() < 0 ? 0 : m_model.rowCount();
    const QRect rect = visualRect(index);
    return index.row() + (point.y() > rect.center().y() ? 1 : 0);
}

// Accepts the drag if the model would take it at this position, as a move whatever action was
// proposed. m_dropIndicatorRow is set only while the drop is acceptable, and paintEvent draws the
// line from it.
void ColumnInfoSectionList::dragEnterEvent(QDragEnterEvent* event)
{
    const int row = dropRowAt(event->position().toPoint());
    if (m_model.canDropMimeData(event->mimeData(), Qt::MoveAction, row, 0, {})) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        m_dropIndicatorRow = row;
    } else {
        event->ignore();
        m_dropIndicatorRow.reset();
    }
    viewport()->update();
}

// Checks again at each position, since the answer may depend on the row. The base class is not
// called, so its own drag handling stays out.
void ColumnInfoSectionList::dragMoveEvent(QDragMoveEvent* event)
{
    const int row = dropRowAt(event->position().toPoint());
    if (m_model.canDropMimeData(event->mimeData(), Qt::MoveAction, row, 0, {})) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        m_dropIndicatorRow = row;
    } else {
        event->ignore();
        m_dropIndicatorRow.reset();
    }
    viewport()->update();
}

void ColumnInfoSectionList::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropIndicatorRow.reset();
    viewport()->update();
    event->accept();
}

// Moves no rows itself: the model is asked to take the drop, and dropSelectedRows does the
// reordering when the model emits dropRequested. The indicator goes away whether or not the drop
// is taken.
void ColumnInfoSectionList::dropEvent(QDropEvent* event)
{
    const int row = dropRowAt(event->position().toPoint());
    m_dropIndicatorRow.reset();
    viewport()->update();
    if (m_model.dropMimeData(event->mimeData(), Qt::MoveAction, row, 0, {})) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ColumnInfoSectionList::paintEvent(QPaintEvent* event)
{
    // The rows come first; the outline, drop line and border are painted over them.
    QListView::paintEvent(event);
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    // Rows can be removed while the menu is open, so the remembered number is checked against the
    // present count.
    if (m_contextRow && *m_contextRow < m_model.rowCount()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(visualRect(m_model.index(*m_contextRow))).adjusted(2, 2, -2, -2), 4, 4);
    }
    if (m_dropIndicatorRow) {
        // The line lies on the upper edge of the row, or under the last row when the position
        // equals rowCount. No scroll offset is needed as the list shows its full height. The
        // minimum of 1 keeps the upper half of the 2-wide line from being cut off at the top.
        const int y = *m_dropIndicatorRow * rowHeight;
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawLine(QPoint(4, std::max(1, y)), QPoint(viewport()->width() - 4, std::max(1, y)));
    }
    const QRectF bounds = QRectF(viewport()->rect());
    if (m_model.displaySortActive()) {
        // The marching dashed accent border: 5 drawn, 3 gap, its phase
        // moving through the pattern once a second.
        QPen dashed(palette().color(QPalette::Highlight), 3);
        // Qt's default square cap would lengthen each dash by 1.5 at both ends and close the
        // 3-point gaps.
        dashed.setCapStyle(Qt::FlatCap);
        // Given in pen widths: 5/3 and 3/3 of a 3-wide pen are 5 and 3 points. Their sum must
        // equal dashPatternLength, or the pieces of the outline would not meet.
        dashed.setDashPattern({5.0 / 3.0, 3.0 / 3.0});
        // The inset is half the pen's width, so the outer half of the stroke stays inside the
        // viewport.
        strokeDashedOutline(painter, bounds.adjusted(1.5, 1.5, -1.5, -1.5), 6, dashed, dashPhase(), event->rect());
    } else {
        QColor separator = palette().color(QPalette::Mid);
        separator.setAlphaF(0.1 * 3);
        painter.setPen(QPen(separator, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

void ColumnInfoSectionList::updateBorder()
{
    if (m_model.displaySortActive() && isVisible()) {
        // setColumns calls this at each refill; restarting a running clock would make the dashes
        // jump back to phase 0.
        if (!m_dashTimer.isActive()) {
            m_dashClock.start();
            m_dashTimer.start();
        }
    } else {
        m_dashTimer.stop();
    }
    viewport()->update();
}

// Leaves no room for rows outside the viewport; an empty list gets height 0.
void ColumnInfoSectionList::updateHeight()
{
    setFixedHeight(m_model.rowCount() * rowHeight);
}

void ColumnInfoSectionList::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // The list counts as visible by now, so a display sort set while it was hidden starts its
    // animation here.
    updateBorder();
}

void ColumnInfoSectionList::hideEvent(QHideEvent* event)
{
    QListView::hideEvent(event);
    // Saves the repaints while hidden; showEvent starts the timer again if the sort is still
    // active.
    m_dashTimer.stop();
}

} // namespace vorn
