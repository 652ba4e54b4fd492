/*
 * Checks the hits of the quick-open search: how rows become hits, which keys identify them, and
 * how they are ranked. A hit has an identity, used for equality and for dropping duplicates, and a
 * usage key, which has to come out the same for a search hit and for the source of a frame,
 * because past use is looked up by it. Small helpers build local, table and document item hits.
 * The ranking test at the end combines weight, name boost and usage.
 */
#include "VornTrevani/Search/FrameSourceSearch.h"
#include "VornTrevani/Search/OpenQuicklyResults.h"
#include "VornTrevani/Search/SourceUsageKeys.h"

#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The name is the last component of the path, as a row of the file index would have it.
OQSearchResultItem localHit(const QString& path, int64_t weight = 5)
{
    return {OpenQuicklyLocalSearchResult::fromRow(path.section(QLatin1Char('/'), -1), path, false, 10.0),
        FuzzySearchMatchResult{weight, {{0, 1}}}};
}

// Goes through the text form of the account type and externalSearchResult, so the identity key is
// made the way it is for a stored row.
OQSearchResultItem tableHit(const QString& table, AccountType type, std::map<QString, QString> data, int64_t weight = 5)
{
    ExternalTableRow row{rawValue(type), table, std::move(data)};
    return {externalSearchResult(row), FuzzySearchMatchResult{weight, {{0, 1}}}};
}

OQSearchResultItem itemHit(const Uuid& id, const QString& name, int64_t weight = 5)
{
    return {OpenQuicklyDocumentItemSearchResult{id, name, DocumentItemType::Frame}, FuzzySearchMatchResult{weight, {}}};
}

TEST(OpenQuicklyResults, IdentityKeysOfEachKindNameNoAccount)
{
    // Holds every field at once, so each expectation shows which ones a kind picks and in what
    // order. The host and port appear in none of the keys, and the schema only in the one for
    // Postgres.
    const std::map<QString, QString> everything{{"catalog", "AwsDataCatalog"}, {"database", "sales"},
        {"projectId", "p1"}, {"dataset", "d1"}, {"schema", "public"}, {"host", "h"}, {"port", "5432"}};
    EXPECT_EQ(OpenQuicklyExternalSearchResult::makeIdentityKey("t", AccountType::aws, everything), "aws|AwsDataCatalog|sales|t");
    EXPECT_EQ(OpenQuicklyExternalSearchResult::makeIdentityKey("t", AccountType::google, everything), "google|p1|d1|t");
    EXPECT_EQ(OpenQuicklyExternalSearchResult::makeIdentityKey("t", AccountType::clickHouse, everything), "clickhouse|sales|t");
    EXPECT_EQ(OpenQuicklyExternalSearchResult::makeIdentityKey("t", AccountType::motherDuck, everything), "motherduck|sales|t");
    EXPECT_EQ(OpenQuicklyExternalSearchResult::makeIdentityKey("t", AccountType::postgres, everything), "postgres|sales|public|t");
    EXPECT_EQ(OpenQuicklyExternalSearchResult::makeIdentityKey("t", AccountType::google, {{"dataset", "d"}}), "google||d|t")
        << "a missing field is empty and its separators stay";
}

TEST(OpenQuicklyResults, RowsWithoutNameOrKindStillBecomeHits)
{
    // An unknown kind falls back to aws. Its key keeps the places of the missing catalog and
    // database empty, which gives three bars in a row before the table name.
    const OpenQuicklyExternalSearchResult unnamed = externalSearchResult({QStringLiteral("Something Else"), std::nullopt, {}});
    EXPECT_EQ(unnamed.table, "Unknown table");
    EXPECT_EQ(unnamed.externalTable.accountType, AccountType::aws);
    EXPECT_EQ(unnamed.identityKey, "aws|||Unknown table");
    const OpenQuicklyLocalSearchResult noName = OpenQuicklyLocalSearchResult::fromRow({}, {}, false, std::nullopt);
    EXPECT_EQ(noName.name, "Name");
    EXPECT_EQ(noName.path, "/tmp");
}

// One path and what its extension should lead to: a data file type, a project file, or neither.
struct LocalKindCase {
    const char* name;
    QString path;
    bool isFolder;
    std::optional<UsedSource::SourceFileType> type;
    bool isFlowFile;
};

class LocalKind : public testing::TestWithParam<LocalKindCase> { };

TEST_P(LocalKind, TheExtensionSaysDataFileProjectOrNeither)
{
    const LocalKindCase& c = GetParam();
    // The size is left out because it plays no part in the classification. The folder flag does:
    // the same sales.parquet is partitioned as a folder and single as a file.
    const auto result = OpenQuicklyLocalSearchResult::fromRow(c.path.section('/', -1), c.path, c.isFolder, std::nullopt);
    EXPECT_EQ(result.underlyingType, c.type);
    EXPECT_EQ(result.isFlowFile, c.isFlowFile);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalKind,
    testing::Values(LocalKindCase{"ParquetFolder", "/d/sales.parquet", true, UsedSource::SourceFileType::ParquetPartitioned, false},
        LocalKindCase{"ParquetFile", "/d/sales.parquet", false, UsedSource::SourceFileType::ParquetSingle, false},
        LocalKindCase{"ProjectInCapitals", "/d/Plan.VORNPROJ", false, std::nullopt, true},
        LocalKindCase{"TsvReadsAsCsv", "/d/a.tsv", false, UsedSource::SourceFileType::CSV, false},
        LocalKindCase{"PlainFolder", "/d/data", true, std::nullopt, false},
        LocalKindCase{"ArrowIsNoOpenQuicklyDataType", "/d/a.arrow", false, std::nullopt, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(OpenQuicklyResults, EqualityIsIdentityNotTheMatch)
{
    EXPECT_EQ(localHit("/a/b.csv", 3), localHit("/a/b.csv", 9));
    EXPECT_NE(localHit("/a/b.csv"), localHit("/a/B.csv")) << "paths differing in case are two files";
    const Uuid id = Uuid::random();
    EXPECT_EQ(itemHit(id, "x", 1), itemHit(id, "renamed", 2));
    EXPECT_NE(tableHit("b.csv", AccountType::aws, {}), localHit("b.csv")) << "a table is never a file";
    // Equal hits have to hash alike or a hash container would keep both, so the weight must stay
    // out of the hash as it stays out of equality.
    EXPECT_EQ(qHash(localHit("/a/b.csv", 3)), qHash(localHit("/a/b.csv", 9)));
}

TEST(OpenQuicklyResults, UsageKeysOfHitsAndOfFrameSourcesAgree)
{
    EXPECT_EQ(localHit("/Users/a/data.csv").usageIdentityKey(), "local|/Users/a/data.csv");
    EXPECT_EQ(usageIdentityKey(AnyFlowSource(LocalFlowSource(FileUrl("/Users/a/data.csv")))), "local|/Users/a/data.csv");
    // The account is a random id, and the host, port and SSL mode are given as well. None of them
    // reaches the key, so the same table opened through another account shares its usage.
    const auto postgres = AnyFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, "prefer", "sales", "public", "orders"));
    EXPECT_EQ(usageIdentityKey(postgres), "external|postgres|sales|public|orders");
    // This is the agreement that matters: a key built from a search row equals the key built from
    // the frame source.
    EXPECT_EQ(tableHit("orders", AccountType::postgres, {{"database", "sales"}, {"schema", "public"}}).usageIdentityKey(),
        *usageIdentityKey(postgres));
    EXPECT_EQ(usageIdentityKey(AnyFlowSource(MotherDuckFlowSource(Uuid::random(), "db", "any", "orders"))),
        "external|motherduck|db|orders")
        << "whatever its schema";
    EXPECT_EQ(usageIdentityKey(AnyFlowSource(AthenaFlowSource(Uuid::random(), 1, "r", "c|x", "d", "t"))),
        "external|aws|c|x|d|t")
        << "a bar inside a component is taken as it is";
    EXPECT_EQ(usageIdentityKey(AnyFlowSource(BigQueryFlowSource(Uuid::random(), "p", "d", "t"))), "external|google|p|d|t");
    EXPECT_EQ(usageIdentityKey(AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "h", 8123, false, "db", "t"))),
        "external|clickhouse|db|t");
    // Written in lower case here and expected in upper case, so the key does not depend on how the
    // id was typed.
    const Uuid id = *Uuid::fromString("0f6bd3a2-57e4-4ac7-9a4b-3a0a36c3c6b1");
    EXPECT_EQ(itemHit(id, "x").usageIdentityKey(), "item|0F6BD3A2-57E4-4AC7-9A4B-3A0A36C3C6B1");
}

// The factor a name earns for a query: 4 when the name begins with it, 2 when a later word does,
// and 1 otherwise.
struct BoostCase {
    const char* name;
    QString text;
    QString query;
    double boost;
};

class NameBoost : public testing::TestWithParam<BoostCase> { };

TEST_P(NameBoost, BeginningOfTheNameOrOfALaterWord)
{
    EXPECT_EQ(FrameSourceSearch::nameBoost(GetParam().text, GetParam().query), GetParam().boost);
}

// "202" begins the second word of "Sales 2024.csv" and gives 2, while "ale" lies inside a word and
// gives 1. Accents are ignored here, unlike in the fuzzy matcher, so "ete" begins an accented
// name. An empty query gives 1 and changes no ranking.
INSTANTIATE_TEST_SUITE_P(Cases, NameBoost,
    testing::Values(BoostCase{"Prefix", "Sales 2024.csv", "sal", 4}, BoostCase{"LaterWord", "Sales 2024.csv", "202", 2},
        BoostCase{"Inside", "Sales 2024.csv", "ale", 1}, BoostCase{"OneWordOnly", "sales", "ale", 1},
        BoostCase{"OneWordPrefix", "sales", "sal", 4}, BoostCase{"Diacritics", "\u00C9t\u00E9 report", "ete", 4},
        BoostCase{"Empty", "sales", "", 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Ranking, ProjectItemsLeadUsageMultipliesAndDuplicatesGo)
{
    const Uuid id = Uuid::random();
    // Five hits, the last one repeating the path of the second with a lower weight. The item has
    // the lowest weight and a name that does not begin with the query, so only its kind can bring
    // it to the front.
    std::vector<OQSearchResultItem> results{itemHit(id, "zz frame", 1), localHit("/x/sales.csv", 20),
        localHit("/x/old_sales.csv", 11), tableHit("sales", AccountType::postgres, {{"database", "d"}, {"schema", "s"}}, 20),
        localHit("/x/sales.csv", 1)};
    // Usage is looked up by the usage key. Without this entry old_sales.csv would score 2 × 11 =
    // 22 and come last.
    QHash<QString, double> usage{{"local|/x/old_sales.csv", 10.0}};
    const auto ranked = FrameSourceSearch::rankResults(results, "sal", 50, usage);
    ASSERT_EQ(ranked.size(), 4u) << "the second hit of sales.csv is dropped";
    EXPECT_EQ(ranked[0].kind(), OQSearchResultItem::Kind::documentItem) << "however low its weight";
    // sales.csv 4×20 = 80 and the table 4×20 = 80 tie (collection order);
    // old_sales.csv: boost 2 (later word) × 11 × (1 + min(10, 3)) = 88.
    EXPECT_EQ(ranked[1].local()->path, "/x/old_sales.csv");
    EXPECT_EQ(ranked[2].local()->path, "/x/sales.csv");
    EXPECT_EQ(ranked[3].kind(), OQSearchResultItem::Kind::external);
    // The limit counts the hits returned, document items included.
    EXPECT_EQ(FrameSourceSearch::rankResults(results, "sal", 2, {}).size(), 2u);
}

} // namespace
} // namespace vorn
