// The document toolbar's items and what its buttons do, without a window.

#include "TabsTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/Window/ToolbarActions.h"
#include "VornTrevani/Window/ToolbarItems.h"
#include "VornTrevani/Window/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

using test::addFrame;
using test::RecordingEnvironment;

namespace Id = ToolbarItemIdentifier;

// Compares the three identifier functions with the description lookup, so that an item added to
// one of them but forgotten in another shows up here.
TEST(ToolbarItems, TheDefaultSetHoldsTheToolbarsOwnItemsAndTheAllowedSetNone)
{
    const QStringList defaults = defaultToolbarItemIdentifiers();
    const QStringList allowed = allowedToolbarItemIdentifiers();
    // The sizes follow from each other: the 16 defaults less two separators and two flexible
    // spaces leave 12, and the custom flexible space makes 13 allowed items.
    ASSERT_EQ(defaults.size(), 16);
    ASSERT_EQ(allowed.size(), 13);
    EXPECT_EQ(defaults.front(), Id::toggleSidebar);
    EXPECT_EQ(defaults.back(), Id::toggleInspector);
    EXPECT_EQ(defaults.count(Id::flexibleSpace), 2);
    for (const char* own : {Id::sidebarTrackingSeparator, Id::inspectorTrackingSeparator, Id::flexibleSpace}) {
        EXPECT_TRUE(defaults.contains(own)) << own;
        EXPECT_FALSE(allowed.contains(own)) << own;
        EXPECT_FALSE(toolbarItemDescription(own)) << own << " is laid out by the toolbar itself";
    }
    // Every application item of the default set may be added back.
    for (const QString& identifier : defaults) {
        // Entries without a description are skipped, as those belong to the toolbar itself and
        // were checked above.
        if (toolbarItemDescription(identifier)) {
            EXPECT_TRUE(allowed.contains(identifier)) << identifier.toStdString();
        }
    }
    for (const QString& identifier : allowed)
        EXPECT_TRUE(toolbarItemDescription(identifier)) << identifier.toStdString();
    EXPECT_FALSE(toolbarItemDescription(QStringLiteral("no-such-item")));
    // The middle group is the feedback item, the pill and the indicators, in a row.
    const QSet<QString> centred = centeredToolbarItemIdentifiers();
    EXPECT_EQ(centred.size(), 6);
    // indexOf finds the first of the two flexible spaces. The feedback item is at index 2 and the
    // group fills 2 to 7, so that space must be at 8.
    EXPECT_EQ(defaults.indexOf(Id::feedback) + 6, defaults.indexOf(Id::flexibleSpace));
}

// One expected description; an empty tooltip or symbol means that the item has none.
struct DescriptionCase {
    const char* identifier;
    ToolbarItemKind kind;
    const char* toolTip;
    const char* symbol;
};

class ToolbarItemDescriptions : public testing::TestWithParam<DescriptionCase> {};

TEST_P(ToolbarItemDescriptions, GiveEachItemItsKindTooltipAndSymbol)
{
    const DescriptionCase& c = GetParam();
    const auto description = toolbarItemDescription(QString::fromLatin1(c.identifier));
    // Has to be an ASSERT: the lines below dereference the optional.
    ASSERT_TRUE(description);
    EXPECT_EQ(description->kind, c.kind);
    EXPECT_EQ(description->toolTip, QString::fromUtf8(c.toolTip));
    EXPECT_EQ(description->symbol, QString::fromUtf8(c.symbol));
}

// One row for each of the 13 allowed identifiers. The tooltips are the source texts, so the rows
// hold as long as no translation is loaded.
INSTANTIATE_TEST_SUITE_P(
    Items, ToolbarItemDescriptions,
    testing::Values(DescriptionCase{Id::toggleSidebar, ToolbarItemKind::button, "Toggle Sidebar", "sidebar.left"},
                    DescriptionCase{Id::toggleInspector, ToolbarItemKind::button, "Toggle Inspector", "sidebar.right"},
                    DescriptionCase{Id::exploreFrame, ToolbarItemKind::button, "New Chart", "chart.xyaxis.line"},
                    DescriptionCase{Id::profileFrame, ToolbarItemKind::button, "Profile...", "chart.bar.doc.horizontal"},
                    DescriptionCase{Id::addSource, ToolbarItemKind::button, "Add Source", "plus"},
                    DescriptionCase{Id::errorAdvisoryIndicator, ToolbarItemKind::advisoryIndicator, "Show Errors", ""},
                    DescriptionCase{Id::warningAdvisoryIndicator, ToolbarItemKind::advisoryIndicator, "Show Issues", ""},
                    DescriptionCase{Id::suggestionAdvisoryIndicator, ToolbarItemKind::advisoryIndicator, "Show Issues", ""},
                    DescriptionCase{Id::optimizationAdvisoryIndicator, ToolbarItemKind::advisoryIndicator,
                                    "Show Optimizations", ""},
                    DescriptionCase{Id::statusBar, ToolbarItemKind::statusBar, "", ""},
                    DescriptionCase{Id::feedback, ToolbarItemKind::feedback, "", ""},
                    DescriptionCase{Id::assistant, ToolbarItemKind::assistant, "", ""},
                    DescriptionCase{Id::customFlexibleSpace, ToolbarItemKind::flexibleSpace, "", ""}),
    [](const auto& row) {
        std::string name = row.param.identifier;
        // GoogleTest accepts only letters, digits and underscores in parameter names, so hyphens
        // in an identifier are replaced.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Goes from category to identifier and back through the description, which covers both directions
// of the advisory table.
TEST(ToolbarItems, EachIndicatorStandsForItsCategory)
{
    for (AdvisoryCategory category : {AdvisoryCategory::suggestion, AdvisoryCategory::warning, AdvisoryCategory::error,
                                      AdvisoryCategory::optimization}) {
        const auto description = toolbarItemDescription(advisoryIndicatorIdentifier(category));
        ASSERT_TRUE(description);
        EXPECT_EQ(description->category, category);
    }
}

// A side pane that records what it is asked.
class RecordingPane : public CollapsiblePane {
public:
    bool collapsed = true;
    // One entry per call, holding the animated flag, so the length also tells how often the pane
    // was asked.
    std::vector<bool> animatedCalls;
    [[nodiscard]] bool isCollapsed() const override { return collapsed; }
    void setCollapsed(bool value, bool animated) override
    {
        collapsed = value;
        animatedCalls.push_back(animated);
    }
};

// Gives each test a document with charts and a tab bar but no window. The member order matters:
// makeDocument runs while the members are initialised and reads environment, so document must be
// declared after it. Being declared last, the document is also destroyed first, while the counter
// its beep hook refers to still exists.
class ToolbarActionsTest : public testing::Test {
protected:
    RecordingEnvironment environment;
    int beeps = 0;
    std::unique_ptr<Document> document = makeDocument();

    std::unique_ptr<Document> makeDocument()
    {
        DocumentServices services = environment.services();
        services.beep = [this] { ++beeps; };
        DocumentFeatures features;
        features.itemKinds = {DataChart::itemKind()};
        // Registers the tab bar manager that tabs() dereferences without a check.
        features.managers = {DocumentTabBarAdapter::managerType()};
        return std::make_unique<Document>(std::move(services), std::move(features));
    }
    DocumentTabBarManager& tabs() { return *tabBarManager(*document); }
    void select(const std::set<Uuid>& ids)
    {
        document->updateSelectionManager([&](DocumentSelectionManager& selection) { selection.select(ids); });
    }
    // Collects the charts from the document's items in item order, so a test can count them
    // without knowing their ids.
    std::vector<std::shared_ptr<DataChart>> charts() const
    {
        std::vector<std::shared_ptr<DataChart>> out;
        for (const DocumentItemPtr& item : document->items())
            if (auto chart = std::dynamic_pointer_cast<DataChart>(item))
                out.push_back(chart);
        return out;
    }
};

TEST_F(ToolbarActionsTest, FrameButtonsAreEnabledForExactlyOneSelectedFrame)
{
    const auto orders = addFrame(*document, "orders");
    const auto customers = addFrame(*document, "customers");
    // Evaluated anew at each call; the pair holds the explore button first and the profile button
    // second.
    const auto enabled = [&] {
        return std::pair{isToolbarItemEnabled(Id::exploreFrame, *document),
                         isToolbarItemEnabled(Id::profileFrame, *document)};
    };
    EXPECT_EQ(enabled(), std::pair(false, false)) << "nothing selected";
    select({orders->id()});
    EXPECT_EQ(enabled(), std::pair(true, true));
    select({orders->id(), customers->id()});
    EXPECT_EQ(enabled(), std::pair(false, false)) << "two frames";
    // The frame of the selected tab wins over the canvas selection.
    tabs().openTab(DocumentTabBarItem::forItem(*customers), false);
    // Two frames are still selected on the canvas at this point, yet the opened tab narrows the
    // choice to one.
    EXPECT_EQ(enabled(), std::pair(true, true));
    // The sidebar button does not depend on the selection.
    EXPECT_TRUE(isToolbarItemEnabled(Id::toggleSidebar, *document));
}

TEST_F(ToolbarActionsTest, TogglesRecordTheirEventAndSlideThePaneOnlyWhenTheWindowHasIt)
{
    // No pane has been set yet, so these two calls may record their events and nothing else.
    toggleSidebar(*document);
    toggleInspector(*document);
    EXPECT_EQ(environment.events,
              (std::vector<QString>{QStringLiteral("Project Sidebar Toggled"), QStringLiteral("Project Inspector Toggled")}));

    RecordingPane sidebar;
    RecordingPane inspector;
    // Starts open while the sidebar starts closed, so one round of toggles covers both directions.
    inspector.collapsed = false;
    document->layoutManager()->sidebarItem = &sidebar;
    document->layoutManager()->inspectorItem = &inspector;
    toggleSidebar(*document);
    toggleInspector(*document);
    EXPECT_FALSE(sidebar.collapsed);
    EXPECT_TRUE(inspector.collapsed);
    // A single entry of true: the pane was asked once, and with animation.
    EXPECT_EQ(sidebar.animatedCalls, std::vector<bool>{true});
    toggleSidebar(*document);
    EXPECT_TRUE(sidebar.collapsed) << "a toggle";
    // Two events from before the panes were set and three from after.
    EXPECT_EQ(environment.events.size(), 5u);
}

// Explores the same frame twice: the first click creates a chart and opens its tab, the second has
// to find that chart again.
TEST_F(ToolbarActionsTest, NewChartOpensTheFramesChartMakingItOnce)
{
    const auto orders = addFrame(*document, "orders");
    // An item already named like the new chart: the chart's name is made unique.
    addFrame(*document, "orders Chart");
    select({orders->id()});

    exploreFrame(*document);
    ASSERT_EQ(charts().size(), 1u);
    const auto chart = charts().front();
    // The name "orders Chart" is taken by the frame added above, hence the suffix.
    EXPECT_EQ(chart->name(), "orders Chart_1");
    EXPECT_EQ(chart->datasetFrameId(), orders->id());
    ASSERT_TRUE(tabs().selectedTab());
    EXPECT_EQ(tabs().selectedTab()->id(), chart->id());
    EXPECT_TRUE(document->undoManager().canUndo()) << "the new chart is an undoable addition";

    // Without a selected tab the canvas selection decides again, and it still holds the orders
    // frame. Clearing the tab also proves that the second click selects the chart's tab itself.
    tabs().setSelectedTab(nullptr);
    exploreFrame(*document);
    EXPECT_EQ(charts().size(), 1u) << "the frame's chart opens again";
    EXPECT_EQ(tabs().selectedTab()->id(), chart->id());
    EXPECT_EQ(beeps, 0);
}

// Unlike the enabled check, the action accepts two selected frames and takes the first one.
TEST_F(ToolbarActionsTest, ProfileOpensTheFirstSelectedFramesProfileTab)
{
    const auto orders = addFrame(*document, "orders");
    const auto customers = addFrame(*document, "customers");
    // The ids go into a set, so the order written here carries no meaning; orders is expected
    // because it was added first.
    select({customers->id(), orders->id()});
    profileFrame(*document);
    ASSERT_TRUE(tabs().selectedTab());
    // The profile tab has an id derived from the frame's id, which lets the test compute it
    // without asking the tab.
    EXPECT_EQ(tabs().selectedTab()->id(), derivedUuid(orders->id(), "Profile")) << "first in item order";
    EXPECT_EQ(tabs().selectedTab()->itemType(), framePageKinds::profile);
}

TEST_F(ToolbarActionsTest, FrameButtonsWithoutASelectedFrameOnlyBeep)
{
    addFrame(*document, "orders");
    exploreFrame(*document);
    profileFrame(*document);
    // One beep for each of the two clicks.
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(charts().empty());
    EXPECT_FALSE(tabs().selectedTab());
}

// The enabled state and the action ask the same question of the sheets manager, so both are
// checked before and after the sheet becomes presentable.
TEST_F(ToolbarActionsTest, AddSourceAsksForTheSourcePickerOnlyWhereTheWindowHasOne)
{
    EXPECT_FALSE(isToolbarItemEnabled(Id::addSource, *document));
    addSource(*document);
    // The click is dropped, not queued: no request is left waiting for a window that could show
    // it.
    EXPECT_TRUE(document->sheetsManager()->openRequests().empty());

    document->sheetsManager()->setPresentableTypes({typeid(SourceImportItem)});
    EXPECT_TRUE(isToolbarItemEnabled(Id::addSource, *document));
    addSource(*document);
    EXPECT_TRUE(document->sheetsManager()->openRequest<SourceImportItem>());
}

// The frame margins are what the window's border and title bar take from the visible area on each
// side.
struct FitCase {
    const char* name;
    QRect visibleArea;
    QMargins frame;
    QSize expected;
};

class FittedWindowSize : public testing::TestWithParam<FitCase> {};

// The wanted size is the same 1400 by 900 in every row; only the screen and the margins vary.
TEST_P(FittedWindowSize, ShrinksTheFirstSizeToTheScreensRoom)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(fittedWindowSize(c.visibleArea, QSize(1400, 900), c.frame), c.expected);
}

// On the short screen the height is 873 - 30 - 2 = 841, while the width of 1600 - 4 = 1596 leaves
// the wanted 1400 alone. With no room at all both sides come to 10 - 40 = -30 and are raised to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittedWindowSize,
    testing::Values(FitCase{"roomy", QRect(0, 25, 1920, 1055), QMargins(1, 30, 1, 1), QSize(1400, 900)},
                    // A 900-pixel-high screen with a top panel and a title bar.
                    FitCase{"shortScreen", QRect(0, 27, 1600, 873), QMargins(2, 30, 2, 2), QSize(1400, 841)},
                    FitCase{"narrowScreen", QRect(0, 0, 1280, 1024), QMargins(), QSize(1280, 900)},
                    FitCase{"noRoomAtAll", QRect(0, 0, 10, 10), QMargins(20, 20, 20, 20), QSize(1, 1)}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace vorn
