// The AWS connectors against the fake AWS services (S3, STS and Athena on
// one port, every signature checked): credential checks, the catalog
// listings with their orders, frames over Athena tables with every step
// kind, the row limit and projection pushed into Athena's query, a cancelled
// query stopped on the service, and no key in any text.

#include "ComputedStepCases.h"
#include "RemoteTestSupport.h"

#include "Support/StepCases.h"

#include "CVornCore/Connectors/AWSConnection.h"
#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Records/CAthenaFlowSource.h"

#include <filesystem>

#include <nlohmann/json.hpp>

using namespace cvorn;
using namespace cvorn::testing;
using namespace vorntest;

namespace {

const char* const region = "eu-west-1";
// Refusal tests sign with this secret, and expectNoKey searches for it as well, so an error must
// not echo even a secret that was rejected.
const char* const wrongSecret = "Wrong/Secret+Key-00aa11";

// [[name, type], …]: a list of pairs (a braced list of them would become an object).
nlohmann::ordered_json columnList(std::initializer_list<std::pair<const char*, const char*>> columns)
{
    // The explicit arrays keep a single pair nested: {{"day", "date"}} gives [["day","date"]],
    // where plain braces would give {"day":"date"}.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [name, type] : columns)
        list.push_back(nlohmann::ordered_json::array({name, type}));
    return list;
}

// Builds the world the fake serves; SetUpTestSuite passes it on as text. It must be ordered_json,
// which keeps insertion order: the plain json type sorts its keys, which would put big before
// people and break the order the catalog test expects.
nlohmann::ordered_json fakeConfiguration()
{
    nlohmann::ordered_json people = nlohmann::ordered_json::array();
    for (const Row& row : peopleRows) {
        // The text NULL in peopleRows stands for a missing value and becomes a JSON null, so these
        // rows cannot hold the literal word NULL as text.
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (const std::string& cell : row)
            cells.push_back(cell == "NULL" ? nlohmann::ordered_json() : nlohmann::ordered_json(cell));
        people.push_back(cells);
    }
    const nlohmann::ordered_json computed = computedRowsJson();
    // With a pageSize of 1000, 2500 rows take more than two pages, so a reader that stops early
    // comes up short. The braces are harmless here: two plain strings make the array ["1", "row
    // 1"], since only a list of string-led pairs turns into an object.
    nlohmann::ordered_json big = nlohmann::ordered_json::array();
    for (int i = 1; i <= 2500; ++i)
        big.push_back({std::to_string(i), "row " + std::to_string(i)});
    // Several names here steer single tests. Creating the table "refused" fails and creating
    // "slow_create" takes long enough to be cancelled, while "endless" is a slow table to read.
    // The exports database starts empty and is filled by the export tests. Renaming an entry means
    // renaming it in the test that uses it.
    return {
        {"buckets",
            {{{"name", "athena-results-eu"}, {"region", "eu-west-1"}, {"listed", true}},
                {{"name", "data-us"}, {"region", "us-east-1"}, {"listed", false}},
                {{"name", "Athena-Query-Out"}, {"region", "eu-west-1"}, {"listed", false}},
                {{"name", "athena-us"}, {"region", "us-east-1"}, {"listed", true}},
                {{"name", "logs-eu"}, {"region", "eu-west-1"}, {"listed", true}}}},
        {"workgroups", {"primary", "analysts", "etl"}},
        {"pageSize", 1000},
        {"refusedTables", {"refused"}},
        {"slowTables", {"slow_create"}},
        {"catalogs",
            {{"AwsDataCatalog",
                 {{"shop",
                      {{"people",
                           {{"columns", columnList({{"id", "int"}, {"name", "string"}, {"city", "varchar(20)"},
                                            {"amount", "decimal(3,1)"}})},
                               {"partitions", columnList({{"day", "date"}})}, {"rows", people}}},
                          {"computed",
                              {{"columns", columnList({{"id", "int"}, {"name", "string"}, {"n", "bigint"}, {"day", "date"}, {"f", "double"}})},
                                  {"rows", computed}}},
                          {"big", {{"columns", columnList({{"id", "bigint"}, {"label", "string"}})}, {"rows", big}}},
                          {"endless", {{"columns", columnList({{"n", "bigint"}})}, {"rows", nlohmann::ordered_json::array()}, {"slow", true}}},
                          {"odd \"name\"; DROP", {{"columns", columnList({{"col \"1\"", "int"}})}, {"rows", {{"7"}}}}}}},
                     {"exports", nlohmann::ordered_json::object()},
                     {"weblogs", {{"hits", {{"columns", columnList({{"url", "string"}})}, {"rows", nlohmann::ordered_json::array()}}}}}}},
                {"lake", {{"raw", {{"events", {{"columns", columnList({{"id", "bigint"}})}, {"rows", nlohmann::ordered_json::array()}}}}}}}}},
    };
}

// One fake server lives for the whole suite, while the engine and exporter are new for each test.
// Logs, stored objects and created tables therefore pile up from test to test. For that reason the
// cancel tests compare counts before and after, and each export test uses table names and folders
// of its own.
class Athena : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<AwsFakeServer>(fakeConfiguration().dump()); }
    static void TearDownTestSuite() { s_server.reset(); }

    // Dereferences s_server without a check, so it may be called only between SetUpTestSuite and
    // TearDownTestSuite.
    [[nodiscard]] static const AwsFakeServer& server() { return *s_server; }
    // The first three addresses are the AWS ones and are all the same, because the fake answers
    // every service on one port. The other five stay empty, as these tests contact no other cloud.
    [[nodiscard]] static CCloudEndpoints endpoints()
    {
        const std::string url = server().url();
        return {url, url, url, {}, {}, {}, {}, {}};
    }
    // The map key is the account and the region together, so good keys filed under another region
    // are not found for a frame in eu-west-1. Pass wrongSecret to get an entry that is found but
    // whose signature the fake rejects.
    [[nodiscard]] static CExternalCredentials credentials(const std::string& secret = AwsFakeServer::secretKey)
    {
        CExternalCredentials credentials;
        credentials.awsCredentialsMap[{AwsFakeServer::account, region}]
            = {AwsFakeServer::accessKeyId, secret, "", "s3://athena-results-eu/out/", "primary"};
        credentials.endpoints = endpoints();
        return credentials;
    }
    // The id names the frame and, with the prefix "S-", its source too, so frames with different
    // ids also have different sources.
    [[nodiscard]] static CFlowDataFramePtr athenaFrame(const std::string& table, std::vector<CAnyTransform> steps = {},
        const std::string& id = frameIdA)
    {
        return frameOver(
            CAnyFlowSource(CAthenaFlowSource("S-" + id, AwsFakeServer::account, region, "AwsDataCatalog", "shop", table)),
            std::move(steps), id);
    }
    // How many queries the fake was asked to stop so far.
    [[nodiscard]] static size_t stopsSoFar() { return occurrences(server().queriesLog(), "\"stopped\""); }
    // Searches for both secrets whichever one the caller used. The access key id is not searched
    // for, so a text may contain it.
    static void expectNoKey(const std::string& text, const std::string& where)
    {
        for (const std::string secret : {AwsFakeServer::secretKey, wrongSecret})
            EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr(secret))) << where;
    }

    // The target database is fixed to exports. A test that needs a table in another database, such
    // as the one that hits an existing table in shop, has to build its own config.
    [[nodiscard]] static CAthenaExportConfig exportTo(const std::string& table, const std::string& location,
        CAnyFormatConfig format = CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::snappy, {})))
    {
        return CAthenaExportConfig(AwsFakeServer::account, region, "AwsDataCatalog", "exports", table, location, std::move(format));
    }
    // The names of the objects below `folder` of the results bucket.
    [[nodiscard]] static std::vector<std::string> objectsIn(const std::string& folder)
    {
        // A folder that does not exist sets error and skips the loop, so an empty result means
        // either no folder or no files in it. Names are relative with forward slashes, and sorted
        // because directory iteration has no fixed order; this lets tests compare the list
        // directly.
        std::vector<std::string> names;
        const std::filesystem::path root = server().objectFile("athena-results-eu", folder);
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); ++it) {
            if (it->is_regular_file())
                names.push_back(std::filesystem::relative(it->path(), root).generic_string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The exporter keeps a pointer to the engine, so the engine must be declared first: members
    // are built in this order and destroyed in reverse, and the engine outlives its user.
    CPreviewEngine engine{"", "", serviceConnectors()};
    CExportEngine exporter{&engine};
    static inline std::unique_ptr<AwsFakeServer> s_server;
};

// The fake evaluates the query it is sent over the same rows, with the
// rules of Athena's SQL for NULL and text; the rows and types must be DuckDB's.
TEST_F(Athena, StepsTheServiceComputesGiveWhatDuckDBGives)
{
    // The fake's query log is JSON text, so each double quote of the SQL appears there with a
    // backslash before it. The raw strings matched against the log in this file contain those
    // backslashes for that reason.
    expectComputedAsDuckDB(
        engine, [&](std::vector<CAnyTransform> steps) { return athenaFrame("computed", std::move(steps)); }, credentials(),
        [&] { return server().queriesLog(); }, R"(\"AwsDataCatalog\".\"shop\".\"computed\")", &ComputedStepCase::bound);
}

// Values reach Athena as execution parameters for "?", in the order they
// stand, each the text of one literal.
TEST_F(Athena, AComputedFilterPassesItsValuesAsParameters)
{
    // The expected query shows how the rules translate: operator 6 becomes IN, 8 becomes BETWEEN
    // and 0 becomes equality. Dates are given in days since 1970-01-01, so 19358 is 2023-01-01 and
    // 19722, which is 364 days later, is 2023-12-31.
    const auto frame = athenaFrame("computed",
        {CAnyTransform(CFilterTransform({rule("name", 6, {text("it's \"x\""), text("BOB")}),
            rule("day", 8, {CAnyDBValue::DATE(19358), CAnyDBValue::DATE(19722)}), rule("day.year", 0, {integer(2023)})})),
            CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    // The row found lies exactly on the upper date bound, so this also checks that BETWEEN
    // includes its ends.
    EXPECT_EQ(preview(engine, *frame, credentials()), (Table{{"id", "name", "n", "day", "f"}, {{"3", "BOB", "NULL", "2023-12-31", "NULL"}}}));
    // The pattern ends after LIMIT, which leaves the default preview limit out of the check. The
    // question marks count two, two and one, matching the five parameters below.
    EXPECT_THAT(server().queriesLog(), ::testing::HasSubstr(R"(FROM \"AwsDataCatalog\".\"shop\".\"computed\" WHERE ((\"name\" IN (?, ?))) AND ((\"day\" BETWEEN ? AND ?)) AND (year(\"day\") = ?) ORDER BY \"id\" DESC NULLS LAST LIMIT )"));
    // Each parameter is written as a SQL literal: the apostrophe in it's is doubled, dates get the
    // DATE prefix and the integer stays bare. The backslashes before x come from the log's JSON,
    // not from the literal.
    EXPECT_THAT(readFile(server().file("parameters.log")),
        ::testing::HasSubstr(R"(["'it''s \"x\"'","'BOB'","DATE '2023-01-01'","DATE '2023-12-31'","2023"])"));
}

TEST_F(Athena, ValidationNamesTheAccountOnlyForGoodKeys)
{
    const auto good = AWSConnection::ValidateAWSCredentials(AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, endpoints());
    ASSERT_TRUE(good.isSuccess()) << good.getError().message;
    EXPECT_EQ(good.getValue().accountId, AwsFakeServer::account);
    EXPECT_EQ(good.getValue().resourceName, AwsFakeServer::arn);

    const auto wrongSecretKey = AWSConnection::ValidateAWSCredentials(AwsFakeServer::accessKeyId, wrongSecret, endpoints());
    ASSERT_FALSE(wrongSecretKey.isSuccess());
    EXPECT_EQ(wrongSecretKey.getError().code, errorcode::credentialsKeysRejected) << wrongSecretKey.getError().message;
    expectNoKey(everyText(wrongSecretKey.getError()), "wrong secret");

    // An unknown key id must give the same code as a wrong secret for a known id.
    const auto unknownKey = AWSConnection::ValidateAWSCredentials("AKIDUNKNOWN", wrongSecret, endpoints());
    ASSERT_FALSE(unknownKey.isSuccess());
    EXPECT_EQ(unknownKey.getError().code, errorcode::credentialsKeysRejected);

    // Only the third address is filled, and it points at a loopback port where no service is
    // expected. A service that cannot be reached must be told apart from keys that were rejected.
    const auto unreachable = AWSConnection::ValidateAWSCredentials(AwsFakeServer::accessKeyId, AwsFakeServer::secretKey,
        {"", "", "http://127.0.0.1:1", {}, {}, {}, {}, {}});
    ASSERT_FALSE(unreachable.isSuccess());
    EXPECT_EQ(unreachable.getError().code, errorcode::connectionFailed);
}

TEST_F(Athena, CatalogListsRegionsWorkgroupsBucketsAndTablesInTheServicesOrder)
{
    const auto regions = AWSConnection::DiscoverResourceRegions(AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, "", endpoints());
    ASSERT_TRUE(regions.isSuccess()) << regions.getError().message;
    // The configured buckets lie in these two regions, and each region is expected once however
    // many buckets share it.
    EXPECT_EQ(regions.getValue(), (std::vector<std::string>{"eu-west-1", "us-east-1"}));

    // Three workgroups over pages of two.
    const auto workgroups
        = AWSConnection::ListAthenaWorkGroups(AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, "", region, endpoints());
    ASSERT_TRUE(workgroups.isSuccess()) << workgroups.getError().message;
    EXPECT_EQ(workgroups.getValue(), (std::vector<std::string>{"primary", "analysts", "etl"}));

    const auto buckets = AWSConnection::ListLikelyAthenaOutputBuckets(
        AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, "", region, endpoints());
    ASSERT_TRUE(buckets.isSuccess()) << buckets.getError().message;
    // Both expected buckets lie in the requested region and have "athena" in their name, in either
    // letter case. Of the others, athena-us is in the wrong region, logs-eu has the wrong name and
    // data-us fails on both. The listed flag differs between the two matches, so it must not
    // decide the result.
    EXPECT_EQ(buckets.getValue(), (std::vector<std::string>{"athena-results-eu", "Athena-Query-Out"}));

    const auto tables = AWSConnection::ListAthenaTables(AwsFakeServer::accessKeyId, AwsFakeServer::secretKey, "", region,
        "s3://athena-results-eu/out/", "primary", endpoints());
    ASSERT_TRUE(tables.isSuccess()) << tables.getError().message;
    std::vector<std::string> names;
    for (const CAthenaTableResult& table : tables.getValue()) {
        EXPECT_EQ(table.region, region);
        names.push_back(table.catalog + "/" + table.database + "/" + table.table);
    }
    // A superset is asked for, not equality, because export tests that ran earlier on the shared
    // server may have added tables to the exports database.
    EXPECT_THAT(names,
        ::testing::IsSupersetOf({"AwsDataCatalog/shop/people", "AwsDataCatalog/shop/big", "AwsDataCatalog/weblogs/hits",
            "lake/raw/events"}));
    // Gives the position of a name, or the size of the list when it is absent. The superset check
    // above does not end the test, so a missing name would be compared as if it came last.
    const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // This is the order of the configuration, not the alphabet, which would put big before people.
    EXPECT_LT(at("AwsDataCatalog/shop/people"), at("AwsDataCatalog/shop/big"));
    EXPECT_LT(at("AwsDataCatalog/shop/big"), at("AwsDataCatalog/weblogs/hits"));
    EXPECT_LT(at("AwsDataCatalog/weblogs/hits"), at("lake/raw/events"));

    const auto refused = AWSConnection::ListAthenaWorkGroups(AwsFakeServer::accessKeyId, wrongSecret, "", region, endpoints());
    ASSERT_FALSE(refused.isSuccess());
    EXPECT_EQ(refused.getError().code, errorcode::credentialsKeysRejected) << refused.getError().message;
    expectNoKey(everyText(refused.getError()), "refused listing");
}

TEST_F(Athena, EveryStepKindGivesWhatItGivesOnALocalFile)
{
    // Fatal on purpose: if the bare table does not read correctly, the step cases below would all
    // fail without saying anything more.
    ASSERT_EQ(preview(engine, *athenaFrame("people"), credentials()), (Table{peopleColumns, peopleRows}));
    const auto schema = valueOrThrow(engine.getSchema(*athenaFrame("people"), credentials()));
    std::vector<std::string> types;
    for (const auto& item : schema->items())
        types.push_back(item.originalTypeName());
    // Both string and varchar(20) arrive as VARCHAR. The fifth type belongs to day, which is
    // configured as a partition column and must follow the four ordinary ones.
    EXPECT_EQ(types, (std::vector<std::string>{"INTEGER", "VARCHAR", "VARCHAR", "DECIMAL(3,1)", "DATE"}));
    for (const auto& testCase : stepCases()) {
        SCOPED_TRACE(testCase.name);
        // An exception would end the whole test. Catching it here records the failure under the
        // case's trace name and lets the remaining cases run.
        try {
            EXPECT_EQ(preview(engine, *athenaFrame("people", testCase.steps), credentials()), testCase.expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
}

TEST_F(Athena, ResultPagesAreReadToTheEndAndNamesAreQuoted)
{
    // Sorting must be by number: compared as text, "999" would come before "2500".
    const Table all = preview(engine, *athenaFrame("big", {CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))}),
        credentials(), 3);
    EXPECT_EQ(all, (Table{{"id", "label"}, {{"2500", "row 2500"}, {"2499", "row 2499"}, {"2498", "row 2498"}}}));
    // The shape needs the full row count, so a count taken from the first page of 1000 alone would
    // be wrong.
    EXPECT_EQ(valueOrThrow(engine.getFrameShape(*athenaFrame("big"), credentials())).nRows, 2500);
    EXPECT_EQ(preview(engine, *athenaFrame("odd \"name\"; DROP"), credentials()), (Table{{"col \"1\""}, {{"7"}}}));
    // Every quote inside a name is doubled, so col "1" is sent as "col ""1""", and the semicolon
    // and DROP stay part of the quoted table name. The log then adds its backslashes.
    EXPECT_THAT(server().queriesLog(),
        ::testing::HasSubstr(R"(SELECT \"col \"\"1\"\"\" FROM \"AwsDataCatalog\".\"shop\".\"odd \"\"name\"\"; DROP\")"));
}

TEST_F(Athena, APreviewPushesItsLimitAndColumnsIntoTheQuery)
{
    // Only the number of rows is compared, because without a sort the query promises no order.
    EXPECT_EQ(preview(engine, *athenaFrame("big", {CAnyTransform(CKeepColumnsTransform({"label"}))}), credentials(), 5).rows.size(),
        5u);
    EXPECT_THAT(server().queriesLog(), ::testing::HasSubstr(R"(SELECT \"label\" FROM \"AwsDataCatalog\".\"shop\".\"big\" LIMIT 5)"));
}

TEST_F(Athena, FailuresSayWhatWentWrongAndHoldNoKey)
{
    const CError missing = previewError(engine, *athenaFrame("nothing"), credentials());
    EXPECT_EQ(missing.code, errorcode::connectionTableNotFound) << missing.message;

    const CError refused = previewError(engine, *athenaFrame("people"), credentials(wrongSecret));
    EXPECT_EQ(refused.code, errorcode::credentialsKeysRejected) << refused.message;
    expectNoKey(everyText(refused), "refused preview");

    // The entry is the good one filed under another region, so the failure can only come from the
    // lookup and not from the keys. The temporary map lives to the end of the assignment, long
    // enough for the entry to be copied.
    CExternalCredentials otherAccount = credentials();
    otherAccount.awsCredentialsMap.clear();
    otherAccount.awsCredentialsMap[{AwsFakeServer::account, "us-east-1"}] = credentials().awsCredentialsMap.begin()->second;
    const CError noAccount = previewError(engine, *athenaFrame("people"), otherAccount);
    EXPECT_EQ(noAccount.code, errorcode::credentialsAccountMissing) << noAccount.message;

    // The log covers every request since the suite started, so this looks at the tests that ran
    // before as well.
    expectNoKey(server().requestsLog(), "the fake's request log");
}

TEST_F(Athena, CancellingALongQueryStopsItOnTheService)
{
    const auto frame = athenaFrame("endless");
    // Found text stays in the log for good, so this signal works only while no other test queries
    // the endless table.
    const auto startedOn = [&] { return server().queriesLog().find("endless") != std::string::npos; };
    // Earlier tests may already have stopped queries, so only a rise above this count shows that
    // this cancel reached the service.
    const size_t stopsBefore = stopsSoFar();
    const auto stopped = [&] { return stopsSoFar() > stopsBefore; };
    const CError error = cancelOnceStarted([&] { return engine.previewFrame(*frame, 10, credentials()).getError(); }, startedOn,
        [&] { engine.CancelTasksForFrame(frame->id()); }, [&] { return !stopped(); });
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message;
}

TEST_F(Athena, AnExportWritesItsFilesToS3ThenDeclaresTheTable)
{
    const auto source = athenaFrame("people", {CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    // The location is given without a closing slash, yet the declared LOCATION below must end in
    // one. The CSV test passes it with the slash.
    ASSERT_TRUE(valueOrThrow(exporter.exportFrame(*source, exportTo("people_copy", "s3://athena-results-eu/exports/people"),
        credentials())));
    EXPECT_EQ(objectsIn("exports/people"), (std::vector<std::string>{"data.parquet"}));
    // Reads the stored object straight from the fake's disk as a local file, which checks its
    // content without going through Athena. The comparison includes row order, so the descending
    // sort must have reached the file.
    const Table written = preview(engine, *localFrame(server().objectFile("athena-results-eu", "exports/people/data.parquet")),
        credentials());
    EXPECT_EQ(written, preview(engine, *source, credentials()));
    // Table creation quotes names with backticks, unlike the double quotes of the SELECT queries.
    // The varchar(20) column is declared as string, and the source's partition column day becomes
    // an ordinary last column.
    EXPECT_THAT(server().queriesLog(),
        ::testing::HasSubstr(R"(CREATE EXTERNAL TABLE `exports`.`people_copy` (`id` int, `name` string, `city` string, )"
                             R"(`amount` decimal(3,1), `day` date) STORED AS PARQUET )"
                             R"(LOCATION 's3://athena-results-eu/exports/people/')"));
    // The table is Athena's now: its columns come back from the catalog.
    const auto schema = valueOrThrow(engine.getSchema(
        *frameOver(CAnyFlowSource(CAthenaFlowSource("S", AwsFakeServer::account, region, "AwsDataCatalog", "exports", "people_copy"))),
        credentials()));
    EXPECT_EQ(schema->items().size(), 5u);
}

TEST_F(Athena, ACsvExportKeepsDatesAsText)
{
    const CommaSeparatedValuesFormatConfig csv(CCSVDelimiterCode::comma, CCompressionCode::none, true);
    ASSERT_TRUE(valueOrThrow(exporter.exportFrame(*athenaFrame("people"),
        exportTo("people_csv", "s3://athena-results-eu/exports/csv/", CAnyFormatConfig(csv)), credentials())));
    EXPECT_EQ(objectsIn("exports/csv"), (std::vector<std::string>{"data.csv"}));
    // The blanks around Paris must survive, so values are written without trimming.
    EXPECT_THAT(readFile(server().objectFile("athena-results-eu", "exports/csv/data.csv")),
        ::testing::HasSubstr("1,alice smith, Paris ,10.5,2024-01-15"));
    // The Parquet export declares the same column as date; for CSV it has to be string. The table
    // property below makes Athena skip the file's header line.
    EXPECT_THAT(server().queriesLog(), ::testing::HasSubstr("`day` string) ROW FORMAT SERDE"));
    EXPECT_THAT(server().queriesLog(), ::testing::HasSubstr("TBLPROPERTIES ('skip.header.line.count' = '1')"));
}

TEST_F(Athena, AnExportNeverReplacesATableOrLeavesFilesBehind)
{
    // The table big already exists in shop. The export must fail on that and leave nothing in the
    // folder.
    const CError exists = exporter.exportFrame(*athenaFrame("people"), CAthenaExportConfig(AwsFakeServer::account, region,
        "AwsDataCatalog", "shop", "big", "s3://athena-results-eu/exports/big/", CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::snappy, {}))),
        credentials()).getError();
    EXPECT_EQ(exists.code, errorcode::exportTableExists) << exists.message;
    EXPECT_TRUE(objectsIn("exports/big").empty());

    // This export has to succeed, since its file is what occupies the folder. The next one uses a
    // new table name, so only the location can be the reason for its failure.
    ASSERT_TRUE(valueOrThrow(exporter.exportFrame(*athenaFrame("people"),
        exportTo("first", "s3://athena-results-eu/exports/taken/"), credentials())));
    const CError taken = exporter.exportFrame(*athenaFrame("people"),
        exportTo("second", "s3://athena-results-eu/exports/taken/"), credentials()).getError();
    EXPECT_EQ(taken.code, errorcode::exportLocationNotEmpty) << taken.message;

    // Athena refuses the table after the files were uploaded: they are deleted again.
    const CError refused = exporter.exportFrame(*athenaFrame("people"),
        exportTo("refused", "s3://athena-results-eu/exports/refused/"), credentials()).getError();
    EXPECT_EQ(refused.code, errorcode::connectionQueryFailed) << refused.message;
    EXPECT_THAT(refused.message, ::testing::HasSubstr("is refused"));
    EXPECT_TRUE(objectsIn("exports/refused").empty());
    expectNoKey(everyText(refused), "refused export");

    const CError notS3 = exporter.exportFrame(*athenaFrame("people"),
        exportTo("elsewhere", "/tmp/exports/"), credentials()).getError();
    EXPECT_EQ(notS3.code, errorcode::exportFailed) << notS3.message;
}

TEST_F(Athena, ACancelledExportStopsTheQueryAndDeletesItsFiles)
{
    const auto frame = athenaFrame("people", {}, frameIdC);
    // Cancelling waits until the CREATE statement is in the log. By then the files have been
    // uploaded, so the empty folder checked at the end shows that they were deleted.
    const auto creating = [&] { return server().queriesLog().find("slow_create") != std::string::npos; };
    const size_t stopsBefore = stopsSoFar();
    const auto stopped = [&] { return stopsSoFar() > stopsBefore; };
    const CError error = cancelOnceStarted(
        [&] { return exporter.exportFrame(*frame, exportTo("slow_create", "s3://athena-results-eu/exports/slow/"), credentials()).getError(); },
        creating, [&] { exporter.CancelExportForFrame(frame->id()); }, [&] { return !stopped(); });
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message;
    EXPECT_TRUE(objectsIn("exports/slow").empty());
}

} // namespace
