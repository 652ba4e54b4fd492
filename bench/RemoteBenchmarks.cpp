// Remote tables through our engine, against the tools a user would compare
// them with, on real servers holding the benchmark's 10 million sales rows:
// PostgreSQL (loaded from the CSV file by psql's \copy) and, where its own
// client is installed, ClickHouse (loaded by clickhouse-client's INSERT …
// FORMAT CSVWithNames):
// - the first 1000 rows through a frame (the first preview of a table)
//   against the server's client running SELECT … LIMIT 1000 (goal: at most
//   1.5 times the client's time; after PostgreSQL's runs, which come first
//   and alone, the benchmark's own peak memory is printed, goal under 200 MB);
// - PostgreSQL only: the whole table into a group-by (a median, which the
//   server does not compute) through a frame, against DuckDB reading the
//   same rows from the local Parquet file (ratio reported); the group-by
//   takes no order from its rows, so the scan reads the table in parts on
//   several connections at once;
// - frames whose steps the server can compute, each against the server's
//   client running the same query (goal: at most 1.5 times its time, and no
//   more rows across the wire than the frame keeps plus one page): a filter
//   keeping 0.1 % of the rows, a group-by of 1,000 groups, the first page of
//   a sort, a filter of a double keeping 0.1 %, sums of a double and of an
//   integer in 20 groups. Both sides are checked to give the same answer first; each run
//   counts the rows and bytes the scans received ("wire_rows",
//   "wire_bytes").
//
// Each server is started for the run in a private folder and stopped at the
// end (the connector tests' own server fixtures).

#include "BareDuckDB.h"
#include "BenchData.h"
#include "RatioReporter.h"
#include "ServerClients.h"
#include "TestServers.h"

#include "CVornCore/Remote/RemoteTransfer.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/ClickHouseFlowSource.h"
#include "VornCore/Sources/PostgresFlowSource.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/SortTransform.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vornbench;

namespace {

constexpr int32_t firstRowsLimit = 1000;
constexpr int32_t groupCount = 1000;
// The groups of the sums: the shape of a sum by a small category.
constexpr int32_t partCount = 20;
// The float filter keeps prices from this one (0.1 % of the sales: the
// prices run from 0 to 999.99 in cents).
constexpr double topPrice = 999.0;
// Its preview's limit, above the rows it keeps (about 0.1 %, spread by a
// hash), so that both sides give every row.
constexpr int32_t floatFilterLimit = 50000;
// The rows a computed case may take across the wire beyond those it keeps:
// one page of the preview's first look.
constexpr int64_t onePage = firstRowsLimit;

// The columns both servers' tables hold, in the CSV file's order.
constexpr const char* loadedColumns = "id, region, category, price, quantity, order_date, note";

// The ids a selective filter keeps: 0.1 % of the table, from its middle.
struct KeptIds {
    int64_t from = 0;
    int64_t rows = 0;
    [[nodiscard]] int64_t last() const { return from + rows - 1; }
};

long peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// One server the cases run on: how a frame names its table, the engine's
// credentials for it, and the server's own client, which runs the same SQL.
struct Server {
    std::string name;   // in the cases' names: "Postgres-10M"
    std::string title;  // in the report: "PostgreSQL"
    std::string client; // "psql"
    std::string table;  // the table in the client's SQL
    std::function<vorn::AnyFlowSource()> source;
    vorn::ExternalCredentials credentials;
    // Runs SQL in the client, its answer thrown away.
    std::function<void(const std::string&)> runClient;
    // The first value of SQL's first row, as text (for the checks).
    std::function<std::string(const std::string&)> scalar;
};

vorn::FlowDataFramePtr salesFrame(const Server& server, std::vector<vorn::AnyTransform> steps = {})
{
    return vorn::FlowDataFrame::make(vorn::Uuid::random(), "Sales", server.source(), std::move(steps));
}

void oursPreview(benchmark::State& state, const vorn::PreviewEngine& engine, const Server& server,
    const vorn::FlowDataFramePtr& frame, int32_t limit)
{
    int64_t rows = 0;
    const cvorn::RemoteTransfer before = cvorn::remoteTransferSoFar();
    for (auto _ : state) {
        rows = engine.getPreview(*frame, server.credentials, limit)->nRows();
        benchmark::DoNotOptimize(rows);
    }
    const cvorn::RemoteTransfer after = cvorn::remoteTransferSoFar();
    state.counters["rows"] = double(rows);
    state.counters["wire_rows"] = benchmark::Counter(double(after.rows - before.rows), benchmark::Counter::kAvgIterations);
    state.counters["wire_bytes"]
        = benchmark::Counter(double(after.bytes - before.bytes), benchmark::Counter::kAvgIterations);
}

using Register = std::function<void(benchmark::internal::Benchmark*)>;

// The first rows of the table through a frame against the client's LIMIT.
RatioReporter::Comparison registerFirstRows(const vorn::PreviewEngine& engine, const Server& server, const Register& timing)
{
    const std::string prefix = "FirstRows/" + server.name + "/";
    timing(benchmark::RegisterBenchmark((prefix + "Vorn").c_str(),
        [&engine, &server, frame = salesFrame(server)](
            benchmark::State& s) { oursPreview(s, engine, server, frame, firstRowsLimit); }));
    timing(benchmark::RegisterBenchmark((prefix + server.client).c_str(), [&server](benchmark::State& s) {
        for (auto _ : s)
            server.runClient("SELECT * FROM " + server.table + " LIMIT " + std::to_string(firstRowsLimit));
    }));
    return {"first 1000 rows of a " + server.name + " table vs " + server.client, prefix + "Vorn",
        prefix + server.client, 1.5};
}

// A frame whose steps the server computes, and the same query for its client.
struct ComputedCase {
    std::string name; // "Filter0.1%"
    std::string what; // in the report
    std::vector<vorn::AnyTransform> steps;
    int32_t limit = 0;
    std::string sql; // over the table "{t}"
    // A column of the frame and its name in the SQL's answer, whose sums
    // both sides must agree on.
    std::string column;
    std::string answerColumn;
    bool slow = false;
};

std::vector<ComputedCase> computedCases(const KeptIds& kept)
{
    using namespace vorn;
    const std::string keptRange = std::to_string(kept.from) + " AND " + std::to_string(kept.last());
    return {
        {"Filter0.1%", "a filter keeping 0.1 % of the rows",
            {AnyTransform(FilterTransform({FilterRule{"id", ComparisonOperator::BETWEEN,
                {AnyDatabaseValue(kept.from), AnyDatabaseValue(kept.last())}}}))},
            int32_t(kept.rows), "SELECT * FROM {t} WHERE id BETWEEN " + keptRange, "id", "id", false},
        {"GroupBy1000", "a group-by of 1,000 groups",
            {AnyTransform(GroupByTransform({"grp"},
                {GroupByAggregateItem("id", AggregationType::Count),
                    GroupByAggregateItem("order_date", AggregationType::Max)},
                {}))},
            groupCount,
            "SELECT grp, count(id) AS ids, max(order_date) AS latest FROM {t} GROUP BY grp ORDER BY grp NULLS LAST",
            "id-Count", "ids", true},
        {"SortedPage", "the first page of a sort",
            {AnyTransform(SortTransform({FrameSortDescriptor("price", SortOrder::reverse)}))}, firstRowsLimit,
            "SELECT * FROM {t} ORDER BY price DESC NULLS LAST LIMIT " + std::to_string(firstRowsLimit), "price", "price",
            false},
        {"FloatFilter0.1%", "a filter of a double keeping 0.1 % of the rows",
            {AnyTransform(FilterTransform(
                {FilterRule{"price", ComparisonOperator::GREATER_THAN_OR_EQUALS, {AnyDatabaseValue(topPrice)}}}))},
            floatFilterLimit, "SELECT * FROM {t} WHERE price >= 999", "price", "price", false},
        {"SumOfDoubles20", "a sum of a double in 20 groups",
            {AnyTransform(GroupByTransform({"part"}, {GroupByAggregateItem("price", AggregationType::Sum)}, {}))},
            partCount, "SELECT part, sum(price) AS total FROM {t} GROUP BY part ORDER BY part", "price-Sum", "total",
            true},
        {"SumOfIntegers20", "a sum of an integer in 20 groups",
            {AnyTransform(GroupByTransform({"part"}, {GroupByAggregateItem("id", AggregationType::Sum)}, {}))},
            partCount, "SELECT part, sum(id) AS total FROM {t} GROUP BY part ORDER BY part", "id-Sum", "total", true},
    };
}

std::string overTable(std::string sql, const std::string& table)
{
    sql.replace(sql.find("{t}"), 3, table);
    return sql;
}

double numberOf(const std::string& text)
{
    try {
        return std::stod(text);
    } catch (const std::exception&) {
        throw std::runtime_error("not a number: \"" + text + "\"");
    }
}

double columnSum(const vorn::MaterializedFrame& rows, const std::string& column)
{
    const auto& names = rows.columnNames();
    const auto found = std::find(names.begin(), names.end(), column);
    if (found == names.end())
        throw std::runtime_error("the preview has no column " + column);
    const int64_t index = found - names.begin();
    double sum = 0;
    for (int64_t row = 0; row < rows.nRows(); ++row)
        sum += numberOf(rows.getStringAt(index, row).second.value_or("0"));
    return sum;
}

// Both sides must give the same answer (its row count and one column's
// sum), and the frame's rows must not cross the wire beyond its goal,
// reported (a miss is a finding, not a failure of the run).
void checkComputed(const vorn::PreviewEngine& engine, const Server& server, const ComputedCase& computed,
    const vorn::FlowDataFramePtr& frame, const std::string& sql)
{
    const cvorn::RemoteTransfer before = cvorn::remoteTransferSoFar();
    const auto ours = engine.getPreview(*frame, server.credentials, computed.limit);
    const uint64_t wireRows = cvorn::remoteTransferSoFar().rows - before.rows;
    const std::string theirRows = server.scalar("SELECT count(*) FROM (" + sql + ") AS q");
    const double theirSum = numberOf(server.scalar("SELECT sum(" + computed.answerColumn + ") FROM (" + sql + ") AS q"));
    const double ourSum = columnSum(*ours, computed.column);
    if (std::to_string(ours->nRows()) != theirRows || std::abs(ourSum - theirSum) > 1e-9 * std::max(1.0, std::abs(theirSum)))
        throw std::runtime_error(computed.name + " over " + server.title + ": the frame gave "
            + std::to_string(ours->nRows()) + " rows (sum of " + computed.column + " " + std::to_string(ourSum) + "), "
            + server.client + " " + theirRows + " (" + std::to_string(theirSum) + ")");
    const int64_t allowed = ours->nRows() + onePage;
    std::printf("%s over %s: %llu rows across the wire for %lld kept (goal <= %lld): %s\n", computed.name.c_str(),
        server.title.c_str(), static_cast<unsigned long long>(wireRows), static_cast<long long>(ours->nRows()),
        static_cast<long long>(allowed), int64_t(wireRows) <= allowed ? "met" : "MISSED");
}

// The frames whose steps the server computes, each checked and then
// registered against the client running the same query there.
std::vector<RatioReporter::Comparison> registerComputed(const vorn::PreviewEngine& engine, const Server& server,
    const KeptIds& kept, const Register& fast, const Register& slow)
{
    std::vector<RatioReporter::Comparison> comparisons;
    for (const ComputedCase& computed : computedCases(kept)) {
        const auto frame = salesFrame(server, computed.steps);
        const std::string sql = overTable(computed.sql, server.table);
        checkComputed(engine, server, computed, frame, sql);
        const std::string prefix = "Computed/" + server.name + "/" + computed.name + "/";
        const Register& timing = computed.slow ? slow : fast;
        timing(benchmark::RegisterBenchmark((prefix + "Vorn").c_str(),
            [&engine, &server, frame, limit = computed.limit](
                benchmark::State& s) { oursPreview(s, engine, server, frame, limit); }));
        timing(benchmark::RegisterBenchmark((prefix + server.client).c_str(), [&server, sql](benchmark::State& s) {
            for (auto _ : s)
                server.runClient(sql);
        }));
        comparisons.push_back({computed.what + " of a " + server.name + " table vs " + server.client, prefix + "Vorn",
            prefix + server.client, 1.5});
    }
    return comparisons;
}

std::string groupedParquet(const std::string& path)
{
    return "SELECT region, category, median(price) AS \"price-Median\", count(id) AS \"id-Count\" FROM read_parquet("
        + cvorn::quoteLiteral(path) + ") GROUP BY region, category ORDER BY region, category";
}

// The sales in a PostgreSQL server, with the stored column the group-by of
// 1,000 groups reads.
Server loadPostgres(const vorntest::PostgresTestServer& postgres, const BenchData& data)
{
    const uint16_t port = postgres.port();
    const auto run = [port](const std::string& sql) { runPsql(port, "postgres", sql); };
    std::fprintf(stderr, "Loading %lld rows into PostgreSQL …\n", static_cast<long long>(data.rowCount));
    run("CREATE TABLE public.sales (id bigint, region text, category text, price double precision,"
        " quantity text, order_date date, note text, grp integer GENERATED ALWAYS AS (id % "
        + std::to_string(groupCount) + ") STORED, part integer GENERATED ALWAYS AS (id % " + std::to_string(partCount)
        + ") STORED)");
    run("\\copy public.sales (" + std::string(loadedColumns) + ") FROM '" + data.csvPath
        + "' WITH (FORMAT csv, HEADER true)");
    run("VACUUM ANALYZE public.sales");

    vorn::ExternalCredentials::PostgresCredentialsMap credentials;
    credentials.emplace(vorn::PostgresHostConfig{"127.0.0.1", port, "disable"},
        vorn::PostgresCredentials{vorntest::PostgresTestServer::user, vorntest::PostgresTestServer::password});
    return Server{"Postgres-" + data.rowsLabel(), "PostgreSQL", "psql", "public.sales",
        [port] {
            return vorn::AnyFlowSource(
                vorn::PostgresFlowSource(vorn::Uuid::random(), "127.0.0.1", port, "disable", "postgres", "public", "sales"));
        },
        vorn::ExternalCredentials({}, {}, {}, {}, std::nullopt, std::move(credentials)), run,
        [&postgres](const std::string& sql) { return postgres.scalar(sql); }};
}

// The same sales in a ClickHouse server (a MergeTree table in the order of
// its ids, as such a table is kept), `grp` filled from its default.
Server loadClickHouse(
    const vorntest::ClickHouseTestServer& clickhouse, const ClickHouseClient& client, const BenchData& data)
{
    std::fprintf(stderr, "Loading %lld rows into ClickHouse …\n", static_cast<long long>(data.rowCount));
    clickhouse.execute("CREATE TABLE default.sales (id Int64, region String, category String, price Float64,"
                       " quantity String, order_date Date, note String, grp Int32 DEFAULT toInt32(id % "
        + std::to_string(groupCount) + "), part Int32 DEFAULT toInt32(id % " + std::to_string(partCount)
        + ")) ENGINE = MergeTree ORDER BY id");
    client.run("INSERT INTO default.sales (" + std::string(loadedColumns) + ") FORMAT CSVWithNames", data.csvPath);
    clickhouse.execute("OPTIMIZE TABLE default.sales FINAL");
    const std::string loaded = clickhouse.execute("SELECT count() FROM default.sales");
    if (std::stoll(loaded) != data.rowCount)
        throw std::runtime_error("ClickHouse holds " + loaded + " rows of " + std::to_string(data.rowCount));

    const uint16_t port = clickhouse.httpPort();
    vorn::ExternalCredentials::ClickHouseCredentialsMap credentials;
    credentials.emplace(vorn::ClickHouseHostPort{"127.0.0.1", port, false},
        vorn::ClickHouseCredentials{vorntest::ClickHouseTestServer::user, vorntest::ClickHouseTestServer::password});
    return Server{"ClickHouse-" + data.rowsLabel(), "ClickHouse", "clickhouse-client", "default.sales",
        [port] {
            return vorn::AnyFlowSource(
                vorn::ClickHouseFlowSource(vorn::Uuid::random(), "127.0.0.1", port, false, "default", "sales"));
        },
        vorn::ExternalCredentials({}, {}, std::move(credentials), {}, std::nullopt, {}),
        [&client](const std::string& sql) { client.run(sql); },
        [&clickhouse](const std::string& sql) {
            std::string answer = clickhouse.execute(sql);
            while (!answer.empty() && answer.back() == '\n')
                answer.pop_back();
            return answer;
        }};
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        const char* rowsText = std::getenv("VORN_BENCH_ROWS");
        const BenchData data = BenchData::prepare(VORN_BENCH_DATA_DIR, rowsText ? std::atoll(rowsText) : 10'000'000);
        const KeptIds kept{data.rowCount / 2, std::max<int64_t>(data.rowCount / 1000, 1)};

        const auto cacheHome = std::filesystem::path(VORN_BENCH_DATA_DIR) / "engine-cache-remote";
        vorn::PreviewEngine engine(vorn::EngineCacheFolders::inside(cacheHome.string()));
        engine.setDiskCaching(false);
        engine.invalidateAllCaches();

        const Register fast = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);
        };
        const Register slow = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
        };

        const vorntest::PostgresTestServer postgresServer;
        const Server postgres = loadPostgres(postgresServer, data);

        // The first rows first, alone: this process's peak memory after them
        // is what a first look at a large table costs the application.
        const long before = peakMegabytes();
        RatioReporter firstRows({registerFirstRows(engine, postgres, fast)});
        benchmark::RunSpecifiedBenchmarks(&firstRows, "FirstRows");
        std::printf("Peak memory of this process: %ld MB before the first-rows runs, %ld MB after (goal < 200 MB)\n\n",
            before, peakMegabytes());

        // Both sides must do the same work: the same groups with the same sums.
        // A median, which DuckDB computes: the server would sum, and every
        // row crosses the wire as the scan is measured.
        const auto grouped = salesFrame(postgres, {vorn::AnyTransform(vorn::GroupByTransform({"region", "category"},
                                                      {vorn::GroupByAggregateItem("price", vorn::AggregationType::Median),
                                                          vorn::GroupByAggregateItem("id", vorn::AggregationType::Count)},
                                                      {}))});
        const BareDuckDB duck;
        const std::string parquetSql = groupedParquet(data.parquetPath);
        const auto ours = engine.getPreview(*grouped, postgres.credentials, 1000);
        if (uint64_t(ours->nRows()) != duck.run(parquetSql)
            || ours->getStringAt(3, 0).second.value_or("") != duck.firstValue("SELECT \"id-Count\"::VARCHAR FROM (" + parquetSql + ")"))
            throw std::runtime_error("the group-by over PostgreSQL and over Parquet disagree");

        const std::string fullScan = "FullScan/" + postgres.name + "/";
        slow(benchmark::RegisterBenchmark(
            (fullScan + "Vorn").c_str(), [&](benchmark::State& s) { oursPreview(s, engine, postgres, grouped, 1000); }));
        slow(benchmark::RegisterBenchmark(("FullScan/Parquet-" + data.rowsLabel() + "/DuckDB").c_str(),
            [&](benchmark::State& s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(duck.run(parquetSql));
            }));
        // The server's own floor: psql receiving the same columns in the same
        // binary COPY that our scan asks for, and doing nothing with them.
        slow(benchmark::RegisterBenchmark((fullScan + "psql-copy").c_str(), [&](benchmark::State& s) {
            for (auto _ : s)
                postgres.runClient("COPY (SELECT region, category, price, id FROM public.sales) TO STDOUT (FORMAT binary)");
        }));
        RatioReporter fullScanReport({{"group-by over a " + postgres.name + " table vs Parquet", fullScan + "Vorn",
                                          "FullScan/Parquet-" + data.rowsLabel() + "/DuckDB", std::nullopt},
            {"the same vs the server's COPY alone (psql)", fullScan + "Vorn", fullScan + "psql-copy", std::nullopt}});
        benchmark::RunSpecifiedBenchmarks(&fullScanReport, "FullScan");

        // The steps the server can compute, against psql running the same
        // query there.
        RatioReporter computed(registerComputed(engine, postgres, kept, fast, slow));
        benchmark::RunSpecifiedBenchmarks(&computed, "Computed");

        // The same over ClickHouse, timed against its own client.
        if (!ClickHouseClient::installed()) {
            std::fprintf(stderr, "vorn-remote-bench: %s is not installed (scripts/install-deps installs it): "
                                 "the ClickHouse cases are skipped\n", ClickHouseClient::program);
        } else {
            const vorntest::ClickHouseTestServer clickhouseServer;
            const ClickHouseClient client(clickhouseServer.tcpPort());
            const Server clickhouse = loadClickHouse(clickhouseServer, client, data);
            std::vector<RatioReporter::Comparison> comparisons = {registerFirstRows(engine, clickhouse, fast)};
            for (RatioReporter::Comparison& comparison : registerComputed(engine, clickhouse, kept, fast, slow))
                comparisons.push_back(std::move(comparison));
            RatioReporter clickhouseReport(std::move(comparisons));
            benchmark::RunSpecifiedBenchmarks(&clickhouseReport, clickhouse.name);
        }
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-remote-bench: %s\n", error.what());
        return 1;
    }
}
