// Remote tables through our engine, against the tools a user would compare
// them with, on a real PostgreSQL server holding the benchmark's 10 million
// sales rows (loaded from its CSV file by psql's \copy):
// - the first 1000 rows through a frame (the first preview of a table)
//   against psql running SELECT … LIMIT 1000 on the same server (goal: at
//   most 1.5 times psql's time; the benchmark's own peak memory is printed
//   after these runs, goal under 200 MB);
// - the whole table into a group-by through a frame, against DuckDB reading
//   the same rows from the local Parquet file (ratio reported); the group-by
//   takes no order from its rows, so the scan reads the table in parts on
//   several connections at once;
// - frames whose steps the server can compute, each against psql running
//   the same query on the server (goal: at most 1.5 times psql's time, and
//   no more rows across the wire than the frame keeps plus one page): a
//   filter keeping 0.1 % of the rows, a group-by of 1,000 groups, the first
//   page of a sort. Each run counts the rows and bytes the scans received
//   ("wire_rows", "wire_bytes").
//
// The server is started for the run in a private folder and stopped at the
// end (the connector tests' own server fixture).

#include "BareDuckDB.h"
#include "BenchData.h"
#include "Psql.h"
#include "RatioReporter.h"
#include "TestServers.h"

#include "CVornCore/Remote/RemoteTransfer.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/PostgresFlowSource.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/SortTransform.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace vornbench;

namespace {

constexpr int32_t firstRowsLimit = 1000;
constexpr int32_t groupCount = 1000;

// The ids a selective filter keeps: 0.1 % of the table, from its middle.
struct KeptIds {
    int64_t from = 0;
    int64_t rows = 0;
    [[nodiscard]] int64_t last() const { return from + rows - 1; }
};
void runPsql(uint16_t port, const std::string& command)
{
    vornbench::runPsql(port, "postgres", command);
}

long peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct Fixture {
    std::unique_ptr<vorntest::PostgresTestServer> server;
    std::unique_ptr<vorn::PreviewEngine> engine;
    vorn::ExternalCredentials credentials;
};

vorn::FlowDataFramePtr salesFrame(const Fixture& fixture, std::vector<vorn::AnyTransform> steps = {})
{
    return vorn::FlowDataFrame::make(vorn::Uuid::random(), "Sales",
        vorn::AnyFlowSource(vorn::PostgresFlowSource(
            vorn::Uuid::random(), "127.0.0.1", fixture.server->port(), "disable", "postgres", "public", "sales")),
        std::move(steps));
}

vorn::FlowDataFramePtr groupedFrame(const Fixture& fixture)
{
    using namespace vorn;
    return salesFrame(fixture, {AnyTransform(GroupByTransform({"region", "category"},
                                   {GroupByAggregateItem("price", AggregationType::Sum),
                                       GroupByAggregateItem("id", AggregationType::Count)},
                                   {}))});
}

std::string groupedParquet(const std::string& path)
{
    return "SELECT region, category, sum(price) AS \"price-Sum\", count(id) AS \"id-Count\" FROM read_parquet("
        + cvorn::quoteLiteral(path) + ") GROUP BY region, category ORDER BY region, category";
}

// The frames whose steps the server computes.
vorn::FlowDataFramePtr selectiveFrame(const Fixture& fixture, const KeptIds& kept)
{
    using namespace vorn;
    return salesFrame(fixture, {AnyTransform(FilterTransform({FilterRule{"id", ComparisonOperator::BETWEEN,
                                   {AnyDatabaseValue(kept.from), AnyDatabaseValue(kept.last())}}}))});
}

vorn::FlowDataFramePtr thousandGroupsFrame(const Fixture& fixture)
{
    using namespace vorn;
    return salesFrame(fixture,
        {AnyTransform(GroupByTransform({"grp"},
            {GroupByAggregateItem("id", AggregationType::Count), GroupByAggregateItem("order_date", AggregationType::Max)},
            {}))});
}

vorn::FlowDataFramePtr sortedFrame(const Fixture& fixture)
{
    using namespace vorn;
    return salesFrame(fixture, {AnyTransform(SortTransform({FrameSortDescriptor("price", SortOrder::reverse)}))});
}

void oursPreview(benchmark::State& state, const Fixture& fixture, const vorn::FlowDataFramePtr& frame, int32_t limit)
{
    int64_t rows = 0;
    const cvorn::RemoteTransfer before = cvorn::remoteTransferSoFar();
    for (auto _ : state) {
        rows = fixture.engine->getPreview(*frame, fixture.credentials, limit)->nRows();
        benchmark::DoNotOptimize(rows);
    }
    const cvorn::RemoteTransfer after = cvorn::remoteTransferSoFar();
    state.counters["rows"] = double(rows);
    state.counters["wire_rows"] = benchmark::Counter(double(after.rows - before.rows), benchmark::Counter::kAvgIterations);
    state.counters["wire_bytes"]
        = benchmark::Counter(double(after.bytes - before.bytes), benchmark::Counter::kAvgIterations);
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
        Fixture fixture;
        fixture.server = std::make_unique<vorntest::PostgresTestServer>();
        std::fprintf(stderr, "Loading %lld rows into PostgreSQL …\n", static_cast<long long>(data.rowCount));
        runPsql(fixture.server->port(),
            "CREATE TABLE public.sales (id bigint, region text, category text, price double precision,"
            " quantity text, order_date date, note text, grp integer GENERATED ALWAYS AS (id % "
                + std::to_string(groupCount) + ") STORED)");
        runPsql(fixture.server->port(),
            "\\copy public.sales (id, region, category, price, quantity, order_date, note) FROM '" + data.csvPath
                + "' WITH (FORMAT csv, HEADER true)");
        runPsql(fixture.server->port(), "VACUUM ANALYZE public.sales");

        const auto cacheHome = std::filesystem::path(VORN_BENCH_DATA_DIR) / "engine-cache-remote";
        fixture.engine = std::make_unique<vorn::PreviewEngine>(vorn::EngineCacheFolders::inside(cacheHome.string()));
        fixture.engine->setDiskCaching(false);
        fixture.engine->invalidateAllCaches();
        vorn::ExternalCredentials::PostgresCredentialsMap postgres;
        postgres.emplace(vorn::PostgresHostConfig{"127.0.0.1", fixture.server->port(), "disable"},
            vorn::PostgresCredentials{vorntest::PostgresTestServer::user, vorntest::PostgresTestServer::password});
        fixture.credentials = vorn::ExternalCredentials({}, {}, {}, {}, std::nullopt, std::move(postgres));
        const auto plain = salesFrame(fixture);
        const auto grouped = groupedFrame(fixture);

        const auto fast = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);
        };
        const auto slow = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
        };
        fast(benchmark::RegisterBenchmark("FirstRows/Postgres-10M/Vorn",
            [&](benchmark::State& s) { oursPreview(s, fixture, plain, firstRowsLimit); }));
        fast(benchmark::RegisterBenchmark("FirstRows/Postgres-10M/psql", [&](benchmark::State& s) {
            for (auto _ : s)
                runPsql(fixture.server->port(), "SELECT * FROM public.sales LIMIT " + std::to_string(firstRowsLimit));
        }));

        // The first rows first, alone: this process's peak memory after them
        // is what a first look at a large table costs the application.
        const long before = peakMegabytes();
        RatioReporter firstRows({{"first 1000 rows of a 10M-row PostgreSQL table", "FirstRows/Postgres-10M/Vorn",
            "FirstRows/Postgres-10M/psql", 1.5}});
        benchmark::RunSpecifiedBenchmarks(&firstRows, "FirstRows");
        std::printf("Peak memory of this process: %ld MB before the first-rows runs, %ld MB after (goal < 200 MB)\n\n",
            before, peakMegabytes());

        // Both sides must do the same work: the same groups with the same sums.
        const BareDuckDB duck;
        const std::string parquetSql = groupedParquet(data.parquetPath);
        const auto ours = fixture.engine->getPreview(*grouped, fixture.credentials, 1000);
        if (uint64_t(ours->nRows()) != duck.run(parquetSql)
            || ours->getStringAt(3, 0).second.value_or("") != duck.firstValue("SELECT \"id-Count\"::VARCHAR FROM (" + parquetSql + ")"))
            throw std::runtime_error("the group-by over PostgreSQL and over Parquet disagree");

        slow(benchmark::RegisterBenchmark(
            "FullScan/Postgres-10M/Vorn", [&](benchmark::State& s) { oursPreview(s, fixture, grouped, 1000); }));
        slow(benchmark::RegisterBenchmark("FullScan/Parquet-10M/DuckDB", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(duck.run(parquetSql));
        }));
        // The server's own floor: psql receiving the same columns in the same
        // binary COPY that our scan asks for, and doing nothing with them.
        slow(benchmark::RegisterBenchmark("FullScan/Postgres-10M/psql-copy", [&](benchmark::State& s) {
            for (auto _ : s)
                runPsql(fixture.server->port(),
                    "COPY (SELECT region, category, price, id FROM public.sales) TO STDOUT (FORMAT binary)");
        }));
        RatioReporter fullScan({{"group-by over a 10M-row PostgreSQL table vs Parquet", "FullScan/Postgres-10M/Vorn",
                                    "FullScan/Parquet-10M/DuckDB", std::nullopt},
            {"the same vs the server's COPY alone (psql)", "FullScan/Postgres-10M/Vorn", "FullScan/Postgres-10M/psql-copy",
                std::nullopt}});
        benchmark::RunSpecifiedBenchmarks(&fullScan, "FullScan");

        // The steps the server can compute, against psql running the same
        // query there.
        const KeptIds kept{data.rowCount / 2, std::max<int64_t>(data.rowCount / 1000, 1)};
        const auto selective = selectiveFrame(fixture, kept);
        const auto groups = thousandGroupsFrame(fixture);
        const auto sorted = sortedFrame(fixture);
        const std::string keptRange = std::to_string(kept.from) + " AND " + std::to_string(kept.last());
        fast(benchmark::RegisterBenchmark("Computed/Postgres-10M/Filter0.1%/Vorn",
            [&](benchmark::State& s) { oursPreview(s, fixture, selective, int32_t(kept.rows)); }));
        fast(benchmark::RegisterBenchmark("Computed/Postgres-10M/Filter0.1%/psql", [&](benchmark::State& s) {
            for (auto _ : s)
                runPsql(fixture.server->port(), "SELECT * FROM public.sales WHERE id BETWEEN " + keptRange);
        }));
        slow(benchmark::RegisterBenchmark("Computed/Postgres-10M/GroupBy1000/Vorn",
            [&](benchmark::State& s) { oursPreview(s, fixture, groups, groupCount); }));
        slow(benchmark::RegisterBenchmark("Computed/Postgres-10M/GroupBy1000/psql", [&](benchmark::State& s) {
            for (auto _ : s)
                runPsql(fixture.server->port(),
                    "SELECT grp, count(id), max(order_date) FROM public.sales GROUP BY grp ORDER BY grp NULLS LAST");
        }));
        fast(benchmark::RegisterBenchmark("Computed/Postgres-10M/SortedPage/Vorn",
            [&](benchmark::State& s) { oursPreview(s, fixture, sorted, firstRowsLimit); }));
        fast(benchmark::RegisterBenchmark("Computed/Postgres-10M/SortedPage/psql", [&](benchmark::State& s) {
            for (auto _ : s)
                runPsql(fixture.server->port(), "SELECT * FROM public.sales ORDER BY price DESC NULLS LAST LIMIT "
                        + std::to_string(firstRowsLimit));
        }));
        RatioReporter computed({{"a filter keeping 0.1 % of a 10M-row PostgreSQL table vs psql",
                                    "Computed/Postgres-10M/Filter0.1%/Vorn", "Computed/Postgres-10M/Filter0.1%/psql", 1.5},
            {"a group-by of 1,000 groups vs psql", "Computed/Postgres-10M/GroupBy1000/Vorn",
                "Computed/Postgres-10M/GroupBy1000/psql", 1.5},
            {"the first page of a sort vs psql", "Computed/Postgres-10M/SortedPage/Vorn",
                "Computed/Postgres-10M/SortedPage/psql", 1.5}});
        benchmark::RunSpecifiedBenchmarks(&computed, "Computed");
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-remote-bench: %s\n", error.what());
        return 1;
    }
}
