// The assistant's data tools as the model meets them, on a document with the
// real engine and its managers, over the 10-million-row Parquet file of the
// filter benchmarks (its "code" column holds 1,000,000 distinct values):
// - RunQuery/GroupBy-10M: a run_query call with a GROUP BY, from the
//   arguments text to the Markdown the model reads, against DuckDB running
//   the same SELECT over the file. Goal: ≤ 1.2 ×.
// - ValueCounts/Code-1M: get_value_counts on "code" (the engine's top
//   50,000 counts, then the 40 rows the model reads), against DuckDB's
//   top-50,000 count of the same column. Goal: ≤ 1.2 ×.
// - The main thread's longest stall while either call runs on the runner's
//   worker (a probe timer every millisecond). Goal: < 50 ms.
// - search_dataset over a frame of 200 columns (100,000 rows): its time and
//   the longest main-thread stall while it samples the frame's values there
//   and ranks on the worker. Goal: stall < 50 ms.
//
// `make bench-assistant-tools` (BENCH_ARGS go to Google Benchmark).

#include "BareDuckDB.h"
#include "BenchData.h"
#include "DocumentScene.h"
#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/IntelligenceTools/DatasetTools.h"
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include <CVornCore/Sql/SqlQuoting.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace vorn;

namespace {

constexpr int64_t rows = 10'000'000;
constexpr int64_t distinctCodes = 1'000'000;

// The filter benchmarks' file (the same query, so one file serves both).
std::string valuesQuery()
{
    return "SELECT i AS id, 'code ' || lpad(((i * 48271) % " + std::to_string(distinctCodes)
        + ")::VARCHAR, 6, '0') AS code, "
          "['North','South','East','West','Central','Nordic','Iberia','Baltic'][(hash(i) % 8)::INTEGER + 1] AS region, "
          "round((hash(i * 7 + 2) % 100000)::DOUBLE / 100.0, 2) AS price, "
          "DATE '2020-01-01' + (hash(i * 13 + 4) % 1500)::INTEGER AS order_date "
          "FROM range("
        + std::to_string(rows) + ") AS t(i)";
}

std::string dataPath()
{
    const std::string path = std::string(VORN_BENCH_DATA_DIR) + "/filters-v1/values-10M.parquet";
    vornbench::writeOnce(vornbench::BareDuckDB(), valuesQuery(), path, "FORMAT parquet");
    return path;
}

const char* groupBy = "SELECT region, count(*) AS n, round(sum(price), 2) AS total FROM %s GROUP BY region ORDER BY region";

struct ToolScene {
    std::string path = dataPath();
    vornbench::DocumentScene scene{AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(path))), true};
    std::shared_ptr<DocumentIntelligenceDataStore> store = std::make_shared<DocumentIntelligenceDataStore>(scene.document.get());
    AnyIntelligenceTool runQuery = eraseIntelligenceTool(RunQueryTool{.store = store});
    AnyIntelligenceTool valueCounts = eraseIntelligenceTool(GetValueCountsTool{.store = store});
    vornbench::BareDuckDB duck;
    double longestStall = 0;

    ToolScene()
    {
        scene.controller->computeFrame(false);
        if (!scene.runUntil([&] { return scene.frame->state()->schema != nullptr; }) || !scene.waitForIdle())
            throw std::runtime_error("the frame never computed");
    }

    // The call as the runner makes it, on a worker, while the main loop runs
    // and the shared probe measures its longest gap.
    std::string call(const AnyIntelligenceTool& tool, const std::string& arguments)
    {
        std::string text;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            text = IntelligenceToolbox::run({"bench", tool.name, arguments}, tool, {}).message.content.value_or("");
            done = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        });
        longestStall = std::max(longestStall, vornbench::longestStallMs([&] { return !done.load(); }));
        worker.join();
        return text;
    }
};

std::unique_ptr<ToolScene> g_scene;

ToolScene& toolScene()
{
    if (!g_scene)
        g_scene = std::make_unique<ToolScene>();
    return *g_scene;
}

void registerRunQuery()
{
    vornbench::Comparison comparison;
    comparison.name = "RunQuery/GroupBy-10M";
    comparison.label = "run_query GROUP BY over 10,000,000 rows, arguments to Markdown";
    comparison.goal = 1.2;
    comparison.ours = [] {
        ToolScene& tools = toolScene();
        char sql[512];
        std::snprintf(sql, sizeof sql, groupBy, "frame_reference('bench')");
        const std::string arguments = "{\"sql\":\"" + std::string(sql) + "\",\"rowLimit\":50}";
        std::string text;
        const auto sample = vornbench::timed([&] { text = tools.call(tools.runQuery, arguments); });
        if (text.rfind("| region | n | total |", 0) != 0)
            throw std::runtime_error("run_query answered: " + text.substr(0, 200));
        return sample;
    };
    comparison.theirs = [] {
        ToolScene& tools = toolScene();
        char sql[512];
        std::snprintf(sql, sizeof sql, groupBy, ("read_parquet(" + cvorn::quoteLiteral(tools.path) + ")").c_str());
        return vornbench::timed([&] { (void)tools.duck.run(sql); });
    };
    vornbench::registerComparison(std::move(comparison));
}

void registerValueCounts()
{
    vornbench::Comparison comparison;
    comparison.name = "ValueCounts/Code-1M";
    comparison.label = "get_value_counts of a column of 1,000,000 distinct values (top 50,000 counted)";
    comparison.goal = 1.2;
    comparison.ours = [] {
        ToolScene& tools = toolScene();
        tools.scene.invalidate();
        std::string text;
        const auto sample = vornbench::timed(
            [&] { text = tools.call(tools.valueCounts, R"({"dataset":"bench","column":"code"})"); });
        if (text.find("| Value | Count |") == std::string::npos)
            throw std::runtime_error("get_value_counts answered: " + text.substr(0, 200));
        return sample;
    };
    comparison.theirs = [] {
        ToolScene& tools = toolScene();
        return vornbench::timed([&] {
            (void)tools.duck.run("SELECT code, count(*) AS n FROM read_parquet(" + cvorn::quoteLiteral(tools.path)
                + ") GROUP BY code ORDER BY n DESC LIMIT 50000");
        });
    };
    vornbench::registerComparison(std::move(comparison));
}

// 200 columns of 100,000 rows: ids, codes like "C-01123", words and numbers.
std::string wideQuery()
{
    std::string columns = "i AS id";
    for (int c = 1; c < 200; ++c) {
        const std::string n = std::to_string(c);
        switch (c % 4) {
        case 0: columns += ", 'C-' || lpad(((i * " + n + ") % 50000)::VARCHAR, 5, '0') AS code_" + n; break;
        case 1: columns += ", ['north','south','east','west'][(hash(i + " + n + ") % 4)::INTEGER + 1] AS region_" + n; break;
        case 2: columns += ", round((hash(i * " + n + ") % 100000)::DOUBLE / 100.0, 2) AS amount_" + n; break;
        default: columns += ", md5((i + " + n + ")::VARCHAR) AS note_" + n; break;
        }
    }
    return "SELECT " + columns + " FROM range(100000) AS t(i)";
}

void searchWideFrame()
{
    const std::string path = std::string(VORN_BENCH_DATA_DIR) + "/assistant-v1/wide-200.parquet";
    vornbench::writeOnce(vornbench::BareDuckDB(), wideQuery(), path, "FORMAT parquet");
    vornbench::DocumentScene scene{AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(path))), true};
    scene.controller->computeFrame(false);
    if (!scene.runUntil([&] { return scene.frame->state()->schema != nullptr; }) || !scene.waitForIdle())
        throw std::runtime_error("the wide frame never computed");
    const auto store = std::make_shared<DocumentIntelligenceDataStore>(scene.document.get());
    const AnyIntelligenceTool search = eraseIntelligenceTool(SearchDatasetTool{.store = store});
    std::vector<double> times;
    double longestStall = 0;
    for (const char* query : {"C-01123", "south", "amount", "C-01123", "south", "amount"}) {
        std::string text;
        std::atomic<bool> done = false;
        const auto start = std::chrono::steady_clock::now();
        std::thread worker([&] {
            text = IntelligenceToolbox::run({"bench", search.name, std::string(R"({"dataset":"bench","query":")") + query + R"("})"},
                search, {}).message.content.value_or("");
            done = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        });
        longestStall = std::max(longestStall, vornbench::longestStallMs([&] { return !done.load(); }));
        worker.join();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (text.rfind("Columns in bench ranked against", 0) != 0)
            throw std::runtime_error("search_dataset answered: " + text.substr(0, 200));
    }
    std::sort(times.begin(), times.end());
    std::printf("search_dataset over 200 columns: median %.1f ms, longest main-thread stall %.1f ms (goal < 50 ms)\n",
        times[times.size() / 2], longestStall);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerRunQuery();
    registerValueCounts();
    benchmark::RunSpecifiedBenchmarks();
    vornbench::printComparisons("Ours against bare DuckDB",
        vornbench::loadAverage() + " (a shared machine: other sessions build while this runs)");
    if (g_scene)
        std::printf("Longest main-thread stall during the calls: %.1f ms (goal < 50 ms)\n", g_scene->longestStall);
    g_scene.reset();
    searchWideFrame();
    benchmark::Shutdown();
    return 0;
}
