/*
 * Turns what the user does in the grid and the column menu into changes of the frame or into
 * signals for whoever owns the table. Cell edits and clears are applied to the frame here with the
 * undo scope, while structural requests such as rename, delete and reorder go out as signals,
 * largely with column names in place of grid positions. The adapter translates positions, because
 * a column being written occupies one of its own. Alongside this, the grid's selection is mirrored
 * into the document and withdrawn when the grid hides. A menu's requests arrive only after hear()
 * has connected it.
 */
#include "VornTrevani/FrameViewViews/PreviewTableRequestRelay.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/FrameView/TypedCellEditing.h"
#include "VornTrevani/FrameViewViews/PreviewTableModelAdapter.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/TableGrid/TypedCellEntry.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Transforms/RenameColumnTransform.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <utility>

namespace vorn {

PreviewTableRequestRelay::PreviewTableRequestRelay(PreviewTableModelAdapter& adapter, TableGrid& grid,
    PreviewTableFeature features, UndoManager* undoScope, QObject* parent)
    : QObject(parent)
    , m_adapter(adapter)
    , m_grid(grid)
    , m_features(features)
    , m_undoScope(undoScope)
{
    // The grid is told what it may offer, and the handlers below test the same features again,
    // since the column menu reaches some of them without going through these switches.
    m_grid.setColumnRenameEnabled(m_features.contains(PreviewTableFeature::renameColumns));
    m_grid.setColumnDeletionEnabled(m_features.contains(PreviewTableFeature::deleteColumns));
    m_grid.setColumnMovesEnabled(m_features.contains(PreviewTableFeature::moveColumns));
    connect(&grid, &TableGrid::cellEditRequested, this,
        [this](qint64 column, qint64 row, const QVariant& value) { editCell(column, row, value); });
    connect(&grid, &TableGrid::columnRenameRequested, this,
        [this](qint64 column, const QString& name) { renameColumn(column, name); });
    connect(&grid, &TableGrid::columnsDeleteRequested, this, &PreviewTableRequestRelay::deleteColumns);
    if (m_features.contains(PreviewTableFeature::editCellValues))
        connect(&grid, &TableGrid::valuesDeleteRequested, this, &PreviewTableRequestRelay::clearCellValues);
    connect(&grid, &TableGrid::columnsMoveRequested, this,
        [this](const IndexSet& columns, qint64 to) { moveColumns(columns, to); });
    // Qt calls the slots in the order they were connected, so the cell's value is reported before
    // the document's selection is updated.
    connect(&grid, &TableGrid::didChangeSelection, this, &PreviewTableRequestRelay::reportSelectedCell);
    connect(&grid, &TableGrid::didChangeSelection, this, &PreviewTableRequestRelay::recordSelection);
    // A click on what is already selected changes nothing, yet the frame
    // becomes the selected item all the same.
    grid.installEventFilter(this);
    connect(&grid, &TableGrid::firstVisibleRowChanged, this, [this](qint64 row) { followFirstVisibleRow(row); });
    // A double click on a title renames it only where renames are allowed.
    connect(&grid, &TableGrid::columnDoubleClicked, this, [this](qint64 column) {
        if (m_features.contains(PreviewTableFeature::renameColumns))
            m_grid.setHeaderEditIndex(column);
    });
}

// ----- the grid's requests -----

void PreviewTableRequestRelay::editCell(int64_t gridColumn, int64_t row, const QVariant& value)
{
    // The column being written has no frame position and so no type, which makes the check below
    // turn its edits away. Past that check the column is known to have a value.
    const std::optional<int64_t> column = m_adapter.previewColumn(gridColumn);
    const PreviewTableModel& model = m_adapter.model();
    const std::optional<CastableType> type = column ? model.columnType(*column) : std::nullopt;
    if (!m_features.contains(PreviewTableFeature::editCellValues) || !type)
        return;
    if (value.typeId() != QMetaType::QString) {
        // The grid sends no value for "clear cell": the cell becomes NULL.
        convertCellToNull(gridColumn, row);
        return;
    }
    const std::optional<QString> current = model.text(*column, row);
    const QString text = value.toString();
    // A null cell compares as the empty text, so leaving its editor empty changes nothing.
    if (text == current.value_or(QString()))
        return;
    // The edit works from the old value to the new text in the named column. If it is not applied,
    // the grid may still be drawing the typed text, so that is taken back.
    if (!applyTypedCellEdit(m_adapter.frame(), model.columnNames()[size_t(*column)], *type, cellValue(current, *type),
            text, m_undoScope))
        discardPendingReplacement();
}

// Works by value, not by row: the replacement names a column and the old value, so clearing one
// cell showing 7 turns the other 7s of that column to NULL as well.
void PreviewTableRequestRelay::convertCellToNull(int64_t gridColumn, int64_t row)
{
    const PreviewTableModel& model = m_adapter.model();
    const std::optional<int64_t> column = m_adapter.previewColumn(gridColumn);
    const std::optional<CastableType> type = column ? model.columnType(*column) : std::nullopt;
    if (!m_features.contains(PreviewTableFeature::editCellValues) || !type)
        return;
    // A cell the preview cannot read counts as the empty text, not as NULL.
    const std::optional<QString> text = model.text(*column, row);
    if (!text)
        return;
    const OptionalDatabaseValue from = cellValue(text, *type);
    // The grid shows the result at once, ahead of the recomputed preview. This takes the grid
    // position, while the change to the frame below takes the column's name.
    m_grid.contentView()->setPendingValueReplacement(
        TableGridContentView::PendingValueReplacement {gridColumn, *text, std::nullopt, true});
    replaceValues(m_adapter.frame(), model.columnNames()[size_t(*column)], {ReplaceValuesMap(from, std::nullopt)},
        m_undoScope);
}

// Clears a block of cells by collecting the distinct values of each column and nullifying those.
// As in convertCellToNull(), other rows holding the same values are affected too. Names and values
// are gathered before the first change, so the changes do not depend on what the model holds
// afterwards.
void PreviewTableRequestRelay::clearCellValues(const IndexSet& gridColumns, const IndexSet& rows)
{
    if (!m_features.contains(PreviewTableFeature::editCellValues))
        return;
    const PreviewTableModel& model = m_adapter.model();
    const std::vector<int64_t> shownRows = rows.clampedTo(model.rowCount()).positions();
    // The values of each column, each once, in the order the rows show them.
    std::vector<std::pair<std::string, std::vector<AnyDatabaseValue>>> cleared;
    for (const int64_t gridColumn : gridColumns.clampedTo(m_grid.liveColumnCount()).positions()) {
        const std::optional<int64_t> column = m_adapter.previewColumn(gridColumn);
        const std::optional<CastableType> type = column ? model.columnType(*column) : std::nullopt;
        if (!type)
            continue;
        QSet<QString> seen;
        std::vector<AnyDatabaseValue> values;
        for (const int64_t row : shownRows) {
            const std::optional<QString> text = model.text(*column, row);
            // Rows showing a, b, a give the values a and b. Cells without text are passed over.
            if (!text || seen.contains(*text))
                continue;
            seen.insert(*text);
            if (OptionalDatabaseValue value = cellValue(text, *type))
                values.push_back(std::move(*value));
        }
        if (!values.empty())
            cleared.emplace_back(model.columnNames()[size_t(*column)], std::move(values));
    }
    if (cleared.empty())
        return;
    // One group makes a clear over several columns a single undo step. It is opened after the
    // empty check, so a clear that finds nothing leaves no empty step behind.
    if (m_undoScope)
        m_undoScope->beginUndoGrouping();
    for (const auto& [name, values] : cleared)
        nullifyValues(m_adapter.frame(), name, values, m_undoScope);
    if (m_undoScope)
        m_undoScope->endUndoGrouping();
}

// Shows the new title straight away, asks for the rename, and looks on the next turn whether it
// was accepted.
void PreviewTableRequestRelay::renameColumn(int64_t gridColumn, const QString& name)
{
    if (!m_features.contains(PreviewTableFeature::renameColumns))
        return;
    const std::optional<int64_t> column = m_adapter.previewColumn(gridColumn);
    // With nobody listening there is no one to carry out a rename, so the title is left alone
    // without a sound. This comes before the branch for the column being written and holds for it
    // too.
    if (!isSignalConnected(QMetaMethod::fromSignal(&PreviewTableRequestRelay::renameColumnRequested)))
        return;
    // The title of the column being written is the name it will have.
    if (!column && m_adapter.insertedColumn()) {
        renameCustomColumn(m_adapter.frame(), name.toStdString());
        return;
    }
    PreviewTableModel& model = m_adapter.model();
    if (!column || *column < 0 || *column >= int64_t(model.columnNames().size())) {
        beep();
        return;
    }
    // Copied before the title is changed and the signal sent, as a listener may bring in a new
    // preview whose names replace these.
    const std::string oldName = model.columnNames()[size_t(*column)];
    m_adapter.beginColumnOperation(PointOfInterest::renameColumn);
    model.setHeaderData(int(*column), Qt::Horizontal, name, Qt::EditRole);
    emit renameColumnRequested(oldName, name.toStdString());
    // A refused rename shows the old title again on the next turn; an
    // accepted one keeps the new title until the recomputed preview comes.
    QPointer<PreviewTableModelAdapter> adapter(&m_adapter);
    QTimer::singleShot(0, this, [adapter, section = int(*column), name, oldName] {
        // A different pending title means that a later rename or a new preview has taken over, and
        // this check no longer applies.
        if (!adapter || adapter->model().pendingTitle(section) != name)
            return;
        const auto& steps = adapter->frame().flowDataFrame()->transforms();
        // Accepted means that the frame's last step is exactly this rename. After a to b, a last
        // step renaming a to b keeps the title; a last step of another kind, or none, brings a
        // back. A listener therefore has to apply the rename before the next turn.
        const auto* rename = steps.empty() ? nullptr : steps.back().as<RenameColumnTransform>();
        if (rename && rename->oldName == oldName && rename->newName == name.toStdString())
            return;
        adapter->model().forgetPendingTitle(section);
    });
}

void PreviewTableRequestRelay::deleteColumns(const IndexSet& columns)
{
    if (!m_features.contains(PreviewTableFeature::deleteColumns))
        return;
    // An operation is begun only if someone will carry it out, since it stays open until reload()
    // ends it.
    if (isSignalConnected(QMetaMethod::fromSignal(&PreviewTableRequestRelay::deleteColumnsRequested)))
        m_adapter.beginColumnOperation(PointOfInterest::deleteColumn);
    ask(&PreviewTableRequestRelay::deleteColumnsRequested, namesOf(columns));
}

// The positions are used as frame positions without translation. That holds because the adapter
// turns column moves off while a column is being written.
void PreviewTableRequestRelay::moveColumns(const IndexSet& columns, int64_t to)
{
    if (!m_features.contains(PreviewTableFeature::moveColumns))
        return;
    const auto& names = m_adapter.model().columnNames();
    ColumnNames moved;
    ColumnNames rest;
    int64_t insertAt = 0;
    // The target is a position in the old order, so insertAt counts the columns before it that
    // stay. Moving a from a, b, c, d to 3 counts b and c, giving 2, and the result is b, c, a, d.
    for (int64_t i = 0; i < int64_t(names.size()); ++i) {
        if (columns.contains(i)) {
            moved.push_back(names[size_t(i)]);
        } else {
            if (i < to)
                ++insertAt;
            rest.push_back(names[size_t(i)]);
        }
    }
    rest.insert(rest.begin() + insertAt, moved.begin(), moved.end());
    // Dropping b at 2 in a, b, c, d gives the same order again, and no step is asked for.
    if (rest == names)
        return;
    if (isSignalConnected(QMetaMethod::fromSignal(&PreviewTableRequestRelay::reorderColumnsRequested)))
        m_adapter.beginColumnOperation(PointOfInterest::reorderColumns);
    ask(&PreviewTableRequestRelay::reorderColumnsRequested, rest);
}

bool PreviewTableRequestRelay::eventFilter(QObject* watched, QEvent* event)
{
    // Gaining focus records the selection even if it has not changed; hiding withdraws it. The
    // event itself goes on to the grid in either case.
    if (watched == &m_grid && event->type() == QEvent::FocusIn)
        recordSelection();
    else if (watched == &m_grid && event->type() == QEvent::Hide)
        dropRecordedSelection();
    return QObject::eventFilter(watched, event);
}

// Copies the grid's selection into the document. Whole columns are stored by name, cells by frame
// column positions and rows.
void PreviewTableRequestRelay::recordSelection()
{
    DataFrame& frame = m_adapter.frame();
    Document* document = frame.document();
    // A restored or programmatic selection of a grid nobody works in, or a
    // preview of a frame that is not the document's, leaves it alone.
    if (!document || !m_grid.hasFocus() || document->item(frame.id()).get() != &frame)
        return;
    const IndexSet& gridColumns = m_grid.selectedColumnIndexes();
    const IndexSet& rows = m_grid.selectedRowIndexes();
    SelectionData selection;
    if (!gridColumns.isEmpty() && rows.isEmpty()) {
        const ColumnNames names = namesOf(gridColumns);
        selection = ColumnsSelection {frame.id(), std::set<std::string>(names.begin(), names.end())};
    } else {
        // An empty selection comes through here too and still names the frame, which is how a
        // click can make the frame the selected item. The column being written is left out.
        IndexSet columns;
        for (const int64_t gridColumn : gridColumns.clampedTo(m_grid.liveColumnCount()).positions())
            if (const std::optional<int64_t> column = m_adapter.previewColumn(gridColumn); column && *column >= 0)
                columns.insert(*column);
        selection = PreviewValuesSelection {frame.id(), std::move(columns), rows};
    }
    // Remembered even when the document already has this selection, because
    // dropRecordedSelection() compares against it later.
    m_recorded = selection;
    // Focus and selection changes can both report the same state; the second one stops here and
    // causes no further update.
    if (selection == document->selectionManager().selection)
        return;
    document->updateSelectionManager([&](DocumentSelectionManager& manager) {
        if (const auto* columns = std::get_if<ColumnsSelection>(&selection))
            manager.selectColumns(columns->frameId, columns->values);
        else if (const auto* cells = std::get_if<PreviewValuesSelection>(&selection))
            manager.selectPreviewValues(cells->frameId, cells->columnIndexes, cells->rowIndexes);
    });
}

void PreviewTableRequestRelay::dropRecordedSelection()
{
    // Taken and cleared in one go, so hiding the grid a second time has nothing left to withdraw.
    const std::optional<SelectionData> recorded = std::exchange(m_recorded, std::nullopt);
    Document* document = m_adapter.frame().document();
    // What the grid put there goes with it (the canvas or another tab shows
    // now); a selection someone made since stays.
    if (!recorded || !document || document->selectionManager().selection != *recorded)
        return;
    document->updateSelectionManager([](DocumentSelectionManager& manager) { manager.select({}); });
}

void PreviewTableRequestRelay::reportSelectedCell()
{
    QObject* document = m_adapter.frame().document();
    const IndexSet& columns = m_grid.selectedColumnIndexes();
    const IndexSet& rows = m_grid.selectedRowIndexes();
    // Exactly one cell sends its value; an empty selection, whole columns or a larger block send
    // the deselected notice. Unlike recordSelection(), this does not ask for focus. The positions
    // are the grid's own, so a cell of the column being written counts too.
    if (columns.count() == 1 && rows.count() == 1) {
        const QVariant value = m_grid.objectValue(columns.ranges().front().location, rows.ranges().front().location);
        NotificationCenter::shared().post(NotificationNames::selectedCellChanged(), document, {{QStringLiteral("cell_value"), value}});
    } else {
        NotificationCenter::shared().post(NotificationNames::selectedCellDeselected(), document);
    }
}

void PreviewTableRequestRelay::followFirstVisibleRow(int64_t row)
{
    // The pages of a column being written follow the first visible row.
    DataFrame& frame = m_adapter.frame();
    // The row is stored first because the page update takes no argument and has the frame alone to
    // go by.
    frame.customColumnFirstVisibleRow = row;
    frame.updateCustomColumnPages();
}

// Takes back a value shown ahead of its change. The reload runs even without a pending one, so
// text left over from a refused edit is replaced by the model's.
void PreviewTableRequestRelay::discardPendingReplacement()
{
    TableGridContentView& content = *m_grid.contentView();
    if (content.pendingValueReplacement()) {
        content.setPendingValueReplacement(std::nullopt);
        content.update();
    }
    m_grid.reloadData();
}

// ----- the column menu's requests -----

void PreviewTableRequestRelay::hear(PreviewTableColumnMenu& menu)
{
    using Menu = PreviewTableColumnMenu;
    // Call this once for a menu: the connections are not unique, and a second call would make a
    // single click ask twice.
    connect(&menu, &Menu::castRequested, this, &PreviewTableRequestRelay::castColumns);
    connect(&menu, &Menu::trimRequested, this, [this](const IndexSet& target) { changeText(target, TextChange::trim); });
    connect(&menu, &Menu::uppercaseRequested, this,
        [this](const IndexSet& target) { changeText(target, TextChange::uppercase); });
    connect(&menu, &Menu::lowercaseRequested, this,
        [this](const IndexSet& target) { changeText(target, TextChange::lowercase); });
    // Split and rename act on one column, so they pass the clicked column along with the menu's
    // target, which is read when the signal arrives.
    connect(&menu, &Menu::splitRequested, this, [this, &menu](qint64 anchor) { splitColumn(menu.target(), anchor); });
    connect(&menu, &Menu::insertRequested, this, [this](qint64 anchor) { insertColumn(anchor); });
    connect(&menu, &Menu::renameRequested, this, [this, &menu](qint64 anchor) { renameColumnInPlace(menu.target(), anchor); });
    connect(&menu, &Menu::duplicateRequested, this, &PreviewTableRequestRelay::duplicateColumns);
    connect(&menu, &Menu::sortRequested, this, &PreviewTableRequestRelay::sortColumns);
    connect(&menu, &Menu::groupByRequested, this, &PreviewTableRequestRelay::groupBy);
    connect(&menu, &Menu::dropDuplicatesRequested, this, &PreviewTableRequestRelay::dropDuplicates);
    connect(&menu, &Menu::pageEntryRequested, this, [this](const IndexSet&, const QString& entry) { openPageEntry(entry); });
    connect(&menu, &Menu::showDetailsRequested, this, [this](qint64 anchor) { showDetails(anchor); });
    // Copy and paste use the grid's own actions, and delete takes the grid's selection rather than
    // the menu's target.
    connect(&menu, &Menu::copyRequested, this, [this] { m_grid.performAction(TableGridAction::copy); });
    connect(&menu, &Menu::pasteRequested, this, [this] { m_grid.performAction(TableGridAction::paste); });
    connect(&menu, &Menu::deleteRequested, this, [this] { deleteColumns(m_grid.selectedColumnIndexes()); });
}

void PreviewTableRequestRelay::castColumns(const IndexSet& target, const CastableType& type)
{
    // Like the other requests made from a target, this sends names, so a column being written
    // drops out of the list.
    ask(&PreviewTableRequestRelay::castColumnsRequested, namesOf(target), type);
}

void PreviewTableRequestRelay::changeText(const IndexSet& target, TextChange change)
{
    ask(&PreviewTableRequestRelay::changeTextRequested, namesOf(target), change);
}

void PreviewTableRequestRelay::splitColumn(const IndexSet& target, int64_t anchor)
{
    if (!anchorInTarget(anchor, target)) {
        beep();
        return;
    }
    // The check above has established that the clicked column maps to a frame column within range,
    // so the position can be used directly.
    const std::optional<int64_t> column = m_adapter.previewColumn(anchor);
    ask(&PreviewTableRequestRelay::splitColumnRequested, m_adapter.model().columnNames()[size_t(*column)]);
}

void PreviewTableRequestRelay::insertColumn(int64_t anchor)
{
    // Passes the grid position as it is, not a name, because the request concerns a place between
    // columns.
    ask(&PreviewTableRequestRelay::insertColumnRequested, qint64(anchor));
}

void PreviewTableRequestRelay::renameColumnInPlace(const IndexSet& target, int64_t anchor)
{
    if (!m_features.contains(PreviewTableFeature::renameColumns))
        return;
    if (!anchorInTarget(anchor, target)) {
        beep();
        return;
    }
    // This only opens the title editor. The typed name comes back from the grid as a rename
    // request and is handled by renameColumn().
    m_grid.setHeaderEditIndex(anchor);
}

void PreviewTableRequestRelay::duplicateColumns(const IndexSet& target)
{
    ask(&PreviewTableRequestRelay::duplicateColumnsRequested, namesOf(target));
}

void PreviewTableRequestRelay::sortColumns(const IndexSet& target, ColumnMenuSortOrder order)
{
    // An order that is neither ascending nor descending leaves this empty, and the request goes
    // out without a direction.
    std::optional<SortOrder> sortOrder;
    if (order == ColumnMenuSortOrder::ascending)
        sortOrder = SortOrder::forward;
    else if (order == ColumnMenuSortOrder::descending)
        sortOrder = SortOrder::reverse;
    ask(&PreviewTableRequestRelay::sortColumnsRequested, namesOf(target), sortOrder);
}

void PreviewTableRequestRelay::groupBy(const IndexSet& target)
{
    ask(&PreviewTableRequestRelay::groupByRequested, namesOf(target));
}

void PreviewTableRequestRelay::dropDuplicates(const IndexSet& target, ColumnMenuDropDuplicatesOption option)
{
    // Any option other than keepOne is sent as NONE.
    const auto keep = option == ColumnMenuDropDuplicatesOption::keepOne ? DropDuplicatesKeepOption::ANY : DropDuplicatesKeepOption::NONE;
    ask(&PreviewTableRequestRelay::dropDuplicatesRequested, namesOf(target), keep);
}

void PreviewTableRequestRelay::openPageEntry(const QString& entry)
{
    // A page of the frame's document (its profile), whoever owns the table;
    // the alert sound when it opened nothing (no tabs).
    DataFrame& frame = m_adapter.frame();
    const PageMenuEntry* page = PageMenuRegistry::application().find(PageMenuPlace::columnMenu, entry);
    // An unknown entry, one without an action and one whose action reports failure are treated
    // alike. The order of the tests keeps a missing action from being called.
    if (!page || !page->open || !page->open({frame.document(), frame.id()}))
        beep();
}

void PreviewTableRequestRelay::showDetails(int64_t anchor)
{
    m_grid.columnHeaderView()->showQuickLook(anchor, true);
}

void PreviewTableRequestRelay::beep()
{
    // A listener takes over how a refusal is shown; the application's alert sound is the fallback
    // when there is none.
    if (isSignalConnected(QMetaMethod::fromSignal(&PreviewTableRequestRelay::refused)))
        emit refused();
    else
        QApplication::beep();
}

// ----- columns -----

PreviewTableRequestRelay::ColumnNames PreviewTableRequestRelay::namesOf(const IndexSet& gridColumns) const
{
    const auto& names = m_adapter.model().columnNames();
    // The count includes the column being written, because the positions are the grid's. With 3
    // frame columns and one being written the last frame column can stand at position 3, and
    // clamping to 3 would lose it.
    const int64_t shown = int64_t(names.size()) + (m_adapter.insertedColumn() ? 1 : 0);
    ColumnNames out;
    for (const int64_t gridColumn : gridColumns.clampedTo(shown).positions()) {
        // The column being written has no name of the frame's yet.
        if (const std::optional<int64_t> column = m_adapter.previewColumn(gridColumn); column && *column < int64_t(names.size()))
            out.push_back(names[size_t(*column)]);
    }
    return out;
}

// The range is tested on the frame position, but membership on the grid position, because the
// target holds grid positions. The column being written fails the first test.
bool PreviewTableRequestRelay::anchorInTarget(int64_t anchor, const IndexSet& target) const
{
    const std::optional<int64_t> column = m_adapter.previewColumn(anchor);
    return column && *column >= 0 && *column < m_adapter.model().columnCount() && target.contains(anchor);
}

} // namespace vorn
