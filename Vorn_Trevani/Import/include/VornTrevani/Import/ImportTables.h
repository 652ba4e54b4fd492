#pragma once
// The choice of a multi-table import: groups (a workbook each) holding
// tables (its sheets), each table with its checkbox and its own read
// options. Groups and tables share one identity space: a selection is the id
// of either. The import-tables sheet owns the one list of groups; its tree,
// its viewer and Import read and change that list.
//
// Plain values and rules; any thread.

#include "VornTrevani/Import/ImportSheetRequests.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Sources/AnySourceOption.h>

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct TableToImport {
    // A table for one sheet of a workbook: a new id, the sheet's name as its
    // title, unchecked, with the sheet's Excel options (header off, all
    // varchar off, ignore errors on, stop at empty off, empty as varchar on,
    // normalize names off).
    TableToImport(QString url, const std::string& title);
    TableToImport(Uuid id, QString title, bool isSelected, ImportTablesItemSource source, std::optional<QString> url,
        std::optional<AnySourceOption> sourceOptions);

    Uuid id;
    QString title;
    bool isSelected = false;
    ImportTablesItemSource source = ImportTablesItemSource::Excel;
    std::optional<QString> url; // the file the table is read from (a path)
    std::optional<AnySourceOption> sourceOptions;

    bool operator==(const TableToImport&) const = default;
};

struct GroupToImport {
    Uuid id;
    QString title;
    bool isLoading = false;
    bool allowSelection = false; // Space may (un)check the whole group
    std::vector<TableToImport> tables;

    bool operator==(const GroupToImport&) const = default;
};

// Qt's check states carry the same numbers: off 0, on 1 (Qt::Checked is 2,
// so convert with checkState()/fromCheckState()), mixed -1.
enum class CheckboxState : int { off = 0, on = 1, mixed = -1 };
[[nodiscard]] std::optional<CheckboxState> checkboxStateFromRawValue(int raw);

// Off when no table is checked (also for a group without tables), on when
// all are, mixed otherwise.
[[nodiscard]] CheckboxState groupCheckboxState(const GroupToImport& group);
// The group's checkbox clicked: every table checked unless all were, then none.
void toggleAll(GroupToImport& group);
// Space in the tree on the selected row: a group that allows it checks every
// table unless all were checked (then none); a table flips. False when
// nothing changed (no selection, an unknown id, a group that does not allow it).
bool toggleSelectedRow(std::vector<GroupToImport>& groups, const std::optional<Uuid>& selection);

// The tables of every group, groups in order and each group's tables in order.
[[nodiscard]] std::vector<TableToImport> flattenedTables(const std::vector<GroupToImport>& groups);
[[nodiscard]] size_t selectedTableCount(const std::vector<GroupToImport>& groups);
// The first table with this id, then the first group.
[[nodiscard]] const TableToImport* findTable(const std::vector<GroupToImport>& groups, const Uuid& id);
[[nodiscard]] const GroupToImport* findGroup(const std::vector<GroupToImport>& groups, const Uuid& id);

// The groups of an import-tables request: one per workbook of an Excel
// request, in its order, titled by the workbook's display name, one table
// per sheet in workbook order; the first table of each group that has one is
// checked. `selection`: the first checked table. Nothing for another source.
struct LoadedGroups {
    std::vector<GroupToImport> groups;
    std::optional<Uuid> selection;
};
[[nodiscard]] LoadedGroups loadImportGroups(const ImportTablesItem& item);

// "quarterly-sales.xlsx" gives "QuarterlySales": the file's name without its
// extension, split at "-", each piece capitalised word by word, joined.
[[nodiscard]] QString workbookDisplayName(const QString& path);

// "Import %n Frame(s)": the button that imports the checked tables.
[[nodiscard]] QString importButtonTitle(size_t count);

} // namespace vorn
