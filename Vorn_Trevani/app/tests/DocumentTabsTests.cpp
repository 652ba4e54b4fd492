// The document's tabs: the tab bar manager read from and written to the
// project file, and the edits the items manager makes through it.

#include "DocumentTestSupport.h"

#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Charts/ChartTabs.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/PageWork.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QStringList>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The work of a change-history page while it holds (or not) unsaved edits.
struct FakeChangeHistoryPage : QObject {
    // The callback reads the flag when it is asked, not when the work is handed over, so a test
    // can change the flag later without registering the page again. It holds a plain pointer to
    // the page, which must be alive whenever it is asked.
    PageWork work() { return {this, {}, [this] { return unsavedEdits; }, {}}; }
    bool unsavedEdits = true;
};

// Gives the tab names in list order as one text to compare; an empty list gives an empty text. The
// names used in these tests hold no comma, so splitting the text gives them back.
QString namesOf(const DocumentTabBarManager::TabList& list)
{
    QStringList names;
    for (const auto& item : list)
        names.append(item->name());
    return names.join(',');
}

// Gives each test a fresh document with three frames already inserted and no tab opened.
class DocumentTabsTest : public ::testing::Test {
protected:
    DocumentTabsTest()
    {
        for (const char* name : {"A", "B", "C"}) {
            auto frame = DataFrame::make(&document, flowFrame(name), QRectF(0, 0, 100, 100));
            frames.push_back(frame);
        }
        document.itemsManager()->insertItem({frames[0], frames[1], frames[2]}, false);
    }

    // Dereferenced without a check: the document is built with the application's features, which
    // bring a manager with them.
    DocumentTabBarManager& tabs() { return *tabBarManager(document); }
    // The bounds are checked by at(), so a wrong index throws instead of reading past the end.
    std::shared_ptr<DataFrame> frame(int index) const { return frames.at(size_t(index)); }
    // Opens the frame tabs of A, B and C in order: tabs A,B,C, history C,B,A.
    void openAll()
    {
        // The second argument says whether the tab is a temporary one; false opens tabs that stay.
        for (const auto& each : frames)
            tabs().openTab(DocumentTabBarItem::frame(*each), false);
    }
    // A dash stands for no selection, so tests can compare both cases as plain text.
    static QString selectedName(const DocumentTabBarManager& manager)
    {
        return manager.selectedTab() ? manager.selectedTab()->name() : QStringLiteral("-");
    }
    // Goes through the project data and not the manager, so it shows what a save would write.
    Json storedTabs() { return Json::parse(document.projectData().toStdString())["tabBarManager"]; }

    // Must stay above the document: members are made in the order of declaration, and the
    // document's initialiser takes its services from here.
    RecordingEnvironment environment;
    Document document{environment.services(), applicationDocumentFeatures()};
    std::vector<std::shared_ptr<DataFrame>> frames;
};

} // namespace

TEST(DocumentTabs, NewDocumentHasATabBarManagerBoundToIt)
{
    Document document({}, applicationDocumentFeatures());
    DocumentTabBarManager* manager = tabBarManager(document);
    ASSERT_NE(manager, nullptr);
    // Both sides are brought to the same base type, so the comparison is of one and the same
    // object.
    EXPECT_EQ(static_cast<DocumentTabBar*>(document.manager<DocumentTabBarAdapter>()), document.tabBar())
        << "the items manager's tabs are the window's";
    EXPECT_EQ(manager->document(), &document);
    EXPECT_EQ(document.manager<DocumentTabBarAdapter>()->manager(), manager);
    // The run-time cast finds the interface only if the class declares it to Qt, which a static
    // cast does not need; equal pointers show the declaration is in place.
    EXPECT_EQ(qobject_cast<TabBarDocument*>(&document), static_cast<TabBarDocument*>(&document))
        << "the manager reaches the document's confirmation through the interface";
}

// Saves a mix of frame tabs, a page tab and a temporary chart tab, then compares the reopened
// manager with the first one piece by piece and finally as JSON.
TEST_F(DocumentTabsTest, OpenSaveOpenKeepsTabsSelectionAndHistory)
{
    openAll();
    tabs().openTab(DocumentTabBarItem::profile(*frame(0)), false);
    auto chart = DataChart::make(&document, "Revenue", frame(1)->id());
    document.itemsManager()->insertItem({chart}, false);
    tabs().openTab(DocumentTabBarItem::forItem(*chart), true);
    // An offset other than zero, so that a value lost on the way cannot pass for a stored one.
    tabs().setHistoryOffset(2);
    const Json saved = storedTabs();

    Document reopened(environment.services(), applicationDocumentFeatures());
    reopened.readProject(document.projectData());
    const DocumentTabBarManager& read = *tabBarManager(reopened);
    EXPECT_EQ(read.document(), &reopened);
    EXPECT_EQ(namesOf(read.tabs()), namesOf(tabs().tabs()));
    EXPECT_EQ(namesOf(read.history()), namesOf(tabs().history()));
    EXPECT_EQ(read.historyOffset(), 2);
    EXPECT_EQ(selectedName(read), selectedName(tabs()));
    ASSERT_TRUE(read.temporaryTab());
    EXPECT_EQ(read.temporaryTab()->id(), chart->id());
    EXPECT_EQ(read.temporaryTab()->itemType(), DocumentItemType::Exploration);
    EXPECT_TRUE(read.tabs().contains(read.selectedTab())) << "the selected tab is the open instance";
    // The whole stored state is compared as well, which covers fields that the checks above do not
    // name.
    EXPECT_EQ(Json::parse(reopened.projectData().toStdString())["tabBarManager"], saved);
}

// Each case overwrites the stored offset and selection with values the open tabs may not support,
// then checks both the opened state and what is saved again.
TEST_F(DocumentTabsTest, StoredOffsetsAndSelectionsOutOfRangeAreClampedOnOpening)
{
    openAll();
    // A well-formed tab with a fresh id, so it matches none of the open ones.
    const Json closed = DocumentTabBarItem::frame(Uuid::random(), "Gone", FlowSourceLocation::local)->toJson();
    struct Case {
        const char* label;
        // Kept as Json so that a case can put any value straight into the project.
        Json offset;
        Json selected;
        int expectedOffset;
        QString expectedSelected;
    };
    // The history has three entries, so valid offsets run from 0 to 2: 99 becomes 2, -5 becomes 0,
    // and 1 stays. A selection survives if its tab is open, as B's is.
    const std::vector<Case> cases{
        {"offset past the history", 99, nullptr, 2, "-"},
        {"negative offset", -5, nullptr, 0, "-"},
        {"selected tab not open", 0, closed, 0, "-"},
        {"open selected tab", 1, DocumentTabBarItem::frame(*frame(1))->toJson(), 1, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Parsed anew from the untouched document, so the changes of one case do not reach the
        // next.
        Json project = Json::parse(document.projectData().toStdString());
        project["tabBarManager"]["historyOffset"] = c.offset;
        project["tabBarManager"]["selectedTab"] = c.selected;
        // The temporary tab is wrong in every case, the valid selection included, and must be
        // dropped each time.
        project["tabBarManager"]["temporaryTab"] = closed;
        Document reopened(environment.services(), applicationDocumentFeatures());
        reopened.readProject(QByteArray::fromStdString(project.dump()));
        EXPECT_EQ(tabBarManager(reopened)->historyOffset(), c.expectedOffset);
        EXPECT_EQ(selectedName(*tabBarManager(reopened)), c.expectedSelected);
        EXPECT_EQ(tabBarManager(reopened)->temporaryTab(), nullptr);
        const Json written = Json::parse(reopened.projectData().toStdString())["tabBarManager"];
        EXPECT_EQ(written["historyOffset"], c.expectedOffset) << "the clamped value is what is saved";
        EXPECT_TRUE(written["temporaryTab"].is_null());
    }
}

TEST_F(DocumentTabsTest, ABadTabStateFailsTheProjectAndNamesIt)
{
    openAll();
    Json project = Json::parse(document.projectData().toStdString());
    // Repeats the first tab, giving A, B, C, A; a tab listed twice makes the state invalid.
    project["tabBarManager"]["tabs"].push_back(project["tabBarManager"]["tabs"][0]);
    Document reopened(environment.services(), applicationDocumentFeatures());
    // Remembered to show that a failed read leaves the document as it was, its id and its empty
    // tabs included.
    const Uuid before = reopened.id();
    try {
        reopened.readProject(QByteArray::fromStdString(project.dump()));
        // Reached if nothing was thrown; without it a project that opened would pass the test.
        FAIL() << "opened";
    } catch (const DecodingError& error) {
        EXPECT_NE(std::string(error.what()).find("tabBarManager"), std::string::npos) << error.what();
    }
    EXPECT_EQ(reopened.id(), before);
    EXPECT_TRUE(tabBarManager(reopened)->tabs().isEmpty());
}

TEST_F(DocumentTabsTest, DeletingAnItemClosesItsTabAndDropsItsHistory)
{
    openAll();
    // The three pages are made before the deletion and kept, since they are looked up again once
    // the frame is gone.
    const auto profile = DocumentTabBarItem::profile(*frame(0));
    const auto changes = DocumentTabBarItem::changeHistory(*frame(0));
    const auto dictionary = DocumentTabBarItem::dictionary(*frame(0));
    for (const auto& page : {profile, changes, dictionary})
        tabs().openTab(page, false);
    // A page of the same kind on another frame, to show that closing goes by frame and not by
    // kind.
    tabs().openTab(DocumentTabBarItem::profile(*frame(1)), false);
    // Moves the selection to B, so the deleted frame's own tab is not the selected one.
    tabs().setSelectedTab(tabs().openTabWithId(frame(1)->id()));

    document.itemsManager()->deleteItems({frame(0)}, true);
    EXPECT_FALSE(tabs().isOpen(frame(0)->id()));
    for (const auto& page : {profile, changes, dictionary}) {
        SCOPED_TRACE(page->name().toStdString());
        EXPECT_FALSE(tabs().isOpen(page)) << "the pages of a deleted frame go with it";
        // Matched by id, so another instance of the same page left in the history would be found
        // too.
        EXPECT_EQ(std::count_if(tabs().history().cbegin(), tabs().history().cend(),
                      [&](const DocumentTabBarItemPtr& entry) { return entry->id() == page->id(); }),
            0);
    }
    EXPECT_TRUE(tabs().isOpen(DocumentTabBarItem::profile(*frame(1)))) << "another frame's page stays";
    // Split into whole names, so that a longer name with an A in it would not count.
    EXPECT_FALSE(namesOf(tabs().history()).split(',').contains("A"));
    // For an empty history the bound is 1, which still allows offset 0; with three entries it
    // allows up to 2.
    EXPECT_LT(tabs().historyOffset(), std::max<qsizetype>(tabs().history().size(), 1));
    EXPECT_EQ(storedTabs().dump().find(frame(0)->id().toString()), std::string::npos)
        << "nothing of the deleted frame's own tab is saved";
}

// The deletion goes ahead although the close of its tab is refused, so the tab and the history
// part ways.
TEST_F(DocumentTabsTest, ACancelledCloseKeepsTheTabWhileItsHistoryGoesAndTheOffsetStaysInRange)
{
    FakeChangeHistoryPage page;
    document.setHeldPageWork(page.work());
    openAll();
    // The history reads C, B, A, so offset 2 selects A, the frame about to be deleted.
    tabs().setHistoryOffset(2);
    ASSERT_EQ(selectedName(tabs()), "A");

    // The answer is set before the call, because the question is asked and answered while the
    // deletion runs.
    environment.alerts.answer(QStringLiteral("Cancel"));
    document.itemsManager()->deleteItems({frame(0)}, false);
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    EXPECT_EQ(environment.alerts.presented()[0].message, QStringLiteral("Unsaved Changes"));
    EXPECT_TRUE(tabs().isOpen(frame(0)->id()));
    EXPECT_EQ(namesOf(tabs().history()), "C,B");
    // Without A the history is C, B and its last index is 1, so the old offset of 2 would point
    // past the end.
    EXPECT_EQ(tabs().historyOffset(), 1) << "kept within the history that is left";

    tabs().setHistoryOffset(0);
    EXPECT_EQ(selectedName(tabs()), "C");
}

// Closes C, B and A in turn with no page, an edited page and a page without edits, counting the
// alerts as it goes.
TEST_F(DocumentTabsTest, ClosingTheSelectedTabAsksOnlyWhileAPageHoldsEdits)
{
    openAll();
    const auto selected = tabs().selectedTab();
    tabs().closeTab(selected);
    EXPECT_TRUE(environment.alerts.presented().isEmpty()) << "no change-history page: nothing to lose";

    FakeChangeHistoryPage page;
    document.setHeldPageWork(page.work());
    environment.alerts.answer(QStringLiteral("Cancel"));
    tabs().closeTab(tabs().selectedTab());
    // C closed without a question and closing B was cancelled, so two tabs are left.
    EXPECT_EQ(namesOf(tabs().tabs()), "A,B");
    environment.alerts.answer(QStringLiteral("Discard Changes"));
    tabs().closeTab(tabs().selectedTab());
    EXPECT_EQ(namesOf(tabs().tabs()), "A");
    // One alert for the cancelled close and one for the discarded edits; the first close of all
    // added none.
    EXPECT_EQ(environment.alerts.presented().size(), 2);

    // The work already handed to the document sees this change, so the last tab closes and the
    // count stays at 2.
    page.unsavedEdits = false;
    tabs().closeTab(tabs().selectedTab());
    EXPECT_TRUE(tabs().tabs().isEmpty());
    EXPECT_EQ(environment.alerts.presented().size(), 2);
}

TEST_F(DocumentTabsTest, RenamingAnItemRenamesItsTabsButNotItsPageTabs)
{
    openAll();
    // The page's title is put together here, while the frame is still called A, and the rename
    // does not rebuild it.
    const auto profile = DocumentTabBarItem::profile(*frame(0));
    tabs().openTab(profile, false);
    // An empty optional means the rename was accepted.
    ASSERT_EQ(document.itemsManager()->renameItem(frame(0)->id(), "Orders", &document.undoManager()), std::nullopt);
    EXPECT_EQ(namesOf(tabs().tabs()), QString::fromUtf8("Orders,B,C,Profile for \u201CA\u201D"));
    EXPECT_TRUE(namesOf(tabs().history()).split(',').contains("Orders"));
    // The quotes are part of the search, so the name has to be stored as a whole JSON string.
    EXPECT_NE(storedTabs()["tabs"].dump().find("\"Orders\""), std::string::npos);
}

// The old frame is selected and in the middle, so both the selection and the position can be seen
// to pass to the new one.
TEST_F(DocumentTabsTest, ReplacingAnItemPutsItsTabInTheOldPlace)
{
    openAll();
    tabs().setSelectedTab(tabs().openTabWithId(frame(1)->id()));
    // A new id and a Postgres source tell the replacement's tab from the old one even though the
    // name ends up the same.
    auto replacement = DataFrame::make(&document,
        FlowDataFrame::make(Uuid::random(), "query",
            AnyFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, "prefer", "d", "s", "t"))),
        QRectF(0, 0, 1, 1));
    document.itemsManager()->replaceItem(frame(1), replacement);
    // The replacement was made as "query"; the text still reads B because replaceItem gives it the
    // old name.
    EXPECT_EQ(namesOf(tabs().tabs()), "A,B,C") << "the new frame took the old one's name";
    ASSERT_TRUE(tabs().selectedTab());
    EXPECT_EQ(tabs().selectedTab()->id(), replacement->id());
    EXPECT_EQ(tabs().selectedTab()->sourceLocation(), FlowSourceLocation::postgres);
    EXPECT_EQ(tabs().tabs()[1]->id(), replacement->id());
    EXPECT_FALSE(tabs().isOpen(frame(1)->id()));
}

// Builds tabs straight from items that were never inserted, so the factories need nothing but the
// item.
TEST(DocumentTabBarItem, FactoriesReadTheDocumentsItems)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    auto sales = DataFrame::make(&document,
        FlowDataFrame::make(Uuid::random(), "Sales",
            AnyFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, "prefer", "d", "s", "t"))));
    const auto tab = DocumentTabBarItem::frame(*sales);
    EXPECT_EQ(tab->id(), sales->id());
    EXPECT_EQ(tab->name(), "Sales");
    EXPECT_EQ(tab->itemType(), DocumentItemType::Frame);
    EXPECT_EQ(tab->sourceLocation(), FlowSourceLocation::postgres);
    // The general factory must also read a frame's source, and not fall back to the local location
    // it gives a chart.
    EXPECT_EQ(DocumentTabBarItem::forItem(*sales)->sourceLocation(), FlowSourceLocation::postgres);

    const auto profile = DocumentTabBarItem::profile(*sales);
    // The name and location differ but the frame id is the same, and so is the page id: it depends
    // on the frame alone. That lets a page be found again after a rename.
    EXPECT_EQ(profile->id(), DocumentTabBarItem::profile(sales->id(), "x", FlowSourceLocation::local)->id());
    EXPECT_EQ(profile->name(), QString::fromUtf8("Profile for \u201CSales\u201D"));
    EXPECT_EQ(profile->sourceLocation(), FlowSourceLocation::postgres);
    EXPECT_EQ(DocumentTabBarItem::changeHistory(*sales)->itemType(), framePageKinds::changeHistory);
    EXPECT_EQ(DocumentTabBarItem::dictionary(*sales)->name(), "Dictionary for Sales");

    auto chart = DataChart::make(&document, "Revenue");
    const auto chartTab = DocumentTabBarItem::forItem(*chart);
    EXPECT_EQ(chartTab->id(), chart->id());
    EXPECT_EQ(chartTab->name(), "Revenue");
    EXPECT_EQ(chartTab->itemType(), DocumentItemType::Exploration);
    // The chart gives no source of its own, so its tab is marked local.
    EXPECT_EQ(chartTab->sourceLocation(), FlowSourceLocation::local);
}

TEST(Document, SelectedExplorationChartIsTheChartOfTheSelectedTab)
{
    RecordingEnvironment environment;
    Document source(environment.services(), applicationDocumentFeatures());
    auto chart = DataChart::make(&source, "Chart");
    auto frame = DataFrame::make(&source, flowFrame("f"), QRectF(0, 0, 1, 1));
    source.setItems({chart, frame});
    // One stored project serves every case below; the helper alters its tabs before each opening.
    Json stored = Json::parse(source.projectData().toStdString());
    // Sets both the tab list and the selection on every call, so nothing carries over between
    // calls. The type is pasted in as a JSON key, for example {"Exploration":{}}. With `open`
    // false the selection names a tab missing from the list.
    auto withSelectedTab = [&](const Uuid& id, const char* type, bool open = true) {
        const Json tab = Json::parse(std::string(R"({"id":")") + id.toString()
            + R"(","name":"x","itemType":{")" + type + R"(":{}},"sourceLocation":"local"})");
        stored["tabBarManager"]["tabs"] = open ? Json::array({tab}) : Json::array();
        stored["tabBarManager"]["selectedTab"] = tab;
        auto document = std::make_unique<Document>(environment.services(), applicationDocumentFeatures());
        document->readProject(QByteArray::fromStdString(stored.dump()));
        return document;
    };
    const auto chosen = selectedExplorationChart(*withSelectedTab(chart->id(), "Exploration"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id(), chart->id());
    // The type and the item must agree: here the tab claims a chart but its id is a frame's, and
    // the next line has a chart's id under the frame type.
    EXPECT_FALSE(selectedExplorationChart(*withSelectedTab(frame->id(), "Exploration")));
    EXPECT_FALSE(selectedExplorationChart(*withSelectedTab(chart->id(), "Frame")));
    EXPECT_FALSE(selectedExplorationChart(*withSelectedTab(chart->id(), "Exploration", false)))
        << "a stored selected tab that is not open is not trusted";
    // A new document has no selected tab, which gives an empty answer and no failure.
    EXPECT_FALSE(selectedExplorationChart(Document({}, applicationDocumentFeatures())));
}
