// Snowflake against a fake of the SQL API that checks the key-pair JWT
// (signature, issuer fingerprint, subject, lifetime): the connection test
// for good and bad keys, the table listing across an answer that comes later
// and in two partitions, OAuth, the forms the SQL API cannot take, and frames
// over Snowflake tables (every step kind, the SQL API's value forms, the
// limit pushed down, a cancelled statement); exports written with bound
// values into a temporary table and renamed, read back through the same
// table read.

#include "ComputedStepCases.h"
#include "RemoteTestSupport.h"

#include "Support/StepCases.h"

#include "CVornCore/Connectors/SnowflakeConnection.h"
#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Records/CSnowflakeFlowSource.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

using namespace cvorn;
using namespace cvorn::testing;
using namespace vorntest;

namespace {

// The token given to the fake in its configuration. Tests also search errors and logs for this
// exact text to show that it did not leak.
constexpr const char* oauthToken = "sf-oauth-token-7a2b";

// The SQL API writes a date as its day count.
std::string dayCount(const std::string& iso)
{
    using namespace std::chrono;
    // Cuts year, month and day out of fixed positions, so the text must be in the form YYYY-MM-DD.
    // For example, "2024-02-29" becomes "19782", the days since 1970-01-01.
    const year_month_day day{year(std::stoi(iso.substr(0, 4))), month(unsigned(std::stoi(iso.substr(5, 2)))),
        std::chrono::day(unsigned(std::stoi(iso.substr(8, 2))))};
    return std::to_string(sys_days(day).time_since_epoch().count());
}

// Builds the tables the fake serves, keyed by database, schema and table name. Tests that preview
// PEOPLE, TYPES, COMPUTED or SLOW depend on these columns and rows.
nlohmann::ordered_json tables()
{
    const auto column = [](const char* name, const char* type, int precision = 0, int scale = 0) {
        return nlohmann::ordered_json{{"name", name}, {"type", type}, {"precision", precision}, {"scale", scale}};
    };
    nlohmann::ordered_json people = nlohmann::ordered_json::array();
    for (const Row& row : peopleRows) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        // The text "NULL" becomes a JSON null before any conversion, because dayCount would throw
        // on it. Column 4 is "day", the one sent as a day count, so moving that column means
        // changing this index.
        for (size_t c = 0; c < row.size(); ++c)
            cells.push_back(row[c] == "NULL" ? nlohmann::ordered_json() : nlohmann::ordered_json(c == 4 ? dayCount(row[c]) : row[c]));
        people.push_back(cells);
    }
    const nlohmann::ordered_json computed = computedRowsJson(dayCount);
    // PEOPLE declares "amount" with precision 3 and scale 1, while the other fixed columns keep
    // scale 0. TYPES holds one row of raw value forms and one row of nulls. SLOW has no rows and
    // is flagged slow, for the cancellation test.
    return {{"SALES.PUBLIC.COMPUTED",
                {{"columns", {column("id", "fixed", 9), column("name", "text"), column("n", "fixed", 18), column("day", "date"),
                                 column("f", "real")}},
                    {"rows", computed}}},
        {"SALES.PUBLIC.PEOPLE",
                {{"columns", {column("id", "fixed", 9), column("name", "text"), column("city", "text"), column("amount", "fixed", 3, 1),
                                 column("day", "date")}},
                    {"rows", people}}},
        {"SALES.PUBLIC.TYPES",
            {{"columns", {column("at", "timestamp_tz"), column("local", "timestamp_ntz"), column("clock", "time"),
                             column("flag", "boolean"), column("bytes", "binary")}},
                {"rows", {{"1709214330.250000000 1500", "1709214330.000000000", "49530.500000000", "true", "FF41"},
                             {nullptr, nullptr, nullptr, nullptr, nullptr}}}}},
        {"SALES.PUBLIC.SLOW", {{"columns", {column("n", "fixed", 9)}}, {"rows", nlohmann::ordered_json::array()}, {"slow", true}}}};
}

// The key folder and the fake server are shared by the whole suite, while each test gets its own
// engine and exporter. The fake's logs and stored tables therefore carry over from one test to the
// next, and tests that count log entries first take a starting count.
class SnowflakeCatalog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The keys are written before the configuration is built, since it names user.pem. The
        // second pair is a well-formed key that the fake is not told about, for the refusal case.
        s_keys = std::make_unique<PrivateFolder>("vorn-sf-keys");
        writeSelfSignedCertificate(s_keys->file("user.crt"), s_keys->file("user.pem"));
        writeSelfSignedCertificate(s_keys->file("other.crt"), s_keys->file("other.pem"));
        // The objects include a SEQUENCE, which a listing of tables and views has to drop. The
        // last entry makes the fake refuse the third INSERT into the schema FAILING, which the
        // failed export relies on.
        const nlohmann::ordered_json config = {{"account", "xy12345"}, {"user", "tester"},
            {"privateKeyFile", s_keys->file("user.pem")}, {"oauthToken", oauthToken},
            {"objects",
                {{"2024-01-01", "ORDERS", "TABLE", "SALES", "PUBLIC"}, {"2024-01-01", "ORDER_IDS", "SEQUENCE", "SALES", "PUBLIC"},
                    {"2024-01-01", "DAILY", "VIEW", "SALES", "REPORTS"}, {"2024-01-01", "EVENTS", "TABLE", "LOGS", "RAW"},
                    {"2024-01-01", "HITS", "TABLE", "LOGS", "RAW"}}},
            {"tables", tables()}, {"failInsertInSchema", {{"FAILING", 3}}}};
        s_server = std::make_unique<NodeFakeServer>("snowflake-fake.js", config.dump(), "vorn-snowflake");
    }
    static void TearDownTestSuite()
    {
        // The server goes first because its configuration points at a key file in the folder
        // removed next.
        s_server.reset();
        s_keys.reset();
    }
    // The fake's URL is passed by position, after seven empty endpoints. A change in the order of
    // CCloudEndpoints' members must be followed here.
    [[nodiscard]] static CCloudEndpoints endpoints() { return {{}, {}, {}, {}, {}, {}, {}, s_server->url()}; }
    // Credentials are stored under the account name. It has to be the same "xy12345" that
    // snowflakeFrame() and exportTo() use, or the lookup would not find them.
    [[nodiscard]] static CExternalCredentials credentials()
    {
        CExternalCredentials credentials;
        CSnowflakeCredentials keys;
        keys.kind = CSnowflakeAuthKind::keyPair;
        keys.keyPair = CSnowflakeKeyPair{"tester", s_keys->file("user.pem")};
        credentials.snowflakeCredentialsMap["xy12345"] = keys;
        credentials.endpoints = endpoints();
        return credentials;
    }
    [[nodiscard]] static CFlowDataFramePtr snowflakeFrame(const std::string& table, std::vector<CAnyTransform> steps = {})
    {
        return frameOver(CAnyFlowSource(CSnowflakeFlowSource("S", "xy12345", "SALES", "PUBLIC", table)), std::move(steps));
    }
    // Returns the whole statement log since the server started, not just this test's part.
    // Statements stand in it as JSON text, so expected fragments write a quoted name as \"PEOPLE\"
    // with the backslashes.
    [[nodiscard]] static std::string queries() { return readFile(s_server->file("queries.log")); }
    // Reads the names of the tables the fake holds now, in the form "SALES.PUBLIC.PEOPLE". Export
    // tests use it to see what was really left behind, whatever the exporter reported.
    [[nodiscard]] static std::vector<std::string> storedTables()
    {
        return nlohmann::json::parse(readFile(s_server->file("tables.json"))).get<std::vector<std::string>>();
    }
    [[nodiscard]] static CSnowflakeExportConfig exportTo(const std::string& schema, const std::string& table)
    {
        return CSnowflakeExportConfig("xy12345", "SALES", schema, table);
    }

    CPreviewEngine engine{"", "", serviceConnectors()};
    // The exporter keeps a pointer to the engine, so the engine must stay declared before it:
    // members are built in this order and destroyed in reverse.
    CExportEngine exporter{&engine};

    static inline std::unique_ptr<PrivateFolder> s_keys;
    static inline std::unique_ptr<NodeFakeServer> s_server;
};

// Flattens each result to one text such as "SALES.REPORTS.DAILY VIEW", so that one comparison
// covers names, kinds and order.
std::vector<std::string> namesOf(const std::vector<CSnowflakeTableResult>& tables)
{
    std::vector<std::string> names;
    for (const CSnowflakeTableResult& table : tables)
        names.push_back(table.database + "." + table.schema + "." + table.table + " " + table.table_type);
    return names;
}

// The fake evaluates the statement it is sent over the same rows, with
// Snowflake's rules for NULL and text; the rows and types must be DuckDB's.
TEST_F(SnowflakeCatalog, StepsTheServiceComputesGiveWhatDuckDBGives)
{
    // The last argument is the query DuckDB runs over the same rows as a reference. It casts id to
    // BIGINT because column types are compared as well as values. The log is passed as a function
    // so that it can be read after statements have run.
    expectComputedAsDuckDB(
        engine, [&](std::vector<CAnyTransform> steps) { return snowflakeFrame("COMPUTED", std::move(steps)); },
        credentials(), [&] { return queries(); }, R"(\"SALES\".\"PUBLIC\".\"COMPUTED\")", &ComputedStepCase::bound,
        "SELECT id::BIGINT AS id, name, n, day, f FROM (" + std::string(computedRowsSql) + ")");
}

// Values reach Snowflake as typed bindings of "?", in the order they stand;
// text compares by its bytes whatever the column's collation.
TEST_F(SnowflakeCatalog, AComputedFilterBindsItsValues)
{
    // The statement expected below shows what the rule numbers select: 6 gives IN, 8 gives BETWEEN
    // and 0 gives equality. The day numbers 19358 and 19722 are 2023-01-01 and 2023-12-31.
    const auto frame = snowflakeFrame("COMPUTED",
        {CAnyTransform(CFilterTransform({rule("name", 6, {text("it's \"x\""), text("BOB")}),
            rule("day", 8, {CAnyDBValue::DATE(19358), CAnyDBValue::DATE(19722)}), rule("day.year", 0, {integer(2023)})})),
            CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    // The surviving row lies exactly on the upper date bound, so this also shows that BETWEEN
    // includes its ends.
    EXPECT_EQ(preview(engine, *frame, credentials()), (Table{{"id", "name", "n", "day", "f"}, {{"3", "BOB", "NULL", "2023-12-31", "NULL"}}}));
    const std::string log = queries();
    // The three rules are joined with AND and hold five placeholders in total. The expected text
    // stops after LIMIT, so the number the engine puts there is not fixed by this test.
    EXPECT_THAT(log, ::testing::HasSubstr(R"(FROM \"SALES\".\"PUBLIC\".\"COMPUTED\" WHERE ((\"name\" COLLATE 'utf8' IN (?, ?))) AND ((\"day\" BETWEEN ? AND ?)) AND (YEAR(\"day\") = ?) ORDER BY \"id\" DESC NULLS LAST LIMIT )"));
    // Bindings are numbered from 1 in placeholder order. Numbers travel as text too, and dates go
    // out in ISO form although result rows bring them back as day counts.
    EXPECT_THAT(readFile(s_server->file("bindings.log")), ::testing::HasSubstr(R"({"1":{"type":"TEXT","value":"it's \"x\""},"2":{"type":"TEXT","value":"BOB"},"3":{"type":"DATE","value":"2023-01-01"},"4":{"type":"DATE","value":"2023-12-31"},"5":{"type":"FIXED","value":"2023"}})"));
}

TEST_F(SnowflakeCatalog, TheConnectionTestPassesOnlyForTheUsersKey)
{
    EXPECT_TRUE(SnowflakeConnection::TestServerAccess("xy12345", "tester", s_keys->file("user.pem"), endpoints()));
    // The account may carry a region suffix, and account and user may differ in case from the
    // configured "xy12345" and "tester".
    EXPECT_TRUE(SnowflakeConnection::TestServerAccess("XY12345.eu-west-1", "TESTER", s_keys->file("user.pem"), endpoints()));
    // The refusals that follow are, in order, a valid key of someone else, an unknown user, a file
    // that does not exist, and a certificate in place of a private key. Each has to come back as
    // false, not as an exception.
    EXPECT_FALSE(SnowflakeConnection::TestServerAccess("xy12345", "tester", s_keys->file("other.pem"), endpoints()));
    EXPECT_FALSE(SnowflakeConnection::TestServerAccess("xy12345", "someone", s_keys->file("user.pem"), endpoints()));
    EXPECT_FALSE(SnowflakeConnection::TestServerAccess("xy12345", "tester", s_keys->file("missing.pem"), endpoints()));
    EXPECT_FALSE(SnowflakeConnection::TestServerAccess("xy12345", "tester", s_keys->file("user.crt"), endpoints()));
}

TEST_F(SnowflakeCatalog, TablesAndViewsComeInSnowflakesOrderAcrossPartitions)
{
    // The order is that of the fake's object rows, not alphabetical, and the sequence ORDER_IDS is
    // absent.
    const std::vector<std::string> expected
        = {"SALES.PUBLIC.ORDERS TABLE", "SALES.REPORTS.DAILY VIEW", "LOGS.RAW.EVENTS TABLE", "LOGS.RAW.HITS TABLE"};
    EXPECT_EQ(namesOf(valueOrThrow(SnowflakeConnection::ListSnowflakeTables("xy12345", "tester", s_keys->file("user.pem"), endpoints()))),
        expected);
    // The same listing with a token instead of a signed key must give the same result.
    CSnowflakeCredentials oauth;
    oauth.kind = CSnowflakeAuthKind::oauthToken;
    oauth.oauthToken = oauthToken;
    EXPECT_EQ(namesOf(valueOrThrow(SnowflakeConnection::ListSnowflakeTablesWithCredentials("xy12345", oauth, endpoints()))),
        expected);
    // Partitions count from 0 and the first comes with the answer itself, so a request for
    // partition 1 proves that the rest was fetched separately.
    EXPECT_THAT(s_server->requestsLog(), ::testing::HasSubstr("?partition=1"));
}

TEST_F(SnowflakeCatalog, RefusedAndUnsupportedCredentialsSayWhy)
{
    // A token the service refuses must be told apart from a kind of credential the connector
    // cannot use at all, hence the two different error codes in this test. Neither error may
    // repeat the token or password it was given.
    CSnowflakeCredentials wrongToken;
    wrongToken.kind = CSnowflakeAuthKind::oauthToken;
    wrongToken.oauthToken = "sf-wrong-token";
    const auto refused = SnowflakeConnection::ListSnowflakeTablesWithCredentials("xy12345", wrongToken, endpoints());
    ASSERT_FALSE(refused.isSuccess());
    EXPECT_EQ(refused.getError().code, errorcode::credentialsKeysRejected) << refused.getError().message;
    EXPECT_THAT(everyText(refused.getError()), ::testing::Not(::testing::HasSubstr("sf-wrong-token")));

    CSnowflakeCredentials password;
    password.kind = CSnowflakeAuthKind::userPassword;
    password.userPassword = CUserPassword{"tester", "sf-password-1"};
    CSnowflakeCredentials sso;
    sso.kind = CSnowflakeAuthKind::singleSignOn;
    sso.ssoUser = "tester";
    for (const CSnowflakeCredentials& credentials : {password, sso}) {
        const auto outcome = SnowflakeConnection::ListSnowflakeTablesWithCredentials("xy12345", credentials, endpoints());
        ASSERT_FALSE(outcome.isSuccess());
        EXPECT_EQ(outcome.getError().code, errorcode::credentialsUnsupported) << outcome.getError().message;
        EXPECT_THAT(everyText(outcome.getError()), ::testing::Not(::testing::HasSubstr("sf-password-1")));
        // The connection test has just a yes or no to give, so an unsupported kind shows up as
        // false, without the reason.
        EXPECT_FALSE(SnowflakeConnection::TestServerAccessWithCredentials("xy12345", credentials, endpoints()));
    }
    // The log spans the suite, so this also covers requests that earlier tests made with the valid
    // token.
    EXPECT_THAT(s_server->requestsLog(), ::testing::Not(::testing::HasSubstr(oauthToken)));
}

TEST_F(SnowflakeCatalog, EveryStepKindGivesWhatItGivesOnALocalFile)
{
    // The plain table must match first. Otherwise each step case below would fail for the same
    // reason and hide the cause.
    ASSERT_EQ(preview(engine, *snowflakeFrame("PEOPLE"), credentials()), (Table{peopleColumns, peopleRows}));
    for (const auto& testCase : stepCases()) {
        SCOPED_TRACE(testCase.name);
        // Catching inside the loop records a failing case under its name and lets the remaining
        // cases run.
        try {
            EXPECT_EQ(preview(engine, *snowflakeFrame("PEOPLE", testCase.steps), credentials()), testCase.expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
}

TEST_F(SnowflakeCatalog, TheSqlApisValueFormsArriveAsTheirDuckDBTypes)
{
    // Traced from the TYPES row: 1709214330 seconds is 2024-02-29 13:45:30 UTC, and the number
    // after the space does not shift that instant. The time 49530.5 is seconds since midnight, 13
    // * 3600 + 45 * 60 + 30.5. The hex text FF41 is two bytes, shown as \xFF and the letter A.
    EXPECT_EQ(preview(engine, *snowflakeFrame("TYPES"), credentials()),
        (Table{{"at", "local", "clock", "flag", "bytes"},
            {{"2024-02-29 13:45:30.25+00", "2024-02-29 13:45:30", "13:45:30.5", "true", "\\xFFA"},
                {"NULL", "NULL", "NULL", "NULL", "NULL"}}}));
}

TEST_F(SnowflakeCatalog, APreviewPushesItsLimitAndColumnsIntoTheStatement)
{
    // The result alone would look the same if the engine fetched the whole table and cut it
    // locally. The check of the logged statement shows that the column choice and the limit of 2
    // reached the service.
    EXPECT_EQ(preview(engine, *snowflakeFrame("PEOPLE", {CAnyTransform(CKeepColumnsTransform({"name"}))}), credentials(), 2),
        (Table{{"name"}, {{"alice smith"}, {"BOB"}}}));
    EXPECT_THAT(queries(), ::testing::HasSubstr(R"(SELECT \"name\" FROM \"SALES\".\"PUBLIC\".\"PEOPLE\" LIMIT 2)"));
    // NOTHING is not among the tables served, so the service's refusal must arrive as the specific
    // "table not found" code.
    const CError missing = previewError(engine, *snowflakeFrame("NOTHING"), credentials());
    EXPECT_EQ(missing.code, errorcode::connectionTableNotFound) << missing.message;
}

TEST_F(SnowflakeCatalog, CancellingALongStatementCancelsItOnSnowflake)
{
    const auto frame = snowflakeFrame("SLOW");
    // The log may already hold cancellations, so the test waits for the count to change and does
    // not look for a first entry.
    const size_t before = occurrences(queries(), "\"cancelled\"");
    // Started: the columns were asked for (LIMIT 0), then the rows.
    const CError error = cancelOnceStarted([&] { return engine.previewFrame(*frame, 10, credentials()).getError(); },
        [&] { return occurrences(queries(), R"(\"SLOW\")") >= 2; }, [&] { engine.CancelTasksForFrame(frame->id()); },
        [&] { return occurrences(queries(), "\"cancelled\"") == before; });
    // The caller must see the cancellation itself and not some error it caused on the way. Both
    // logs are printed on failure because the outcome depends on timing.
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message << "\n" << queries() << s_server->requestsLog();
}

// Types Snowflake keeps, NULLs, UTF-8 and text that would break SQL spliced in.
CFlowDataFramePtr exportSample()
{
    // The first row holds values that a detour through a double would damage, such as
    // 9007199254740993, which is 2^53 + 1, and the largest UBIGINT, 2^64 - 1. The second is NULL
    // except for its id. The third has a time just before 1970, an empty blob that must stay
    // distinct from NULL, and text shaped like SQL. One column name contains quotes, so
    // identifiers need escaping too.
    return frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", R"(
        SELECT * FROM (VALUES
            (1, (-7)::TINYINT, 9007199254740993::BIGINT, 18446744073709551615::UBIGINT, -2.25::DOUBLE,
             1234.5678::DECIMAL(10,4), 12345678901234567890.123::DECIMAL(38,3), 'Zoë ☃ 𝄞', true, DATE '2024-02-29',
             TIME '13:45:30.5', TIMESTAMP '2024-02-29 13:45:30.25', TIMESTAMPTZ '2024-02-29 13:45:30.25+00', '\xFF\x41'::BLOB),
            (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
            (3, 127::TINYINT, -1::BIGINT, 0::UBIGINT, 0.0::DOUBLE, -0.0001::DECIMAL(10,4), 0::DECIMAL(38,3),
             'it''s "x"); DROP TABLE t; --?', false, DATE '1970-01-01', TIME '00:00:00', TIMESTAMP '1969-12-31 23:59:59.999999',
             TIMESTAMPTZ '1970-01-01 00:00:00+00', ''::BLOB)
        ) t(id, tiny, big, ubig, real8, dec, wide, "text ""quoted""", flag, day, clock, local, stamp, bytes)
    )",
                                         {}, {})),
        {}, frameIdB);
}

// Exports are written under a name containing this marker and renamed at the end, so a match means
// that a rename or clean-up did not take place. A change of the marker in the exporter must be
// repeated here, or the checks would pass without testing anything.
bool holdsTemporaryTable(const std::vector<std::string>& tables)
{
    return std::any_of(tables.begin(), tables.end(), [](const std::string& name) { return name.find("__vorn_export_") != std::string::npos; });
}

// Compares the full name exactly, including case and any quotes inside the table name.
bool holds(const std::vector<std::string>& tables, const std::string& name)
{
    return std::find(tables.begin(), tables.end(), name) != tables.end();
}

TEST_F(SnowflakeCatalog, AnExportReadsBackEqualWithEveryValueBound)
{
    ASSERT_TRUE(valueOrThrow(exporter.exportFrame(*exportSample(), exportTo("PUBLIC", "Exported \"one\""), credentials())));
    // The expected rows come from previewing the sample itself, so both sides pass through the
    // same text conversion and no expected values need to be kept by hand.
    EXPECT_EQ(preview(engine, *snowflakeFrame("Exported \"one\""), credentials()), preview(engine, *exportSample(), credentials()));
    const std::vector<std::string> tables = storedTables();
    EXPECT_TRUE(holds(tables, "SALES.PUBLIC.Exported \"one\""));
    EXPECT_FALSE(holdsTemporaryTable(tables));
    // The values travelled as bindings only.
    EXPECT_THAT(queries(), ::testing::HasSubstr(R"(VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?), (?,)"));
    // Each text occurs in the sample's first or third row. Since the log covers the whole suite, a
    // test that puts one of these texts into a statement would make this check fail.
    for (const char* value : {"Zoë", "DROP TABLE t", "1234.5678", "2024-02-29"})
        EXPECT_THAT(queries(), ::testing::Not(::testing::HasSubstr(value))) << value;
}

TEST_F(SnowflakeCatalog, AnExportNeverReplacesOrHalfWritesATable)
{
    // Counts over the whole log, so it is compared with an earlier count and not with zero.
    const auto creates = [] { return occurrences(queries(), "CREATE TABLE"); };
    const size_t before = creates();
    const CError exists = exporter.exportFrame(*exportSample(), exportTo("PUBLIC", "PEOPLE"), credentials()).getError();
    EXPECT_EQ(exists.code, errorcode::exportTableExists) << exists.message;
    // An unchanged count shows that the existing table was noticed before anything was created,
    // not after a temporary table had been filled.
    EXPECT_EQ(creates(), before);
    EXPECT_EQ(preview(engine, *snowflakeFrame("PEOPLE"), credentials()), (Table{peopleColumns, peopleRows}));

    // Enough rows for several INSERTs; the fake refuses the third.
    const auto many = frameOver(CAnyFlowSource(CUserProvidedQuerySource(
        "Q", "SELECT i, 'row ' || i AS label, i / 7 AS share FROM range(40000) r(i)", {}, {})));
    const size_t insertsBefore = occurrences(queries(), "INSERT INTO");
    const CError failed = exporter.exportFrame(*many, exportTo("FAILING", "HALF"), credentials()).getError();
    EXPECT_FALSE(failed.code.empty());
    // The service's own wording must survive into the error record, so that a user learns why the
    // export stopped.
    EXPECT_THAT(everyText(failed), ::testing::HasSubstr("Warehouse suspended")) << failed.message;
    // Exactly three INSERTs means that the two accepted batches were followed by the refused one,
    // with no retry and no further batch.
    EXPECT_EQ(occurrences(queries(), "INSERT INTO") - insertsBefore, 3u);
    const std::vector<std::string> tables = storedTables();
    // Two accepted batches were already stored by then, so the absence of both names shows that
    // the temporary table was dropped and not renamed.
    EXPECT_FALSE(holds(tables, "SALES.FAILING.HALF"));
    EXPECT_FALSE(holdsTemporaryTable(tables));
}

TEST_F(SnowflakeCatalog, ExportFailuresAndTheFakesLogsHoldNoSecret)
{
    // Starts from the key-pair set and switches the kind, so the same two exports can run under
    // either form of sign-in.
    CExternalCredentials oauth = credentials();
    oauth.snowflakeCredentialsMap["xy12345"].kind = CSnowflakeAuthKind::oauthToken;
    oauth.snowflakeCredentialsMap["xy12345"].oauthToken = oauthToken;
    const auto many = frameOver(CAnyFlowSource(CUserProvidedQuerySource(
        "Q", "SELECT i, 'row ' || i AS label, i / 7 AS share FROM range(40000) r(i)", {}, {})));
    std::vector<CError> errors;
    // Each set of credentials fails in two ways: at once, because PEOPLE exists, and midway, when
    // the service refuses an INSERT. The two paths build their errors at different points.
    for (const CExternalCredentials& each : {credentials(), oauth}) {
        errors.push_back(exporter.exportFrame(*exportSample(), exportTo("PUBLIC", "PEOPLE"), each).getError());
        errors.push_back(exporter.exportFrame(*many, exportTo("FAILING", "SECRETS"), each).getError());
    }
    std::string texts;
    for (const CError& error : errors) {
        // An empty code would mean that the export did not fail, and the search for secrets below
        // would then have nothing to examine.
        EXPECT_FALSE(error.code.empty());
        texts += everyText(error) + "\n";
    }
    const std::string key = readFile(s_keys->file("user.pem"));
    // Skips the PEM header line, which is the same for other keys of its kind, and takes 40
    // characters of the key's own data as the text to look for.
    const std::string keyLine = key.substr(key.find('\n') + 1, 40);
    for (const auto& [where, text] : {std::pair{"errors", texts}, std::pair{"requests", s_server->requestsLog()},
             std::pair{"statements", queries()}}) {
        EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr(oauthToken))) << where;
        EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr(keyLine))) << where;
        // A JWT's header starts so ('{"' in base64).
        EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("eyJ"))) << where;
    }
}

} // namespace
