// Our preview engine against bare DuckDB running the same work written by
// hand:
// - a five-step pipeline (filter, cast, custom column, group-by, sort) over
//   10 million rows, as Parquet and as CSV: PreviewEngine's preview against
//   the equivalent single SELECT (goal: at most 1.15 times DuckDB's time);
// - the first rows of a 1 GB CSV file: our preview of a frame without steps
//   against read_csv(…) LIMIT n.
// The engine remembers a CSV file's detected layout, so on CSV our side is
// also timed as a first look at the file ("FirstLook": the engine forgets
// the file before each call and detects its layout again).
//
// Both sides use DuckDB's default settings (all cores) on the same files,
// which the generator has just written, so both read them from the page
// cache. Repetitions are interleaved at random so that load from other
// processes falls on both sides alike.
//
// `vorn-bench --explain` prints, instead of timing, where both sides of the
// pipeline spend their time (compiling, preparing, executing) and EXPLAIN
// ANALYZE of both (the query our compiler makes, wrapped as the preview
// wraps it, against the hand-written one).

#include "AnalysisBenchmarks.h"
#include "BareDuckDB.h"
#include "BenchData.h"
#include "FormatBenchmarks.h"
#include "RatioReporter.h"

#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/ParameterValue.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Transforms/ColumnCastTransform.h"
#include "VornCore/Transforms/CustomColumnTransform.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/SortTransform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace vornbench;

namespace {

// The preview limit of a chart's data; the pipeline's result is far smaller.
constexpr int32_t pipelineLimit = 50000;
// The rows a first look at a file shows.
constexpr int32_t firstRowsLimit = 1000;

vorn::FlowDataFramePtr fileFrame(const std::string& path, std::vector<vorn::AnyTransform> steps = {})
{
    vorn::LocalFlowSource source(vorn::Uuid::random(), vorn::FileUrl(path));
    return vorn::FlowDataFrame::make(vorn::Uuid::random(), "Sales", vorn::AnyFlowSource(source), std::move(steps));
}

// price > 100, quantity as INTEGER, revenue = price * quantity, per region and
// category the sum of revenue and the count of ids, largest revenue first.
vorn::FlowDataFramePtr pipelineFrame(const std::string& path)
{
    using namespace vorn;
    std::vector<AnyTransform> steps;
    steps.emplace_back(FilterTransform({FilterRule{"price", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(100.0)}}}));
    steps.emplace_back(ColumnCastTransform("quantity", CastableType::Integer()));
    steps.emplace_back(CustomColumnTransform(
        "\"price\" * \"quantity\"", "revenue", CastableType::Double(), {"price", "quantity"}, std::string("quantity")));
    steps.emplace_back(GroupByTransform({"region", "category"},
        {GroupByAggregateItem("revenue", AggregationType::Sum), GroupByAggregateItem("id", AggregationType::Count)}, {}));
    steps.emplace_back(SortTransform({FrameSortDescriptor("revenue-Sum", SortOrder::reverse)}));
    return fileFrame(path, std::move(steps));
}

// The same work as one SELECT, as someone writing DuckDB SQL would put it
// (the cast is a TRY_CAST because the cast step turns what does not convert
// into NULL).
std::string handWrittenPipeline(const std::string& reader)
{
    return "SELECT region, category, sum(revenue) AS \"revenue-Sum\", count(id) AS \"id-Count\" "
           "FROM (SELECT id, region, category, price * TRY_CAST(quantity AS INTEGER) AS revenue FROM "
        + reader + " WHERE price > 100) "
        + "GROUP BY region, category ORDER BY \"revenue-Sum\" DESC NULLS LAST LIMIT " + std::to_string(pipelineLimit);
}

std::string handWrittenFirstRows(const std::string& csvPath)
{
    return "SELECT * FROM read_csv(" + cvorn::quoteLiteral(csvPath) + ") LIMIT " + std::to_string(firstRowsLimit);
}

struct Fixture {
    BenchData data;
    std::unique_ptr<vorn::PreviewEngine> engine;
    vorn::ExternalCredentials credentials;
    std::unique_ptr<BareDuckDB> duck;
};

// Our side: the preview the application asks for; every call converts the
// frame and compiles it afresh, as the application's calls do. As a first
// look (`firstLook`), the engine forgets what it learnt of the file (its CSV
// layout) before every call, so each call also detects the layout, as the
// first preview of a newly opened file does.
void oursPreview(benchmark::State& state, const Fixture& fixture, const vorn::FlowDataFramePtr& frame, int32_t limit,
    bool firstLook = false)
{
    int64_t rows = 0;
    for (auto _ : state) {
        if (firstLook) {
            state.PauseTiming();
            fixture.engine->invalidateAllCaches();
            state.ResumeTiming();
        }
        const auto result = fixture.engine->getPreview(*frame, fixture.credentials, limit);
        rows = result->nRows();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void bareDuckDB(benchmark::State& state, const Fixture& fixture, const std::string& sql)
{
    uint64_t rows = 0;
    for (auto _ : state) {
        rows = fixture.duck->run(sql);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

// Both sides must do the same work, or the ratio means nothing: the same
// number of groups and the same largest group.
void checkSameResult(const Fixture& fixture, const vorn::FlowDataFramePtr& frame, const std::string& sql)
{
    const auto ours = fixture.engine->getPreview(*frame, fixture.credentials, pipelineLimit);
    const uint64_t theirRows = fixture.duck->run(sql);
    const std::string theirTop = fixture.duck->firstValue("SELECT region || '|' || category FROM (" + sql + ")");
    const std::string ourTop = ours->getStringAt(0, 0).second.value_or("") + "|" + ours->getStringAt(1, 0).second.value_or("");
    if (uint64_t(ours->nRows()) != theirRows || ourTop != theirTop)
        throw std::runtime_error("the two sides disagree: " + std::to_string(ours->nRows()) + " rows, top " + ourTop
            + " against " + std::to_string(theirRows) + " rows, top " + theirTop);
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Where each side spends its time before and while executing, median of
// five: our compiler (which binds each source to learn its columns), the
// preparation of the compiled query and its execution, against DuckDB
// running the hand-written text directly and as a prepared statement.
void timePhases(const cvorn::DuckConnection& connection, const vorn::FlowDataFramePtr& frame, const std::string& wrapped,
    const std::string& sql)
{
    std::vector<double> compile, prepare, execute, direct, handPrepare, handExecute;
    for (int i = 0; i < 5; ++i) {
        auto start = Clock::now();
        const cvorn::CompiledFrameQuery compiled = cvorn::FrameQueryCompiler(connection).compile(frame->toCFlowDataFrame());
        compile.push_back(millisecondsSince(start));
        start = Clock::now();
        const cvorn::DuckPreparedStatement statement(connection, wrapped);
        for (size_t k = 0; k < compiled.parameters.size(); ++k)
            statement.bind(k + 1, cvorn::toDuckValue(compiled.parameters[k]));
        prepare.push_back(millisecondsSince(start));
        start = Clock::now();
        (void)statement.execute();
        execute.push_back(millisecondsSince(start));

        start = Clock::now();
        (void)connection.query(sql);
        direct.push_back(millisecondsSince(start));
        start = Clock::now();
        const cvorn::DuckPreparedStatement handStatement(connection, sql);
        handPrepare.push_back(millisecondsSince(start));
        start = Clock::now();
        (void)handStatement.execute();
        handExecute.push_back(millisecondsSince(start));
    }
    std::printf("Phases (median of 5): ours compile %.0f ms + prepare %.0f ms + execute %.0f ms; "
                "bare DuckDB query %.0f ms (as a prepared statement: prepare %.0f ms + execute %.0f ms)\n\n",
        median(compile), median(prepare), median(execute), median(direct), median(handPrepare), median(handExecute));
}

// The result of an EXPLAIN ANALYZE as DuckDB prints it: the plan is the last
// column of its rows.
void printPlan(const cvorn::DuckResult& result)
{
    for (uint64_t row = 0; row < result.rowCount(); ++row)
        std::printf("%s\n", result.text(result.columnCount() - 1, row).value_or("").c_str());
}

// EXPLAIN ANALYZE of the query our compiler makes for `frame` (wrapped as a
// preview wraps it, its parameters bound) and of the hand-written `sql`,
// each after one unprofiled run so that neither pays for a cold start.
void explainBoth(const vorn::FlowDataFramePtr& frame, const std::string& sql, const BareDuckDB& duck)
{
    const cvorn::DuckDatabase database;
    const cvorn::DuckConnection connection(database);
    const cvorn::CompiledFrameQuery compiled = cvorn::FrameQueryCompiler(connection).compile(frame->toCFlowDataFrame());
    const std::string wrapped
        = "SELECT * FROM (" + compiled.sql + "\n) AS vorn_result LIMIT " + std::to_string(pipelineLimit);
    timePhases(connection, frame, wrapped, sql);

    std::printf("=== Ours: compiled query ===\n%s\n\n", wrapped.c_str());
    const cvorn::DuckPreparedStatement statement(connection, "EXPLAIN ANALYZE " + wrapped);
    for (size_t i = 0; i < compiled.parameters.size(); ++i)
        statement.bind(i + 1, cvorn::toDuckValue(compiled.parameters[i]));
    printPlan(statement.execute());
    (void)duck.run(sql);
    std::printf("=== Bare DuckDB: hand-written query ===\n%s\n\n", sql.c_str());
    printPlan(duck.connection().query("EXPLAIN ANALYZE " + sql));
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    bool explain = false;
    bool explainAnalyses = false;
    bool interleaving = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--explain") == 0) {
            explain = true;
            continue;
        }
        if (std::strcmp(argv[i], "--explain-profile") == 0) {
            explainAnalyses = true;
            continue;
        }
        interleaving = interleaving || std::strstr(argv[i], "--benchmark_enable_random_interleaving") == argv[i];
        args.push_back(argv[i]);
    }
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!interleaving)
        args.push_back(interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    try {
        Fixture fixture;
        fixture.data = BenchData::prepare(VORN_BENCH_DATA_DIR);
        const auto cacheHome = std::filesystem::path(VORN_BENCH_DATA_DIR) / "engine-cache";
        fixture.engine = std::make_unique<vorn::PreviewEngine>(vorn::EngineCacheFolders::inside(cacheHome.string()));
        // Each request must do its work: nothing kept between iterations.
        fixture.engine->setDiskCaching(false);
        fixture.engine->invalidateAllCaches();
        fixture.duck = std::make_unique<BareDuckDB>();

        const auto parquetPipeline = pipelineFrame(fixture.data.parquetPath);
        const auto csvPipeline = pipelineFrame(fixture.data.csvPath);
        const auto csvPlain = fileFrame(fixture.data.csvPath);
        const std::string parquetSql = handWrittenPipeline("read_parquet(" + cvorn::quoteLiteral(fixture.data.parquetPath) + ")");
        const std::string csvSql = handWrittenPipeline("read_csv(" + cvorn::quoteLiteral(fixture.data.csvPath) + ")");
        const std::string firstRowsSql = handWrittenFirstRows(fixture.data.csvPath);

        if (explainAnalyses) {
            explainProfileCases(fixture.data, *fixture.engine, fixture.credentials, *fixture.duck);
            return 0;
        }
        if (explain) {
            explainBoth(parquetPipeline, parquetSql, *fixture.duck);
            explainBoth(csvPipeline, csvSql, *fixture.duck);
            return 0;
        }

        checkSameResult(fixture, parquetPipeline, parquetSql);
        checkSameResult(fixture, csvPipeline, csvSql);
        std::fprintf(stderr, "CSV file: %.2f GB, %lld rows\n",
            double(std::filesystem::file_size(fixture.data.csvPath)) / 1e9, static_cast<long long>(BenchData::rowCount));

        const auto fast = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);
        };
        const auto slow = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
        };
        fast(benchmark::RegisterBenchmark("Pipeline/Parquet/Vorn",
            [&](benchmark::State& s) { oursPreview(s, fixture, parquetPipeline, pipelineLimit); }));
        fast(benchmark::RegisterBenchmark("Pipeline/Parquet/DuckDB",
            [&](benchmark::State& s) { bareDuckDB(s, fixture, parquetSql); }));
        slow(benchmark::RegisterBenchmark("Pipeline/CSV/Vorn",
            [&](benchmark::State& s) { oursPreview(s, fixture, csvPipeline, pipelineLimit); }));
        slow(benchmark::RegisterBenchmark("Pipeline/CSV/VornFirstLook",
            [&](benchmark::State& s) { oursPreview(s, fixture, csvPipeline, pipelineLimit, true); }));
        slow(benchmark::RegisterBenchmark("Pipeline/CSV/DuckDB", [&](benchmark::State& s) { bareDuckDB(s, fixture, csvSql); }));
        fast(benchmark::RegisterBenchmark("FirstRows/CSV-1GB/Vorn",
            [&](benchmark::State& s) { oursPreview(s, fixture, csvPlain, firstRowsLimit); }));
        fast(benchmark::RegisterBenchmark("FirstRows/CSV-1GB/VornFirstLook",
            [&](benchmark::State& s) { oursPreview(s, fixture, csvPlain, firstRowsLimit, true); }));
        fast(benchmark::RegisterBenchmark("FirstRows/CSV-1GB/DuckDB",
            [&](benchmark::State& s) { bareDuckDB(s, fixture, firstRowsSql); }));

        const std::string formatsFolder = std::string(VORN_BENCH_DATA_DIR) + "/formats";
        std::vector<RatioReporter::Comparison> formatComparisons = registerFormatBenchmarks(fixture.data, formatsFolder);
        reportCheckpointMemory(fixture.data, formatsFolder);
        std::vector<RatioReporter::Comparison> comparisons = {
            {"pipeline, 10M rows, Parquet", "Pipeline/Parquet/Vorn", "Pipeline/Parquet/DuckDB", 1.15},
            {"pipeline, 10M rows, CSV", "Pipeline/CSV/Vorn", "Pipeline/CSV/DuckDB", 1.15},
            {"pipeline, 10M rows, CSV, file not seen yet", "Pipeline/CSV/VornFirstLook", "Pipeline/CSV/DuckDB", 1.15},
            {"first 1000 rows of a 1 GB CSV", "FirstRows/CSV-1GB/Vorn", "FirstRows/CSV-1GB/DuckDB", std::nullopt},
            {"the same, file not seen yet", "FirstRows/CSV-1GB/VornFirstLook", "FirstRows/CSV-1GB/DuckDB", std::nullopt},
        };
        comparisons.insert(comparisons.end(), formatComparisons.begin(), formatComparisons.end());
        for (auto& comparison : registerAnalysisBenchmarks(fixture.data, *fixture.engine, fixture.credentials, *fixture.duck))
            comparisons.push_back(std::move(comparison));
        RatioReporter reporter(std::move(comparisons));
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-bench: %s\n", error.what());
        return 1;
    }
}
