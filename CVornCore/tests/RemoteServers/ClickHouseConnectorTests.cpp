// The ClickHouse connector against a real server: types, TLS, credentials,
// the catalog, frames with every step kind, the row limit pushed into the
// server's query, cancellation, and exports read back.

#include "ComputedStepCases.h"
#include "RemoteTestSupport.h"

#include "Support/StepCases.h"

#include "Connectors/ClickHouse/ClickHouseCatalog.h"

#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Connectors/ClickHouseConnection.h"

using namespace cvorn;
using namespace cvorn::testing;
using namespace vorntest;

namespace {

// The tests of this fixture share one server and one database, shop, which is filled once and then
// read. Tests that export write under table names of their own (exported, refused, cancelled), so
// the tables filled here keep their rows. The server's query log is shared too and grows from test
// to test, which is why tests that look for a computed query count its occurrences before and
// after, or ask for a row limit of their own.
class ClickHouse : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // GoogleTest calls this function again when the suite is repeated in one process, and
        // CREATE DATABASE would then fail on a database that exists. The flag is set before the
        // first statement runs, so a setup that threw halfway is not tried a second time.
        static bool created = false;
        if (std::exchange(created, true))
            return;
        const ClickHouseTestServer& server = RemoteServers::shared().clickhouse();
        server.execute("CREATE DATABASE shop");
        // ORDER BY tuple() gives the table no sorting key, so the rows of the single INSERT below
        // stay in the order written. Tests that compare whole previews of this table without a
        // sort step rely on that.
        server.execute("CREATE TABLE shop.people (id Int32, name String, city Nullable(String),"
                       " amount Nullable(Decimal(3, 1)), day Nullable(Date)) ENGINE = MergeTree ORDER BY tuple()");
        server.execute("INSERT INTO shop.people VALUES (1, 'alice smith', ' Paris ', 10.5, '2024-01-15'),"
                       " (2, 'BOB', 'london', 20.0, '2024-02-20'), (3, 'carol', NULL, NULL, '2024-02-21'),"
                       " (4, 'alice smith', ' Paris ', 10.5, '2024-03-01'), (5, 'dave', '\\tBerlin\\n', 5.0, NULL)");
        // The setting passed as the second argument is what lets the server accept the
        // LowCardinality column lc.
        server.execute("CREATE TABLE shop.types (i8 Int8, i16 Int16, i32 Int32, i64 Int64, u8 UInt8, u16 UInt16,"
                       " u32 UInt32, u64 UInt64, f32 Float32, f64 Float64, d32 Decimal(9, 2), d64 Decimal(18, 4),"
                       " d128 Decimal(38, 10), s String, fs FixedString(4), dt Date, dtm DateTime('UTC'),"
                       " n Nullable(Int64), ns Nullable(String), a Array(Int32), an Array(Nullable(String)),"
                       " lc LowCardinality(String), e Enum8('x' = 1, 'y' = 2), u UUID, bin String)"
                       " ENGINE = MergeTree ORDER BY tuple()",
            "allow_experimental_low_cardinality_type=1");
        // The first row holds the limits of the integer types, a 38-digit decimal, text with a
        // character beyond the basic plane, a FixedString(4) filled with two bytes, and the bytes
        // FF 41, which are not valid UTF-8. The second row holds zeros, empty text, empty arrays,
        // the first day of 1970 and NULLs. The literals in
        // TypesNullsAndUtf8ArriveAsTheirDuckDBTypes must change along with these.
        server.execute("INSERT INTO shop.types VALUES"
                       " (-128, -32768, -2147483648, -9223372036854775808, 255, 65535, 4294967295,"
                       " 18446744073709551615, 1.5, -0.25, 1234567.89, -12345678901234.5678,"
                       " 1234567890123456789012345678.0123456789, 'Zoë ☃ 𝄞', 'ab', '2024-02-29',"
                       " '2024-02-29 13:45:30', 42, 'x', [1, 2, 3], ['a', NULL], 'low', 'y',"
                       " '61f0c404-5cb3-11e7-907b-a6006ad3dba0', unhex('FF41')),"
                       " (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '1970-01-01', 0, NULL, NULL, [], [], '', 'x',"
                       " '00000000-0000-0000-0000-000000000000', '')");
        // system.numbers has no last row, so a query that must read this view to its end, such as
        // a sort, runs until it is cancelled.
        server.execute("CREATE VIEW shop.endless AS SELECT number AS n FROM system.numbers");
        // The ids run from 1 to 100000. The LIMIT belongs to the SELECT that fills the table;
        // without it the statement would never finish.
        server.execute("CREATE TABLE shop.big ENGINE = MergeTree ORDER BY id AS"
                       " SELECT number + 1 AS id, concat('row ', toString(number + 1)) AS label FROM system.numbers LIMIT 100000");
        // A backtick inside a quoted identifier is written twice, so the table is named odd
        // `name`; DROP and its column col `1`. The catalog test lists that name and then reads a
        // frame by it.
        server.execute("CREATE TABLE shop.`odd ``name``; DROP` (`col ``1``` Int32) ENGINE = MergeTree ORDER BY tuple()");
        server.execute("INSERT INTO shop.`odd ``name``; DROP` VALUES (7)");
        server.execute("CREATE TABLE shop.computed (id Int32, name Nullable(String), n Nullable(Int64), day Nullable(Date),"
                       " f Nullable(Float64)) ENGINE = MergeTree ORDER BY id");
        server.execute(std::string("INSERT INTO shop.computed VALUES ") + computedRowsClickHouse);
        server.execute("CREATE TABLE shop.numbers (k Nullable(String), t Nullable(Int8), u Nullable(UInt64),"
                       " s Nullable(Int16), i Nullable(Int32), b Nullable(Int64), r Nullable(Float32), x Nullable(Float64),"
                       " d Nullable(Decimal(4, 2)), w Nullable(Decimal(20, 4))) ENGINE = MergeTree ORDER BY tuple()");
        server.execute(std::string("INSERT INTO shop.numbers VALUES ") + numberRowsClickHouse);
        // g is not Nullable while f is, so NULL cases can be made only with f; NaN, the infinities
        // and -0 appear in both columns.
        server.execute("CREATE TABLE shop.floats (id Int32, f Nullable(Float64), g Float32) ENGINE = MergeTree ORDER BY id");
        server.execute(std::string("INSERT INTO shop.floats VALUES ") + floatRowsClickHouse);
    }

    // The rows of shop.floats: NaN, NULL, both infinities, -0 beside 0, ties.
    static constexpr const char* floatRowsClickHouse = "(1, 1.5, 1.5), (2, nan, nan), (3, NULL, inf), (4, -inf, -inf),"
        " (5, -0.0, -0.0), (6, 0.0, 0.0), (7, 1.5, 1.5), (8, inf, nan), (9, nan, -0.0), (10, NULL, 2.0),"
        " (11, -2.5, inf), (12, 0.0, -1.0)";
    // These must stay the same twelve rows as floatRowsClickHouse, or the comparisons between
    // server and local file mean nothing. The numbers are text cast to DOUBLE and FLOAT because a
    // bare -0.0 is a decimal literal to DuckDB and would lose its sign before it became a float.
    static constexpr const char* floatRowsDuckDB = "SELECT id, f::DOUBLE AS f, g::FLOAT AS g FROM (VALUES"
        " (1, '1.5', '1.5'), (2, 'NaN', 'NaN'), (3, NULL, 'inf'), (4, '-inf', '-inf'), (5, '-0.0', '-0.0'), (6, '0', '0'),"
        " (7, '1.5', '1.5'), (8, 'inf', 'NaN'), (9, 'NaN', '-0.0'), (10, NULL, '2'), (11, '-2.5', 'inf'), (12, '0', '-1')"
        ") AS t(id, f, g)";

    void SetUp() override
    {
        m_port = RemoteServers::shared().clickhouse().httpPort();
        m_tlsPort = RemoteServers::shared().clickhouse().httpsPort();
    }

    [[nodiscard]] CFlowDataFramePtr remoteFrame(const std::string& table, std::vector<CAnyTransform> steps = {},
        const std::string& database = "shop", const std::string& id = frameIdA) const
    {
        return frameOver(CAnyFlowSource(CClickHouseFlowSource("S-" + id, "127.0.0.1", m_port, false, database, table)),
            std::move(steps), id);
    }
    // Credentials are found by where they belong as well as by who they name: ones that differ
    // from the frame's source just in the TLS flag count as missing (see CredentialsOfTheTlsPort).
    // A test that reads over TLS therefore builds its own.
    [[nodiscard]] CExternalCredentials credentials() const { return clickhouseCredentials("127.0.0.1", m_port, false); }
    [[nodiscard]] const ClickHouseTestServer& server() const { return RemoteServers::shared().clickhouse(); }

    // The exporter keeps a pointer to the engine, so the engine is declared first: it is then
    // built before the exporter and destroyed after it.
    CPreviewEngine engine{"", "", serviceConnectors()};
    CExportEngine exporter{&engine};
    uint16_t m_port = 0;
    uint16_t m_tlsPort = 0;
};

TEST_F(ClickHouse, StepsTheServerComputesGiveWhatDuckDBGives)
{
    // The quoted table name must be spelled as the connector writes it in its queries, since the
    // helper counts "FROM", this name and a clause in the server's log. The member pointer picks
    // the column of the case table that says whether this server should have computed the case;
    // for a date before 1970, for instance, it is false, and a filtered query in the log would
    // fail the test.
    expectComputedAsDuckDB(
        engine, [&](std::vector<CAnyTransform> steps) { return remoteFrame("computed", std::move(steps)); }, credentials(),
        [&] { return server().logText(); }, "`shop`.`computed`", &ComputedStepCase::clickhouse);
}

// Sums and averages of every number type the server adds up, of DuckDB's
// types (a sum of integers HUGEINT, never wrapping as the server's own
// Int64 sum does; of floats DOUBLE; of Decimal(p, s) DECIMAL(38, s); an
// average DOUBLE to the last bit).
TEST_F(ClickHouse, SumsAndAveragesTheServerComputesGiveWhatDuckDBGives)
{
    // Passing true adds the columns t (Int8) and u (UInt64) to both the local rows and the
    // aggregates. In group a, column b holds 4611686018427387904 four times, which makes
    // 18446744073709551616; a sum kept in 64 bits would wrap that to 0.
    expectComputedAsDuckDB(
        engine, [&](std::vector<CAnyTransform> steps) { return remoteFrame("numbers", std::move(steps)); }, credentials(),
        [&] { return server().logText(); }, "`shop`.`numbers`", &ComputedStepCase::clickhouse, numberRowsSql(true),
        numberCases(true));
}

// The server sorts floats in DuckDB's order: NaN the greatest, NULL last
// in either direction, -0 equal to 0.
TEST_F(ClickHouse, FloatSortsGiveDuckDBsOrder)
{
    const PrivateFolder folder("vorn-floats");
    const std::string file = folder.file("floats.parquet");
    writeComputedRows(file, floatRowsDuckDB);
    const auto desc = CSortOrder::descending;
    const auto asc = CSortOrder::ascending;
    // id ends each key list because f and g hold ties, and tied rows could otherwise come in a
    // different order from the two sides. Its direction matters too. With f descending and id
    // ascending, the zeros of rows 5, 6 and 12 come in that order if -0 equals 0; a server that
    // put -0 below 0 would give 6, 12, 5. With id descending both rules give 12, 6, 5, so that
    // case alone would not tell them apart.
    const std::vector<std::pair<const char*, std::vector<CSortDescriptor>>> cases = {
        {"DoubleDescending", {{"f", desc}, {"id", asc}}},
        {"DoubleDescendingTiesReversed", {{"f", desc}, {"id", desc}}},
        {"DoubleAscending", {{"f", asc}, {"id", desc}}},
        {"FloatDescending", {{"g", desc}, {"id", desc}}},
        {"FloatAscending", {{"g", asc}, {"id", asc}}},
        {"TwoFloatKeysDescending", {{"g", desc}, {"f", desc}, {"id", asc}}},
    };
    for (const auto& [name, keys] : cases) {
        SCOPED_TRACE(name);
        const std::vector<CAnyTransform> steps = {CAnyTransform(CSortTransform(keys))};
        // Equal rows do not prove that the server sorted, since DuckDB could have sorted an
        // unsorted scan. The count of ORDER BY queries has to grow for that, and it is taken anew
        // for each case because the log keeps the queries of the earlier ones.
        const size_t before = occurrences(server().logText(), "FROM `shop`.`floats` ORDER BY");
        EXPECT_EQ(preview(engine, *remoteFrame("floats", steps), credentials()),
            preview(engine, *localFrame(file, steps, frameIdB), {}));
        EXPECT_GT(occurrences(server().logText(), "FROM `shop`.`floats` ORDER BY"), before);
    }
}

// The server filters floats as DuckDB does: NaN the greatest number, NULL
// meeting no comparison, -0 equal to 0 (in a list too), a Float32 compared
// with a double in double precision.
TEST_F(ClickHouse, FloatConditionsKeepDuckDBsRows)
{
    const PrivateFolder folder("vorn-float-filters");
    const std::string file = folder.file("floats.parquet");
    writeComputedRows(file, floatRowsDuckDB);
    // The second argument of rule picks the comparison, as the case names show: 0 equal, 1 not
    // equal, 2 below, 3 at most, 4 above, 5 at least, 6 in a list, 7 not in it, 8 between, 9 not
    // between. AFloatAtLeast, for example, keeps rows 1, 2, 3, 7, 8, 10 and 11; under the usual
    // floating-point rule NaN meets no such comparison, and rows 2 and 8 would be lost.
    const std::vector<std::pair<const char*, std::vector<CFilterRule>>> cases = {
        {"AtLeastZero", {rule("f", 5, {real(0.0)})}},
        {"AboveMinusZero", {rule("f", 4, {real(-0.0)})}},
        {"BelowZero", {rule("f", 2, {real(0.0)})}},
        {"AtMostZero", {rule("f", 3, {real(0.0)})}},
        {"EqualToZero", {rule("f", 0, {real(0.0)})}},
        {"NotZero", {rule("f", 1, {real(0.0)})}},
        {"InAListWithZero", {rule("f", 6, {real(0.0), real(1.5)})}},
        {"InAListWithMinusZeroAndNull", {rule("g", 6, {real(-0.0), CAnyDBValue()})}},
        {"NotInAList", {rule("f", 7, {real(0.0), real(-2.5)})}},
        {"BetweenAroundZero", {rule("f", 8, {real(-0.0), real(1.5)})}},
        {"NotBetween", {rule("g", 9, {real(-1.0), real(1.5)})}},
        {"AFloatAtLeast", {rule("g", 5, {real(1.5)})}},
        {"AFloatAgainstATenth", {rule("g", 1, {real(0.1)})}},
        {"AFloatAgainstAFloat", {rule("g", 0, {CAnyDBValue(1.5f)})}},
    };
    for (const auto& [name, rules] : cases) {
        SCOPED_TRACE(name);
        // The sort by id gives both sides one row order, as a filter alone promises none and the
        // tables are compared row by row.
        const std::vector<CAnyTransform> steps = {CAnyTransform(CFilterTransform(rules)),
            CAnyTransform(CSortTransform({{"id", CSortOrder::ascending}}))};
        const size_t before = occurrences(server().logText(), "FROM `shop`.`floats` WHERE");
        EXPECT_EQ(preview(engine, *remoteFrame("floats", steps), credentials()),
            preview(engine, *localFrame(file, steps, frameIdB), {}));
        EXPECT_GT(occurrences(server().logText(), "FROM `shop`.`floats` WHERE"), before);
    }
}

// A filter whose query would pass the server's max_query_size (256 KiB) or
// max_ast_elements (50,000) stays with DuckDB, which gives its rows; one
// that fits is the server's. (The frame used to fail "Syntax error … Max
// query size exceeded", or "AST is too big".)
TEST_F(ClickHouse, AFilterTooLargeForTheServersParserStaysWithDuckDB)
{
    const PrivateFolder folder("vorn-large-filters");
    const std::string file = folder.file("rows.parquet");
    writeComputedRows(file);
    // The two names come first so that the filter keeps some rows; the codes match none. Each code
    // is padded to 25 characters, 7 becoming 24 times c and then 7. Quoted and followed by a comma
    // it takes 28 bytes, so 10,000 codes need about 280,000 bytes, more than the 262,144 of
    // max_query_size, while 2,000 need about 56,000 and fit.
    const auto codes = [](size_t count) {
        std::vector<CAnyDBValue> values{text("alice"), text("BOB")};
        for (size_t i = 0; i < count; ++i) {
            std::string code = std::to_string(i);
            values.push_back(CAnyDBValue(std::string(25 - code.size(), 'c') + code));
        }
        return values;
    };
    std::vector<CAnyDBValue> smallNumbers;
    // The values run through 1 to 9 again and again, so the filter keeps the ids 1 to 9 and drops
    // 10. With one digit and a comma each, they take about 120,000 bytes, well within
    // max_query_size, but their number is above 50,000: this case meets the limit on elements and
    // not the one on length. It needs the repeats to be counted as written.
    for (int i = 0; i < 60000; ++i)
        smallNumbers.push_back(integer(1 + i % 9));
    const struct {
        const char* name;
        CFilterRule rule;
        bool computed;
    } cases[] = {
        {"TenThousandCodes", rule("name", 6, codes(10000)), false},
        {"AValueOf300KB", rule("name", 1, {CAnyDBValue(std::string(300000, 'v'))}), false},
        {"SixtyThousandSmallNumbers", rule("id", 6, smallNumbers), false},
        {"TwoThousandCodes", rule("name", 6, codes(2000)), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::vector<CAnyTransform> steps = {CAnyTransform(CFilterTransform({row.rule}))};
        const size_t before = occurrences(server().logText(), "FROM `shop`.`computed` WHERE");
        // A failure is reported against the case that caused it, and the loop goes on to the
        // remaining ones.
        try {
            EXPECT_EQ(preview(engine, *remoteFrame("computed", steps), credentials()),
                preview(engine, *localFrame(file, steps, frameIdB), {}));
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
        // This is checked in both directions: a filter that is too large must add no WHERE query
        // to the log, and the one that fits must add at least one. Equal rows alone would not show
        // which side did the filtering.
        EXPECT_EQ(occurrences(server().logText(), "FROM `shop`.`computed` WHERE") > before, row.computed);
    }
}

TEST_F(ClickHouse, TypesNullsAndUtf8ArriveAsTheirDuckDBTypes)
{
    const Table table = preview(engine, *remoteFrame("types"), credentials());
    // The two padding bytes of the FixedString are gone from the text ab. In the last column the
    // byte FF has become U+FFFD, whose UTF-8 form is EF BF BD, and 41 is the letter A. That
    // literal is written in two pieces because a hex escape takes in each hex digit that follows,
    // so an A directly after \xBD would become part of the escape.
    const Table expected{{"i8", "i16", "i32", "i64", "u8", "u16", "u32", "u64", "f32", "f64", "d32", "d64", "d128", "s",
                             "fs", "dt", "dtm", "n", "ns", "a", "an", "lc", "e", "u", "bin"},
        {{"-128", "-32768", "-2147483648", "-9223372036854775808", "255", "65535", "4294967295", "18446744073709551615",
             "1.5", "-0.25", "1234567.89", "-12345678901234.5678", "1234567890123456789012345678.0123456789",
             "Zoë ☃ 𝄞", "ab", "2024-02-29", "2024-02-29 13:45:30+00", "42", "x", "[1, 2, 3]", "[a, NULL]", "low", "y",
             "61f0c404-5cb3-11e7-907b-a6006ad3dba0", "\xEF\xBF\xBD" "A"},
            {"0", "0", "0", "0", "0", "0", "0", "0", "0.0", "0.0", "0.00", "0.0000", "0.0000000000", "", "", "1970-01-01",
                "1970-01-01 00:00:00+00", "NULL", "NULL", "[]", "[]", "", "x", "00000000-0000-0000-0000-000000000000",
                ""}}};
    EXPECT_EQ(table, expected);

    // The cells above are compared as text, which cannot tell an INTEGER 0 from a BIGINT 0, so the
    // types are checked by themselves. Nullable and LowCardinality leave no trace in them, and
    // FixedString, Enum8 and UUID arrive as VARCHAR.
    const auto schema = valueOrThrow(engine.getSchema(*remoteFrame("types"), credentials()));
    std::vector<std::string> types;
    for (const auto& item : schema->items())
        types.push_back(item.originalTypeName());
    EXPECT_EQ(types,
        (std::vector<std::string>{"TINYINT", "SMALLINT", "INTEGER", "BIGINT", "UTINYINT", "USMALLINT", "UINTEGER",
            "UBIGINT", "FLOAT", "DOUBLE", "DECIMAL(9,2)", "DECIMAL(18,4)", "DECIMAL(38,10)", "VARCHAR", "VARCHAR", "DATE",
            "TIMESTAMP WITH TIME ZONE", "BIGINT", "VARCHAR", "INTEGER[]", "VARCHAR[]", "VARCHAR", "VARCHAR", "VARCHAR",
            "VARCHAR"}));
}

TEST_F(ClickHouse, EveryStepKindGivesWhatItGivesOnALocalFile)
{
    // The expected tables of the step cases presume exactly these rows, so the test stops here if
    // the plain table already differs.
    ASSERT_EQ(preview(engine, *remoteFrame("people"), credentials()), (Table{peopleColumns, peopleRows}));
    for (const auto& testCase : stepCases()) {
        SCOPED_TRACE(testCase.name);
        try {
            EXPECT_EQ(preview(engine, *remoteFrame("people", testCase.steps), credentials()), testCase.expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
}

TEST_F(ClickHouse, TlsVerifiesTheServerAlways)
{
    const auto tls = [&](const std::string& host, uint16_t port, bool useSsl) {
        return ClickHouseConnection::TestServerAccess(host, port, ClickHouseTestServer::user,
            ClickHouseTestServer::password, useSsl);
    };
    EXPECT_TRUE(tls("localhost", m_tlsPort, true));
    // The certificate names localhost, not the address.
    EXPECT_FALSE(tls("127.0.0.1", m_tlsPort, true));
    // Each of these two pairs a port with the wrong protocol: TLS against the plain port, then
    // plain HTTP against the TLS port. Neither may fall back to the other protocol and succeed.
    EXPECT_FALSE(tls("localhost", m_port, true));
    EXPECT_FALSE(tls("localhost", m_tlsPort, false));
    {
        // A certificate nothing trusts.
        const ScopedEnvironment untrusted("SSL_CERT_FILE", RemoteServers::shared().postgres().certificate());
        // Host, port and flag are those that succeeded at the start of the test, so the replaced
        // certificate file is what makes this fail. The block ends before the frame below, which
        // needs the server's certificate to be trusted again.
        EXPECT_FALSE(tls("localhost", m_tlsPort, true));
    }
    // A frame over TLS reads like one over plain HTTP.
    const auto frame = frameOver(
        CAnyFlowSource(CClickHouseFlowSource("S", "localhost", m_tlsPort, true, "shop", "people")));
    EXPECT_EQ(preview(engine, *frame, clickhouseCredentials("localhost", m_tlsPort, true)).rows.size(), 5u);
}

TEST_F(ClickHouse, FailuresSayWhatWentWrongAndHoldNoSecret)
{
    struct Case {
        const char* name;
        CFlowDataFramePtr frame;
        CExternalCredentials credentials;
        std::string_view code;
    };
    // The codes tell apart credentials the server refused from credentials that do not belong to
    // the source. CredentialsOfTheTlsPort keeps the right host, port and password and changes just
    // the TLS flag, and is expected to end as missing. An unknown database gives the same code as
    // an unknown table.
    const Case cases[] = {
        {"WrongPassword", remoteFrame("people"), clickhouseCredentials("127.0.0.1", m_port, false, wrongPassword()),
            errorcode::credentialsRejected},
        {"NoCredentials", remoteFrame("people"), CExternalCredentials(), errorcode::credentialsMissing},
        {"CredentialsOfTheTlsPort", remoteFrame("people"), clickhouseCredentials("127.0.0.1", m_port, true),
            errorcode::credentialsMissing},
        {"UnknownTable", remoteFrame("nothing"), credentials(), errorcode::connectionTableNotFound},
        {"UnknownDatabase", remoteFrame("people", {}, "nowhere"), credentials(), errorcode::connectionTableNotFound},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.name);
        const CError error = previewError(engine, *sample.frame, sample.credentials);
        EXPECT_EQ(error.code, sample.code) << error.message;
        expectNoSecret(everyText(error), sample.name);
    }
    // The right password has to succeed here, or the refusal of the wrong one below could come
    // from an unreachable server.
    EXPECT_TRUE(ClickHouseConnection::TestServerAccess("127.0.0.1", m_port, ClickHouseTestServer::user,
        ClickHouseTestServer::password, false));
    EXPECT_FALSE(ClickHouseConnection::TestServerAccess("127.0.0.1", m_port, ClickHouseTestServer::user,
        wrongPassword(), false));
    // A host that would change the URL is refused before anything is sent.
    const auto outcome = ClickHouseConnection::ListClickHouseTables("evil.example/?x=", m_port,
        ClickHouseTestServer::user, ClickHouseTestServer::password, false);
    // Joined into a URL as it stands, this host would make evil.example the server and push the
    // port into the query string.
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.getError().code, errorcode::connectionFailed);
}

TEST_F(ClickHouse, CatalogListsTablesWithTheirSizesInOrder)
{
    const auto tables = valueOrThrow(ClickHouseConnection::ListClickHouseTables(
        "127.0.0.1", m_port, ClickHouseTestServer::user, ClickHouseTestServer::password, false));
    std::vector<std::string> listed;
    for (const auto& table : tables) {
        // The listing covers the other databases of the server as well, whose tables this test
        // does not know.
        if (table.schema != "shop")
            continue;
        EXPECT_EQ(table.host, "127.0.0.1");
        EXPECT_EQ(table.port, m_port);
        EXPECT_EQ(table.catalog, "default");
        listed.push_back(table.table + "|" + table.properties.type + "|" + table.properties.engine);
        if (table.table == "people") {
            EXPECT_EQ(table.properties.n_rows, 5u);
            EXPECT_GT(table.properties.data_length, 0u);
        }
        if (table.table == "endless") {
            // A view stores no rows, so its count is given as 0 although reading it never ends.
            EXPECT_EQ(table.properties.n_rows, 0u);
        }
    }
    // The list must match in full and in order of name. A table left in shop by an export would
    // appear in it, so this test is declared before AnExportReadsBackEqual, which leaves
    // shop.exported behind; GoogleTest runs the tests of a suite in the order declared unless told
    // to shuffle.
    EXPECT_EQ(listed,
        (std::vector<std::string>{"big|BASE TABLE|MergeTree", "computed|BASE TABLE|MergeTree", "endless|VIEW|View", "floats|BASE TABLE|MergeTree", "numbers|BASE TABLE|MergeTree", "odd `name`; DROP|BASE TABLE|MergeTree",
            "people|BASE TABLE|MergeTree", "types|BASE TABLE|MergeTree"}));
    // Every name the listing gives reads back as a frame, however it is spelled.
    EXPECT_EQ(preview(engine, *remoteFrame("odd `name`; DROP"), credentials()), (Table{{"col `1`"}, {{"7"}}}));

    const ClickHouseServer target{"127.0.0.1", m_port, false, ClickHouseTestServer::user, ClickHouseTestServer::password};
    // The second argument caps the listing: shop alone has eight tables, yet two come back.
    EXPECT_EQ(clickhousecatalog::listTables(target, 2, Cancellation()).size(), 2u);
}

TEST_F(ClickHouse, APreviewAsksTheServerForItsRowsOnlyWhenStepsKeepThemInPlace)
{
    // An aggregate in a custom column takes every row: the first two rows
    // hold their share of all five.
    const auto shares = remoteFrame("people",
        {CAnyTransform(CCustomColumnTransform("share", CCastableType(CCastableTypeId::DOUBLE),
             "round(amount / sum(amount), 2)", {"amount"}, "amount")),
            CAnyTransform(CKeepColumnsTransform({"id", "share"}))});
    // The amounts add up to 46, the NULL left out, so the shares are 10.5 / 46 = 0.23 and 20 / 46
    // = 0.43. Had the server been asked for just two rows, the sum would be 30.5 and the first
    // share 0.34.
    EXPECT_EQ(preview(engine, *shares, credentials(), 2), (Table{{"id", "share"}, {{"1", "0.23"}, {"2", "0.43"}}}));
    // The previews of big in this test use different limits, 17, 3, 4 and 5, so that a limit found
    // in the growing log can be traced to its query.
    EXPECT_EQ(preview(engine, *remoteFrame("big", {CAnyTransform(CRenameColumnTransform("label", "text"))}), credentials(), 17)
                  .rows.size(),
        17u);
    EXPECT_THAT(server().logText(), ::testing::HasSubstr("FROM `shop`.`big` LIMIT 17 FORMAT Native"));
    // The sort has to reach the server together with the limit. A limit without it would return
    // some three rows, and sorting those afterwards would not give the three largest ids.
    const Table sorted = preview(
        engine, *remoteFrame("big", {CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))}), credentials(), 3);
    EXPECT_EQ(sorted, (Table{{"id", "label"}, {{"100000", "row 100000"}, {"99999", "row 99999"}, {"99998", "row 99998"}}}));
    EXPECT_THAT(server().logText(), ::testing::HasSubstr("FROM `shop`.`big` ORDER BY `id` DESC NULLS LAST LIMIT 3 FORMAT Native"));
    const auto byShare = remoteFrame("big",
        {CAnyTransform(CCustomColumnTransform("share", CCastableType(CCastableTypeId::DOUBLE), "id / sum(id)", {"id"}, "id")),
            CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    EXPECT_EQ(preview(engine, *byShare, credentials(), 4).rows.size(), 4u);
    // sum(id) needs all 100,000 rows, so neither the sort after it nor the limit may go to the
    // server, even though the preview shows four rows. The check reads the whole log, so no
    // earlier query to this server may end in LIMIT 4 either.
    EXPECT_THAT(server().logText(), ::testing::Not(::testing::HasSubstr("LIMIT 4 FORMAT")));
    (void)preview(engine, *remoteFrame("big", {CAnyTransform(CKeepColumnsTransform({"label"}))}), credentials(), 5);
    EXPECT_THAT(server().logText(), ::testing::HasSubstr("SELECT `label` FROM `shop`.`big` LIMIT 5 FORMAT Native"));
}

TEST_F(ClickHouse, CancellingALongScanStopsTheServersQuery)
{
    // A descending sort cannot give its first row before it has read the last one, so the preview
    // is sure to be still running when it is cancelled.
    const auto frame = remoteFrame("endless", {CAnyTransform(CSortTransform({{"n", CSortOrder::descending}}))});
    // The second condition leaves out this very query, whose text also contains the name it
    // searches for; without it the count would never be 0. The server answers in text with a line
    // end, hence "0\n".
    const auto scanning = [&] {
        return server().execute("SELECT count() FROM system.processes WHERE query LIKE '%FROM `shop`.`endless`%'"
                                " AND query NOT LIKE '%system.processes%'")
            != "0\n";
    };
    const CError error = cancelOnceStarted([&] { return engine.previewFrame(*frame, 10, credentials()).getError(); }, scanning,
        [&] { engine.CancelTasksForFrame(frame->id()); }, scanning);
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message;
}

TEST_F(ClickHouse, ARemoteFrameJoinsAndUnitesWithALocalOne)
{
    const auto local = numberWordsFrame();
    const auto remote = remoteFrame("people", {CAnyTransform(CKeepColumnsTransform({"id", "name"}))});
    // The joined frame gets a third id, as it is built upon two frames that have their own. In the
    // result the second id column is renamed id_1, and the left join keeps all five people, with
    // NULLs where the local frame has no such id.
    const auto joined = frameOver(
        CAnyFlowSource(CJoinedFrameFlowSource("J", remote, local, {{"id", "id", CJoinComparator::equal}}, CFrameJoinType::left)),
        {}, frameIdC);
    EXPECT_EQ(preview(engine, *joined, credentials()),
        (Table{{"id", "name", "id_1", "word"},
            {{"1", "alice smith", "NULL", "NULL"}, {"2", "BOB", "2", "two"}, {"3", "carol", "NULL", "NULL"},
                {"4", "alice smith", "NULL", "NULL"}, {"5", "dave", "5", "five"}}}));
    const auto unioned = frameOver(
        CAnyFlowSource(CUnionedFrameFlowSource("U", remote, local, {{"id", "id", "id"}, {"name", "word", "label"}})), {},
        frameIdC);
    // The five people and the three rows of the local frame make eight; uniting does not match
    // rows by id as the join does.
    EXPECT_EQ(preview(engine, *unioned, credentials()).rows.size(), 8u);
}

// A frame of the types ClickHouse keeps as they are, NULLs and UTF-8;
// timestamps whole seconds (this server version keeps nothing finer).
CFlowDataFramePtr exportSample(const std::string& id = frameIdB)
{
    // The casts in the first row set the column types, among them the largest UInt64 and a decimal
    // of 38 digits. Row 2 is NULL except for its id and its lists, which are empty: a ClickHouse
    // array cannot itself be Nullable, so a NULL list could not come back as NULL. NULL inside a
    // list can, and row 1 has it.
    return frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", R"(
        SELECT * FROM (VALUES
            (1, (-7)::TINYINT, 300::SMALLINT, 4000000000::UINTEGER, 18446744073709551615::UBIGINT, 1.5::FLOAT,
             -2.25::DOUBLE, 1234.5678::DECIMAL(10,4), 12345678901234567890.123::DECIMAL(38,3), 'Zoë ☃ 𝄞',
             DATE '2024-02-29', TIMESTAMPTZ '2024-02-29 13:45:30+00', [1, NULL, 3], ['a', NULL]),
            (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, [], []),
            (3, 127::TINYINT, (-32768)::SMALLINT, 0::UINTEGER, 0::UBIGINT, 'inf'::FLOAT, 0.0::DOUBLE, -0.0001::DECIMAL(10,4),
             0::DECIMAL(38,3), '', DATE '1970-01-01', TIMESTAMPTZ '1970-01-01 00:00:00+00', [], [])
        ) t(id, tiny, small, uint, ubig, real4, real8, dec, wide, txt, day, stamp, ints, texts)
    )",
                                         {}, {})),
        {}, id);
}

TEST_F(ClickHouse, AnExportReadsBackEqual)
{
    ASSERT_TRUE(valueOrThrow(exporter.exportFrame(
        *exportSample(), CClickHouseExportConfig("127.0.0.1", m_port, false, "shop", "exported"), credentials())));
    EXPECT_EQ(preview(engine, *remoteFrame("exported"), credentials()), preview(engine, *exportSample(), credentials()));
    // No temporary table may remain after a successful export. An underscore matches any character
    // in LIKE, so it is escaped: four backslashes here are two in the SQL text and one in the
    // pattern.
    EXPECT_EQ(server().execute("SELECT count() FROM system.tables WHERE name LIKE '\\\\_\\\\_vorn\\\\_export\\\\_%'"), "0\n");
}

TEST_F(ClickHouse, AnExportNeverReplacesOrHalfWritesATable)
{
    const auto destination = [&](const std::string& table) {
        return CClickHouseExportConfig("127.0.0.1", m_port, false, "shop", table);
    };
    // The destination exists already, so the export must fail with its own code, and the five rows
    // counted below show that the table was not touched.
    const CError exists = exporter.exportFrame(*exportSample(), destination("people"), credentials()).getError();
    EXPECT_EQ(exists.code, errorcode::exportTableExists) << exists.message;
    EXPECT_EQ(preview(engine, *remoteFrame("people"), credentials()).rows.size(), 5u);

    // A date this server cannot keep, after many rows were sent.
    const auto refused = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q",
        "SELECT i, CASE WHEN i = 3000000 THEN DATE '1969-12-31' ELSE DATE '2000-01-01' END AS day FROM range(4000000) r(i)",
        {}, {})));
    // The refused value is 1969-12-31, one day before the first day a ClickHouse Date holds, and
    // it sits at row 3,000,000 of 4,000,000, when earlier rows are already on the server. The
    // message must name the column, and afterwards neither the destination nor a temporary table
    // may exist.
    const CError failed = exporter.exportFrame(*refused, destination("refused"), credentials()).getError();
    EXPECT_EQ(failed.code, errorcode::exportFailed) << failed.message;
    EXPECT_THAT(failed.message, ::testing::HasSubstr("day"));
    EXPECT_EQ(server().execute("SELECT count() FROM system.tables WHERE database = 'shop' AND (name = 'refused'"
                               " OR name LIKE '\\\\_\\\\_vorn\\\\_export\\\\_%')"),
        "0\n");
}

TEST_F(ClickHouse, ACancelledExportLeavesNoTable)
{
    const auto endless = frameOver(CAnyFlowSource(CUserProvidedQuerySource(
        "Q", "SELECT i, 'row ' || i AS label FROM range(1000000000000) r(i)", {}, {})));
    const CClickHouseExportConfig destination("127.0.0.1", m_port, false, "shop", "cancelled");
    const auto inserting = [&] {
        // Rows have gone in once the temporary table has parts.
        return server().execute("SELECT count() FROM system.parts WHERE active AND table LIKE '\\_\\_vorn\\_export\\_%'")
            != "0\n";
    };
    // This looks for the table itself and not for its parts, since a table emptied but not dropped
    // would also have no active parts.
    const auto temporaryTable = [&] {
        return server().execute("SELECT count() FROM system.tables WHERE name LIKE '\\_\\_vorn\\_export\\_%'") != "0\n";
    };
    const CError error = cancelOnceStarted([&] { return exporter.exportFrame(*endless, destination, credentials()).getError(); }, inserting,
        [&] { exporter.CancelExportForFrame(endless->id()); }, temporaryTable);
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message;
    // The rows went into a temporary table, so the name the user asked for must not exist at all,
    // not even as an empty table.
    EXPECT_EQ(server().execute("EXISTS TABLE shop.cancelled"), "0\n");
}

TEST_F(ClickHouse, TheServersLogsHoldNoSecret)
{
    (void)preview(engine, *remoteFrame("people"), credentials());
    (void)ClickHouseConnection::TestServerAccess("127.0.0.1", m_port, ClickHouseTestServer::user, wrongPassword(), false);
    // The two calls above put a query with the right password and an attempt with a wrong one into
    // the log first, so that both kinds of secret had their chance to appear in it.
    expectNoSecret(server().logText(), "ClickHouse's logs");
}

} // namespace
