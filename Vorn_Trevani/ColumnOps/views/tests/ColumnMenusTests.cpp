/*
 * Tests the column menus by building them with chosen types, features and sheets, then finding
 * entries by title and triggering them. The preview menu is checked through its signals, which a
 * recorder writes down as short strings, while the frame menus are checked through the transform
 * steps, undo entries and sheet requests they leave on a real document. Enabled states are fixed
 * when a menu is built, so tests that change what the window can show build another menu
 * afterwards.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/CastMenu.h"
#include "VornTrevani/ColumnOpsViews/CleanSubmenu.h"
#include "VornTrevani/ColumnOpsViews/ColumnContextMenu.h"
#include "VornTrevani/ColumnOpsViews/PreviewTableColumnMenu.h"
#include "VornTrevani/ColumnOpsViews/SortSubmenu.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/SortTransform.h>
#include <VornCore/Transforms/TrimTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Records which request the menu made, with its arguments.
struct RecordedRequests {
    // The lambdas hold this recorder's address and are connected without a context object, so
    // destroying the recorder does not disconnect them. It must stay in place while the menu can
    // still emit; the tests declare it after the menu and trigger entries while both are alive.
    explicit RecordedRequests(PreviewTableColumnMenu& menu)
    {
        using Menu = PreviewTableColumnMenu;
        QObject::connect(&menu, &Menu::castRequested, [this](const IndexSet& t, const CastableType& type) {
            calls.push_back("cast " + std::to_string(t.count()) + " " + type.stringTypeRepresentation());
        });
        QObject::connect(&menu, &Menu::trimRequested, [this] { calls.push_back("trim"); });
        QObject::connect(&menu, &Menu::uppercaseRequested, [this] { calls.push_back("uppercase"); });
        QObject::connect(&menu, &Menu::lowercaseRequested, [this] { calls.push_back("lowercase"); });
        QObject::connect(&menu, &Menu::splitRequested, [this](qint64 a) { calls.push_back("split " + std::to_string(a)); });
        QObject::connect(&menu, &Menu::insertRequested, [this](qint64 a) { calls.push_back("insert " + std::to_string(a)); });
        QObject::connect(&menu, &Menu::renameRequested, [this](qint64 a) { calls.push_back("rename " + std::to_string(a)); });
        QObject::connect(&menu, &Menu::duplicateRequested, [this] { calls.push_back("duplicate"); });
        // The order is recorded as the enum's number, so "sort 1" stands for descending and "sort
        // 2" for custom in the expected lists.
        QObject::connect(&menu, &Menu::sortRequested,
            [this](const IndexSet&, ColumnMenuSortOrder o) { calls.push_back("sort " + std::to_string(int(o))); });
        QObject::connect(&menu, &Menu::groupByRequested, [this] { calls.push_back("groupBy"); });
        QObject::connect(&menu, &Menu::dropDuplicatesRequested, [this](const IndexSet&, ColumnMenuDropDuplicatesOption o) {
            calls.push_back("dropDuplicates " + std::to_string(int(o)));
        });
        QObject::connect(&menu, &Menu::pageEntryRequested, [this] { calls.push_back("page"); });
        QObject::connect(&menu, &Menu::showDetailsRequested, [this](qint64 a) { calls.push_back("details " + std::to_string(a)); });
        QObject::connect(&menu, &Menu::copyRequested, [this] { calls.push_back("copy"); });
        QObject::connect(&menu, &Menu::pasteRequested, [this] { calls.push_back("paste"); });
        QObject::connect(&menu, &Menu::deleteRequested, [this] { calls.push_back("delete"); });
    }
    std::vector<std::string> calls;
};

// 511 is 2^9 - 1, so the nine lowest bits are set, among them the 2, 4 and 128 that the preview
// menu tests.
constexpr int64_t allFeatures = 511;

// The sheets of a window that shows the split, sort and group-by sheets.
struct WindowSheets {
    WindowSheets() { manager.setPresentableTypes({typeid(SplitColumnItem), typeid(SortByItem), typeid(GroupByItem)}); }
    DocumentSheetsManager manager;
};

// Collects the enabled entries in menu order, naming those in a submenu by their path, such as
// "Sort/Ascending". The submenu's own enabled state is not looked at, and a submenu with nothing
// enabled inside leaves no trace in the result. Texts are taken as they are, so this is meant for
// menus that have not been given accelerator letters.
std::vector<std::string> enabledTitles(const QMenu& menu)
{
    std::vector<std::string> titles;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu* submenu = action->menu()) {
            for (const std::string& inner : enabledTitles(*submenu))
                titles.push_back(action->text().toStdString() + "/" + inner);
        } else if (action->isEnabled()) {
            titles.push_back(action->text().toStdString());
        }
    }
    return titles;
}

bool has(const std::vector<std::string>& titles, const std::string& title)
{
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

TEST(PreviewTableColumnMenu, TextColumnAloneOffersCleanAndSplit)
{
    WindowSheets sheets;
    // One text column, all feature bits and all three sheets: no condition in the constructor
    // holds an entry back, so what is still off, Pivot and Melt, is off because it has no handler.
    PreviewTableColumnMenu menu(2, IndexSet {2}, {CastableType::String()}, allFeatures, &sheets.manager);
    const auto enabled = enabledTitles(menu);
    for (const char* title : {"Show Details", "Clean/Trim", "Clean/Uppercase", "Clean/Lowercase", "Split...", "Insert",
             "Rename", "Duplicate", "Copy", "Paste", "Sort/Ascending", "Sort/Custom", "Group By...",
             "Drop Duplicates/Keep One Occurrence", "Delete", "Cast To/Integer"})
        EXPECT_TRUE(has(enabled, title)) << title;
    EXPECT_FALSE(has(enabled, "Pivot"));
    EXPECT_FALSE(has(enabled, "Melt"));
    // "String" is the title of an entry inside Cast To, which the search reaches through the
    // submenu.
    EXPECT_TRUE(menu.findAction("String")->isChecked());
}

TEST(PreviewTableColumnMenu, TheEntriesOfSheetsTheWindowCannotShowAreOff)
{
    DocumentSheetsManager windowWithoutSheets;
    // The two ways of having no sheets must look the same to the user: no manager at all, and a
    // manager with no sheet types registered. The null case also shows that the menu can be built
    // without a document for the page entries.
    const std::vector<const DocumentSheetsManager*> windows {nullptr, &windowWithoutSheets};
    for (const DocumentSheetsManager* sheets : windows) {
        PreviewTableColumnMenu menu(2, IndexSet {2}, {CastableType::String()}, allFeatures, sheets);
        const auto enabled = enabledTitles(menu);
        for (const char* title : {"Split...", "Sort/Custom", "Group By..."})
            EXPECT_FALSE(has(enabled, title)) << title;
        EXPECT_TRUE(has(enabled, "Sort/Ascending")) << "sorting at once needs no sheet";
    }
}

TEST(PreviewTableColumnMenu, MixedTypesDisableCleanSplitDetailsAndTheCheckmark)
{
    WindowSheets sheets;
    // Two columns of two types fail both conditions: the count of 2 turns Show Details off, the
    // second type turns Trim off, and Split needs both to hold.
    PreviewTableColumnMenu menu(
        0, IndexSet {0, 1}, {CastableType::String(), CastableType::Integer()}, allFeatures, &sheets.manager);
    const auto enabled = enabledTitles(menu);
    for (const char* title : {"Clean/Trim", "Split...", "Show Details"})
        EXPECT_FALSE(has(enabled, title)) << title;
    // With two types there is no single current one, so no cast entry may be marked.
    for (QAction* action : menu.findAction("Cast To")->menu()->actions())
        EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
}

// The group headings ("Integers", ...) read as headings: small bold text in
// the grey of a disabled item, never chosen and passed by the menu's letters.
TEST(CastMenu, HeadingsAreSmallBoldGreyAndNeverChosen)
{
    CastMenu menu({CastableType::Double()}, true);
    menu.show();
    std::vector<std::string> headings;
    for (QAction* action : menu.actions()) {
        // Headings are separators that carry text. Plain dividing lines have an empty text and are
        // skipped together with the ordinary entries.
        if (!action->isSeparator() || action->text().isEmpty())
            continue;
        headings.push_back(action->text().toStdString());
        EXPECT_FALSE(action->isEnabled());
        EXPECT_TRUE(action->font().bold()) << headings.back();
        EXPECT_EQ(action->font().pixelSize(), 11) << headings.back();
        // Just the heading's own rectangle is examined, so the text of neighbouring entries cannot
        // affect the result. The heading must show the disabled text colour and must not show the
        // active one; checking the first alone would miss text painted in both.
        const QImage strip = menu.grab(menu.actionGeometry(action)).toImage();
        EXPECT_TRUE(test::paintsColour(strip, menu.palette().color(QPalette::Disabled, QPalette::Text), 8))
            << headings.back();
        EXPECT_FALSE(test::paintsColour(strip, menu.palette().color(QPalette::Active, QPalette::Text), 8))
            << headings.back();
    }
    // Comparing the full list also proves that the loop met the headings; with none found, the
    // checks inside it would have passed without running.
    EXPECT_EQ(headings, (std::vector<std::string> {"Integers", "Decimals", "Dates & Times"}));
}

// The current type is marked; every other entry shows no mark at all, not
// an empty box.
TEST(CastMenu, OnlyTheCurrentTypeCarriesAMark)
{
    CastMenu menu({CastableType::Double()}, true);
    int types = 0;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        ++types;
        const bool current = action->text() == "Double";
        // Checkable is compared as well as checked, because a checkable action that is not checked
        // can still be drawn with an empty box.
        EXPECT_EQ(action->isCheckable(), current) << action->text().toStdString();
        EXPECT_EQ(action->isChecked(), current) << action->text().toStdString();
    }
    // The count covers the entries that are not separators and shows that the loop really visited
    // the types.
    EXPECT_EQ(types, 19);
}

// Profile... waits for a window whose tabs have a profile page.
TEST(PreviewTableColumnMenu, ReadOnlyTableKeepsOnlyCopyPasteAndDetails)
{
    WindowSheets sheets;
    PreviewTableColumnMenu menu(0, IndexSet {0}, {CastableType::String()}, 0, &sheets.manager);
    // The sheets are all available here, so it is the feature value 0 that switches the rest off.
    // The list is compared whole and in order, which means an additional enabled entry fails the
    // test; that includes a page entry registered for the column menu, since the registry is
    // shared by the whole process.
    EXPECT_EQ(enabledTitles(menu), (std::vector<std::string> {"Show Details", "Copy", "Paste"}));
}

TEST(PreviewTableColumnMenu, ChoicesAreRequestsWithTheColumnsTheyActOn)
{
    WindowSheets sheets;
    // The anchor, 3, and the target, {3, 4}, differ in size on purpose of the check: requests
    // about one column must report 3, and the cast must report 2 columns.
    PreviewTableColumnMenu menu(3, IndexSet {3, 4}, {CastableType::Double()}, allFeatures, &sheets.manager);
    RecordedRequests requests(menu);
    for (const char* title : {"Int[64]", "Descending", "Custom", "Drop All Occurrences", "Rename", "Delete", "Insert"})
        menu.findAction(title)->trigger();
    // Read in the order of the triggers: "cast 2 BIGINT" is the target count followed by the type
    // string of Int[64], and the numbers after "sort" and "dropDuplicates" are enum values, while
    // those after "rename" and "insert" are the anchor.
    EXPECT_EQ(requests.calls, (std::vector<std::string> {"cast 2 BIGINT", "sort 1", "sort 2", "dropDuplicates 1",
                                  "rename 3", "delete", "insert 3"}));
    // Choosing Int[64] above only sent a request. The mark stays on the type the menu was built
    // with.
    EXPECT_TRUE(menu.findAction("Double")->isChecked());
}

// Gives the tests a document with one frame whose schema is written by hand, so the menus have
// known names and types to work on. The environment is declared before the document because the
// document is built from its services and must be destroyed first.
class FrameMenusTest : public ::testing::Test {
protected:
    FrameMenusTest()
        : document(environment.services())
    {
        frame = DataFrame::make(&document, test::flowFrame("orders"));
        // The three text names differ in one character that the Parquet rename replaces, so all of
        // them lead to "a_b" and collide with each other. The integer column x needs no rename and
        // is not text, which serves the tests for disabled entries.
        test::editState(*frame, [](FrameState& s) {
            s.schema = std::make_shared<const Schema>(std::vector<SchemaItem>{SchemaItem("a b", CastableType::String(), "VARCHAR"),
                SchemaItem("a(b", CastableType::String(), "VARCHAR"), SchemaItem("a,b", CastableType::String(), "VARCHAR"),
                SchemaItem("x", CastableType::Integer(), "INTEGER")});
        });
    }
    // The tests call this again for each check instead of keeping the reference, so they do not
    // depend on the list staying in place between triggers.
    [[nodiscard]] const std::vector<AnyTransform>& steps() const { return frame->flowDataFrame()->transforms(); }

    test::RecordingEnvironment environment;
    Document document;
    DataFramePtr frame;
};

TEST_F(FrameMenusTest, CastToSubmenuCastsEachColumnAsItsOwnUndoEntry)
{
    CastToSubmenu menu(*frame, {"a b", "x"}, &document.undoManager());
    EXPECT_EQ(menu.title(), "Cast To");
    findMenuAction(menu, "Double")->trigger();
    // One trigger over two columns leaves two steps and two undo entries, unlike the preview menu,
    // where one request covers the whole target.
    ASSERT_EQ(steps().size(), 2u);
    EXPECT_EQ(steps()[1].as<ColumnCastTransform>()->column, "x");
    EXPECT_EQ(document.undoManager().undoCount(), 2u);
}

TEST_F(FrameMenusTest, CleanTrimsEachColumnAndMakesNamesParquetCompatible)
{
    CleanSubmenu menu(*frame, {"a b", "a(b", "a,b"}, &document.undoManager());
    findMenuAction(menu, "Trim")->trigger();
    EXPECT_EQ(steps().size(), 3u);
    EXPECT_TRUE(steps()[2].as<TrimTransform>()->valueSubset.empty());

    findMenuAction(menu, "Make Parquet Compatible")->trigger();
    // The three trims are still in the list, so the renames start at index 3. The size is asserted
    // first because the lines below index into the list.
    ASSERT_EQ(steps().size(), 6u);
    // All three names turn into "a_b". The first column takes it, and the next two get the
    // numbered names "a_b_1" and "a_b_2".
    EXPECT_EQ(steps()[3].as<RenameColumnTransform>()->newName, "a_b");
    EXPECT_EQ(steps()[4].as<RenameColumnTransform>()->newName, "a_b_1");
    EXPECT_EQ(steps()[5].as<RenameColumnTransform>()->newName, "a_b_2");
    // Three trims and three renames, each undone on its own, make six.
    EXPECT_EQ(document.undoManager().undoCount(), 6u);

    // The name x is already compatible, so there would be nothing to rename and the entry is off.
    CleanSubmenu compatible(*frame, {"x"}, &document.undoManager());
    EXPECT_FALSE(findMenuAction(compatible, "Make Parquet Compatible")->isEnabled());
}

TEST_F(FrameMenusTest, ParquetRenameOntoATakenNameIsRefusedWithTheAlert)
{
    // The schema is shared and const, so it cannot be edited in place: a copy is widened by the
    // column "a_b" and put in its stead.
    test::editState(*frame, [](FrameState& s) {
        Schema wider = *s.schema;
        wider.columns.emplace_back("a_b", CastableType::String(), "VARCHAR");
        s.schema = std::make_shared<const Schema>(std::move(wider));
    });
    // The answer is set up before the trigger, so that it is ready when the alert is presented.
    environment.alerts.answer("OK");
    CleanSubmenu menu(*frame, {"a b"}, &document.undoManager());
    findMenuAction(menu, "Make Parquet Compatible")->trigger();
    // Here the name belongs to a column outside the menu's own list, and the rename is refused
    // rather than numbered. Numbering is what happens when the clash is among the columns being
    // renamed together.
    EXPECT_TRUE(steps().empty());
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    EXPECT_EQ(environment.alerts.presented()[0].message,
        QStringLiteral("The column name \u201Ca_b\u201D is already taken. Please choose a different name."));
}

TEST_F(FrameMenusTest, SortSubmenuSortsByTheClickedColumnThenTheSelection)
{
    // None of these names is in the fixture's schema. The sort steps are recorded all the same, so
    // the test is about the order of the columns alone.
    SortSubmenu menu(document, *frame, "c", {"a", "c", "b"});
    findMenuAction(menu, "Ascending")->trigger();
    ASSERT_EQ(steps().size(), 1u);
    // The clicked c leads although it is second in the selection, and it is not repeated: {a, c,
    // b} becomes c, a, b.
    EXPECT_EQ(steps()[0].as<SortTransform>()->descriptors,
        (std::vector {FrameSortDescriptor("c", SortOrder::forward), FrameSortDescriptor("a", SortOrder::forward),
            FrameSortDescriptor("b", SortOrder::forward)}));
    findMenuAction(menu, "Descending")->trigger();
    EXPECT_EQ(steps().size(), 1u) << "the trailing sort step is rewritten";

    EXPECT_FALSE(findMenuAction(menu, "Custom")->isEnabled()) << "the window has no sort sheet";
    // The first submenu settled its Custom entry when it was built, so registering the sheet type
    // does not change it. A second submenu has to be made after the registration.
    document.sheetsManager()->setPresentableTypes({typeid(SortByItem)});
    SortSubmenu withSheet(document, *frame, "c", {"a", "c", "b"});
    findMenuAction(withSheet, "Custom")->trigger();
    const auto item = document.sheetsManager()->openRequest<SortByItem>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->frameId, frame->id());
    EXPECT_EQ(item->columns, (std::vector<std::string> {"c", "a", "b"}));
}


// One row of the parameter table. There are two expected lists because the entries choose their
// columns by different rules: the general targets put the clicked column first and add the
// selection, whereas drop duplicates uses the selection as it stands if the clicked column is in
// it, and otherwise the clicked column alone.
struct TargetCase {
    const char* clicked;
    std::vector<std::string> selected;
    std::vector<std::string> deleted;    // cast, clean, copy, group by and delete act on these
    std::vector<std::string> duplicates; // drop duplicates acts on these
};

class ColumnContextMenuTargets : public FrameMenusTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ColumnContextMenuTargets, ActOnTheClickedColumnAndTheSelection)
{
    const TargetCase& c = GetParam();
    ColumnContextMenu menu(document, *frame, 0, c.clicked, c.selected, {}, &document.undoManager());
    EXPECT_EQ(menu.targetColumns(), c.deleted);
    // Drop duplicates runs before delete so that the steps have fixed places, 0 and 1, in the
    // frame's list.
    findMenuAction(menu, "Drop All Occurrences")->trigger();
    ASSERT_EQ(steps().size(), 1u);
    EXPECT_EQ(steps()[0].as<DropDuplicatesTransform>()->columns, c.duplicates);
    findMenuAction(menu, "Delete")->trigger();
    ASSERT_EQ(steps().size(), 2u);
    EXPECT_EQ(steps()[1].as<DeleteColumnsTransform>()->columns, c.deleted);
}

// The first row clicks inside the selection: the targets are reordered to c, a, b, while drop
// duplicates keeps a, c, b. The second clicks outside it: the targets still take in x and y, but
// drop duplicates is left with c. With no selection both lists are just c.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnContextMenuTargets,
    ::testing::Values(TargetCase {"c", {"a", "c", "b"}, {"c", "a", "b"}, {"a", "c", "b"}},
        TargetCase {"c", {"x", "y"}, {"c", "x", "y"}, {"c"}}, TargetCase {"c", {}, {"c"}, {"c"}}));

TEST_F(FrameMenusTest, ColumnContextMenuOffersWhatItsHostAndWindowCanDo)
{
    // Built with empty services and before any sheet type is registered, so neither the host nor
    // the window offers anything yet.
    ColumnContextMenu bare(document, *frame, 0, "a b", {}, {}, &document.undoManager());
    EXPECT_EQ(bare.title(), "Distribution column");
    std::vector<std::string> enabled = enabledTitles(bare);
    // Being off here covers a disabled entry as well as one that is not in the menu. Insert is
    // looked up separately below, because it has to be absent.
    for (const char* off : {"Go to Column", "Rename", "Duplicate", "Copy", "Paste", "New Chart", "Profile...", "Pivot...",
             "Melt...", "Split...", "Group By..."})
        EXPECT_FALSE(has(enabled, off)) << off;
    EXPECT_EQ(findMenuAction(bare, "Insert"), nullptr) << "no host to insert columns: no entry";
    EXPECT_TRUE(has(enabled, "Clean/Make Parquet Compatible"));
    EXPECT_TRUE(has(enabled, "Sort/Ascending"));

    // Registered before the next menus are built, since they read what the window can show at that
    // time.
    document.sheetsManager()->setPresentableTypes({typeid(SplitColumnItem), typeid(GroupByItem), typeid(SortByItem)});
    std::vector<std::string> copied;
    ColumnContextMenu::Services services;
    services.copyColumns = [&](const std::vector<std::string>& names) { copied = names; };
    services.insertColumn = [] {};
    // Copy and Insert are backed by the two callbacks set above. The sheet for Split is available
    // now, so the second target column is what keeps that entry off.
    ColumnContextMenu hosted(document, *frame, 0, "a b", {"x"}, services, &document.undoManager());
    enabled = enabledTitles(hosted);
    EXPECT_TRUE(has(enabled, "Copy"));
    EXPECT_TRUE(has(enabled, "Insert"));
    EXPECT_FALSE(has(enabled, "Split...")) << "two target columns";
    findMenuAction(hosted, "Copy")->trigger();
    // The callback receives the clicked column first and then the selection, the same order the
    // group-by request carries below.
    EXPECT_EQ(copied, (std::vector<std::string> {"a b", "x"}));
    findMenuAction(hosted, "Group By...")->trigger();
    const auto group = document.sheetsManager()->openRequest<GroupByItem>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->columns, (std::vector<std::string> {"a b", "x"}));

    // A new menu for one text column: the first one was built before the split sheet was
    // registered and would still have the entry disabled.
    ColumnContextMenu text(document, *frame, 0, "a b", {}, {}, &document.undoManager());
    findMenuAction(text, "Split...")->trigger();
    ASSERT_TRUE(document.sheetsManager()->openRequest<SplitColumnItem>());
    EXPECT_EQ(document.sheetsManager()->openRequest<SplitColumnItem>()->column, "a b");
    // The sheet is available and the target is a single column, so the Integer type of x is what
    // disables Split.
    ColumnContextMenu number(document, *frame, 3, "x", {}, {}, &document.undoManager());
    EXPECT_FALSE(findMenuAction(number, "Split...")->isEnabled()) << "not a text column";
    EXPECT_EQ(findMenuAction(number, "Sort")->objectName(), "ColumnContextMenuSortSubmenu");
}

// Every menu of a column, as the grid and the cards letter it before it
// shows, has a letter of its own for each entry of each submenu (Cast To's
// types among them): the keyboard chooses any of them.
TEST_F(FrameMenusTest, EveryColumnMenuGivesEachEntryALetterOfItsOwn)
{
    WindowSheets sheets;
    PreviewTableColumnMenu preview(0, IndexSet {0, 3}, {CastableType::String(), CastableType::Integer()}, allFeatures, &sheets.manager);
    ColumnContextMenu card(document, *frame, 0, "a b", {}, {}, &document.undoManager());
    CastToSubmenu cast(*frame, {"a b", "x"}, &document.undoManager());
    for (QMenu* menu : std::initializer_list<QMenu*> {&preview, &card, &cast}) {
        keepAcceleratorLetters(*menu);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the entries that lack a letter.
        EXPECT_EQ(test::entriesWithoutTheirOwnLetter(*menu), QStringList()) << menu->title().toStdString();
    }
}

// The preview's "Clean" and "Sort" are its own: three clean entries (no
// Parquet renames there) and three sort entries, each a request with the
// whole target, which the table carries out as one step.
TEST(PreviewTableColumnMenu, CleanAndSortAreTheTablesOwnRequests)
{
    WindowSheets sheets;
    // The anchor is 3 while the target is {0, 3}, so a request that fell back to the anchor would
    // be noticed.
    PreviewTableColumnMenu menu(3, IndexSet {0, 3}, {CastableType::String()}, allFeatures, &sheets.manager);
    // Letters are stripped and enabled states ignored, as the test is about which entries exist
    // and in what order.
    const auto titles = [](const QMenu& submenu) {
        QStringList texts;
        for (QAction* action : submenu.actions())
            texts.append(withoutAcceleratorLetter(action->text()));
        return texts;
    };
    EXPECT_EQ(titles(*menu.findAction("Clean")->menu()), (QStringList {"Trim", "Uppercase", "Lowercase"}));
    EXPECT_EQ(titles(*menu.findAction("Sort")->menu()), (QStringList {"Ascending", "Descending", "Custom"}));
    // Both signals write into one list. Two triggers must leave exactly two equal sets, which
    // shows that no request was split up by column.
    std::vector<IndexSet> targets;
    QObject::connect(&menu, &PreviewTableColumnMenu::trimRequested, [&](const IndexSet& target) { targets.push_back(target); });
    QObject::connect(&menu, &PreviewTableColumnMenu::sortRequested,
        [&](const IndexSet& target, ColumnMenuSortOrder) { targets.push_back(target); });
    menu.findAction("Trim")->trigger();
    menu.findAction("Descending")->trigger();
    EXPECT_EQ(targets, (std::vector<IndexSet> {IndexSet {0, 3}, IndexSet {0, 3}})) << "one request over the whole target";
}

} // namespace
} // namespace vorn
