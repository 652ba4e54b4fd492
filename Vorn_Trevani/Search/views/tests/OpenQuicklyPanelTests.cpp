// The Open Quickly panel as a person uses it: typing lists the project's
// items before the files and tables found, searched off the main thread;
// Return hands the selected hit over; while the index builds the field says
// so and a spinner stands where the magnifying glass stands. Each row shows
// the hit's kind, its name with the matched characters in bold, where it
// lives and a short fact.

#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"
#include "VornTrevani/SearchViews/QuickOpenViewItem.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

// Gives the panel a search over fixed rows in place of real files and servers. The index is not
// built here, so each test decides when that happens and can look at the panel before, during and
// after it.
class OpenQuicklyPanelTest : public ::testing::Test {
protected:
    OpenQuicklyPanelTest()
    {
        window.resize(900, 600);
        window.show();
        SourceSearchEnvironment environment;
        environment.local.fetchRows = [](QString*) {
            // Two local files, of which one matches "sales". The last value is the size in bytes,
            // so 2500 would be shown as 2.5 kB.
            return std::optional(std::vector<LocalSourceRow>{{"sales_2024.csv", "/data/sales_2024.csv", false, 2500.0},
                {"inventory.parquet", "/data/inventory.parquet", false, 20.0}});
        };
        environment.local.homePath = QDir::homePath();
        environment.external.fetchRows = [](QString*) {
            // One remote table, whose map holds the connection's details; the row shows some of
            // them as the levels where the table lives.
            return std::optional(std::vector<ExternalTableRow>{{"Postgres", QString("sales_orders"),
                {{"host", "db"}, {"port", "5432"}, {"database", "shop"}, {"schema", "public"}}}});
        };
        // Shared, because the test goes on driving the index through this pointer while the panel
        // holds the same search.
        search = std::shared_ptr<FrameSourceSearch>(new FrameSourceSearch(environment));
    }

    // Uses whatever `search` holds at the time of the call, along with one project item, "Sales by
    // month", which is there even while the index is not.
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
    // The search that the panels made here share with the test. A test may put another in its
    // place before it makes a panel.
    std::shared_ptr<FrameSourceSearch> search;
    std::vector<OQSearchResultItem> chosen;
};

// Builds the index before the panel opens, so this is the plain path: type, see the hits, move
// down one, press Return.
TEST_F(OpenQuicklyPanelTest, TypingListsItemsFilesAndTablesAndReturnOpensTheSelected)
{
    search->listingsChanged({1});
    search->startIndexing();
    search->waitForIndex();
    // `waitForIndex` waits for the work; the state is then awaited with the event loop running, so
    // the test does not depend on its being told before the loop turns.
    ASSERT_TRUE(processEventsUntil([&] { return search->indexState() == SearchIndexState::ready; }));
    auto panel = makePanel();
    EXPECT_EQ(panel->searchField()->placeholderText(), "Open Quickly");
    EXPECT_FALSE(panel->showsSpinner()) << "the glass, once the index is ready";
    QTest::keyClicks(panel->searchField(), "sales");
    // "sales" has three hits: the project item, sales_2024.csv and the table sales_orders. The
    // search runs off the main thread, so the rows are waited for.
    ASSERT_TRUE(processEventsUntil([&] { return panel->listedResults().size() >= 3; }, 5000));
    // A copy, kept for the comparison after Return, when the panel is already hidden.
    const std::vector<OQSearchResultItem> listed = panel->listedResults();
    EXPECT_EQ(listed[0].kind(), OQSearchResultItem::Kind::documentItem) << "the project's items come first";
    // Looks for the file anywhere in the list, because its place among the files and tables is not
    // what is tested.
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const auto& r) { return r.name() == "sales_2024.csv"; }));
    EXPECT_EQ(panel->resultsModel().rowCount(), int(listed.size()));
    EXPECT_EQ(panel->resultsModel().index(0).data().toString(), "Sales by month");
    EXPECT_EQ(panel->resultsModel().index(0).data(Qt::AccessibleTextRole).toString(), "Sales by month, Frame");
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(panel->grab().save(QStringLiteral(VORN_SCREENSHOTS "/open-quickly-panel.png")));
    // Where each hit lives, level by level, shows whole in whatever fonts.
    drainEvents();
    QWidget& rows = *panel->resultsList()->viewport();
    // "shop" is the database of the remote table. Finding it as a text of its own shows that the
    // levels are painted one by one and not as a single joined line.
    EXPECT_TRUE(paintedTexts(rows).contains("shop")) << paintedTexts(rows).join(", ").toStdString();
    EXPECT_TRUE(cutTexts(rows).isEmpty()) << cutTexts(rows).join(", ").toStdString();

    QTest::keyClick(panel->searchField(), Qt::Key_Down);
    // Down has moved the selection from row 0 to row 1, so the item handed over must be
    // `listed[1]`. With row 0 the test could not tell the selected row from the first.
    const OQSearchResultItem second = listed[1];
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(chosen[0] == second);
    EXPECT_FALSE(panel->isVisible());
}

// Opens the panel before there is an index and then lets the index and the listings finish one
// after the other. The spinner has two reasons to show and must stay until both are gone.
TEST_F(OpenQuicklyPanelTest, TheSpinnerShowsWhileTheIndexBuildsAndTheListingsAreGathered)
{
    auto panel = makePanel();
    EXPECT_EQ(panel->searchField()->placeholderText(), "Indexing...");
    EXPECT_TRUE(panel->showsSpinner()) << "the index has not been built";
    QTest::keyClicks(panel->searchField(), "inventory");
    drainEvents();
    // "inventory" matches no project item, and the files are not indexed yet, so the list has
    // nothing to show.
    EXPECT_TRUE(panel->listedResults().empty());
    search->listingsChanged({std::nullopt}); // an account's listing is under way
    search->startIndexing();
    // The term was typed before the index was there. The panel has to ask again by itself once it
    // is, or the list would stay empty until the next key.
    ASSERT_TRUE(processEventsUntil([&] { return !panel->listedResults().empty(); }, 5000))
        << "results come without more typing";
    EXPECT_EQ(panel->listedResults()[0].name(), "inventory.parquet");
    // The index has answered already, so from here on the gathering alone keeps the spinner up.
    ASSERT_TRUE(processEventsUntil([&] { return search->isGatheringListings(); }));
    EXPECT_TRUE(panel->showsSpinner()) << "a listing is still being gathered";
    // The listing that was under way is now in, which ends the gathering without another call to
    // `startIndexing`.
    search->listingsChanged({1});
    ASSERT_TRUE(processEventsUntil([&] { return !panel->showsSpinner(); }))
        << "the glass is back once every listing is in";
    QTest::keyClick(panel->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(chosen.empty());
}

// Open Quickly's rows touch, 8 inside the list that begins 4 under the bar:
// the panel is 50 high alone, 121 with one row, 401 with six and stops at
// 450. A key that selects a row out of view scrolls the list by as little
// as shows it whole.
TEST_F(OpenQuicklyPanelTest, ThePanelIsAsHighAsItsRowsAndTheKeysScrollAsLittleAsItTakes)
{
    // Takes an environment of its own with sixteen files and no tables, so the number of hits for
    // a term is known exactly: "alpha" has 6, "beta" has 10 and "alpha_2" has 1.
    SourceSearchEnvironment environment;
    environment.local.fetchRows = [](QString*) {
        std::vector<LocalSourceRow> rows;
        for (int i = 0; i < 6; ++i)
            rows.push_back({QStringLiteral("alpha_%1.csv").arg(i), QStringLiteral("/data/alpha_%1.csv").arg(i), false, 10.0});
        for (int i = 0; i < 10; ++i)
            rows.push_back({QStringLiteral("beta_%1.csv").arg(i), QStringLiteral("/data/beta_%1.csv").arg(i), false, 10.0});
        return std::optional(rows);
    };
    environment.local.homePath = QDir::homePath();
    // Replaces the fixture's search, so this test makes its panel itself and leaves `makePanel`
    // with its project item aside.
    search = std::shared_ptr<FrameSourceSearch>(new FrameSourceSearch(environment));
    // No listings are given, so there is none to wait for.
    search->listingsChanged({});
    search->startIndexing();
    search->waitForIndex();
    ASSERT_TRUE(processEventsUntil([&] { return search->indexState() == SearchIndexState::ready; }));
    auto panel = std::make_unique<OpenQuicklyPanel>(search, DocumentSearchSnapshot{}, SearchPanelConfiguration {}, &window);
    panel->showPanel();
    drainEvents();
    EXPECT_EQ(panel->height(), 50) << "the field alone";
    EXPECT_EQ(panel->width(), 500);
    EXPECT_EQ(panel->searchIcon()->size(), QSize(20, 20));

    // Clears the field first, so the new text does not join the old. It waits for an exact number
    // of rows, since the rows of the term before could satisfy a mere minimum.
    const auto typeOver = [&](const QString& text, size_t rows) {
        panel->searchField()->clear();
        QTest::keyClicks(panel->searchField(), text);
        return processEventsUntil([&] { return panel->listedResults().size() == rows; }, 5000);
    };
    ASSERT_TRUE(typeOver(QStringLiteral("alpha_2"), 1));
    // Read straight after the rows arrive, with no wait for a resize: a panel still easing would
    // not be at 121 yet.
    EXPECT_EQ(panel->height(), 121) << "at once, without an ease";
    // The selected row is painted from 52 down, 8 in from either side.
    const QImage shown = panel->grab().toImage();
    // Turns the logical points below into the image's device pixels.
    const qreal ratio = shown.devicePixelRatio();
    const QColor highlight = panel->resultsList()->palette().color(QPalette::Active, QPalette::Highlight);
    // Compares for the exact colour, so the points must lie on the row's plain background.
    const auto painted = [&](int x, int y) { return shown.pixelColor(int(x * ratio), int(y * ratio)) == highlight; };
    // The row is 56 high, so it covers y from 52 to 107: 53 and 106 fall inside, 50 and 109
    // outside. Across it covers 8 to 491 of the 500, with 10 and 489 inside, 7 and 492 outside.
    EXPECT_TRUE(painted(250, 53) && painted(250, 106) && painted(10, 80) && painted(489, 80)) << "the selected row";
    EXPECT_FALSE(painted(250, 50) || painted(250, 109) || painted(7, 80) || painted(492, 80)) << "outside it";

    ASSERT_TRUE(typeOver(QStringLiteral("alpha"), 6));
    // Each further row adds 56: 121 + 5 * 56 = 401. Ten rows would need 625, so the next list
    // stops at 450 and has to scroll.
    EXPECT_EQ(panel->height(), 401);
    EXPECT_FALSE(panel->resultsList()->findChild<QScrollBar*>(QStringLiteral("SearchResultsScroller"))->isVisible())
        << "six rows fit";
    ASSERT_TRUE(typeOver(QStringLiteral("beta"), 10));
    EXPECT_EQ(panel->height(), 450);

    QListView* list = panel->resultsList();
    const QRect view = list->viewport()->rect();
    // Asks anew on every call, because a row's rectangle moves as the list scrolls; a stored one
    // would go stale.
    const auto rowRect = [&](int row) { return list->visualRect(panel->resultsModel().index(row)); };
    // A thin bar over the rows' right edge shows where the list is; the
    // rows keep their whole width.
    const auto* scroller = list->findChild<QScrollBar*>(QStringLiteral("SearchResultsScroller"));
    ASSERT_TRUE(scroller);
    EXPECT_TRUE(scroller->isVisible());
    EXPECT_LE(scroller->width(), 8);
    EXPECT_GE(scroller->geometry().left(), list->width() - 10);
    // The list's own bar keeps the scroll position but stays hidden. The thin bar shows that
    // position instead and takes no width from the rows.
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    EXPECT_EQ(rowRect(0).width(), list->width());
    // Row 7 is the eighth. A panel showing it whole from the top would be 65 + 8 * 56 = 513 high,
    // more than 450, so the list must scroll.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(panel->searchField(), Qt::Key_Down);
    ASSERT_EQ(panel->currentSelection(), 7);
    // Scrolled by the least that is needed, a row reached from above ends flush with the view's
    // bottom. Waiting lets a gradual scroll come to rest first.
    ASSERT_TRUE(processEventsUntil([&] { return rowRect(7).bottom() == view.bottom(); }, 2000))
        << "the row ends at the list's bottom, not at its top: " << rowRect(7).top();
    EXPECT_GT(scroller->value(), 0);
    EXPECT_EQ(scroller->value(), list->verticalScrollBar()->value()) << "the thin bar follows the list";
    // The way back is the mirror image: row 0 lies above the view, so the least scroll brings its
    // top to the view's top.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(panel->searchField(), Qt::Key_Up);
    ASSERT_EQ(panel->currentSelection(), 0);
    ASSERT_TRUE(processEventsUntil([&] { return rowRect(0).top() == view.top(); }, 2000))
        << "the row starts at the list's top: " << rowRect(0).top();
}

// Makes a file hit as the index would, taking the name from the last part of the path:
// "/home/ana/data/sales.csv" gives "sales.csv". Without a match given, nothing in the name is
// bold.
OQSearchResultItem local(const QString& path, bool isFolder, std::optional<double> size, FuzzySearchMatchResult match = {})
{
    return {OpenQuicklyLocalSearchResult::fromRow(path.section(QLatin1Char('/'), -1), path, isFolder, size), std::move(match)};
}

// Makes a table hit whose identity key comes from the same name, type and details as the hit
// itself, so the two cannot disagree.
OQSearchResultItem table(AccountType type, std::map<QString, QString> data, const QString& name)
{
    OpenQuicklyExternalSearchResult result{name, {type, data, name}, OpenQuicklyExternalSearchResult::makeIdentityKey(name, type, data)};
    return {std::move(result), {}};
}

// Checks the content of a row without painting it. The kind follows from the folder flag first and
// the file's ending after that.
TEST(QuickOpenViewItem, ALocalFileShowsItsKindItsPathAndItsSize)
{
    // The ranges {0, 2} and {3, 1} are "sa" and "e" of "sales.csv". They must reach the row
    // unchanged and unmerged.
    const auto csv = QuickOpenViewItem::content(local("/home/ana/data/sales.csv", false, 2500, {3, {{0, 2}, {3, 1}}}));
    EXPECT_EQ(csv.icon, QuickOpenViewItem::Icon::csv);
    // The path is split at its slashes, and the leading one leaves no empty level in front of
    // "home".
    EXPECT_EQ(csv.detail, QStringList({"home", "ana", "data", "sales.csv"}));
    EXPECT_FALSE(csv.folderBadge);
    EXPECT_EQ(csv.rightText, "2.5 kB");
    EXPECT_EQ(csv.boldRanges, (std::vector<SearchMatchRange>{{0, 2}, {3, 1}}));

    // A folder named like a Parquet file: the flag decides for the folder's icon, whatever the
    // ending says.
    const auto folder = QuickOpenViewItem::content(local("/data/sales.parquet", true, std::nullopt));
    EXPECT_EQ(folder.icon, QuickOpenViewItem::Icon::folder);
    EXPECT_TRUE(folder.folderBadge);
    EXPECT_FALSE(folder.rightText) << "no size known, no size shown";

    EXPECT_EQ(QuickOpenViewItem::content(local("/p/plan.vornproj", false, 10)).icon, QuickOpenViewItem::Icon::project);
    EXPECT_EQ(QuickOpenViewItem::content(local("/p/a.xlsx", false, 10)).icon, QuickOpenViewItem::Icon::excel);
    EXPECT_EQ(QuickOpenViewItem::content(local("/p/a.jsonl", false, 10)).icon, QuickOpenViewItem::Icon::jsonLines);
    EXPECT_EQ(QuickOpenViewItem::content(local("/p/a.parquet", false, 10)).icon, QuickOpenViewItem::Icon::parquet);
    // An ending without an icon of its own falls back to the generic one.
    EXPECT_EQ(QuickOpenViewItem::content(local("/p/notes.txt", false, 10)).icon, QuickOpenViewItem::Icon::genericItem);
}

// Each service picks its own levels and its own fact out of the same kind of map: the region for
// Athena, the host for Postgres, a size for ClickHouse.
TEST(QuickOpenViewItem, ARemoteTableShowsItsServiceLevelsAndFact)
{
    const auto athena = QuickOpenViewItem::content(
        table(AccountType::aws, {{"catalog", "AwsDataCatalog"}, {"database", "sales"}, {"region", "eu-west-1"}}, "orders"));
    EXPECT_EQ(athena.icon, QuickOpenViewItem::Icon::athena);
    EXPECT_EQ(athena.detail, QStringList({"Athena", "AwsDataCatalog", "sales"}));
    EXPECT_EQ(athena.rightText, "eu-west-1");

    // Details missing from the map read "Unknown" one by one, so the row keeps its two levels and
    // its fact instead of losing them.
    const auto unknown = QuickOpenViewItem::content(table(AccountType::aws, {}, "orders"));
    EXPECT_EQ(unknown.detail, QStringList({"Athena", "Unknown", "Unknown"}));
    EXPECT_EQ(unknown.rightText, "Unknown");

    const auto clickHouse = QuickOpenViewItem::content(table(AccountType::clickHouse, {{"database", "db"}}, "events"));
    EXPECT_EQ(clickHouse.detail, QStringList({"ClickHouse", "db"}));
    EXPECT_EQ(clickHouse.rightText, QuickOpenViewItem::formatSize(0)) << "no size listed reads as 0 bytes";

    const auto postgres = QuickOpenViewItem::content(
        table(AccountType::postgres, {{"database", "shop"}, {"schema", "public"}, {"host", "db.example"}}, "orders"));
    EXPECT_EQ(postgres.icon, QuickOpenViewItem::Icon::postgres);
    EXPECT_EQ(postgres.detail, QStringList({"Postgres", "shop", "public"}));
    EXPECT_EQ(postgres.rightText, "db.example");
}

// The text and the badge are chosen separately: a profile page says "Frame" like a frame but
// carries the chart's badge.
TEST(QuickOpenViewItem, AProjectItemSaysFrameOrChart)
{
    // The name and the match stay the same, so what differs between the rows comes from the type.
    const auto item = [](DocumentItemType type) {
        return QuickOpenViewItem::content({OpenQuicklyDocumentItemSearchResult{Uuid::random(), "Sales", type}, {}});
    };
    EXPECT_EQ(item(DocumentItemType::Frame).detail, QStringList({"Frame"}));
    EXPECT_EQ(item(DocumentItemType::Frame).icon, QuickOpenViewItem::Icon::frameBadge);
    EXPECT_EQ(item(DocumentItemType::Exploration).detail, QStringList({"Chart"}));
    EXPECT_EQ(item(DocumentItemType::Exploration).icon, QuickOpenViewItem::Icon::chartBadge);
    EXPECT_EQ(item(DocumentItemType::CanvasChart).detail, QStringList({"Chart"}));
    EXPECT_EQ(item(framePageKinds::profile).detail, QStringList({"Frame"}));
    EXPECT_EQ(item(framePageKinds::profile).icon, QuickOpenViewItem::Icon::chartBadge);
    EXPECT_FALSE(item(DocumentItemType::Frame).rightText);
}

// Sizes go by thousands, with at most one decimal and none when it would be zero, so 1000 gives "1
// kB".
TEST(QuickOpenViewItem, SizesClimbTheUnitsFromKilobytes)
{
    // The decimal point and the grouping comma depend on the default locale, so it is set for the
    // test and put back at its end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The unit is chosen before the number is rounded: 999950 is below a million, stays in kB as
    // 999.95 and rounds to "1,000 kB", while 999949 gives "999.9 kB". Kilobytes are the smallest
    // unit, so 500 is "0.5 kB". Terabytes are the largest, so 4.2e15 goes on counting as "4,200
    // TB".
    const std::vector<std::pair<double, const char*>> cases{{2500, "2.5 kB"}, {1500000, "1.5 MB"},
        {3400000000000, "3.4 TB"}, {500, "0.5 kB"}, {1000, "1 kB"}, {999949, "999.9 kB"}, {999950, "1,000 kB"},
        {4.2e15, "4,200 TB"}, {0, "0 kB"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(QuickOpenViewItem::formatSize(bytes), text) << bytes;
    QLocale::setDefault(QLocale::c());
}

// Copies of one `QPixmap` share their cache key, and a pixmap drawn anew gets another. Equal keys
// therefore show that the second call gave back the first image.
TEST(QuickOpenViewItem, TheImagesAreMadeOncePerProcess)
{
    const QPixmap first = QuickOpenViewItem::image(QuickOpenViewItem::Icon::chartBadge);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.cacheKey(), QuickOpenViewItem::image(QuickOpenViewItem::Icon::chartBadge).cacheKey());
    // Runs through icons of different kinds, so that one without an image is found here and not as
    // a gap in a row; the number printed tells which.
    for (const auto icon : {QuickOpenViewItem::Icon::genericItem, QuickOpenViewItem::Icon::folder, QuickOpenViewItem::Icon::csv,
             QuickOpenViewItem::Icon::athena, QuickOpenViewItem::Icon::postgres, QuickOpenViewItem::Icon::frameBadge})
        EXPECT_FALSE(QuickOpenViewItem::image(icon).isNull()) << int(icon);
}

} // namespace
} // namespace vorn
