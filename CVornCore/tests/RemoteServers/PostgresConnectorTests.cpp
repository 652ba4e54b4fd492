// The PostgreSQL connector against a real server: types, SSL modes,
// credentials, catalogs, frames with every step kind, the row limit pushed
// into the server's query, cancellation, and exports read back.

#include "ComputedStepCases.h"
#include "RemoteTestSupport.h"

#include "Support/StepCases.h"

#include "Connectors/Postgres/PgConnection.h"
#include "Connectors/Postgres/PostgresCatalog.h"
#include "Connectors/Postgres/PostgresService.h"

#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Connectors/PostgresConnection.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <numeric>
#include <thread>

using namespace cvorn;
using namespace cvorn::testing;
using namespace vorntest;

namespace {

class Postgres : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Once for the process, whichever suite comes first.
        static bool created = false;
        if (std::exchange(created, true))
            return;
        const PostgresTestServer& server = RemoteServers::shared().postgres();
        server.execute("CREATE DATABASE shop");
        server.execute(R"(
            CREATE TABLE public.people (id integer, name text, city text, amount numeric(3,1), day date);
            INSERT INTO public.people VALUES
                (1, 'alice smith', ' Paris ', 10.5, '2024-01-15'), (2, 'BOB', 'london', 20.0, '2024-02-20'),
                (3, 'carol', NULL, NULL, '2024-02-21'), (4, 'alice smith', ' Paris ', 10.5, '2024-03-01'),
                (5, 'dave', E'\tBerlin\n', 5.0, NULL);
            CREATE TYPE mood AS ENUM ('sad', 'happy');
            CREATE TABLE public.types (
                b boolean, i2 smallint, i4 integer, i8 bigint, o oid, f4 real, f8 double precision,
                n numeric(12,3), nu numeric, nbig numeric(50,10),
                t text, vc varchar(10), c char(3), nm name, js json, jb jsonb, u uuid, by bytea,
                d date, tm time, ttz timetz, ts timestamp, tstz timestamptz, iv interval,
                ai integer[], at text[], an numeric(6,2)[], a2 integer[][], e mood, r int4range, ip inet);
            INSERT INTO public.types VALUES
                (true, -32768, 2147483647, -9223372036854775808, 4294967295, 1.5, -0.25,
                 123456789.125, 0.1, 12345678901234567890.5,
                 'Zoë ☃ 𝄞', 'abc', 'ab', 'name', '{"a": 1}', '{"b": [1, 2]}', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11',
                 '\x00ff41',
                 '2024-02-29', '13:45:30.123456', '13:45:30+02', '2024-02-29 13:45:30.123456', '2024-02-29 13:45:30+02',
                 '1 year 2 mons 3 days 04:05:06',
                 '{1,NULL,3}', '{"a","b c",NULL}', '{1.25,-2.5}', '{{1,2},{3,4}}', 'happy', '[1,5)', '192.168.0.1/24'),
                (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                 NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
                (false, 0, 0, 0, 0, 'Infinity', '-Infinity', -0.001, 'NaN', -1, '', '', '', '', 'null', '[]',
                 '00000000-0000-0000-0000-000000000000', '',
                 'infinity', '24:00:00', '00:00:00-05:30', '-infinity', 'infinity', '-1 days',
                 '{}', '{}', '{}', '{}', 'sad', 'empty', '::1');
            CREATE SCHEMA "Odd ""Schema""";
            CREATE TABLE "Odd ""Schema"""."""Tricky"" name; DROP" ("Col ""1""" integer);
            INSERT INTO "Odd ""Schema"""."""Tricky"" name; DROP" VALUES (7);
            CREATE VIEW public.people_view AS SELECT * FROM public.people;
            CREATE MATERIALIZED VIEW public.people_totals AS SELECT name, sum(amount) AS total FROM public.people GROUP BY name;
            CREATE TABLE public.parted (id integer) PARTITION BY RANGE (id);
            CREATE TABLE public.parted_low PARTITION OF public.parted FOR VALUES FROM (0) TO (10);
            -- Counts on without end, in a plan that heeds a cancel at every
            -- row (a set-returning function in a select list does not).
            CREATE VIEW public.endless AS
                WITH RECURSIVE r(n) AS (SELECT 1::bigint UNION ALL SELECT n + 1 FROM r) SELECT n FROM r;
            CREATE TABLE public.big AS SELECT g AS id, 'row ' || g AS label FROM generate_series(1, 100000) g;
        )",
            "shop");
        server.execute(std::string("CREATE TABLE public.computed (id integer, name text COLLATE \"und-x-icu\", n bigint, day date,"
                                   " f double precision);"
                                   " INSERT INTO public.computed VALUES ")
                + computedRowsPostgres,
            "shop");
        server.execute(std::string("CREATE TABLE public.numbers (k text, s smallint, i integer, b bigint, r real,"
                                   " x double precision, d numeric(4,2), w numeric(20,4));"
                                   " INSERT INTO public.numbers VALUES ")
                + numberRowsPostgres,
            "shop");
    }

    void SetUp() override { m_port = RemoteServers::shared().postgres().port(); }

    [[nodiscard]] CFlowDataFramePtr remoteFrame(const std::string& table, std::vector<CAnyTransform> steps = {},
        const std::string& schema = "public", PostgresSslMode mode = PostgresSslMode::prefer,
        const std::string& host = "127.0.0.1", const std::string& id = frameIdA) const
    {
        return frameOver(CAnyFlowSource(CPostgresFlowSource("S-" + id, host, m_port, mode, "shop", schema, table)),
            std::move(steps), id);
    }
    [[nodiscard]] CExternalCredentials credentials(PostgresSslMode mode = PostgresSslMode::prefer,
        const std::string& host = "127.0.0.1") const
    {
        return postgresCredentials(host, m_port, mode);
    }

    // The spread table (createSpreadTable) grouped by a column each of whose
    // cells costs DuckDB a while (more, the more `repeats`): a split scan's
    // parts are still copying as DuckDB reads them.
    [[nodiscard]] CFlowDataFramePtr slowlyGroupedSpread(int repeats) const
    {
        const std::string times = std::to_string(repeats);
        return remoteFrame("spread",
            {CAnyTransform(CCustomColumnTransform("slow", CCastableType(CCastableTypeId::BIGINT),
                 "levenshtein(repeat(pad, " + times + "), repeat(pad || 'y', " + times + ")) % 7", {"pad"}, "pad")),
                CAnyTransform(CGroupByTransform({"slow"}, {{"id", CAggregateType::Count}}, {}))});
    }
    // How many parts of split scans the server is copying now.
    [[nodiscard]] static int partsCopying()
    {
        return std::stoi(RemoteServers::shared().postgres().scalar(
            "SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'COPY (%ctid%'"));
    }

    CPreviewEngine engine{"", "", serviceConnectors()};
    CExportEngine exporter{&engine};
    uint16_t m_port = 0;
};

TEST_F(Postgres, TypesNullsAndUtf8ArriveAsTheirDuckDBTypes)
{
    const Table table = preview(engine, *remoteFrame("types"), credentials());
    const Table expected{{"b", "i2", "i4", "i8", "o", "f4", "f8", "n", "nu", "nbig", "t", "vc", "c", "nm", "js", "jb", "u",
                             "by", "d", "tm", "ttz", "ts", "tstz", "iv", "ai", "at", "an", "a2", "e", "r", "ip"},
        {{"true", "-32768", "2147483647", "-9223372036854775808", "4294967295", "1.5", "-0.25", "123456789.125", "0.1",
             "1.2345678901234567e+19", "Zoë ☃ 𝄞", "abc", "ab ", "name", "{\"a\": 1}", "{\"b\": [1, 2]}",
             "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "\\x00\\xFFA", "2024-02-29", "13:45:30.123456", "13:45:30+02",
             "2024-02-29 13:45:30.123456", "2024-02-29 11:45:30+00", "1 year 2 months 3 days 04:05:06", "[1, NULL, 3]",
             "[a, b c, NULL]", "[1.25, -2.50]", "[1, 2, 3, 4]", "happy", "[1,5)", "192.168.0.1/24"},
            Row(31, "NULL"),
            {"false", "0", "0", "0", "0", "inf", "-inf", "-0.001", "nan", "-1.0", "", "", "   ", "", "null", "[]",
                "00000000-0000-0000-0000-000000000000", "", "infinity", "24:00:00", "00:00:00-05:30", "-infinity",
                "infinity", "-1 day", "[]", "[]", "[]", "[]", "sad", "empty", "::1/128"}}};
    EXPECT_EQ(table, expected);

    const auto schema = valueOrThrow(engine.getSchema(*remoteFrame("types"), credentials()));
    std::vector<std::string> types;
    for (const auto& item : schema->items())
        types.push_back(item.originalTypeName());
    EXPECT_EQ(types,
        (std::vector<std::string>{"BOOLEAN", "SMALLINT", "INTEGER", "BIGINT", "UINTEGER", "FLOAT", "DOUBLE",
            "DECIMAL(12,3)", "DOUBLE", "DOUBLE", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR",
            "VARCHAR", "BLOB", "DATE", "TIME", "TIME WITH TIME ZONE", "TIMESTAMP", "TIMESTAMP WITH TIME ZONE", "INTERVAL",
            "INTEGER[]", "VARCHAR[]", "DECIMAL(6,2)[]", "INTEGER[]", "VARCHAR", "VARCHAR", "VARCHAR"}));
}

TEST_F(Postgres, EveryStepKindGivesWhatItGivesOnALocalFile)
{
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

TEST_F(Postgres, StepsTheServerComputesGiveWhatDuckDBGives)
{
    const std::string log = RemoteServers::shared().postgres().logFile();
    expectComputedAsDuckDB(
        engine, [&](std::vector<CAnyTransform> steps) { return remoteFrame("computed", std::move(steps)); }, credentials(),
        [&] { return readFile(log); }, "\"public\".\"computed\"", &ComputedStepCase::postgres);
}

// Sums and averages of every number type the server adds up, of DuckDB's
// types (a sum of integers HUGEINT, of floats DOUBLE, of numeric(p, s)
// DECIMAL(38, s); an average DOUBLE to the last bit), with its float sums
// passing the largest double as DuckDB's do (PostgreSQL's own fails).
TEST_F(Postgres, SumsAndAveragesTheServerComputesGiveWhatDuckDBGives)
{
    const std::string log = RemoteServers::shared().postgres().logFile();
    expectComputedAsDuckDB(
        engine, [&](std::vector<CAnyTransform> steps) { return remoteFrame("numbers", std::move(steps)); }, credentials(),
        [&] { return readFile(log); }, "\"public\".\"numbers\"", &ComputedStepCase::postgres, numberRowsSql(false),
        numberCases(false));
}

// Every mode is handed to libpq as it is: verification is asked for where
// the mode says so, and a server that cannot give it is refused.
struct SslCase {
    const char* name;
    PostgresSslMode mode;
    const char* host;
    bool otherRoot; // trust a certificate that did not sign the server's
    bool connects;
    bool usesTls;
};

class PostgresSslModes : public Postgres, public ::testing::WithParamInterface<SslCase> {};

TEST_P(PostgresSslModes, AreHandedToTheServerExactly)
{
    const SslCase& sample = GetParam();
    const PostgresTestServer& server = RemoteServers::shared().postgres();
    std::optional<ScopedEnvironment> root;
    if (sample.otherRoot)
        root.emplace("PGSSLROOTCERT", server.otherCertificate());
    const PostgresServer target{sample.host, m_port, sample.mode, "shop", PostgresTestServer::user,
        PostgresTestServer::password};
    try {
        PgConnection connection(target, Cancellation());
        EXPECT_TRUE(sample.connects) << "connected";
        EXPECT_EQ(connection.usesTls(), sample.usesTls);
    } catch (const EngineFailure& failure) {
        EXPECT_FALSE(sample.connects) << failure.what();
        EXPECT_EQ(failure.code(), errorcode::connectionFailed) << failure.what();
        expectNoSecret(everyText(failure.error()), sample.name);
    }
    // The engine's connection test agrees.
    EXPECT_EQ(PostgresConnection::TestServerAccess(sample.host, m_port, PostgresTestServer::user,
                  PostgresTestServer::password, sample.mode, "shop")
                  .isSuccess(),
        sample.connects);
}

INSTANTIATE_TEST_SUITE_P(Modes, PostgresSslModes,
    ::testing::Values(SslCase{"disable", PostgresSslMode::disable, "127.0.0.1", false, true, false},
        SslCase{"allow", PostgresSslMode::allow, "127.0.0.1", false, true, false},
        SslCase{"prefer", PostgresSslMode::prefer, "127.0.0.1", false, true, true},
        SslCase{"require", PostgresSslMode::require, "127.0.0.1", false, true, true},
        SslCase{"verify_ca", PostgresSslMode::verifyCa, "127.0.0.1", false, true, true},
        SslCase{"verify_ca_untrusted", PostgresSslMode::verifyCa, "127.0.0.1", true, false, false},
        SslCase{"verify_full", PostgresSslMode::verifyFull, "localhost", false, true, true},
        SslCase{"verify_full_wrong_host", PostgresSslMode::verifyFull, "127.0.0.1", false, false, false},
        SslCase{"verify_full_untrusted", PostgresSslMode::verifyFull, "localhost", true, false, false}),
    [](const ::testing::TestParamInfo<SslCase>& row) { return std::string(row.param.name); });

TEST_F(Postgres, RequireIsRefusedByAServerWithoutTls)
{
    // "require" must fail where TLS cannot be had, never fall back to a
    // plain connection; "prefer" may.
    const PostgresTestServer plain(false);
    const auto test = [&](PostgresSslMode mode) {
        return PostgresConnection::TestServerAccess(
            "127.0.0.1", plain.port(), PostgresTestServer::user, PostgresTestServer::password, mode, "postgres");
    };
    const COutcome<bool> require = test(PostgresSslMode::require);
    ASSERT_FALSE(require.isSuccess());
    EXPECT_EQ(require.getError().code, errorcode::connectionFailed) << require.getError().message;
    EXPECT_TRUE(test(PostgresSslMode::prefer).isSuccess());
    EXPECT_TRUE(test(PostgresSslMode::disable).isSuccess());
}

TEST_F(Postgres, FailuresSayWhatWentWrongAndHoldNoSecret)
{
    struct Case {
        const char* name;
        CFlowDataFramePtr frame;
        CExternalCredentials credentials;
        std::string_view code;
    };
    const Case cases[] = {
        {"WrongPassword", remoteFrame("people"),
            postgresCredentials("127.0.0.1", m_port, PostgresSslMode::prefer, wrongPassword()),
            errorcode::credentialsRejected},
        {"NoCredentials", remoteFrame("people"), CExternalCredentials(), errorcode::credentialsMissing},
        {"CredentialsOfAnotherMode", remoteFrame("people"), credentials(PostgresSslMode::require),
            errorcode::credentialsMissing},
        {"UnknownTable", remoteFrame("nothing"), credentials(), errorcode::connectionTableNotFound},
        {"UnknownSchema", remoteFrame("people", {}, "nowhere"), credentials(), errorcode::connectionTableNotFound},
        {"UnknownSslMode", remoteFrame("people", {}, "public", PostgresSslMode::unknown),
            postgresCredentials("127.0.0.1", m_port, PostgresSslMode::unknown), errorcode::connectionInvalidSslMode},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.name);
        const CError error = previewError(engine, *sample.frame, sample.credentials);
        EXPECT_EQ(error.code, sample.code) << error.message;
        expectNoSecret(everyText(error), sample.name);
    }
    // The modes a user may type are named.
    const CError ssl = previewError(engine, *remoteFrame("people", {}, "public", PostgresSslMode::unknown),
        postgresCredentials("127.0.0.1", m_port, PostgresSslMode::unknown));
    EXPECT_THAT(ssl.message, ::testing::HasSubstr("disable, allow, prefer, require, verify-ca, verify-full"));

    const CError database = PostgresConnection::TestServerAccess("127.0.0.1", m_port, PostgresTestServer::user,
        PostgresTestServer::password, PostgresSslMode::prefer, "no_such_database")
                                .getError();
    EXPECT_EQ(database.code, errorcode::postgresDatabaseNotFound) << database.message;
}

TEST_F(Postgres, AClosedPortIsAConnectionFailure)
{
    // The server's port plus one is not listening (another test server
    // could be, but never with this password).
    const CError error = PostgresConnection::TestServerAccess("127.0.0.1", uint16_t(m_port + 1), PostgresTestServer::user,
        PostgresTestServer::password, PostgresSslMode::disable, "shop")
                             .getError();
    EXPECT_THAT(std::string(error.code), ::testing::AnyOf(std::string(errorcode::connectionFailed),
                                               std::string(errorcode::credentialsRejected)));
    expectNoSecret(everyText(error), "closed port");
}

TEST_F(Postgres, ABadCredentialStopsOnlyItsOwnConnection)
{
    // A stored credential with a mistyped mode beside a good one: the good
    // one's frames and local frames still preview.
    CExternalCredentials both = credentials();
    both.postgresCredentialsMap[{"127.0.0.1", m_port, PostgresSslMode::unknown}] = {"x", "y"};
    EXPECT_EQ(preview(engine, *remoteFrame("people"), both).rows.size(), 5u);
    const auto local = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", "SELECT 1 AS one", {}, {})));
    EXPECT_EQ(preview(engine, *local, both), (Table{{"one"}, {{"1"}}}));
}

TEST_F(Postgres, CatalogListsDatabasesAndReadableTablesInOrder)
{
    const auto databases = valueOrThrow(PostgresConnection::ListPostgresDatabases(
        "127.0.0.1", m_port, PostgresTestServer::user, PostgresTestServer::password, PostgresSslMode::prefer, "postgres"));
    EXPECT_EQ(databases, (std::vector<std::string>{"postgres", "shop"}));

    const auto tables = valueOrThrow(PostgresConnection::ListPostgresTables(
        "127.0.0.1", m_port, PostgresTestServer::user, PostgresTestServer::password, PostgresSslMode::prefer, "shop"));
    std::vector<std::string> listed;
    for (const auto& table : tables) {
        EXPECT_EQ(table.host, "127.0.0.1");
        EXPECT_EQ(table.port, m_port);
        EXPECT_EQ(table.catalog, "shop");
        listed.push_back(table.schema_name + "|" + table.table + "|" + table.table_type);
    }
    EXPECT_EQ(listed,
        (std::vector<std::string>{"Odd \"Schema\"|\"Tricky\" name; DROP|BASE TABLE", "public|big|BASE TABLE",
            "public|computed|BASE TABLE", "public|endless|VIEW", "public|numbers|BASE TABLE", "public|parted|BASE TABLE",
            "public|people|BASE TABLE",
            "public|people_totals|MATERIALIZED VIEW", "public|people_view|VIEW", "public|types|BASE TABLE"}));

    // Every name the listing gives reads back as a frame, however it is spelled.
    const auto odd = remoteFrame("\"Tricky\" name; DROP", {}, "Odd \"Schema\"");
    EXPECT_EQ(preview(engine, *odd, credentials()), (Table{{"Col \"1\""}, {{"7"}}}));
}

TEST_F(Postgres, ListingsStopAtTheirBound)
{
    const PostgresServer server{"127.0.0.1", m_port, PostgresSslMode::prefer, "shop", PostgresTestServer::user,
        PostgresTestServer::password};
    // The bound keeps the first tables by schema and name.
    const auto names = [](const std::vector<CPostgresTableResult>& tables) {
        std::vector<std::string> listed;
        for (const auto& table : tables)
            listed.push_back(table.schema_name + "|" + table.table + "|" + table.table_type);
        return listed;
    };
    const std::vector<std::string> every = names(postgrescatalog::listTables(server, 100, Cancellation()));
    ASSERT_GT(every.size(), 3u);
    EXPECT_EQ(names(postgrescatalog::listTables(server, 3, Cancellation())),
        std::vector<std::string>(every.begin(), every.begin() + 3));
    EXPECT_EQ(postgrescatalog::listDatabases(server, 1, Cancellation()).size(), 1u);
}

TEST_F(Postgres, ARoleListsTheTablesItMayRead)
{
    // Tables with and without privileges of their own, owned by the role, by
    // a role it belongs to and by others, in a schema it may and one it may
    // not use.
    const PostgresTestServer& postgres = RemoteServers::shared().postgres();
    postgres.execute("CREATE ROLE lister LOGIN PASSWORD 'lister-pw'; CREATE ROLE team; GRANT team TO lister");
    postgres.execute("CREATE DATABASE grants");
    postgres.execute(R"(
        CREATE TABLE public.granted (id integer); GRANT SELECT ON public.granted TO lister;
        CREATE TABLE public.hidden (id integer);
        CREATE TABLE public.inserts_only (id integer); GRANT INSERT ON public.inserts_only TO lister;
        CREATE TABLE public.to_everyone (id integer); GRANT SELECT ON public.to_everyone TO PUBLIC;
        CREATE TABLE public.of_the_team (id integer); ALTER TABLE public.of_the_team OWNER TO team;
        CREATE TABLE public.own (id integer); ALTER TABLE public.own OWNER TO lister;
        CREATE TABLE public.own_revoked (id integer); ALTER TABLE public.own_revoked OWNER TO lister;
        REVOKE SELECT ON public.own_revoked FROM lister;
        CREATE VIEW public.team_view AS SELECT 1 AS one; ALTER VIEW public.team_view OWNER TO team;
        CREATE SCHEMA closed; CREATE TABLE closed.inside (id integer); GRANT SELECT ON closed.inside TO lister;
    )",
        "grants");
    const PostgresServer server{"127.0.0.1", m_port, PostgresSslMode::prefer, "grants", "lister", "lister-pw"};
    std::vector<std::string> listed;
    for (const auto& table : postgrescatalog::listTables(server, 100, Cancellation()))
        listed.push_back(table.catalog + "|" + table.schema_name + "|" + table.table + "|" + table.table_type);
    EXPECT_EQ(listed,
        (std::vector<std::string>{"grants|public|granted|BASE TABLE", "grants|public|of_the_team|BASE TABLE",
            "grants|public|own|BASE TABLE", "grants|public|team_view|VIEW", "grants|public|to_everyone|BASE TABLE"}));
}

TEST_F(Postgres, APreviewAsksTheServerForItsRowsOnlyWhenStepsKeepThemInPlace)
{
    // An aggregate in a custom column takes every row: the first two rows
    // hold their share of all five.
    const auto shares = remoteFrame("people",
        {CAnyTransform(CCustomColumnTransform("share", CCastableType(CCastableTypeId::DOUBLE),
             "round(amount / sum(amount), 2)", {"amount"}, "amount")),
            CAnyTransform(CKeepColumnsTransform({"id", "share"}))});
    EXPECT_EQ(preview(engine, *shares, credentials(), 2), (Table{{"id", "share"}, {{"1", "0.23"}, {"2", "0.43"}}}));
    const std::string log = RemoteServers::shared().postgres().logFile();
    EXPECT_EQ(preview(engine, *remoteFrame("big", {CAnyTransform(CRenameColumnTransform("label", "text"))}), credentials(), 17)
                  .rows.size(),
        17u);
    EXPECT_THAT(readFile(log), ::testing::HasSubstr("FROM \"public\".\"big\" LIMIT 17) TO STDOUT"));
    // A sort the server computes is followed by the limit there; one that
    // DuckDB computes needs every row.
    const Table sorted = preview(engine, *remoteFrame("big", {CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))}),
        credentials(), 3);
    EXPECT_EQ(sorted, (Table{{"id", "label"}, {{"100000", "row 100000"}, {"99999", "row 99999"}, {"99998", "row 99998"}}}));
    EXPECT_THAT(readFile(log), ::testing::HasSubstr("FROM \"public\".\"big\" ORDER BY \"id\" DESC NULLS LAST LIMIT 3) TO STDOUT"));
    const auto byShare = remoteFrame("big",
        {CAnyTransform(CCustomColumnTransform("share", CCastableType(CCastableTypeId::DOUBLE), "id / sum(id)", {"id"}, "id")),
            CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    EXPECT_EQ(preview(engine, *byShare, credentials(), 4).rows.size(), 4u);
    EXPECT_THAT(readFile(log), ::testing::Not(::testing::HasSubstr("LIMIT 4)")));
    // Only the columns the frame reads are asked for.
    (void)preview(engine, *remoteFrame("big", {CAnyTransform(CKeepColumnsTransform({"label"}))}), credentials(), 5);
    EXPECT_THAT(readFile(log), ::testing::HasSubstr("COPY (SELECT \"label\" FROM \"public\".\"big\" LIMIT 5) TO STDOUT"));
}

// A table larger than a quarter of the server's buffers is scanned from
// where the last scan of it stopped, unless the session says otherwise: a
// preview that stops early must not move the next preview's first rows.
TEST_F(Postgres, APreviewOfALargeTableShowsTheSameFirstRowsEachTime)
{
    const PostgresTestServer& server = RemoteServers::shared().postgres();
    server.execute("CREATE TABLE IF NOT EXISTS public.heap AS SELECT g AS id, repeat('x', 60) AS pad "
                   "FROM generate_series(1, 700000) g",
        "shop");
    const auto firstIds = [&] {
        const Table rows = preview(engine, *remoteFrame("heap", {CAnyTransform(CKeepColumnsTransform({"id"}))}), credentials(), 30000);
        return std::vector<std::string>{rows.rows.at(0).at(0), rows.rows.at(1).at(0)};
    };
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(firstIds(), (std::vector<std::string>{"1", "2"})) << "preview " << run + 1;
}

TEST_F(Postgres, TheFirstRowsOfAnEndlessTableComeBack)
{
    const Table table = preview(engine, *remoteFrame("endless"), credentials(), 3);
    EXPECT_EQ(table, (Table{{"n"}, {{"1"}, {"2"}, {"3"}}}));
}

TEST_F(Postgres, CancellingALongScanStopsTheServersQuery)
{
    // A sort over an endless view reads it to the end: only a cancel stops it.
    const auto frame = remoteFrame("endless", {CAnyTransform(CSortTransform({{"n", CSortOrder::descending}}))});
    const PostgresTestServer& server = RemoteServers::shared().postgres();
    const auto copying = [&] {
        return server.scalar("SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'COPY (SELECT \"n\" FROM%'") != "0";
    };
    const CError error = cancelOnceStarted([&] { return engine.previewFrame(*frame, 10, credentials()).getError(); }, copying,
        [&] { engine.CancelTasksForFrame(frame->id()); }, copying);
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message;
}

// A plain table large enough to be read in parts (about 40 MB, several
// parts of 1,024 pages), ids 1 to spreadRows, and a view of it.
constexpr int32_t spreadRows = 400000;
void createSpreadTable()
{
    static bool created = false;
    if (std::exchange(created, true))
        return;
    RemoteServers::shared().postgres().execute(
        "CREATE TABLE public.spread AS SELECT g AS id, g % 7 AS grp, repeat('x', 60) AS pad"
        " FROM generate_series(1, " + std::to_string(spreadRows) + ") g;"
        " CREATE VIEW public.spread_view AS SELECT * FROM public.spread",
        "shop");
}

// The first column, an integer, of every row `reader` delivers.
std::vector<int32_t> integersOf(RemoteRowReader& reader)
{
    const DuckLogicalType type(duckdb_create_logical_type(DUCKDB_TYPE_INTEGER));
    duckdb_logical_type types[] = {type.handle()};
    std::vector<int32_t> out;
    for (idx_t rows = 1; rows > 0;) {
        duckdb_data_chunk chunk = duckdb_create_data_chunk(types, 1);
        rows = reader.read(chunk);
        const auto* values = static_cast<const int32_t*>(duckdb_vector_get_data(duckdb_data_chunk_get_vector(chunk, 0)));
        out.insert(out.end(), values, values + rows);
        duckdb_destroy_data_chunk(&chunk);
    }
    return out;
}

// The parts read one snapshot: a write committed after the first part began
// is seen by none of them, and every row comes once.
TEST_F(Postgres, ASplitScanReadsEveryRowOnceInOneSnapshot)
{
    createSpreadTable();
    const PostgresTestServer& server = RemoteServers::shared().postgres();
    PostgresService service({"127.0.0.1", m_port, PostgresSslMode::prefer, "shop", PostgresTestServer::user,
                                PostgresTestServer::password},
        Cancellation());
    const std::unique_ptr<RemoteSplitScan> split = service.scanInSplits({"shop", "public", "spread"}, {0}, {}, 8);
    ASSERT_TRUE(split);
    ASSERT_GE(split->splits(), 3u);
    std::vector<std::unique_ptr<RemoteRowReader>> parts;
    parts.push_back(split->open(0));
    // Where the last part reads: its last row deleted, a row added after it.
    server.execute("DELETE FROM public.spread WHERE id = " + std::to_string(spreadRows) + ";"
        " INSERT INTO public.spread VALUES (" + std::to_string(spreadRows + 1) + ", 0, 'new')", "shop");
    for (size_t part = 1; part < split->splits(); ++part)
        parts.push_back(split->open(part));
    std::vector<int32_t> ids;
    for (const auto& part : parts) {
        const std::vector<int32_t> rows = integersOf(*part);
        EXPECT_FALSE(rows.empty());
        ids.insert(ids.end(), rows.begin(), rows.end());
    }
    server.execute("DELETE FROM public.spread WHERE id = " + std::to_string(spreadRows + 1) + ";"
        " INSERT INTO public.spread VALUES (" + std::to_string(spreadRows) + ", " + std::to_string(spreadRows % 7)
            + ", repeat('x', 60))", "shop");
    std::sort(ids.begin(), ids.end());
    std::vector<int32_t> expected(spreadRows);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_TRUE(ids == expected) << ids.size() << " ids, the last " << (ids.empty() ? 0 : ids.back());
}

// Only a frame whose rows do not depend on the scan's order reads a large
// plain table in parts; its groups are those of the same frame over a view
// of the table, which is read whole.
TEST_F(Postgres, OnlyAnOrderFreeFrameReadsALargeTableInParts)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "a scan is read in parts only on a machine of two cores or more";
    createSpreadTable();
    // The server takes the filter; DuckDB the medians.
    const auto grouped = [&](const std::string& table, std::vector<std::string> keys = {"grp"}) {
        return remoteFrame(table,
            {CAnyTransform(CFilterTransform({rule("id", 4, {integer(11)})})),
                CAnyTransform(CGroupByTransform(
                    std::move(keys), {{"id", CAggregateType::Median}, {"id", CAggregateType::Count}}, {}))});
    };
    const struct {
        const char* name;
        CFlowDataFramePtr frame;
        bool split;
    } cases[] = {
        {"GroupedTable", grouped("spread"), true},
        {"GroupedView", grouped("spread_view"), false},
        {"SmallTable", grouped("big", {}), false},
        {"FirstRows", remoteFrame("spread", {CAnyTransform(CKeepColumnsTransform({"id"}))}), false},
        {"SortedInDuckDB",
            remoteFrame("spread",
                {CAnyTransform(CCustomColumnTransform("g", CCastableType(CCastableTypeId::BIGINT), "grp * 2", {"grp"}, "grp")),
                    CAnyTransform(CSortTransform({{"g", CSortOrder::descending}}))}),
            false},
    };
    const std::string log = RemoteServers::shared().postgres().logFile();
    std::map<std::string, Table> results;
    for (const auto& row : cases) {
        const size_t before = readFile(log).size();
        results[row.name] = preview(engine, *row.frame, credentials(), 100);
        EXPECT_EQ(readFile(log).substr(before).find("ctid >= '(") != std::string::npos, row.split) << row.name;
    }
    EXPECT_EQ(results["GroupedTable"], results["GroupedView"]);
    EXPECT_EQ(results["GroupedTable"].rows.size(), 7u);
}

// A cancel stops every part's query and closes its connection.
TEST_F(Postgres, CancellingASplitScanStopsEveryPart)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "a scan is read in parts only on a machine of two cores or more";
    createSpreadTable();
    // Each row costs DuckDB a while: the parts' copies wait on it.
    const auto frame = slowlyGroupedSpread(8);
    const CError error = cancelOnceStarted([&] { return engine.previewFrame(*frame, 10, credentials()).getError(); },
        [] { return partsCopying() >= 2; }, [&] { engine.CancelTasksForFrame(frame->id()); }, [] { return partsCopying() > 0; });
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message;
}

// Runs `work` on a thread and waits up to `seconds` for it; when it has
// not ended by then, `rescue` is called (it must make `work` end, by
// releasing what it waits on) and the wait goes on. Returns whether `work`
// ended in time.
bool endsWithin(int seconds, const std::function<void()>& work, const std::function<void()>& rescue)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool inTime = done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
    if (!inTime)
        rescue();
    thread.join();
    done.get();
    return inTime;
}

// Whether a statement starting with `query` waits for a lock on the server.
bool waitsForALock(const PostgresTestServer& server, const std::string& query)
{
    return server.scalar("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query LIKE "
               + std::string("'") + query + "%'")
        != "0";
}

// A TRUNCATE (or an ALTER, a VACUUM FULL) queued behind a split scan's
// first part waits for the scan, which reads on to its end: no part queues
// behind it. (The parts used to connect and lock one by one, and a later
// part's lock waited behind the TRUNCATE that waited behind the first part,
// for ever, and every other reader of the table with it.)
TEST_F(Postgres, ATruncateQueuedDuringASplitScanWaitsForTheScanToEnd)
{
    createSpreadTable();
    const PostgresTestServer& server = RemoteServers::shared().postgres();
    server.execute("CREATE TABLE public.reloaded AS SELECT * FROM public.spread", "shop");
    PostgresService service({"127.0.0.1", m_port, PostgresSslMode::prefer, "shop", PostgresTestServer::user,
                                PostgresTestServer::password},
        Cancellation());
    std::unique_ptr<RemoteSplitScan> split = service.scanInSplits({"shop", "public", "reloaded"}, {0}, {}, 8);
    ASSERT_TRUE(split);
    ASSERT_GE(split->splits(), 3u);
    std::vector<std::unique_ptr<RemoteRowReader>> parts;
    parts.push_back(split->open(0));

    std::atomic<bool> truncated = false;
    std::thread truncate([&] {
        try {
            server.execute("TRUNCATE public.reloaded", "shop");
            truncated = true;
        } catch (const std::runtime_error&) {
            // Cancelled by the rescue below.
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!waitsForALock(server, "TRUNCATE public.reloaded") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(waitsForALock(server, "TRUNCATE public.reloaded")) << "the truncate did not queue";

    std::vector<int32_t> ids;
    bool truncateWaitedThroughout = false;
    const bool ended = endsWithin(
        20,
        [&] {
            for (size_t part = 1; part < split->splits(); ++part)
                parts.push_back(split->open(part));
            for (const auto& part : parts) {
                const std::vector<int32_t> rows = integersOf(*part);
                ids.insert(ids.end(), rows.begin(), rows.end());
            }
            truncateWaitedThroughout = !truncated && waitsForALock(server, "TRUNCATE public.reloaded");
        },
        [&] {
            server.execute("SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE query = 'TRUNCATE public.reloaded'");
        });
    EXPECT_TRUE(ended) << "a part waited behind the truncate";
    EXPECT_TRUE(truncateWaitedThroughout);
    EXPECT_EQ(ids.size(), size_t(spreadRows)) << "every row of one snapshot";
    // Once the scan ends, so does the truncate's wait.
    parts.clear();
    split.reset();
    truncate.join();
    EXPECT_TRUE(truncated || !ended);
    server.execute("DROP TABLE public.reloaded", "shop");
}

// A preview never waits for a lock without end: the table held by another
// session's work fails it in words after the lock timeout. (It used to
// wait until that work ended, however long.)
TEST_F(Postgres, APreviewOfALockedTableSaysSoInWords)
{
    const PostgresTestServer& server = RemoteServers::shared().postgres();
    server.execute("CREATE TABLE public.held AS SELECT g AS id FROM generate_series(1, 10) g", "shop");
    PgConnection holder({"127.0.0.1", m_port, PostgresSslMode::disable, "shop", PostgresTestServer::user,
                            PostgresTestServer::password},
        Cancellation());
    (void)holder.exec("BEGIN");
    (void)holder.exec("LOCK TABLE public.held IN ACCESS EXCLUSIVE MODE");
    const auto frame = remoteFrame("held");
    CError error;
    const auto started = std::chrono::steady_clock::now();
    const bool ended = endsWithin(
        60, [&] { error = engine.previewFrame(*frame, 100, credentials()).getError(); },
        [&] { engine.CancelTasksForFrame(frame->id()); });
    const auto waited = std::chrono::steady_clock::now() - started;
    (void)holder.exec("ROLLBACK");
    EXPECT_TRUE(ended) << "the preview waited for the lock";
    EXPECT_EQ(error.code, errorcode::connectionTableLocked) << error.message;
    EXPECT_THAT(error.message, ::testing::HasSubstr("The table public.held on PostgreSQL at 127.0.0.1:"));
    EXPECT_THAT(error.message, ::testing::HasSubstr("not free within 10 seconds"));
    EXPECT_GE(waited, std::chrono::seconds(9));
    server.execute("DROP TABLE public.held", "shop");
}

// A role allowed few connections reads a large table as one with many:
// the parts that cannot connect leave their pages to those that did, or
// the table is read in one piece. (The scan used to fail "too many
// connections for role".)
TEST_F(Postgres, ARoleWithFewConnectionsReadsALargeTable)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "a scan is read in parts only on a machine of two cores or more";
    createSpreadTable();
    const PostgresTestServer& server = RemoteServers::shared().postgres();
    const auto grouped = [&] {
        return remoteFrame("spread",
            {CAnyTransform(CGroupByTransform({"grp"}, {{"id", CAggregateType::Median}, {"pad", CAggregateType::Count}}, {}))});
    };
    const Table expected = preview(engine, *grouped(), credentials());
    ASSERT_EQ(expected.rows.size(), 7u);
    for (const int limit : {1, 2, 3}) {
        SCOPED_TRACE(limit);
        // A role of its own for each limit: a closed connection's backend
        // may still count for a moment.
        const std::string role = "few" + std::to_string(limit);
        server.execute("CREATE ROLE " + role + " LOGIN PASSWORD 'few-pw' CONNECTION LIMIT " + std::to_string(limit));
        server.execute("GRANT SELECT ON public.spread TO " + role, "shop");
        CExternalCredentials few;
        few.postgresCredentialsMap[{"127.0.0.1", m_port, PostgresSslMode::prefer}] = {role, "few-pw"};
        try {
            EXPECT_EQ(preview(engine, *grouped(), few), expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
}

// The server ending a part's connection while it is read fails the frame
// (it never counts short), in words that say so: it was connected. (It
// read "Could not connect … SSL SYSCALL error: EOF detected".) The rows
// already in the socket's buffers are read first, each slow in DuckDB.
TEST_F(Postgres, AConnectionTheServerEndsMidScanIsSaidToHaveEnded)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "a scan is read in parts only on a machine of two cores or more";
    createSpreadTable();
    const auto frame = slowlyGroupedSpread(4);
    const PostgresTestServer& server = RemoteServers::shared().postgres();
    const CError error = cancelOnceStarted([&] { return engine.previewFrame(*frame, 10, credentials()).getError(); },
        [] { return partsCopying() >= 2; },
        [&] {
            server.execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query LIKE 'COPY (%ctid >=%'");
        },
        [] { return partsCopying() > 0; });
    EXPECT_EQ(error.code, errorcode::connectionLost) << error.message;
    EXPECT_THAT(error.message, ::testing::HasSubstr("ended the connection while the table was read"));
    EXPECT_THAT(error.message, ::testing::Not(::testing::HasSubstr("Could not connect")));
    expectNoSecret(everyText(error), "ended part");
}

TEST_F(Postgres, ARemoteFrameJoinsAndUnitesWithALocalOne)
{
    const auto local = numberWordsFrame();
    const auto remote = remoteFrame("people", {CAnyTransform(CKeepColumnsTransform({"id", "name"}))});
    const auto joined = frameOver(
        CAnyFlowSource(CJoinedFrameFlowSource("J", remote, local, {{"id", "id", CJoinComparator::equal}}, CFrameJoinType::inner)),
        {}, frameIdC);
    EXPECT_EQ(preview(engine, *joined, credentials()),
        (Table{{"id", "name", "id_1", "word"}, {{"2", "BOB", "2", "two"}, {"5", "dave", "5", "five"}}}));
    const auto unioned = frameOver(
        CAnyFlowSource(CUnionedFrameFlowSource("U", remote, local, {{"id", "id", "id"}, {"name", "word", "label"}})), {},
        frameIdC);
    const Table table = preview(engine, *unioned, credentials());
    EXPECT_EQ(table.columns, (std::vector<std::string>{"id", "label"}));
    EXPECT_EQ(table.rows.size(), 8u);
    EXPECT_EQ(table.rows.front(), (Row{"1", "alice smith"}));
    EXPECT_EQ(table.rows.back(), (Row{"9", "nine"}));
}

// A frame of every writable type, NULLs and UTF-8.
CFlowDataFramePtr exportSample(const std::string& id = frameIdB)
{
    return frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", R"(
        SELECT * FROM (VALUES
            (1, true, 7::TINYINT, 300::USMALLINT, 4000000000::UINTEGER, 18446744073709551615::UBIGINT,
             1.5::FLOAT, -2.25::DOUBLE, 1234.5678::DECIMAL(10,4), 'Zoë ☃ 𝄞', '\x01\xFF'::BLOB,
             'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'::UUID, DATE '2024-02-29', TIME '13:45:30.5',
             TIMESTAMP '2024-02-29 13:45:30.123456', TIMESTAMPTZ '2024-02-29 13:45:30+00',
             INTERVAL '1 year 2 days 3 seconds', [1, NULL, 3], ['a', NULL], {'k': 1}),
            (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
             NULL, NULL),
            (3, false, (-128)::TINYINT, 0::USMALLINT, 0::UINTEGER, 0::UBIGINT, 'inf'::FLOAT, 0.0::DOUBLE,
             -0.0001::DECIMAL(10,4), '', ''::BLOB, '00000000-0000-0000-0000-000000000000'::UUID, DATE '0001-01-01',
             TIME '00:00:00', TIMESTAMP '1900-01-01 00:00:00', TIMESTAMPTZ '1970-01-01 00:00:00+00',
             INTERVAL '-3 hours', [], [], {'k': 2})
        ) t(id, flag, tiny, usmall, uint, ubig, real4, real8, dec, txt, bin, uid, day, clock, stamp, stamptz, span,
            ints, texts, record)
    )",
                                         {}, {})),
        {}, id);
}

TEST_F(Postgres, AnExportReadsBackEqual)
{
    ASSERT_TRUE(valueOrThrow(exporter.exportFrame(*exportSample(),
        CPostgresExportConfig("127.0.0.1", m_port, PostgresSslMode::prefer, "shop", "public", "exported"), credentials())));
    const Table written = preview(engine, *remoteFrame("exported"), credentials());
    Table expected = preview(engine, *exportSample(), credentials());
    // The columns PostgreSQL has no type of its own for come back as their
    // text; the unsigned ones in the next wider type.
    EXPECT_EQ(written, expected);
    const auto schema = valueOrThrow(engine.getSchema(*remoteFrame("exported"), credentials()));
    std::vector<std::string> types;
    for (const auto& item : schema->items())
        types.push_back(item.originalTypeName());
    EXPECT_EQ(types,
        (std::vector<std::string>{"INTEGER", "BOOLEAN", "SMALLINT", "INTEGER", "BIGINT", "DECIMAL(20,0)", "FLOAT",
            "DOUBLE", "DECIMAL(10,4)", "VARCHAR", "BLOB", "VARCHAR", "DATE", "TIME", "TIMESTAMP",
            "TIMESTAMP WITH TIME ZONE", "INTERVAL", "INTEGER[]", "VARCHAR[]", "VARCHAR"}));
}

TEST_F(Postgres, AFrameOverARemoteTableExportsToAFile)
{
    const vorntest::PrivateFolder folder("vorn-pg-export");
    const std::string file = folder.file("people.parquet");
    ASSERT_TRUE(valueOrThrow(exporter.exportFrame(*remoteFrame("people"),
        CLocalExportConfig(file, ParquetFormatConfig(CCompressionCode::snappy, {})), credentials())));
    EXPECT_EQ(preview(engine, *localFrame(file, {}, frameIdB), credentials()), (Table{peopleColumns, peopleRows}));
}

TEST_F(Postgres, AnExportNeverReplacesOrHalfWritesATable)
{
    const auto destination = [&](const std::string& table) {
        return CPostgresExportConfig("127.0.0.1", m_port, PostgresSslMode::prefer, "shop", "public", table);
    };
    // An existing table is refused and left as it was.
    const CError exists = exporter.exportFrame(*exportSample(), destination("people"), credentials()).getError();
    EXPECT_EQ(exists.code, errorcode::exportTableExists) << exists.message;
    EXPECT_EQ(preview(engine, *remoteFrame("people"), credentials()).rows.size(), 5u);

    // A value PostgreSQL refuses (a NUL in a text) fails the export after
    // rows were sent: nothing of the table remains.
    const auto refused = frameOver(CAnyFlowSource(CUserProvidedQuerySource(
        "Q", "SELECT i, CASE WHEN i = 5000 THEN chr(0) ELSE 'ok' END AS t FROM range(10000) r(i)", {}, {})));
    const CError failed = exporter.exportFrame(*refused, destination("refused"), credentials()).getError();
    EXPECT_EQ(failed.code, errorcode::connectionQueryFailed) << failed.message;
    EXPECT_THAT(failed.message, ::testing::HasSubstr("0x00")) << "PostgreSQL's reason is passed on";
    expectNoSecret(everyText(failed), "failed export");
    EXPECT_EQ(RemoteServers::shared().postgres().scalar("SELECT count(*) FROM pg_class WHERE relname = 'refused'", "shop"), "0");
}

TEST_F(Postgres, ACancelledExportLeavesNoTable)
{
    const auto endless = frameOver(CAnyFlowSource(CUserProvidedQuerySource(
        "Q", "SELECT i, 'row ' || i AS label FROM range(1000000000000) r(i)", {}, {})));
    const CPostgresExportConfig destination("127.0.0.1", m_port, PostgresSslMode::prefer, "shop", "public", "cancelled");
    const PostgresTestServer& server = RemoteServers::shared().postgres();
    const auto copying = [&] {
        return server.scalar("SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'COPY \"public\".\"cancelled\"%'") != "0";
    };
    const CError error = cancelOnceStarted([&] { return exporter.exportFrame(*endless, destination, credentials()).getError(); }, copying,
        [&] { exporter.CancelExportForFrame(endless->id()); }, copying);
    EXPECT_EQ(error.code, errorcode::taskCancelled) << error.message;
    EXPECT_EQ(server.scalar("SELECT count(*) FROM pg_class WHERE relname = 'cancelled'", "shop"), "0");
}

TEST_F(Postgres, TheServersLogHoldsNoSecret)
{
    (void)preview(engine, *remoteFrame("people"), credentials());
    (void)PostgresConnection::TestServerAccess("127.0.0.1", m_port, PostgresTestServer::user, wrongPassword(),
        PostgresSslMode::prefer, "shop");
    expectNoSecret(readFile(RemoteServers::shared().postgres().logFile()), "PostgreSQL's log");
}

} // namespace
