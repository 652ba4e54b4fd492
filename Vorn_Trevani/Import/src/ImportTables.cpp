/*
 * Holds the data operations behind the list of tables to import: workbooks become groups, their
 * sheets become tables with check marks. Loading turns each workbook into a group with its first
 * sheet checked, and the toggles then work on those groups in place. A group stores no check state
 * of its own; it is derived from its tables whenever it is needed. Selection here means the
 * highlighted row, given by id, and is separate from the check marks.
 */
#include "VornTrevani/Import/ImportTables.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace vorn {

namespace {

struct TablesTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ImportTables)
};

} // namespace

// Makes an Excel table from one sheet. The title serves twice, as the shown name and as the sheet
// name in the read options.
TableToImport::TableToImport(QString url, const std::string& title)
    : id(Uuid::random())
    , title(QString::fromStdString(title))
    , source(ImportTablesItemSource::Excel)
    , url(std::move(url))
    , sourceOptions(AnySourceOption(ExcelSourceOption(title, false, false, true, false, true, false)))
{
}

TableToImport::TableToImport(Uuid id, QString title, bool isSelected, ImportTablesItemSource source,
    std::optional<QString> url, std::optional<AnySourceOption> sourceOptions)
    : id(id)
    , title(std::move(title))
    , isSelected(isSelected)
    , source(source)
    , url(std::move(url))
    , sourceOptions(std::move(sourceOptions))
{
}

// Any number other than 0, 1 and -1 gives nullopt instead of being forced into a state.
std::optional<CheckboxState> checkboxStateFromRawValue(int raw)
{
    switch (raw) {
    case 0: return CheckboxState::off;
    case 1: return CheckboxState::on;
    case -1: return CheckboxState::mixed;
    default: return std::nullopt;
    }
}

// With three tables, none checked is off, one or two is mixed, three is on. An empty group is off,
// because zero is tested first.
CheckboxState groupCheckboxState(const GroupToImport& group)
{
    const auto checked = size_t(std::count_if(group.tables.begin(), group.tables.end(),
        [](const TableToImport& table) { return table.isSelected; }));
    if (checked == 0)
        return CheckboxState::off;
    return checked == group.tables.size() ? CheckboxState::on : CheckboxState::mixed;
}

// Off and mixed both become fully checked; only a fully checked group is cleared. The choice is
// made before the loop, as each change would alter the derived state.
void toggleAll(GroupToImport& group)
{
    const bool select = groupCheckboxState(group) != CheckboxState::on;
    for (TableToImport& table : group.tables)
        table.isSelected = select;
}

// Toggles the highlighted row, be it a group or a table. Returns false when nothing changed: no
// selection, an unknown id, or a group that is empty or does not allow selection.
bool toggleSelectedRow(std::vector<GroupToImport>& groups, const std::optional<Uuid>& selection)
{
    if (!selection)
        return false;
    for (GroupToImport& group : groups) {
        if (group.id == *selection) {
            if (!group.allowSelection || group.tables.empty())
                return false;
            toggleAll(group);
            return true;
        }
        for (TableToImport& table : group.tables)
            if (table.id == *selection) {
                // A table flips whatever its group allows.
                table.isSelected = !table.isSelected;
                return true;
            }
    }
    return false;
}

// Copies the tables in display order, so later changes to the groups do not reach the result.
std::vector<TableToImport> flattenedTables(const std::vector<GroupToImport>& groups)
{
    std::vector<TableToImport> tables;
    for (const GroupToImport& group : groups)
        tables.insert(tables.end(), group.tables.begin(), group.tables.end());
    return tables;
}

size_t selectedTableCount(const std::vector<GroupToImport>& groups)
{
    size_t count = 0;
    for (const GroupToImport& group : groups)
        for (const TableToImport& table : group.tables)
            count += table.isSelected ? 1 : 0;
    return count;
}

// The pointer leads into the given groups and holds only until they are changed or destroyed.
const TableToImport* findTable(const std::vector<GroupToImport>& groups, const Uuid& id)
{
    for (const GroupToImport& group : groups)
        for (const TableToImport& table : group.tables)
            if (table.id == id)
                return &table;
    return nullptr;
}

const GroupToImport* findGroup(const std::vector<GroupToImport>& groups, const Uuid& id)
{
    for (const GroupToImport& group : groups)
        if (group.id == id)
            return &group;
    return nullptr;
}

// Yields one group per workbook in the item's order, even for a workbook without sheets. The sheet
// model relies on this when it pairs groups with workbooks by position.
LoadedGroups loadImportGroups(const ImportTablesItem& item)
{
    LoadedGroups loaded;
    if (item.source != ImportTablesItemSource::Excel)
        return loaded;
    for (const ImportTablesExcelData& workbook : item.excelItems) {
        GroupToImport group;
        group.id = Uuid::random();
        group.title = workbookDisplayName(workbook.path);
        group.isLoading = false;
        group.allowSelection = true;
        for (const std::string& sheet : workbook.sheets)
            group.tables.emplace_back(workbook.path, sheet);
        if (!group.tables.empty()) {
            group.tables.front().isSelected = true;
            // Only the first workbook that has sheets sets the highlighted row, whereas each such
            // workbook gets its first sheet checked.
            if (!loaded.selection)
                loaded.selection = group.tables.front().id;
        }
        loaded.groups.push_back(std::move(group));
    }
    return loaded;
}

QString workbookDisplayName(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QString::fromStdString(LocalFlowSource(FileUrl(absolute.toStdString())).friendlyFileName());
}

// Only 1 takes the singular; 0 reads "Import 0 Frames".
QString importButtonTitle(size_t count)
{
    // The word follows the count without a translation file too.
    return count == 1 ? TablesTexts::tr("Import %1 Frame").arg(count) : TablesTexts::tr("Import %1 Frames").arg(count);
}

} // namespace vorn
