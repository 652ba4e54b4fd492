// The choice of an import-tables sheet: groups built from the request, the
// group checkbox's three states and its click, Space on a row, the Import
// button's count, the values' equality, and the tree over them.

#include "VornTrevani/Import/ImportTablesSheetModel.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/Document.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Checks the choice made in the import sheet on made-up paths, since the groups can be built from
// the request alone. The first tests call the free functions on plain group values: building, the
// three states, toggling, counting and equality. The tree tests then run the same rules through
// the sheet model and its item model, where an edit of a checkbox has to reach the sheet's groups,
// its count and the button's title.
ImportTablesItem workbooks(std::vector<std::pair<QString, std::vector<std::string>>> books)
{
    ImportTablesItem item;
    for (auto& [path, sheets] : books)
        item.excelItems.push_back({path, std::move(sheets)});
    return item;
}

// Makes one table for each flag, alike but for id and check, so that a case can be written as a
// list of booleans.
GroupToImport group(std::vector<bool> checked, bool allowSelection = true)
{
    GroupToImport made{Uuid::random(), QStringLiteral("G"), false, allowSelection, {}};
    for (const bool isChecked : checked) {
        made.tables.emplace_back(QStringLiteral("/w.xlsx"), "S");
        made.tables.back().isSelected = isChecked;
    }
    return made;
}

// Reads the checks back in table order, the reverse of group(), so that states before and after
// compare as plain lists.
std::vector<bool> checks(const GroupToImport& group)
{
    std::vector<bool> out;
    for (const TableToImport& table : group.tables)
        out.push_back(table.isSelected);
    return out;
}

} // namespace

TEST(ImportTables, WorkbooksBecomeGroupsWithTheirFirstSheetCheckedAndHighlighted)
{
    const LoadedGroups loaded
        = loadImportGroups(workbooks({{QStringLiteral("/data/a.xlsx"), {"S1", "S2"}}, {QStringLiteral("/data/b-c.xlsx"), {"T"}}}));
    ASSERT_EQ(loaded.groups.size(), 2u);
    EXPECT_EQ(loaded.groups[0].title, QStringLiteral("A"));
    // The title is the file name without extension, its hyphen dropped and each word capitalised:
    // "b-c" gives "BC", as "quarterly-sales" gives "QuarterlySales" below.
    EXPECT_EQ(loaded.groups[1].title, QStringLiteral("BC"));
    EXPECT_EQ(checks(loaded.groups[0]), (std::vector<bool>{true, false}));
    EXPECT_EQ(checks(loaded.groups[1]), (std::vector<bool>{true}));
    // Each workbook has its first sheet checked, but the highlight is one for the whole sheet and
    // goes to the first of them.
    EXPECT_EQ(loaded.selection, loaded.groups[0].tables[0].id);
    for (const GroupToImport& g : loaded.groups) {
        EXPECT_TRUE(g.allowSelection);
        EXPECT_FALSE(g.isLoading);
    }
    const TableToImport& s2 = loaded.groups[0].tables[1];
    EXPECT_EQ(s2.title, QStringLiteral("S2"));
    EXPECT_EQ(s2.url, QStringLiteral("/data/a.xlsx"));
    // Both the options and their Excel form may be absent, so they are asserted before being read
    // through.
    ASSERT_TRUE(s2.sourceOptions && s2.sourceOptions->excelOption());
    EXPECT_EQ(*s2.sourceOptions->excelOption(), ExcelSourceOption("S2", false, false, true, false, true, false));
    EXPECT_EQ(workbookDisplayName(QStringLiteral("/x/quarterly-sales.xlsx")), QStringLiteral("QuarterlySales"));
}

TEST(ImportTables, AnEmptyWorkbookIsAnUncheckedGroupAndOtherSourcesGiveNothing)
{
    const LoadedGroups loaded
        = loadImportGroups(workbooks({{QStringLiteral("/a.xlsx"), {}}, {QStringLiteral("/b.xlsx"), {"X"}}}));
    ASSERT_EQ(loaded.groups.size(), 2u);
    EXPECT_TRUE(loaded.groups[0].tables.empty());
    // With no tables it would also hold that all are checked; the empty group must still show off.
    EXPECT_EQ(groupCheckboxState(loaded.groups[0]), CheckboxState::off);
    // The first group has no table to highlight, so the highlight passes to the next group's first
    // one.
    EXPECT_EQ(loaded.selection, loaded.groups[1].tables[0].id);
    for (const ImportTablesItemSource other : {ImportTablesItemSource::Athena, ImportTablesItemSource::BigQuery}) {
        // The request still carries a workbook, so the empty result comes from the source alone.
        ImportTablesItem item = workbooks({{QStringLiteral("/b.xlsx"), {"X"}}});
        item.source = other;
        const LoadedGroups none = loadImportGroups(item);
        EXPECT_TRUE(none.groups.empty());
        EXPECT_FALSE(none.selection);
    }
}

TEST(ImportTables, ValuesAreEqualOnlyWithTheSameIdAndFields)
{
    const TableToImport a(QStringLiteral("/w.xlsx"), "S");
    const TableToImport b(QStringLiteral("/w.xlsx"), "S");
    EXPECT_NE(a, b) << "two tables of one sheet have different ids";
    // A copy keeps the id, so the header flag set next is the single difference.
    TableToImport changed = a;
    changed.sourceOptions = AnySourceOption(ExcelSourceOption("S", true, false, true, false, true, false));
    EXPECT_NE(changed, a);
    GroupToImport one{Uuid::random(), QStringLiteral("G"), false, true, {a, b}};
    // Same group id and same two tables, so the swap below changes nothing but their order.
    GroupToImport other = one;
    std::swap(other.tables[0], other.tables[1]);
    EXPECT_NE(one, other) << "order counts";
    EXPECT_EQ(checkboxStateFromRawValue(-1), CheckboxState::mixed);
    EXPECT_EQ(checkboxStateFromRawValue(1), CheckboxState::on);
    // A raw value that stands for no state gives an empty result instead of the nearest state.
    EXPECT_FALSE(checkboxStateFromRawValue(2));
}

namespace {

// One row of the table of cases: the checks at the start, the state the group's box shows for
// them, and the checks after one click.
struct GroupCase {
    const char* name;
    std::vector<bool> before;
    CheckboxState state;
    std::vector<bool> afterClick;
};

class GroupCheckbox : public ::testing::TestWithParam<GroupCase> {};

} // namespace

TEST_P(GroupCheckbox, ShowsNoneSomeOrAllAndAClickChecksAllUnlessAllWere)
{
    const GroupCase& c = GetParam();
    GroupToImport g = group(c.before);
    // The state is read before the click, because toggleAll changes the group in place. For
    // "some", {true, false, false} shows mixed and then becomes all true.
    EXPECT_EQ(groupCheckboxState(g), c.state);
    toggleAll(g);
    EXPECT_EQ(checks(g), c.afterClick);
}

// The "empty" row covers a group without tables: off, and a click has nothing to change. The
// function at the end names each case; GoogleTest needs these names unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(States, GroupCheckbox,
    ::testing::Values(GroupCase{"none", {false, false}, CheckboxState::off, {true, true}},
        GroupCase{"some", {true, false, false}, CheckboxState::mixed, {true, true, true}},
        GroupCase{"all", {true, true}, CheckboxState::on, {false, false}},
        GroupCase{"empty", {}, CheckboxState::off, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ImportTables, SpaceTogglesTheSelectedRowAsItsGroupAllows)
{
    // The second group is made with allowSelection false, which bars its own row from toggling.
    std::vector<GroupToImport> groups{group({true, false}), group({false, false}, false)};
    // Neither an absent selection nor an id found in no group toggles anything, and the result
    // says so.
    EXPECT_FALSE(toggleSelectedRow(groups, std::nullopt));
    EXPECT_FALSE(toggleSelectedRow(groups, Uuid::random()));
    // A partly checked group: all, then none.
    EXPECT_TRUE(toggleSelectedRow(groups, groups[0].id));
    EXPECT_EQ(checks(groups[0]), (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggleSelectedRow(groups, groups[0].id));
    EXPECT_EQ(checks(groups[0]), (std::vector<bool>{false, false}));
    // A group that does not allow it: unchanged; its tables still flip.
    EXPECT_FALSE(toggleSelectedRow(groups, groups[1].id));
    EXPECT_EQ(checks(groups[1]), (std::vector<bool>{false, false}));
    EXPECT_TRUE(toggleSelectedRow(groups, groups[1].tables[1].id));
    EXPECT_EQ(checks(groups[1]), (std::vector<bool>{false, true}));
    // The state follows from the tables, also in a group whose own box cannot be toggled.
    EXPECT_EQ(groupCheckboxState(groups[1]), CheckboxState::mixed);
}

TEST(ImportTables, TheImportButtonCountsCheckedTablesOfEveryGroup)
{
    std::vector<GroupToImport> groups{group({false}), group({false, false})};
    // Only a count of one takes the singular; zero is plural.
    EXPECT_EQ(importButtonTitle(selectedTableCount(groups)), QStringLiteral("Import 0 Frames"));
    groups[1].tables[0].isSelected = true;
    EXPECT_EQ(importButtonTitle(selectedTableCount(groups)), QStringLiteral("Import 1 Frame"));
    groups[0].tables[0].isSelected = true;
    // One checked table in each group adds up to 2.
    EXPECT_EQ(importButtonTitle(selectedTableCount(groups)), QStringLiteral("Import 2 Frames"));
}

TEST(ImportTablesTree, ShowsGroupsAndTablesAndItsCheckboxesEditTheSheet)
{
    Document document;
    ImportTablesSheetModel sheet(
        document, workbooks({{QStringLiteral("/a.xlsx"), {"S1", "S2", "S3"}}, {QStringLiteral("/empty.xlsx"), {}}}));
    // Attached before the groups are loaded, so the tester also watches the model while it is
    // filled. In Fatal mode an inconsistent index or signal aborts the test.
    QAbstractItemModelTester tester(sheet.treeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    sheet.loadGroups();
    ImportTablesTreeModel& tree = *sheet.treeModel();
    // The rows are there as soon as loadGroups returns, with no turn of the event loop.
    ASSERT_EQ(tree.rowCount(), 2);
    const QModelIndex book = tree.index(0, 0);
    ASSERT_EQ(tree.rowCount(book), 3);
    EXPECT_EQ(tree.data(book).toString(), QStringLiteral("A"));
    // One of three sheets is checked after the load, hence partial.
    EXPECT_EQ(tree.data(book, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::PartiallyChecked);
    EXPECT_EQ(tree.data(tree.index(1, 0, book)).toString(), QStringLiteral("S2"));
    EXPECT_EQ(tree.idOf(tree.index(0, 0, book)), sheet.selection());
    // indexOf undoes idOf: the sheet keeps its highlight as an id, the tree speaks in indexes, and
    // the two must agree.
    EXPECT_EQ(tree.indexOf(*sheet.selection()), tree.index(0, 0, book));

    // A click on the mixed group checks all, a second none.
    EXPECT_TRUE(tree.setData(book, Qt::Unchecked, Qt::CheckStateRole));
    // The value passed for a group is not taken as its new state: Unchecked was sent to a mixed
    // group and all three are checked.
    EXPECT_EQ(sheet.selectedTableCount(), 3u);
    EXPECT_EQ(tree.data(book, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // Sent as Checked, yet it clears the group, since all were checked before.
    EXPECT_TRUE(tree.setData(book, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(sheet.selectedTableCount(), 0u);
    EXPECT_EQ(sheet.importButtonTitle(), QStringLiteral("Import 0 Frames"));
    // With nothing checked there is nothing to import.
    EXPECT_FALSE(sheet.canImport());

    // On a table's row the value does count and sets that one check.
    EXPECT_TRUE(tree.setData(tree.index(2, 0, book), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(sheet.importButtonTitle(), QStringLiteral("Import 1 Frame"));
    // The empty workbook's box changes nothing.
    EXPECT_FALSE(tree.setData(tree.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(tree.data(tree.index(1, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

TEST(ImportTablesTree, TheGroupPageSelectsAllAndNewOptionsHighlightTheTableAgain)
{
    Document document;
    ImportTablesSheetModel sheet(document, workbooks({{QStringLiteral("/a.xlsx"), {"S1", "S2"}}}));
    sheet.loadGroups();
    const Uuid tableId = sheet.groups()[0].tables[1].id;
    // The flag tells whether all are checked now, not what is wanted: false checks both tables,
    // true clears them.
    sheet.setAllSelected(0, false);
    EXPECT_EQ(sheet.selectedTableCount(), 2u);
    sheet.setAllSelected(0, true);
    EXPECT_EQ(sheet.selectedTableCount(), 0u);

    // Connected after the calls above, so it counts just the signals of applyTableOptions.
    SignalRecorder<> highlighted(&sheet, &ImportTablesSheetModel::selectionChanged);
    const AnySourceOption withHeader(ExcelSourceOption("S2", true, false, true, false, true, false));
    sheet.applyTableOptions(tableId, withHeader);
    EXPECT_EQ(sheet.selection(), tableId);
    EXPECT_EQ(highlighted.count(), 2) << "cleared, then the table again: its preview is read anew";
    EXPECT_EQ(sheet.selectedTable()->sourceOptions, withHeader);
    // The highlight may be a group's id as well as a table's. With a group there is no selected
    // table, and the group returned is the sheet's own object, not a copy, as the address shows.
    sheet.setSelection(sheet.groups()[0].id);
    EXPECT_FALSE(sheet.selectedTable());
    EXPECT_EQ(sheet.selectedGroup(), &sheet.groups()[0]);
}
