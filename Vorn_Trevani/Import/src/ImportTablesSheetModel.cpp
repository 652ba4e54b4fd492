/*
 * Drives the sheet that picks Excel tables and turns them into frames on the canvas. The sheet
 * model owns the groups, the highlighted row and the check marks; the tree model stores nothing
 * and reads them through a reference. Loading collects headers and file fingerprints on a pool
 * thread, then shows the groups on the main thread. Importing checks changed workbooks on a pool
 * thread again, and then creates the frames on the main thread and adds them in one call. Changes
 * to check marks go through the sheet model, which notifies the tree and its own listeners.
 */
#include "VornTrevani/Import/ImportTablesSheetModel.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <set>

namespace vorn {

namespace {

struct SheetTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ImportTablesSheet)
};

// The internal id that marks a group row. Tables use their group's row plus one, so they can never
// collide with it.
constexpr quintptr groupRow = 0;

Qt::CheckState checkState(CheckboxState state)
{
    switch (state) {
    case CheckboxState::on: return Qt::Checked;
    case CheckboxState::mixed: return Qt::PartiallyChecked;
    case CheckboxState::off: return Qt::Unchecked;
    }
    return Qt::Unchecked;
}

} // namespace

// --- The tree.

ImportTablesTreeModel::ImportTablesTreeModel(ImportTablesSheetModel& sheet, QObject* parent)
    : QAbstractItemModel(parent)
    , m_sheet(sheet)
{
}

// Checks the row against the live groups and returns an invalid index when it is out of range.
// Tables have no children, so a table as parent also gives an invalid index.
QModelIndex ImportTablesTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const auto& groups = m_sheet.groups();
    if (!parent.isValid())
        return size_t(row) < groups.size() ? createIndex(row, 0, groupRow) : QModelIndex();
    // A table's internal id is its group's row plus one.
    if (parent.internalId() != groupRow || parent.row() < 0 || size_t(parent.row()) >= groups.size())
        return {};
    const GroupToImport& group = groups[size_t(parent.row())];
    // The second table of the third group gets row 1 and internal id 3, which is enough to find
    // its way back.
    return size_t(row) < group.tables.size() ? createIndex(row, 0, quintptr(parent.row()) + 1) : QModelIndex();
}

// Internal id 3 leads back to group row 2. Invalid indexes and groups have no parent.
QModelIndex ImportTablesTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == groupRow)
        return {};
    return createIndex(int(child.internalId() - 1), 0, groupRow);
}

int ImportTablesTreeModel::rowCount(const QModelIndex& parent) const
{
    const auto& groups = m_sheet.groups();
    if (!parent.isValid())
        return int(groups.size());
    // Tables report no children, which ends the tree at two levels.
    if (parent.column() != 0 || parent.internalId() != groupRow || size_t(parent.row()) >= groups.size())
        return 0;
    return int(groups[size_t(parent.row())].tables.size());
}

int ImportTablesTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ImportTablesTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const auto& groups = m_sheet.groups();
    if (index.internalId() == groupRow) {
        const GroupToImport& group = groups[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return group.title;
        case Qt::CheckStateRole:
            // No check state means no box is drawn while the group's tables are still loading.
            if (group.isLoading)
                return {};
            return checkState(groupCheckboxState(group));
        case idRole: return QString::fromStdString(group.id.toString());
        case isLoadingRole: return group.isLoading;
        case isGroupRole: return true;
        default: return {};
        }
    }
    // Undoes the encoding of the index: internal id 3 and row 1 mean the second table of the third
    // group. There is no range check, so an index must not be kept across a change of the groups.
    const TableToImport& table = groups[size_t(index.internalId() - 1)].tables[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return table.title;
    case Qt::CheckStateRole: return table.isSelected ? Qt::Checked : Qt::Unchecked;
    case idRole: return QString::fromStdString(table.id.toString());
    case isLoadingRole: return false;
    case isGroupRole: return false;
    default: return {};
    }
}

// Accepts only check marks and hands them to the sheet model, which sends the change signals.
// Returns false for other roles and for a group that is loading or empty.
bool ImportTablesTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.model() != this)
        return false;
    const std::optional<Uuid> id = idOf(index);
    if (!id)
        return false;
    if (index.internalId() == groupRow) {
        // A click on the group's box toggles all its tables, whatever state
        // the view proposes.
        const GroupToImport& group = m_sheet.groups()[size_t(index.row())];
        if (group.isLoading || group.tables.empty())
            return false;
        m_sheet.toggleGroup(*id);
        return true;
    }
    // Anything but fully checked, including partially checked, clears the table. The result is
    // true even if the table already had that state.
    m_sheet.setTableChecked(*id, value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags ImportTablesTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A loading group can be highlighted but not checked; tables are checkable in any case.
    if (index.internalId() != groupRow || !m_sheet.groups()[size_t(index.row())].isLoading)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Adds the model's own roles to the inherited names, so the standard roles stay reachable by name.
QHash<int, QByteArray> ImportTablesTreeModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names.insert(idRole, "id");
    names.insert(isLoadingRole, "isLoading");
    names.insert(isGroupRole, "isGroup");
    return names;
}

// Searches groups and their tables by id, and gives an invalid index when the id is unknown. Ids
// outlast a reset of the model, while indexes do not.
QModelIndex ImportTablesTreeModel::indexOf(const Uuid& id) const
{
    const auto& groups = m_sheet.groups();
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].id == id)
            return index(int(g), 0);
        for (size_t t = 0; t < groups[g].tables.size(); ++t)
            if (groups[g].tables[t].id == id)
                return index(int(t), 0, index(int(g), 0));
    }
    return {};
}

// Goes through the text form that the id role delivers, so both kinds of row are handled by the
// same code.
std::optional<Uuid> ImportTablesTreeModel::idOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return std::nullopt;
    return Uuid::fromString(data(index, idRole).toString().toStdString());
}

void ImportTablesTreeModel::groupsReset()
{
    beginResetModel();
    endResetModel();
}

// Reports the check role for each group and all its tables, since one table's change can also turn
// its group's box to mixed, on or off.
void ImportTablesTreeModel::checksChanged()
{
    const auto& groups = m_sheet.groups();
    for (size_t g = 0; g < groups.size(); ++g) {
        const QModelIndex group = index(int(g), 0);
        emit dataChanged(group, group, {Qt::CheckStateRole});
        // An empty group has no last row to name; the range would end at row -1.
        if (!groups[g].tables.empty())
            emit dataChanged(index(0, 0, group), index(int(groups[g].tables.size()) - 1, 0, group), {Qt::CheckStateRole});
    }
}

// --- The sheet.

ImportTablesSheetModel::ImportTablesSheetModel(
    Document& document, ImportTablesItem item, OpenInTabs openInTabs, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_item(std::move(item))
    , m_openInTabs(std::move(openInTabs))
{
    // The tree is a child of this object and refers back to it, so it must not be used after the
    // sheet model has gone.
    m_tree = new ImportTablesTreeModel(*this, this);
}

Document* ImportTablesSheetModel::document() const
{
    return m_document.data();
}

// Shows the groups at once, with their default options, when no engine is there to inspect the
// workbooks. Otherwise they appear only after the background pass.
void ImportTablesSheetModel::loadGroups()
{
    LoadedGroups loaded = loadImportGroups(m_item);
    const DocumentEngines* engines = m_document ? documentEngines(*m_document) : nullptr;
    std::shared_ptr<PreviewEngine> engine = engines ? engines->engine() : nullptr;
    if (!engine) {
        showGroups(std::move(loaded));
        return;
    }
    // What each workbook was when the sheet opened, and whether the first
    // row of each sheet names its columns, read off the main thread (a
    // workbook on a slow disk must not stall the window); the sheet shows
    // its groups once every sheet's header is known, so that the first
    // preview is read with it.
    std::vector<ImportTablesExcelData> workbooks = m_item.excelItems;
    QPointer<ImportTablesSheetModel> self(this);
    backgroundPool().start([self, workbooks = std::move(workbooks), engine, loaded = std::move(loaded)]() mutable {
        std::map<QString, Fingerprint> found;
        // Workbook and group with the same position belong together, because the groups were made
        // from the same list in the same order.
        for (size_t i = 0; i < workbooks.size() && i < loaded.groups.size(); ++i) {
            const QFileInfo info(workbooks[i].path);
            // A missing file gets no fingerprint, so an import later examines it afresh instead of
            // taking it as unchanged.
            if (info.exists())
                found[workbooks[i].path] = {info.size(), info.lastModified()};
            const std::vector<bool> headers
                = engine->detectExcelHeaders(FileUrl(info.absoluteFilePath().toStdString()), workbooks[i].sheets);
            std::vector<TableToImport>& tables = loaded.groups[i].tables;
            // Stops at the shorter list: with three tables and two answers, the third table keeps
            // its default header setting.
            for (size_t j = 0; j < tables.size() && j < headers.size(); ++j)
                if (const ExcelSourceOption* excel = tables[j].sourceOptions ? tables[j].sourceOptions->excelOption() : nullptr) {
                    // The option is only readable through the pointer, so a copy is changed and
                    // put back as a whole.
                    ExcelSourceOption detected = *excel;
                    detected.header = headers[j];
                    tables[j].sourceOptions = AnySourceOption(detected);
                }
        }
        // Groups and fingerprints travel together and are stored in one main thread call, so the
        // sheet never shows groups whose fingerprints are still pending.
        postToMain([self, found = std::move(found), loaded = std::move(loaded)]() mutable {
            if (!self)
                return;
            self->m_fingerprints = std::move(found);
            self->showGroups(std::move(loaded));
        });
    });
}

// The tree is reset before the selection is set, so a listener that looks up the highlighted row
// finds it in the new tree. Loading ends last, when everything is in place.
void ImportTablesSheetModel::showGroups(LoadedGroups loaded)
{
    m_groups = std::move(loaded.groups);
    m_tree->groupsReset();
    emit groupsChanged();
    setSelection(loaded.selection);
    m_isLoading = false;
    emit loadingChanged();
}

// Signals even when the selection is the same as before; applying new table options depends on
// this kind of repeated notice.
void ImportTablesSheetModel::setSelection(std::optional<Uuid> selection)
{
    m_selection = selection;
    emit selectionChanged();
}

const TableToImport* ImportTablesSheetModel::selectedTable() const
{
    return m_selection ? findTable(m_groups, *m_selection) : nullptr;
}

// A highlighted table gives null, not the group it belongs to.
const GroupToImport* ImportTablesSheetModel::selectedGroup() const
{
    if (!m_selection || selectedTable())
        return nullptr;
    return findGroup(m_groups, *m_selection);
}

std::optional<size_t> ImportTablesSheetModel::groupIndex(const Uuid& id) const
{
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].id == id)
            return i;
    return std::nullopt;
}

// The pointer is valid only until the groups are replaced, so it should be used at once and not
// stored.
TableToImport* ImportTablesSheetModel::mutableTable(const Uuid& id)
{
    for (GroupToImport& group : m_groups)
        for (TableToImport& table : group.tables)
            if (table.id == id)
                return &table;
    return nullptr;
}

// An unknown table or an unchanged state sends no signals, which stops a view that writes back
// what it just read from causing a loop.
void ImportTablesSheetModel::setTableChecked(const Uuid& tableId, bool checked)
{
    TableToImport* table = mutableTable(tableId);
    if (!table || table->isSelected == checked)
        return;
    table->isSelected = checked;
    m_tree->checksChanged();
    emit checksChanged();
}

// Applies the same rule as the group's box: mixed or off becomes all checked, on becomes all
// cleared.
void ImportTablesSheetModel::toggleGroup(const Uuid& groupId)
{
    for (GroupToImport& group : m_groups)
        if (group.id == groupId) {
            toggleAll(group);
            m_tree->checksChanged();
            emit checksChanged();
            return;
        }
}

// Uses the free function of the same name on the highlighted row, and signals only if that changed
// something.
bool ImportTablesSheetModel::toggleSelectedRow()
{
    if (!vorn::toggleSelectedRow(m_groups, m_selection))
        return false;
    m_tree->checksChanged();
    emit checksChanged();
    return true;
}

// The flag is the state before the click, not the wanted one: true clears all tables of the group,
// false checks them all.
void ImportTablesSheetModel::setAllSelected(size_t groupIndex, bool allSelected)
{
    if (groupIndex >= m_groups.size())
        return;
    for (TableToImport& table : m_groups[groupIndex].tables)
        table.isSelected = !allSelected;
    m_tree->checksChanged();
    emit checksChanged();
}

// Replaces the read options of one table; an unknown id changes nothing.
void ImportTablesSheetModel::applyTableOptions(const Uuid& tableId, std::optional<AnySourceOption> options)
{
    TableToImport* table = mutableTable(tableId);
    if (!table)
        return;
    table->sourceOptions = std::move(options);
    emit checksChanged();
    // Highlighted again, so that its preview is read with the new options.
    setSelection(std::nullopt);
    // The table is highlighted after this call even if another row was before.
    setSelection(tableId);
}

// Starts from the visible part of the canvas. A given location moves the top left corner there and
// keeps the size, so without a canvas the rectangle has a place but no extent.
QRectF ImportTablesSheetModel::firstFrameRect() const
{
    QRectF placement;
    if (m_document)
        if (const DocumentCanvas* canvas = m_document->canvas())
            placement = canvas->visibleContentRect();
    if (m_item.location)
        placement.moveTopLeft(*m_item.location);
    return placement;
}

// Starts the check of the workbooks and returns; the outcome arrives later through the finished or
// failed signal. A second call during a running import is ignored.
void ImportTablesSheetModel::importTables()
{
    if (m_isImporting || m_item.source != ImportTablesItemSource::Excel || !m_document)
        return;
    // Copies of the checked tables, so check marks changed while the worker runs do not affect
    // this import. With nothing checked the same path is taken and ends in an empty outcome.
    std::vector<TableToImport> checked;
    for (const TableToImport& table : flattenedTables(m_groups))
        if (table.isSelected && table.url && table.sourceOptions)
            checked.push_back(table);
    m_isImporting = true;
    emit importStarted();

    // Which sheets of which workbook the import reads.
    std::map<QString, std::set<std::string>> wanted;
    // Two checked sheets of one workbook become one entry with two names, so that file is examined
    // once.
    for (const TableToImport& table : checked)
        if (const ExcelSourceOption* excel = table.sourceOptions->excelOption())
            wanted[*table.url].insert(excel->sheet);
    const DocumentEngines* engines = documentEngines(*m_document);
    std::shared_ptr<PreviewEngine> engine = engines ? engines->engine() : nullptr;
    QPointer<ImportTablesSheetModel> self(this);
    // The worker gets copies of the lists and fingerprints and leaves the model's members alone,
    // because the main thread may change them meanwhile.
    backgroundPool().start([self, checked, wanted, fingerprints = m_fingerprints, engine] {
        QString problem;
        for (const auto& [path, sheets] : wanted) {
            const QFileInfo info(path);
            const QString name = info.fileName();
            if (!info.exists()) {
                problem = SheetTexts::tr("\u201C%1\u201D is no longer there.").arg(name);
                break;
            }
            const auto known = fingerprints.find(path);
            // Equal size and modification time count as unchanged, and the sheets are then not
            // listed again. A workbook without a fingerprint always goes on to the full check.
            if (known != fingerprints.end() && known->second == Fingerprint{info.size(), info.lastModified()})
                continue;
            // The workbook changed since the sheet opened: it must still hold
            // every sheet the import reads.
            std::vector<std::string> present;
            try {
                if (engine)
                    present = engine->getExcelSheets(FileUrl(info.absoluteFilePath().toStdString()));
            } catch (const VornError& error) {
                problem = SheetTexts::tr("\u201C%1\u201D can no longer be read: %2")
                              .arg(name, QString::fromStdString(error.errorDescription()));
                break;
            }
            // The names are sorted in the set, so the first missing one in that order is reported.
            for (const std::string& sheet : sheets)
                if (std::find(present.begin(), present.end(), sheet) == present.end()) {
                    problem = SheetTexts::tr("\u201C%1\u201D changed and no longer has the sheet \u201C%2\u201D.")
                                  .arg(name, QString::fromStdString(sheet));
                    break;
                }
            // The break above leaves only the loop over sheets; this one stops the remaining
            // workbooks, so a single problem is reported.
            if (!problem.isEmpty())
                break;
        }
        // Posted with or without a problem, as the importing flag is cleared only in the call it
        // makes.
        postToMain([self, checked, problem] {
            if (self)
                self->finishImport(checked, problem);
        });
    });
}

// Runs on the main thread. Any problem stops the import before a single frame is created, so a
// failed check leaves the document as it was.
void ImportTablesSheetModel::finishImport(const std::vector<TableToImport>& checked, const QString& problem)
{
    m_isImporting = false;
    // Looked up again, because the document may have closed while the workbooks were checked. A
    // reported problem takes precedence over that message.
    Document* document = m_document.data();
    if (!problem.isEmpty() || !document) {
        const QString error = problem.isEmpty() ? SheetTexts::tr("The project is no longer open.") : problem;
        emit importFailed(error);
        return;
    }
    // The first frame at the sheet's place; each next one 50 points right and
    // down of the one before, moved clear of the cards there and of the
    // frames of this import, which are not on the canvas yet.
    const DocumentCanvas* canvas = document->canvas();
    std::vector<QRectF> placed;
    QRectF rect = firstFrameRect();
    // Read once and then raised by 1 per frame here, so that later sheets lie above earlier ones:
    // starting at 7, three frames get 7, 8 and 9.
    double zOrder = document->nextZOrder();
    ImportTablesOutcome outcome;
    std::set<std::string> namesOfThisImport;
    for (const TableToImport& table : checked) {
        const AnyFlowSource source(LocalFlowSource(FileUrl(QFileInfo(*table.url).absoluteFilePath().toStdString()),
            table.sourceOptions));
        // Skipped for the first frame, which keeps the requested place even if something lies
        // there.
        if (canvas && !placed.empty())
            rect = canvas->clearRect(rect, placed);
        std::shared_ptr<DataFrame> frame = document->itemsManager()->createFrame(source, rect);
        // A sheet that yields no frame is passed over, and the others are still imported. It uses
        // up no z-order and no offset.
        if (!frame)
            continue;
        // The frames of one import are added together at the end: two sheets
        // of the same title get distinct names among themselves too.
        if (namesOfThisImport.count(frame->name())) {
            const std::string base = source.title();
            // Tries suffixes from 1 until a name is free both in this import and in the document.
            // With the base "Sales" and "Sales_1" taken, the frame becomes "Sales_2". The unique
            // name coming back unchanged is the sign that the document does not use it.
            for (unsigned n = 1;; ++n) {
                const std::string candidate = base + "_" + std::to_string(n);
                if (!namesOfThisImport.count(candidate) && document->itemsManager()->uniqueName(candidate) == candidate) {
                    frame->setName(candidate);
                    break;
                }
            }
        }
        // Recorded after a possible renaming, so the next frames are compared with the final name.
        namesOfThisImport.insert(frame->name());
        document->sourcesManager()->addUsedSource(source);
        frame->setZOrder(zOrder);
        zOrder += 1;
        // Stored before the shift, so the list holds where the frame really is, not where the next
        // one begins.
        placed.push_back(rect);
        // The shift starts from the cleared place: a frame moved to 300, 100 makes the next one
        // begin at 350, 150.
        rect.translate(50, 50);
        outcome.frames.push_back(std::move(frame));
    }
    // An empty choice adds nothing (and records no empty undo step).
    if (outcome.frames.empty()) {
        emit importFinished(outcome);
        return;
    }
    std::vector<DocumentItemPtr> items(outcome.frames.begin(), outcome.frames.end());
    document->itemsManager()->addItem(items, true);
    // The callback is optional. It runs once the frames belong to the document and before the
    // finished signal.
    if (m_openInTabs)
        m_openInTabs(*document, outcome.frames);
    emit importFinished(outcome);
}

} // namespace vorn
