// Frames over BigQuery tables against the fake Google services: every step
// kind, the types of the JSON answers, the row limit and the columns pushed
// into the query, result pages read to the end, a cancelled job cancelled on
// the service, and refusals that hold no secret.

#include "ComputedStepCases.h"
#include "RemoteTestSupport.h"

#include "Support/StepCases.h"

#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Records/CBigQueryFlowSource.h"

#include <filesystem>

#include <nlohmann/json.hpp>

using namespace cvorn;
using namespace cvorn::testing;
using namespace vorntest;

namespace {

// Returns the configuration as text. Under "data" each table is keyed by its full name,
// project.dataset.table, with its fields and rows; "failLoads" and "slowLoads" name the export
// targets whose load job fails or runs long enough to be cancelled.
std::string fakeConfiguration()
{
    nlohmann::ordered_json people = nlohmann::ordered_json::array();
    for (const Row& row : peopleRows) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (const std::string& cell : row)
            cells.push_back(cell == "NULL" ? nlohmann::ordered_json() : nlohmann::ordered_json(cell));
        people.push_back(cells);
    }
    const auto field = [](const char* name, const char* type) {
        return nlohmann::ordered_json{{"name", name}, {"type", type}, {"mode", "NULLABLE"}};
    };
    nlohmann::ordered_json config = {{"organizations", nlohmann::ordered_json::array()},
        {"projects", nlohmann::ordered_json::array()}, {"buckets", nlohmann::ordered_json::object()},
        {"datasets", {{"alpha-1", nlohmann::ordered_json::array()}}}, {"failLoads", {"refused"}},
        {"slowLoads", {"slow_load"}}};
    config["data"]["alpha-1.sales.people"] = {{"fields",
        {field("id", "INTEGER"), field("name", "STRING"), field("city", "STRING"), field("amount", "FLOAT"),
            field("day", "DATE")}},
        {"rows", people}};
    // The service sends a TIMESTAMP as microseconds since 1970 in UTC: 1709214330250000 is
    // 2024-02-29 13:45:30.25. The second row is null in all but the flag, to check nulls of the
    // three time types.
    config["data"]["alpha-1.sales.types"] = {
        {"fields", {field("at", "TIMESTAMP"), field("flag", "BOOLEAN"), field("clock", "TIME"), field("local", "DATETIME")}},
        {"rows", {{"1709214330250000", "true", "13:45:30.5", "2024-02-29T13:45:30"}, {nullptr, "false", nullptr, nullptr}}}};
    const nlohmann::ordered_json computed = computedRowsJson();
    config["data"]["alpha-1.sales.computed"] = {{"fields",
        {field("id", "INTEGER"), field("name", "STRING"), field("n", "INTEGER"), field("day", "DATE"),
            field("f", "FLOAT")}},
        {"rows", computed}};
    // No rows are needed, as the only test that reads this table cancels the query.
    config["data"]["alpha-1.sales.slow"] = {{"fields", {field("n", "INTEGER")}}, {"rows", nlohmann::ordered_json::array()},
        {"slow", true}};
    return config.dump();
}

// The server and its logs are shared by the suite while the engine and exporter are new for each
// test, so counts in the log must be compared with their value before the action. Exports also
// need the staging bucket from the credentials, because files pass through it on their way into a
// table.
class BigQuery : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<GoogleFakeServer>(fakeConfiguration()); }
    static void TearDownTestSuite() { s_server.reset(); }

    // The first part maps the project to its staging bucket, which exports need and previews do
    // not. The four Google addresses lead to one fake, with the token address on its own path.
    [[nodiscard]] static CExternalCredentials credentials(const std::string& token = GoogleFakeServer::userToken)
    {
        CExternalCredentials credentials;
        credentials.gcpCredentialsMap["alpha-1"] = {{{"alpha-1", "staging"}}, token, {}, {}};
        const std::string url = s_server->url();
        credentials.endpoints = {{}, {}, {}, url + "/token", url, url, url, {}};
        return credentials;
    }
    [[nodiscard]] static CFlowDataFramePtr bigQueryFrame(const std::string& table, std::vector<CAnyTransform> steps = {})
    {
        return frameOver(CAnyFlowSource(CBigQueryFlowSource("S", "alpha-1", "sales", table)), std::move(steps));
    }
    // Reads the file anew on each call, so the cancel tests can poll it for entries that appear
    // while a job runs.
    [[nodiscard]] static std::string queries() { return readFile(s_server->file("queries.log")); }

    // The target dataset is the one that holds the source tables, so exporting to "people" meets
    // an existing table.
    [[nodiscard]] static CBigQueryExportConfig exportTo(const std::string& table)
    {
        return CBigQueryExportConfig("alpha-1", "sales", table, CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::snappy, {})));
    }
    // The objects left in the staging bucket.
    [[nodiscard]] static size_t stagedObjects()
    {
        // Counts files in the whole staging area, whatever their names. If the folder does not
        // exist the loop is skipped and the result is 0.
        size_t count = 0;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(s_server->file("gcs"), error);
             !error && it != std::filesystem::recursive_directory_iterator(); ++it)
            count += it->is_regular_file() ? 1 : 0;
        return count;
    }

    // Must stay above the exporter, which points to it and is destroyed first.
    CPreviewEngine engine{"", "", serviceConnectors()};
    CExportEngine exporter{&engine};
    static inline std::unique_ptr<GoogleFakeServer> s_server;
};

TEST_F(BigQuery, EveryStepKindGivesWhatItGivesOnALocalFile)
{
    ASSERT_EQ(preview(engine, *bigQueryFrame("people"), credentials()), (Table{peopleColumns, peopleRows}));
    for (const auto& testCase : stepCases()) {
        SCOPED_TRACE(testCase.name);
        // Turns an exception into a recorded failure for this case, so the cases after it still
        // run.
        try {
            EXPECT_EQ(preview(engine, *bigQueryFrame("people", testCase.steps), credentials()), testCase.expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
}

TEST_F(BigQuery, TimestampsTimesAndBooleansArriveAsTheirDuckDBTypes)
{
    // Trailing zeros of the fraction are dropped, so 250000 microseconds show as .25, and the T
    // inside the DATETIME value becomes a blank.
    EXPECT_EQ(preview(engine, *bigQueryFrame("types"), credentials()),
        (Table{{"at", "flag", "clock", "local"},
            {{"2024-02-29 13:45:30.25+00", "true", "13:45:30.5", "2024-02-29 13:45:30"}, {"NULL", "false", "NULL", "NULL"}}}));
    const auto schema = valueOrThrow(engine.getSchema(*bigQueryFrame("types"), credentials()));
    std::vector<std::string> types;
    for (const auto& item : schema->items())
        types.push_back(item.originalTypeName());
    // TIMESTAMP is a point in time and gets a time zone, while DATETIME has none and becomes
    // DuckDB's plain TIMESTAMP. Mixing up the two would shift or mislabel values.
    EXPECT_EQ(types, (std::vector<std::string>{"TIMESTAMP WITH TIME ZONE", "BOOLEAN", "TIME", "TIMESTAMP"}));
}

TEST_F(BigQuery, APreviewPushesItsLimitAndColumnsIntoTheQuery)
{
    EXPECT_EQ(preview(engine, *bigQueryFrame("people", {CAnyTransform(CKeepColumnsTransform({"name"}))}), credentials(), 2),
        (Table{{"name"}, {{"alice smith"}, {"BOB"}}}));
    EXPECT_THAT(queries(), ::testing::HasSubstr(R"(SELECT `name` FROM `alpha-1`.`sales`.`people` LIMIT 2)"));
}

// The fake evaluates the GoogleSQL it is sent over the same rows, with
// BigQuery's rules for NULL, NaN and text; the rows and types must be DuckDB's.
TEST_F(BigQuery, StepsTheServiceComputesGiveWhatDuckDBGives)
{
    // The last argument is the DuckDB side of the comparison. BigQuery's INTEGER has 64 bits, so
    // id is cast to BIGINT there; without the cast the types would differ even where the values
    // agree.
    expectComputedAsDuckDB(
        engine, [&](std::vector<CAnyTransform> steps) { return bigQueryFrame("computed", std::move(steps)); },
        credentials(), [&] { return queries(); }, "`alpha-1`.`sales`.`computed`", &ComputedStepCase::bound,
        "SELECT id::BIGINT AS id, name, n, day, f FROM (" + std::string(computedRowsSql) + ")");
}

// Values reach the service as typed named parameters, never in the text.
TEST_F(BigQuery, AComputedFilterBindsItsValuesAsParameters)
{
    const auto frame = bigQueryFrame("computed",
        {CAnyTransform(CFilterTransform({rule("name", 6, {text("it's `x`"), text("BOB")}), rule("day.year", 0, {integer(2023)})})),
            CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    EXPECT_EQ(preview(engine, *frame, credentials()), (Table{{"id", "name", "n", "day", "f"}, {{"3", "BOB", "NULL", "2023-12-31", "NULL"}}}));
    const std::string log = queries();
    // Parameters are numbered across all conditions and not anew for each: the two names take @p0
    // and @p1, and the year takes @p2.
    EXPECT_THAT(log, ::testing::HasSubstr(R"("SELECT `id`, `name`, `n`, `day`, `f` FROM `alpha-1`.`sales`.`computed` WHERE ((`name` IN (@p0, @p1))) AND (EXTRACT(YEAR FROM `day`) = @p2) ORDER BY `id` DESC NULLS LAST LIMIT )"));
    // The text value travels as it is, with its apostrophe and backticks unescaped, because it
    // never becomes part of the SQL. The integer is sent as the string "2023" and its type is
    // given beside it.
    EXPECT_THAT(log, ::testing::HasSubstr(R"([{"name":"p0","parameterType":{"type":"STRING"},"parameterValue":{"value":"it's `x`"}},{"name":"p1","parameterType":{"type":"STRING"},"parameterValue":{"value":"BOB"}},{"name":"p2","parameterType":{"type":"INT64"},"parameterValue":{"value":"2023"}}])"));
}

TEST_F(BigQuery, FailuresSayWhatWentWrongAndHoldNoSecret)
{
    const CError missing = previewError(engine, *bigQueryFrame("nothing"), credentials());
    EXPECT_EQ(missing.code, errorcode::connectionTableNotFound) << missing.message;
    const CError refused = previewError(engine, *bigQueryFrame("people"), credentials("wrong-token-1"));
    EXPECT_EQ(refused.code, errorcode::credentialsKeysRejected) << refused.message;
    EXPECT_THAT(everyText(refused), ::testing::Not(::testing::HasSubstr("wrong-token-1")));
    // Empty credentials must be reported as a missing account, not as rejected keys.
    const CError noAccount = previewError(engine, *bigQueryFrame("people"), CExternalCredentials());
    EXPECT_EQ(noAccount.code, errorcode::credentialsAccountMissing) << noAccount.message;
    EXPECT_THAT(s_server->requestsLog(), ::testing::Not(::testing::HasSubstr(GoogleFakeServer::userToken)));
}

TEST_F(BigQuery, CancellingALongQueryCancelsTheJob)
{
    const auto frame = bigQueryFrame("slow");
    // The backticks matter: they match the table slow in a query but not the load target
    // slow_load, which another test writes to the same log.
    const auto started = [&] { return queries().find("`slow`") != std::string::npos; };
    // Taken before the query starts, because other tests on this server also leave cancelled
    // entries.
    const size_t cancelsBefore = occurrences(queries(), "\"cancelled\"");
    const auto cancelled = [&] { return occurrences(queries(), "\"cancelled\"") > cancelsBefore; };
    const CError error = cancelOnceStarted([&] { return engine.previewFrame(*frame, 10, credentials()).getError(); }, started,
        [&] { engine.CancelTasksForFrame(frame->id()); }, [&] { return !cancelled(); });
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message;
}

TEST_F(BigQuery, AnExportIsLoadedFromAStagedFileThatIsThenDeleted)
{
    const auto source = bigQueryFrame("people", {CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    ASSERT_TRUE(valueOrThrow(exporter.exportFrame(*source, exportTo("people_copy"), credentials())));
    // WRITE_EMPTY makes BigQuery refuse to load into a table that already has rows, so the service
    // itself guards against overwriting.
    EXPECT_THAT(queries(), ::testing::HasSubstr("load alpha-1.sales.people_copy PARQUET WRITE_EMPTY"));
    // The fake keeps a loaded table as a Parquet file, which is read here as a local file and
    // compared with the source, row order included.
    const Table loaded = preview(engine, *localFrame(s_server->file("tables/alpha-1.sales.people_copy.parquet")), credentials());
    EXPECT_EQ(loaded, preview(engine, *source, credentials()));
    EXPECT_EQ(stagedObjects(), 0u);
}

TEST_F(BigQuery, AFailedOrRefusedExportLeavesNoTableAndNoStagedFile)
{
    const CError exists = exporter.exportFrame(*bigQueryFrame("people"), exportTo("people"), credentials()).getError();
    EXPECT_EQ(exists.code, errorcode::exportTableExists) << exists.message;

    // This load fails on the service after the job was submitted, so both the missing table file
    // and the empty staging area have to be checked.
    const CError refused = exporter.exportFrame(*bigQueryFrame("people"), exportTo("refused"), credentials()).getError();
    EXPECT_EQ(refused.code, errorcode::connectionQueryFailed) << refused.message;
    EXPECT_THAT(refused.message, ::testing::HasSubstr("refuses this load"));
    EXPECT_FALSE(std::filesystem::exists(s_server->file("tables/alpha-1.sales.refused.parquet")));
    EXPECT_EQ(stagedObjects(), 0u);

    // The token stays valid and only the bucket is removed, so the failure comes from having
    // nowhere to stage the file.
    CExternalCredentials noBucket = credentials();
    noBucket.gcpCredentialsMap["alpha-1"].project_bucket_map.clear();
    const CError unstaged = exporter.exportFrame(*bigQueryFrame("people"), exportTo("unstaged"), noBucket).getError();
    EXPECT_EQ(unstaged.code, errorcode::exportFailed) << unstaged.message;
}

TEST_F(BigQuery, ACancelledExportCancelsTheLoadJob)
{
    const auto frame = bigQueryFrame("people");
    // Waiting for the load entry means the file is already staged when the cancel arrives, so the
    // final count of 0 shows that it was removed.
    const auto loading = [&] { return queries().find("load alpha-1.sales.slow_load") != std::string::npos; };
    const size_t cancelsBefore = occurrences(queries(), "\"cancelled\"");
    const auto cancelled = [&] { return occurrences(queries(), "\"cancelled\"") > cancelsBefore; };
    const CError error = cancelOnceStarted([&] { return exporter.exportFrame(*frame, exportTo("slow_load"), credentials()).getError(); },
        loading, [&] { exporter.CancelExportForFrame(frame->id()); }, [&] { return !cancelled(); });
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message;
    EXPECT_EQ(stagedObjects(), 0u);
}

} // namespace
