// The remote table function: a frame over a remote table compiled into one
// query and run, against a fake service that records what it was asked.

#include "FakeRemoteService.h"

#include "Support/FrameQueryTestSupport.h"

#include "Remote/RemoteTableFunction.h"

#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CPostgresFlowSource.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CSortTransform.h"

#include <thread>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

// No test connects to this address. What matters is its InternalTableName(), the key under which
// the fixture adds the table and the compiled queries look it up.
const CPostgresFlowSource remoteSource("S", "db.example", 5432, PostgresSslMode::require, "shop", "public", "orders");

// Ids count from 1 and names are "a", except that row 1 is NULL in both columns and row 2's name
// ends in \xFF, a byte that is never valid in UTF-8. Three rows give ids 1, NULL, 3.
std::shared_ptr<const FakeTable> ordersTable(size_t rows = 3)
{
    auto table = std::make_shared<FakeTable>();
    table->names = {"id", "name"};
    table->numbers.resize(2);
    // Both vectors get two entries so that column indexes line up. texts[0] stays empty, which is
    // what makes `id` a BIGINT column to the fake.
    table->texts.resize(2);
    for (size_t i = 0; i < rows; ++i) {
        table->numbers[0].push_back(i == 1 ? std::nullopt : std::optional<int64_t>(int64_t(i) + 1));
        table->texts[1].push_back(i == 1 ? std::nullopt : std::optional<std::string>(i == 2 ? "caf\xC3\xA9\xFF" : "a"));
    }
    table->rows = rows;
    return table;
}

// A query database with the remote table function, and a connection to it
// to which the remote table is attached, served by the fake.
class RemoteTableFunction : public ::testing::Test {
protected:
    // Comes before run() in a test. Each call starts a new log, so counts begin at zero.
    void attach(std::shared_ptr<const FakeTable> table, std::optional<EngineFailure> failure = std::nullopt)
    {
        m_log = std::make_shared<FakeLog>();
        // A local copy lets the factory below share ownership of the log instead of capturing the
        // fixture.
        auto log = m_log;
        m_binding = std::make_shared<RemoteTableBinding>(RemoteTableName{"shop", "public", "orders"},
            [table, log, failure] { return std::make_unique<FakeRemoteService>(table, log, failure); });
        m_tables = std::make_shared<RemoteTableSet>();
        m_tables->add(remoteSource.InternalTableName(), m_binding);
        // Ties the table set to this one connection for as long as the scope lives; other
        // connections to the same database do not see it.
        m_scope.emplace(m_registry, m_connection.handle(), m_tables);
    }

    Table run(std::vector<CAnyTransform> steps = {})
    {
        const auto frame = frameOver(CAnyFlowSource(remoteSource), std::move(steps));
        FrameQueryCompiler compiler(m_connection);
        // Lets the compiler offer filters and sorts to the service. Tests that call the compiler
        // directly set no planner.
        compiler.setRemotePlanner(
            [tables = m_tables](const std::string& table, const RemotePlan& plan) { return tables->offer(table, plan); });
        const CompiledFrameQuery compiled = compiler.compile(*frame);
        // Stored before the query runs, so it is set even when running throws.
        m_computedSteps = compiled.remoteComputedSteps;
        return tableOf(runFrameQuery(m_connection, compiled));
    }

    // Declaration order matters here: the registry's initializer needs the database, and
    // m_connection is opened after the function is registered. Destruction runs in reverse, so the
    // scope goes before the tables, the connection, the registry and the database it relies on.
    RestrictedDatabase m_database{{}};
    std::shared_ptr<RemoteTableRegistry> m_registry = [this] {
        auto registry = std::make_shared<RemoteTableRegistry>();
        registerRemoteTableFunction(m_database.connect(), registry);
        return registry;
    }();
    DuckConnection m_connection = m_database.connect();
    std::shared_ptr<FakeLog> m_log;
    std::shared_ptr<RemoteTableBinding> m_binding;
    std::shared_ptr<RemoteTableSet> m_tables;
    // Optional because it can be made only once there are tables to attach, and so that a test can
    // end it early.
    std::optional<RemoteTableScope> m_scope;
    std::vector<size_t> m_computedSteps;
};

TEST_F(RemoteTableFunction, RowsArriveWithTheirTypesNullsAndRepairedText)
{
    attach(ordersTable());
    // The valid \xC3\xA9 is kept, while the lone \xFF becomes \xEF\xBF\xBD, the UTF-8 form of the
    // replacement character U+FFFD.
    EXPECT_EQ(run(), (Table{{"id", "name"}, {{"1", "a"}, {"NULL", "NULL"}, {"3", "caf\xC3\xA9\xEF\xBF\xBD"}}}));
    const auto frame = frameOver(CAnyFlowSource(remoteSource));
    const DuckPreparedStatement prepared
        = prepareFrameQuery(m_connection, FrameQueryCompiler(m_connection).compile(*frame));
    // Checked on a prepared statement because the table compared above holds its cells as text.
    EXPECT_EQ(prepared.columnType(0), DUCKDB_TYPE_BIGINT);
    EXPECT_EQ(prepared.columnType(1), DUCKDB_TYPE_VARCHAR);
}

TEST_F(RemoteTableFunction, OnlyTheColumnsTheQueryReadsAreScanned)
{
    attach(ordersTable());
    EXPECT_EQ(run({CAnyTransform(CKeepColumnsTransform({"name"})), CAnyTransform(CRenameColumnTransform("name", "n"))}),
        (Table{{"n"}, {{"a"}, {"NULL"}, {"caf\xC3\xA9\xEF\xBF\xBD"}}}));
    ASSERT_EQ(m_log->scans.size(), 1u);
    // A list of one element, the index of `name`; `id` must not be asked for.
    EXPECT_EQ(m_log->scans.front(), std::vector<size_t>{1});
}

TEST_F(RemoteTableFunction, TheTableIsDescribedOnceHoweverOftenTheQueryIsBound)
{
    attach(ordersTable());
    (void)run({CAnyTransform(CRenameColumnTransform("name", "n")), CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    (void)run();
    // Two runs of different queries share one description, so the binding keeps the columns beyond
    // a single query.
    EXPECT_EQ(m_log->describes, 1);
    // The scan took the service that described the table, then the next scan reused it.
    EXPECT_EQ(m_log->services, 1);
}

TEST_F(RemoteTableFunction, APushedLimitReachesTheService)
{
    attach(ordersTable(10));
    m_binding->setRowLimit(2);
    // The fake's reader stops at the limit itself, so 2 of its 10 rows arrive.
    EXPECT_EQ(run().rows.size(), 2u);
    EXPECT_EQ(m_log->limits, std::vector<std::optional<uint64_t>>{2});
}

TEST_F(RemoteTableFunction, APlanTheServiceTakesReachesItsScanAndDuckDBLeavesItsStepsOut)
{
    auto table = std::make_shared<FakeTable>(*ordersTable());
    // ordersTable() returns a pointer to a constant table, hence the copy before changing a
    // setting.
    table->takesPlans = true;
    attach(table);
    const Table rows = run({CAnyTransform(CRenameColumnTransform("name", "n")),
        CAnyTransform(CFilterTransform({{"id", 0, {CAnyDBValue(int32_t(3))}}})),
        CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    // The fake applies nothing: every row comes, in the fake's order.
    EXPECT_EQ(rows, (Table{{"id", "n"}, {{"1", "a"}, {"NULL", "NULL"}, {"3", "caf\xC3\xA9\xEF\xBF\xBD"}}}));
    // Steps count from 0: the filter (1) and the sort (2) went to the service, while the rename
    // (0) stayed with DuckDB, as the column name `n` in the result shows.
    EXPECT_EQ(m_computedSteps, (std::vector<size_t>{1, 2}));
    // Columns are given by index: `id` equal to 3 on column 0, then a sort on column 0, where true
    // stands for descending.
    const RemotePlan expected{{{RemoteCondition::Kind::equal, 0, {CAnyDBValue(int32_t(3))}, false}}, {{0, true}}};
    EXPECT_EQ(m_log->plans, std::vector<RemotePlan>{expected});
}

TEST_F(RemoteTableFunction, AQueryNamesOnlyPlansItsServiceTook)
{
    attach(ordersTable());
    const std::string table = quoteLiteral(remoteSource.InternalTableName());
    // No plan has been accepted at this point, so number 0 refers to nothing and the query must
    // fail.
    EXPECT_THROW((void)m_connection.query("SELECT * FROM vorn_remote_table(" + table + ", plan := 0)"), EngineError);
    // This fake leaves takesPlans off and so computes nothing but the empty plan; a plan with one
    // sort is turned down.
    EXPECT_FALSE(m_tables->offer(remoteSource.InternalTableName(), RemotePlan{{}, {{0, false}}}));
    EXPECT_TRUE(m_log->plans.empty());
}

TEST_F(RemoteTableFunction, AQueryThatStopsEarlyAbandonsTheScan)
{
    // Many chunks' worth of rows, so that some are still unread when the query has its three. With
    // the default three rows the first read would exhaust the reader and nothing would count as
    // abandoned.
    attach(ordersTable(100000));
    const auto frame = frameOver(CAnyFlowSource(remoteSource));
    const CompiledFrameQuery query = FrameQueryCompiler(m_connection).compile(*frame);
    // The limit is wrapped around the compiled SQL rather than set on the binding, because a limit
    // set there becomes the reader's own end, and reaching it is not abandoning.
    EXPECT_EQ(m_connection.query("SELECT * FROM (" + query.sql + ") LIMIT 3").rowCount(), 3u);
    EXPECT_EQ(m_log->abandonedScans, 1);
}

TEST_F(RemoteTableFunction, AnotherConnectionCannotReadTheTable)
{
    attach(ordersTable());
    // Opened on the same database, so the function itself exists here; what is lacking is the
    // attached table.
    const DuckConnection other = m_database.connect();
    const auto frame = frameOver(CAnyFlowSource(remoteSource));
    try {
        (void)FrameQueryCompiler(other).compile(*frame);
        ADD_FAILURE() << "another connection read the table";
    } catch (const EngineFailure& failure) {
        EXPECT_EQ(failure.code(), errorcode::connectionRemoteTableMissing) << failure.what();
        EXPECT_EQ(failure.detail("table"), remoteSource.InternalTableName());
    }
    // Named directly, as user SQL could, it is just as unknown there.
    EXPECT_THROW((void)other.query("SELECT * FROM vorn_remote_table('" + remoteSource.InternalTableName() + "')"),
        EngineError);
    // Both attempts must be refused before the binding's factory runs, so no service was ever
    // made.
    EXPECT_EQ(m_log->services, 0);
}

TEST_F(RemoteTableFunction, ADatabaseWithoutTheFunctionReportsTheTableMissing)
{
    // A database on which the function was never registered. The caller gets the same error code
    // as for a table that is not attached.
    const RestrictedDatabase plain({});
    const DuckConnection connection = plain.connect();
    const auto frame = frameOver(CAnyFlowSource(remoteSource));
    try {
        (void)FrameQueryCompiler(connection).compile(*frame);
        ADD_FAILURE() << "compiled without the function";
    } catch (const EngineFailure& failure) {
        EXPECT_EQ(failure.code(), errorcode::connectionRemoteTableMissing) << failure.what();
        EXPECT_EQ(failure.detail("table"), remoteSource.InternalTableName());
    }
}

TEST_F(RemoteTableFunction, TheServicesFailureIsKeptForTheRequestToReport)
{
    attach(ordersTable(), EngineFailure(errorcode::credentialsRejected, "refused"));
    // The failure takes two paths: an exception from the run, and a copy kept in the table set,
    // which must still carry the original code.
    EXPECT_THROW((void)run(), EngineFailure);
    const auto failure = m_tables->failure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code(), errorcode::credentialsRejected);
}

// A frame that takes no order from its rows reads the scan in parts on
// several threads: every row arrives once, and a part's failure is the
// scan's failure.
TEST_F(RemoteTableFunction, AScanInPartsDeliversEveryRowOnceOrFailsAsItsPartFailed)
{
    // hardware_concurrency() may also return 0 when the number is unknown, and the test is skipped
    // then too.
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "a scan is read in parts only on a machine of two cores or more";
    auto table = std::make_shared<FakeTable>(*ordersTable(50000));
    // The fake reads through this same object, so the change to failingPart further down takes
    // effect without attaching again.
    table->parts = 4;
    attach(table);
    // A count and a sum with no grouping keys do not depend on row order, which is what permits
    // reading in parts. The sum of 1 to 50,000 is 1,250,025,000; without the missing 2 it is
    // 1,250,024,998, over 49,999 ids. A row lost or read twice would change these totals.
    const std::vector<CAnyTransform> totals{CAnyTransform(
        CGroupByTransform({}, {{"id", CAggregateType::Count}, {"id", CAggregateType::Sum}}, {}))};
    // Ids 1 to 50,000 but the second, which is NULL.
    EXPECT_EQ(run(totals).rows, (std::vector<std::vector<std::string>>{{"49999", "1250024998"}}));
    EXPECT_EQ(m_log->splitScans, 1);
    EXPECT_TRUE(m_log->scans.empty()) << "the table was also scanned whole";
    // A sort's ties keep their order: one scan.
    (void)run({CAnyTransform(CSortTransform({{"id", CSortOrder::descending}}))});
    // Still the one from the totals: the sorted query must not have added another.
    EXPECT_EQ(m_log->splitScans, 1);

    // The fake splits into at least two parts or not at all, so index 1 exists in any split scan.
    table->failingPart = 1; // there whatever the number of parts
    EXPECT_THROW((void)run(totals), EngineFailure);
    const auto failure = m_tables->failure();
    ASSERT_TRUE(failure.has_value());
    // The part's own error code has to survive the way from the reading thread to the table set.
    EXPECT_EQ(failure->code(), errorcode::connectionFailed) << failure->what();
}

TEST_F(RemoteTableFunction, TheScopeDetachesTheTables)
{
    attach(ordersTable());
    // m_tables still holds the binding, so it is the end of the scope alone that makes the
    // compilation below fail.
    m_scope.reset();
    const auto frame = frameOver(CAnyFlowSource(remoteSource));
    EXPECT_THROW((void)FrameQueryCompiler(m_connection).compile(*frame), EngineFailure);
}

} // namespace
