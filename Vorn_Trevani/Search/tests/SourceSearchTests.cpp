/*
 * Follows the source search from its parts to the whole. FrameSourceSearchLocal and
 * FrameSourceSearchExternal each build an index from rows that an environment callback fetches,
 * FrameSourceSearch joins them with a snapshot of the document's items, and SourceSearchService
 * hands out one shared search until it is reset. The tests change the rows behind the callbacks
 * between builds, which shows when a build reads them and when an older index goes on answering.
 * Results appear only once the index state is ready.
 */
#include "VornTrevani/Search/FrameSourceSearch.h"
#include "VornTrevani/Search/SourceSearchService.h"

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <VornCore/Preview/Schema.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Keeps the order of the results, since several tests compare the ranking itself.
std::vector<QString> namesOf(const std::vector<OQSearchResultItem>& results)
{
    std::vector<QString> names;
    for (const OQSearchResultItem& result : results)
        names.push_back(result.name());
    return names;
}

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a\n1\n");
}

// A disk with a home folder, an S3 folder and an index of a few files.
struct LocalFixture : testing::Test {
    // Has to stay the first member: home and s3 are initialised from it, and members are
    // initialised in the order they are declared.
    QTemporaryDir disk;
    QString home = disk.filePath("home");
    QString s3 = disk.filePath("S3");
    std::vector<LocalSourceRow> rows;
    std::vector<QString> reports;

    LocalSearchEnvironment environment()
    {
        LocalSearchEnvironment environment;
        // The callbacks capture the fixture and copy rows at the time of the call, so a test can
        // change rows and see the effect at the next build.
        environment.fetchRows = [this](QString*) { return std::optional(rows); };
        environment.s3Folder = [this]() -> std::optional<QString> { return s3; };
        environment.homePath = home;
        environment.report = [this](const QString& text) { reports.push_back(text); };
        return environment;
    }
};

TEST_F(LocalFixture, TypedPathsAreAnsweredDirectlyAndLinksInTheS3Folder)
{
    touch(home + "/data.csv");
    touch(home + "/notes.txt");
    touch(home + "/plan.vornproj");
    QDir().mkpath(home + "/sales.parquet");
    touch(s3 + "/bucket/data.csv");
    // The index knows a file of the same name elsewhere, so the path of a hit tells whether the
    // disk or the index answered.
    rows = {{"data.csv", "/elsewhere/data.csv", false, 4.0}};
    FrameSourceSearchLocal local(environment());
    local.buildIndex();

    const auto direct = local.search(home + "/data.csv");
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].local()->path, home + "/data.csv") << "the index is not asked";
    // The highest weight there is, so no indexed hit can outrank a typed path. The range covers
    // the 8 characters of "data.csv".
    EXPECT_EQ(direct[0].matchResult().weight, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(direct[0].matchResult().matchedParts, (std::vector<FuzzyMatchedRange>{{0, 8}}));
    EXPECT_EQ(local.search(QUrl::fromLocalFile(home + "/data.csv").toString()).at(0).local()->path, home + "/data.csv");
    EXPECT_EQ(local.search("~/data.csv").at(0).local()->path, home + "/data.csv") << "the home folder is expanded";

    const auto folder = local.search(home + "/sales.parquet");
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_TRUE(folder[0].local()->isFolder);
    EXPECT_EQ(folder[0].local()->underlyingType, UsedSource::SourceFileType::ParquetPartitioned);
    const auto notes = local.search(home + "/notes.txt");
    ASSERT_EQ(notes.size(), 1u) << "a typed path is not filtered by type";
    EXPECT_FALSE(notes[0].local()->underlyingType.has_value());
    EXPECT_FALSE(notes[0].local()->isFlowFile);
    EXPECT_TRUE(local.search(home + "/plan.vornproj").at(0).local()->isFlowFile);

    const auto prefix = local.search(home + "/not");
    ASSERT_EQ(prefix.size(), 1u) << "a path not there offers what begins as typed";
    EXPECT_EQ(prefix[0].local()->name, "notes.txt");

    // The bucket becomes the first folder below the S3 folder.
    const auto link = local.search("s3://bucket/data.csv");
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0].local()->path, s3 + "/bucket/data.csv");
    EXPECT_TRUE(local.search("s3://bucket/missing.csv").empty()) << "and not the index either";
    EXPECT_TRUE(local.search("s3a://bucket/data.csv").empty());
    // Joined to the S3 folder, this path would lead to home/data.csv, which exists on the disk.
    // The empty answer therefore comes from the limit to that folder and not from a missing file.
    EXPECT_TRUE(local.search("s3://bucket/../../home/data.csv").empty()) << "a link stays inside the S3 folder";

    // It does not begin like a path, so the index is asked, and "data.csv" does not contain these
    // characters in order.
    EXPECT_EQ(namesOf(local.search("sales/data")), std::vector<QString>{}) << "a slash inside is an ordinary query";
    EXPECT_EQ(namesOf(local.search("data")), (std::vector<QString>{"data.csv"}));
}

TEST_F(LocalFixture, TheIndexIsASnapshotAndAFailedReadKeepsIt)
{
    rows = {{"orders.csv", "/d/orders.csv", false, 1.0}};
    bool fails = false;
    LocalSearchEnvironment environment = this->environment();
    // Fails on demand in the way a reader reports trouble: a text in problem and no rows. An empty
    // list would instead be a successful read that empties the index.
    environment.fetchRows = [&](QString* problem) -> std::optional<std::vector<LocalSourceRow>> {
        if (fails) {
            *problem = "the store is locked";
            return std::nullopt;
        }
        return rows;
    };
    FrameSourceSearchLocal local(environment);
    local.buildIndex();
    rows.push_back({"invoices.csv", "/d/invoices.csv", false, 1.0});
    EXPECT_TRUE(local.search("invoices").empty()) << "the table changed after the build";
    fails = true;
    // The failed read leaves the first index in place and is reported once, so "orders" is still
    // found.
    local.buildIndex();
    EXPECT_EQ(local.search("orders").size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(local.search("o").empty());
}

TEST(ExternalSearch, ListingsStillGatheredHoldTheRebuildsAndTheSpinnerSaysSo)
{
    // The second row has no table name. It stands for a database without tables and must not
    // become a hit.
    std::vector<ExternalTableRow> rows{{"Postgres", "orders", {{"database", "shop"}, {"schema", "public"}}},
        {"Postgres", QString(), {{"database", "empty"}}}};
    std::vector<bool> spinner;
    int fetches = 0;
    ExternalSearchEnvironment environment;
    environment.fetchRows = [&](QString*) {
        ++fetches;
        return std::optional(rows);
    };
    FrameSourceSearchExternal external(environment, [&](bool searching) { spinner.push_back(searching); });
    external.buildIndex();
    // Builds have to be finished before the test reads fetches or changes rows, because the fetch
    // callback refers to both.
    external.waitForBuilds();
    EXPECT_EQ(fetches, 1) << "built from the cached rows of earlier runs";
    EXPECT_EQ(namesOf(external.search("orders")), (std::vector<QString>{"orders"})) << "the placeholder is left out";

    rows.push_back({"Unknown kind", "invoices", {{"catalog", "AwsDataCatalog"}, {"database", "d"}}});
    // One entry for each account, empty while its listing is still being gathered. With one entry
    // unknown the spinner goes on and no fetch is made; once both are known a single rebuild
    // follows and the spinner goes off. The numbers need not match the rows.
    external.listingsChanged({5, std::nullopt});
    external.waitForBuilds();
    EXPECT_EQ(fetches, 1) << "one account's listing is not known yet";
    external.listingsChanged({5, 3});
    external.waitForBuilds();
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(spinner, (std::vector<bool>{true, false}));
    const auto invoices = external.search("invoices");
    ASSERT_EQ(invoices.size(), 1u);
    EXPECT_EQ(invoices[0].external()->externalTable.accountType, AccountType::aws);
    EXPECT_EQ(invoices[0].external()->identityKey, "aws|AwsDataCatalog|d|invoices");
    EXPECT_TRUE(external.search("i").empty());
}

struct SourceSearchFixture : testing::Test {
    // Declared before document, which is constructed from its services.
    test::RecordingEnvironment recording;
    Document document{recording.services()};
    std::vector<LocalSourceRow> rows{{"Sales 2024.csv", "/d/Sales 2024.csv", false, 10.0},
        {"sales-archive.parquet", "/d/sales-archive.parquet", true, std::nullopt}};
    std::vector<ExternalTableRow> tables{{"Postgres", "sales_orders", {{"database", "shop"}, {"schema", "public"}}}};

    // Fills in just the two fetch callbacks and leaves the other members of the environment as
    // they are by default.
    SourceSearchEnvironment environment()
    {
        SourceSearchEnvironment environment;
        environment.local.fetchRows = [this](QString*) { return std::optional(rows); };
        environment.external.fetchRows = [this](QString*) { return std::optional(tables); };
        return environment;
    }

    void addFrame(const std::string& name)
    {
        document.itemsManager()->addItem(
            {std::make_shared<DataFrame>(&document, test::flowFrame(name), std::nullopt)}, false);
    }
};

TEST_F(SourceSearchFixture, TheDocumentScopeFindsFramesAndChartsButNoFolders)
{
    addFrame("Sales 2024");
    // Space, hyphen and a doubled underscore fold to the same separator, so the three frames match
    // "sales_2024" equally well.
    addFrame("sales-2024");
    addFrame("Sales__2024");
    document.itemsManager()->addItem({DataFolder::make(&document, "sales_2024")}, false);
    const DocumentSearchSnapshot snapshot = documentSearchSnapshot(&document);
    EXPECT_EQ(snapshot.size(), 3u) << "the folder is no searched kind";
    EXPECT_EQ(namesOf(searchDocumentItems(snapshot, "sales_2024")),
        (std::vector<QString>{"Sales 2024", "sales-2024", "Sales__2024"}))
        << "equal weights keep the document's order";
    // A query of separators alone has nothing left to match once the trailing run is dropped. A
    // missing document gives an empty snapshot.
    EXPECT_TRUE(searchDocumentItems(snapshot, "___").empty());
    EXPECT_TRUE(searchDocumentItems(documentSearchSnapshot(nullptr), "sales").empty());
}

TEST_F(SourceSearchFixture, NothingIsFoundBeforeReadyOrBelowThreeCharacters)
{
    addFrame("sal");
    FrameSourceSearch search(environment());
    std::vector<SearchIndexState> states;
    // Connected before indexing starts, or the building state would be missed.
    QObject::connect(&search, &FrameSourceSearch::indexStateChanged, [&](SearchIndexState s) { states.push_back(s); });
    EXPECT_TRUE(search.search("sal", 50, documentSearchSnapshot(&document)).empty()) << "not started";
    search.startIndexing();
    // The second call finds the index already under way and must not start another build, which
    // would add a second building state.
    search.startIndexing();
    ASSERT_TRUE(test::processEventsUntil([&] { return search.indexState() == SearchIndexState::ready; }));
    EXPECT_EQ(states, (std::vector<SearchIndexState>{SearchIndexState::building, SearchIndexState::ready}))
        << "built once";
    search.waitForIndex();
    EXPECT_TRUE(search.search("sa", 50, documentSearchSnapshot(&document)).empty()) << "even an exact item name";
    // The frame comes first as a project item. The other three begin with "sal", so each scores 4
    // × 11 = 44, and the tie keeps the order of collection, files before tables.
    EXPECT_EQ(namesOf(search.search("sal", 50, documentSearchSnapshot(&document))),
        (std::vector<QString>{"sal", "Sales 2024.csv", "sales-archive.parquet", "sales_orders"}));
    // Invalidating goes back to the state before the start, where a search finds nothing until
    // indexing is started again.
    search.invalidate();
    EXPECT_EQ(search.indexState(), SearchIndexState::notStarted);
    EXPECT_TRUE(search.search("sal", 50, {}).empty());
}

TEST_F(SourceSearchFixture, AResetServiceMakesANewSearchFromTheNewRows)
{
    SourceSearchService service(environment());
    const auto first = service.shared();
    EXPECT_EQ(service.shared(), first);
    // Nobody calls startIndexing here: asking the service for the shared search is enough to get
    // it built.
    ASSERT_TRUE(test::processEventsUntil([&] { return first->indexState() == SearchIndexState::ready; }));
    // Added after the first index is ready, so only a new build can see it.
    rows.push_back({"invoices.csv", "/d/invoices.csv", false, 1.0});
    service.resetShared();
    EXPECT_EQ(first->indexState(), SearchIndexState::notStarted);
    // The caller still holds the old search, and after the reset it gives no results rather than
    // stale ones.
    EXPECT_TRUE(first->search("inv", 50, {}).empty()) << "the old search answers nothing";
    const auto second = service.shared();
    EXPECT_NE(second, first);
    ASSERT_TRUE(test::processEventsUntil([&] { return second->indexState() == SearchIndexState::ready; }));
    EXPECT_EQ(namesOf(second->search("inv", 50, {})), (std::vector<QString>{"invoices.csv"}));
}

} // namespace
} // namespace vorn
