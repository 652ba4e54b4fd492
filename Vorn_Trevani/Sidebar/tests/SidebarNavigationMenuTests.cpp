// The outline's context menu: its entries and their targets by what was
// right-clicked and what is selected, and what its entries do.

#include "OutlineTestSupport.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/Sidebar/SidebarNavigationMenu.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Sources/PostgresFlowSource.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The entries as one line: "Title" for enabled, "(Title)" for disabled,
// "|" for a separator, a submenu in brackets.
std::string lineOf(const std::vector<SidebarMenuEntry>& entries)
{
    // The separator mark goes in ahead of the entry it precedes, and the space is added only once
    // something is written, so the line has no leading blank. An enabled Rename followed by a
    // disabled Delete with a separator before it gives "Rename | (Delete)".
    std::string out;
    for (const SidebarMenuEntry& entry : entries) {
        if (entry.separatorBefore)
            out += " |";
        const std::string title = entry.title.toStdString();
        out += std::string(out.empty() ? "" : " ") + (entry.enabled ? title : "(" + title + ")");
        // The recursive call starts with an empty string of its own, so the first submenu title
        // follows the bracket directly: "Drop Duplicates [Keep One Occurrence Drop All
        // Occurrences]".
        if (!entry.submenu.empty())
            out += " [" + lineOf(entry.submenu) + "]";
    }
    return out;
}

// One row of the table below. Names in selected, clicked and targets must be ones the test body
// has registered in the fixture, because they are looked up with map::at, which throws on an
// unknown name.
struct MenuCase {
    const char* name;
    std::vector<const char*> selected;
    const char* clicked; // "" empty space
    const char* entries;
    // Compared as an ordered list, so the order of the names matters. Ignored when clicked is
    // empty.
    std::vector<const char*> targets;
    // GoogleTest finds this overload by argument lookup and prints the case name in a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const MenuCase& row, std::ostream* out) { *out << row.name; }
};

} // namespace

// The fixture of the table-driven test alone. Its instances run under the prefix
// "Cases/OutlineMenus", while the plain TEST cases further down share the name but not this class.
class OutlineMenus : public ::testing::TestWithParam<MenuCase> {};

TEST_P(OutlineMenus, OfferTheEntriesOfTheClickedKindForItsTargets)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.frame("sales");
    // Made by hand because fixture.frame() builds its frame from a file path. This one has a
    // Postgres source, which is what the row expecting "(Show in File Manager)" depends on.
    auto remote = DataFrame::make(fixture.document.get(),
        FlowDataFrame::make(Uuid::random(), "remote",
            AnyFlowSource(PostgresFlowSource(Uuid::random(), "db.local", 5432, "prefer", "shop", "public", "orders"))),
        QRectF());
    fixture.document->itemsManager()->insertItem({remote}, false);
    // Without this entry fixture.id("remote") would throw, since only the fixture's own makers
    // fill the map.
    fixture.byName["remote"] = remote;
    // Must come after the frame "orders", whose id the chart looks up by name.
    fixture.chart("Revenue", "orders");
    fixture.folder("F");
    fixture.folder("G");
    fixture.makeOutline();
    // The names come from a vector, which fixture.select() cannot take, so the ids are gathered
    // here. A row with no names passes an empty list.
    std::vector<Uuid> selected;
    for (const char* name : GetParam().selected)
        selected.push_back(fixture.id(name));
    fixture.outline->selectNodes(selected);

    SidebarNavigationMenu& menu = fixture.outline->menu();
    const std::string clicked = GetParam().clicked;
    // A null node stands for a click on empty space. configure() both returns the entries and
    // settles the targets read just below, so it has to run first.
    EXPECT_EQ(lineOf(menu.configure(clicked.empty() ? nullptr : fixture.node(clicked))), GetParam().entries);
    if (!clicked.empty()) {
        std::vector<Uuid> targets;
        for (const char* name : GetParam().targets)
            targets.push_back(fixture.id(name));
        EXPECT_EQ(menu.targets(), targets);
    }
}

// A click outside the selection targets the clicked row alone, and a click inside it targets the
// selection. A frame click narrows that to frames: with orders, sales and the Revenue chart
// selected, clicking sales gives two targets and "(2 Items)". A folder click keeps the mix, so
// three frames and F give "(4 Items)". The Drop Duplicates choices are enabled for one frame and
// disabled for two.
INSTANTIATE_TEST_SUITE_P(Cases, OutlineMenus,
    ::testing::Values(
        MenuCase{"AFrameOutsideTheSelection", {"sales", "remote"}, "orders",
            "Show in File Manager | Open in Tab Open in Canvas | Rename Duplicate New Folder with Selection (1 Item) | "
            "(Sort By...) (Group By...) (Union) (Join) Drop Duplicates [Keep One Occurrence Drop All Occurrences] | "
            "(Export...) | Delete",
            {"orders"}},
        MenuCase{"TwoFramesOfASelectionWithAChart", {"orders", "sales", "Revenue"}, "sales",
            "Show in File Manager | Open in Tab Open in Canvas | Rename Duplicate New Folder with Selection (2 Items) | "
            "(Sort By...) (Group By...) (Union) (Join) Drop Duplicates [(Keep One Occurrence) (Drop All Occurrences)] | "
            "(Export...) | Delete",
            {"orders", "sales"}},
        MenuCase{"ARemoteFrameHasNoFile", {}, "remote",
            "(Show in File Manager) | Open in Tab Open in Canvas | Rename Duplicate New Folder with Selection (1 Item) | "
            "(Sort By...) (Group By...) (Union) (Join) Drop Duplicates [Keep One Occurrence Drop All Occurrences] | "
            "(Export...) | Delete",
            {"remote"}},
        MenuCase{"ASelectedFolderWithThreeFrames", {"orders", "sales", "remote", "F"}, "F",
            "Rename | New Folder New Folder with Selection (4 Items) | Delete", {"orders", "sales", "remote", "F"}},
        MenuCase{"AnUnselectedFolder", {"orders", "sales", "remote"}, "G",
            "Rename | New Folder New Folder with Selection (1 Item) | Delete", {"G"}},
        MenuCase{"AChart", {}, "Revenue", "Open in Tab | Rename New Folder with Selection (1 Item) | Delete", {"Revenue"}},
        MenuCase{"EmptySpace", {"orders"}, "", "New Folder", {}}),
    [](const auto& row) { return std::string(row.param.name); });

// The steps build on one another: a tree expected late in the test holds what the earlier entries
// made. Each perform() acts on the row given to the latest configure().
TEST(OutlineMenus, EntriesRunTheOutlinesCommands)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.folder("F");
    fixture.makeOutline();
    SidebarNavigationMenu& menu = fixture.outline->menu();

    (void)menu.configure(nullptr);
    menu.perform(SidebarMenuAction::newRootFolder);
    EXPECT_EQ(fixture.tree(), "orders F() New Folder()");

    (void)menu.configure(fixture.node("F"));
    menu.perform(SidebarMenuAction::newSubfolder);
    // The name is made unique across levels: "New Folder" already exists at the root, so the one
    // inside F becomes "New Folder_1".
    EXPECT_EQ(fixture.tree(), "orders F(New Folder_1()) New Folder()");

    (void)menu.configure(fixture.node("orders"));
    // The row "orders" stays the target from here through duplicate, with no configure() in
    // between.
    menu.perform(SidebarMenuAction::showInFileManager);
    drainEvents();
    // The path is the default one that fixture.frame() gives a frame.
    EXPECT_EQ(fixture.environment.revealed, (std::vector<QString>{"/data/orders.csv"}));
    menu.perform(SidebarMenuAction::openInTab);
    DocumentTabBarManager* tabs = tabBarManager(*fixture.document);
    // Stops the test here if no tab is selected, because the next line dereferences it.
    ASSERT_TRUE(tabs->selectedTab());
    EXPECT_EQ(tabs->selectedTab()->id(), fixture.id("orders"));
    menu.perform(SidebarMenuAction::dropDuplicatesKeepOne);
    EXPECT_EQ(static_cast<DataFrame&>(*fixture.byName["orders"]).flowDataFrame()->transforms().size(), 1u);
    menu.perform(SidebarMenuAction::duplicate);
    // The copy lands at the end of the root level, under the first free name.
    EXPECT_EQ(fixture.tree(), "orders F(New Folder_1()) New Folder() orders_1");
    drainEvents();
    // The two tabs are that of "orders" and that of its copy. They are counted after the pending
    // events have run.
    EXPECT_EQ(tabs->tabs().size(), 2u) << "the copy opens beside the selected tab";

    (void)menu.configure(fixture.node("F"));
    // Deleting a folder keeps its contents: the subfolder "New Folder_1" moves out to the end of
    // the root level.
    menu.perform(SidebarMenuAction::deleteFolder);
    EXPECT_EQ(fixture.tree(), "orders New Folder() orders_1 New Folder_1()");
    (void)menu.configure(fixture.named("orders_1"));
    // The copy was made by the outline and is not in the fixture's map, so its row was found by
    // the displayed name. The check reads the last recorded event, not the tree.
    menu.perform(SidebarMenuAction::deleteFrames);
    EXPECT_EQ(fixture.environment.events.back(), "Delete Frame");
}

// Two frames selected: the one whose menu was opened is frame 1 of the
// union or join, whatever their order in the outline.
TEST(OutlineMenus, UnionAndJoinTakeTheClickedFrameFirst)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.frame("sales");
    fixture.makeOutline();
    // Names the sheet types this document can present; openRequest() below then reads back what an
    // entry asked for.
    fixture.document->sheetsManager()->setPresentableTypes({typeid(UnionItem), typeid(JoinItem)});
    fixture.select({"orders", "sales"});
    SidebarNavigationMenu& menu = fixture.outline->menu();
    // Both rows stay selected while the click goes to one and then the other, so a result that
    // merely followed outline or selection order would fail one of the two passes.
    for (const char* clicked : {"sales", "orders"}) {
        (void)menu.configure(fixture.node(clicked));
        menu.perform(SidebarMenuAction::joinFrames);
        const auto join = fixture.document->sheetsManager()->openRequest<JoinItem>();
        ASSERT_TRUE(join);
        EXPECT_EQ(join->frameIdA, fixture.id(clicked));
        EXPECT_NE(join->frameIdB, fixture.id(clicked));
        // The join request has not been closed at this point. The union is expected to take its
        // place, and the second pass likewise replaces the union with a new join.
        menu.perform(SidebarMenuAction::unionFrames);
        EXPECT_EQ(fixture.document->sheetsManager()->openRequest<UnionItem>()->frameIdA, fixture.id(clicked));
    }
}

// "Export..." asks for the export sheet of the frame of the moment (the
// selected tab's), not of the row clicked, and beeps while a sheet is open.
TEST(OutlineMenus, ExportAsksForTheSheetOfTheFrameOfTheMoment)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.frame("sales");
    fixture.makeOutline();
    fixture.document->sheetsManager()->setPresentableTypes({typeid(ExportItem)});
    SidebarNavigationMenu& menu = fixture.outline->menu();
    (void)menu.configure(fixture.node("orders"));
    // Makes "orders" the selected tab, so that the click on "sales" that follows differs from the
    // frame of the moment.
    menu.perform(SidebarMenuAction::openInTab);
    (void)menu.configure(fixture.node("sales"));
    menu.perform(SidebarMenuAction::exportFrame);
    const auto request = fixture.document->sheetsManager()->openRequest<ExportItem>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->frameId, std::optional(fixture.id("orders"))) << "the selected tab's frame";
    // Counted relative to this point, so earlier beeps do not matter.
    const int beeps = fixture.environment.beeps;
    // The first request is still open, as nothing has closed it, so this second one ends in a
    // beep.
    menu.perform(SidebarMenuAction::exportFrame);
    EXPECT_EQ(fixture.environment.beeps, beeps + 1) << "a sheet is open already";
}

namespace {

// A canvas that records what it was asked to bring into view.
class RecordingCanvas final : public DocumentCanvas {
public:
    void reloadCanvas() override { }
    [[nodiscard]] QRectF visibleContentRect() const override { return {0, 0, 1400, 900}; }
    // No element has a place on this canvas, whichever id is asked for.
    [[nodiscard]] std::optional<QRectF> elementRect(const Uuid&) const override { return std::nullopt; }
    void addElements(const std::vector<DocumentItemPtr>&, bool) override { }
    void removeElements(const std::vector<Uuid>&) override { }
    // The one override with an effect. Ids are kept in call order with repeats, so a second reveal
    // of the same frame would show up.
    void revealElement(const Uuid& itemId) override { revealed.push_back(itemId); }
    void refreshConnections() override { }
    std::vector<Uuid> revealed;
};

} // namespace

// Open in Canvas: the tab steps aside for the canvas, the frame is selected,
// and once the canvas shows it is brought into the middle of the view.
TEST(OutlineMenus, OpenInCanvasBringsTheFrameIntoView)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.frame("sales");
    fixture.makeOutline();
    RecordingCanvas canvas;
    // The document is given the address of a local that is destroyed before the fixture, hence the
    // reset to null at the end of the test.
    fixture.document->setCanvas(&canvas);
    DocumentTabBarManager* tabs = tabBarManager(*fixture.document);
    SidebarNavigationMenu& menu = fixture.outline->menu();
    (void)menu.configure(fixture.node("sales"));
    // A tab has to be showing first, or the later check that none is selected would prove nothing.
    menu.perform(SidebarMenuAction::openInTab);
    ASSERT_TRUE(tabs->selectedTab());
    menu.perform(SidebarMenuAction::openInCanvas);
    // perform() returns before the reveal, which comes on a later turn of the event loop; the next
    // line waits for it up to a limit.
    EXPECT_TRUE(canvas.revealed.empty()) << "after the menu has closed";
    ASSERT_TRUE(processEventsUntil([&] { return !canvas.revealed.empty(); }, 5000));
    EXPECT_EQ(canvas.revealed, (std::vector<Uuid>{fixture.id("sales")}));
    EXPECT_FALSE(tabs->selectedTab()) << "the canvas shows";
    // get_if gives null when the selection holds another kind, so the assertion checks the kind
    // before the ids are read.
    const auto* selection = std::get_if<CanvasItemsSelection>(&fixture.document->selectionManager().selection);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->ids, (std::set<Uuid>{fixture.id("sales")}));
    fixture.document->setCanvas(nullptr);
}
