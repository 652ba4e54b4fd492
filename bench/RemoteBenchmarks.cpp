// Remote tables through our engine, against the tools a user would compare
// them with, on a real PostgreSQL server holding the benchmark's 10 million
// sales rows (loaded from its CSV file by psql's \copy):
// - the first 1000 rows through a frame (the first preview of a table)
//   against psql running SELECT … LIMIT 1000 on the same server (goal: at
//   most 1.5 times psql's time; the benchmark's own peak memory is printed
//   after these runs, goal under 200 MB);
// - the whole table into a group-by through a frame, against DuckDB reading
//   the same rows from the local Parquet file (ratio reported).
//
// The server is started for the run in a private folder and stopped at the
// end (the connector tests' own server fixture).

#include "BareDuckDB.h"
#include "BenchData.h"
#include "Psql.h"
#include "RatioReporter.h"
#include "TestServers.h"

#include "CVornCore/Sql/SqlQuoting.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/PostgresFlowSource.h"
#include "VornCore/Transforms/GroupByTransform.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace vornbench;

namespace {

constexpr int32_t firstRowsLimit = 1000;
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

void oursPreview(benchmark::State& state, const Fixture& fixture, const vorn::FlowDataFramePtr& frame, int32_t limit)
{
    int64_t rows = 0;
    for (auto _ : state) {
        rows = fixture.engine->getPreview(*frame, fixture.credentials, limit)->nRows();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        const BenchData data = BenchData::prepare(VORN_BENCH_DATA_DIR, 10'000'000);
        Fixture fixture;
        fixture.server = std::make_unique<vorntest::PostgresTestServer>();
        std::fprintf(stderr, "Loading %lld rows into PostgreSQL …\n", static_cast<long long>(data.rowCount));
        runPsql(fixture.server->port(),
            "CREATE TABLE public.sales (id bigint, region text, category text, price double precision,"
            " quantity text, order_date date, note text)");
        runPsql(fixture.server->port(), "\\copy public.sales FROM '" + data.csvPath + "' WITH (FORMAT csv, HEADER true)");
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
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-remote-bench: %s\n", error.what());
        return 1;
    }
}
