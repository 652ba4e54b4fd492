// The Open Quickly panel as a person uses it: typing lists the project's
// items before the files and tables found, searched off the main thread;
// Return hands the selected hit over; while the index builds the field
// says so.

#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

class OpenQuicklyPanelTest : public ::testing::Test {
protected:
    OpenQuicklyPanelTest()
    {
        window.resize(900, 600);
        window.show();
        SourceSearchEnvironment environment;
        environment.local.fetchRows = [](QString*) {
            return std::optional(std::vector<LocalSourceRow>{{"sales_2024.csv", "/data/sales_2024.csv", false, 10.0},
                {"inventory.parquet", "/data/inventory.parquet", false, 20.0}});
        };
        environment.local.homePath = QDir::homePath();
        environment.external.fetchRows = [](QString*) {
            return std::optional(std::vector<ExternalTableRow>{{"Postgres", QString("sales_orders"),
                {{"host", "db"}, {"port", "5432"}, {"database", "shop"}, {"schema", "public"}}}});
        };
        search = std::shared_ptr<FrameSourceSearch>(new FrameSourceSearch(environment));
        search->listingsChanged({1});
    }

    std::unique_ptr<OpenQuicklyPanel> makePanel()
    {
        auto panel = std::make_unique<OpenQuicklyPanel>(search,
            DocumentSearchSnapshot{{Uuid::random(), "Sales by month", DocumentItemType::Frame}}, SearchPanelConfiguration {},
            &window);
        panel->onChosen = [this](const OQSearchResultItem& result) { chosen.push_back(result); };
        panel->showPanel();
        drainEvents();
        return panel;
    }

    QWidget window;
    std::shared_ptr<FrameSourceSearch> search;
    std::vector<OQSearchResultItem> chosen;
};

TEST_F(OpenQuicklyPanelTest, TypingListsItemsFilesAndTablesAndReturnOpensTheSelected)
{
    search->startIndexing();
    search->waitForIndex();
    ASSERT_TRUE(processEventsUntil([&] { return search->indexState() == SearchIndexState::ready; }));
    auto panel = makePanel();
    EXPECT_EQ(panel->searchField()->placeholderText(), "Open Quickly");
    QTest::keyClicks(panel->searchField(), "sales");
    ASSERT_TRUE(processEventsUntil([&] { return panel->listedResults().size() >= 2; }, 5000));
    const auto& listed = panel->listedResults();
    EXPECT_EQ(listed[0].kind(), OQSearchResultItem::Kind::documentItem) << "the project's items come first";
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const auto& r) { return r.name() == "sales_2024.csv"; }));
    EXPECT_EQ(panel->resultsList()->count(), int(listed.size()));
    EXPECT_TRUE(panel->resultsList()->item(0)->text().startsWith("Sales by month\n"));
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(panel->grab().save(QStringLiteral(VORN_SCREENSHOTS "/open-quickly-panel.png")));

    QTest::keyClick(panel->searchField(), Qt::Key_Down);
    const OQSearchResultItem second = listed[1];
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(chosen[0] == second);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(OpenQuicklyPanelTest, TheFieldSaysIndexingUntilTheIndexIsReadyThenSearchesByItself)
{
    auto panel = makePanel();
    EXPECT_EQ(panel->searchField()->placeholderText(), "Indexing...");
    QTest::keyClicks(panel->searchField(), "inventory");
    drainEvents();
    EXPECT_TRUE(panel->listedResults().empty());
    search->startIndexing();
    ASSERT_TRUE(processEventsUntil([&] { return !panel->listedResults().empty(); }, 5000))
        << "results come without more typing";
    EXPECT_EQ(panel->listedResults()[0].name(), "inventory.parquet");
    EXPECT_EQ(OpenQuicklyPanel::subtitle(panel->listedResults()[0]), "/data");
    QTest::keyClick(panel->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(chosen.empty());
}

} // namespace
} // namespace vorn
