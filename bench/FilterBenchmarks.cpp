// A column's filter as the user meets it, on a document with the real engine
// and its managers, over a 10-million-row Parquet file whose "code" column
// holds 1,000,000 distinct values (each ten times), offscreen:
// - Search/Values-1M: a keystroke in the search field of the column's value
//   list ("1" becoming "12", a new pair of digits each time) until the list
//   has painted its first rows, against DuckDB filtering the same value
//   counts (a table of the very values and counts the list holds, in its
//   order) with the same case-blind "contains" test. Goal: ≤ 1.3 ×.
// - Apply/ValueRule-10M: Apply of a value rule (ten ticked values, different
//   ones each time) in the column's filter panel until the frame holds its
//   filtered preview, against DuckDB running the same WHERE over the file
//   with the preview's LIMIT. Goal: ≤ 1.15 ×.
// - The main thread's longest stall while the quick filter's
//   get_unique_values tool lists that column (a scripted model asks for it,
//   then answers a clause; a probe timer every millisecond). Goal: < 50 ms.
// Both sides of a comparison are checked to give the same rows first.
//
// `make bench-filters` (BENCH_ARGS go to Google Benchmark).

#include "BareDuckDB.h"
#include "BenchData.h"
#include "DocumentScene.h"
#include "Paired.h"

#include "VornTrevani/Filters/ValueCheckboxListModel.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FiltersViews/ValueCheckboxListView.h"
#include "VornTrevani/LightningFilter/FilterContext.h"
#include "VornTrevani/LightningFilter/LightningFilterService.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <CVornCore/Sql/SqlQuoting.h>
#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMetaObject>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vorn;

namespace {

constexpr int64_t rows = 10'000'000;
constexpr int64_t distinctCodes = 1'000'000;
constexpr const char* column = "code";

// 48271 is prime to 10^6, so `i * 48271 % 10^6` takes every residue exactly
// rows / 10^6 times, in an order unlike the file's.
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
    const std::string folder = std::string(VORN_BENCH_DATA_DIR) + "/filters-v1";
    const std::string path = folder + "/values-10M.parquet";
    vornbench::writeOnce(vornbench::BareDuckDB(), valuesQuery(), path, "FORMAT parquet");
    return path;
}

// The frame over the file, computed with its value counts, as a table shows it.
struct FilterScene {
    std::string path = dataPath();
    vornbench::DocumentScene scene{AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(path))), true};
    QTemporaryDir settingsFolder;
    vornbench::BareDuckDB duck;

    FilterScene()
    {
        const QString settingsFile = settingsFolder.filePath(QStringLiteral("settings.ini"));
        FilterPanelMainView::setSettingsFactory(
            [settingsFile] { return std::make_unique<QSettings>(settingsFile, QSettings::IniFormat); });
        scene.frame->showFilters = true;
        scene.controller->computeFrame(true);
        if (!scene.waitForIdle() || !reader())
            throw std::runtime_error("the frame's value counts never came");
    }

    [[nodiscard]] std::shared_ptr<DistributionReader> reader() const
    {
        const auto& readers = scene.frame->state()->distributions->readers;
        const auto found = readers.find(column);
        return found == readers.end() || !found->second ? nullptr : std::make_shared<DistributionReader>(found->second->data());
    }
};

std::unique_ptr<FilterScene> g_scene;

FilterScene& filterScene()
{
    if (!g_scene)
        g_scene = std::make_unique<FilterScene>();
    return *g_scene;
}

std::string literal(const std::string& text) { return cvorn::quoteLiteral(text); }

// --- The value list's search.

struct SearchSides {
    FilterScene& filters = filterScene();
    ValueCheckboxListView view{filters.reader(), std::nullopt, false};
    int keystroke = 0;

    SearchSides()
    {
        view.resize(320, 420);
        view.show();
        // The very counts the list holds, in its order, as a DuckDB table.
        const DistributionReader& reader = view.model().reader();
        (void)filters.duck.run("CREATE OR REPLACE TABLE counts (value VARCHAR, count BIGINT)");
        std::string rowsText;
        const auto insert = [&] {
            if (!rowsText.empty())
                (void)filters.duck.run("INSERT INTO counts VALUES " + rowsText);
            rowsText.clear();
        };
        for (int64_t row = 0; row < reader.count(); ++row) {
            const auto [read, value] = reader.getValueAt(row);
            rowsText += (rowsText.empty() ? "(" : ", (") + literal(value ? value->toString() : std::string("NULL")) + ", "
                + std::to_string(reader.getCountAt(row).second) + ")";
            if (row % 1000 == 999)
                insert();
        }
        insert();
        std::fprintf(stderr, "value list of \"%s\": %lld values listed\n", column, static_cast<long long>(reader.count()));
    }

    // The search of this pair: two digits, a new pair each time.
    [[nodiscard]] std::string word() const
    {
        return std::to_string(keystroke % 10) + std::to_string((keystroke / 10 + keystroke) % 10);
    }

    vornbench::Sample ours()
    {
        const std::string text = word();
        view.searchField()->setText(QString::fromStdString(text.substr(0, 1)));
        view.listView()->viewport()->repaint();
        const auto start = vornbench::Clock::now();
        view.searchField()->setText(QString::fromStdString(text));
        view.listView()->viewport()->repaint();
        const vornbench::Sample sample{vornbench::millisecondsSince(start), std::nullopt};
        check(text, view.model().reader().count());
        ++keystroke;
        return sample;
    }

    vornbench::Sample theirs() const
    {
        const std::string text = word();
        uint64_t matched = 0;
        const vornbench::Sample sample = vornbench::timed([&] {
            matched = filters.duck.run("SELECT value, count FROM counts WHERE contains(lower(value), lower(" + literal(text) + "))");
        });
        check(text, int64_t(matched));
        return sample;
    }

    void check(const std::string& text, int64_t matched) const
    {
        const uint64_t expected = std::stoull(filters.duck.firstValue(
            "SELECT count(*) FROM counts WHERE contains(lower(value), lower(" + literal(text) + "))"));
        if (uint64_t(matched) != expected)
            std::fprintf(stderr, "search \"%s\": %lld rows, DuckDB %llu\n", text.c_str(), static_cast<long long>(matched),
                static_cast<unsigned long long>(expected));
    }
};

std::unique_ptr<SearchSides> g_search;

void registerSearch()
{
    const auto sides = []() -> SearchSides& {
        if (!g_search)
            g_search = std::make_unique<SearchSides>();
        return *g_search;
    };
    vornbench::Comparison comparison;
    comparison.name = "Search/Values-1M";
    comparison.label = "value list search keystroke (1M distinct values, 10M rows) until painted";
    comparison.pairs = 21;
    comparison.goal = 1.3;
    comparison.ours = [sides] { return sides().ours(); };
    comparison.theirs = [sides] { return sides().theirs(); };
    vornbench::registerComparison(std::move(comparison));
}

// --- Apply of a value rule.

struct ApplySides {
    FilterScene& filters = filterScene();
    FilterPanelMainView panel{*filters.scene.frame, column};
    int applied = 0;

    ApplySides()
    {
        panel.resize(320, 420);
        panel.show();
        if (!dynamic_cast<ValueCheckboxListView*>(panel.currentFilterView()))
            throw std::runtime_error("the text column's panel did not open in \"Values\"");
    }

    [[nodiscard]] ValueCheckboxListModel& model() const
    {
        return static_cast<ValueCheckboxListView*>(panel.currentFilterView())->model();
    }

    // Ten values ticked alone, ten new ones each time (the value rows follow
    // the select-all row).
    [[nodiscard]] std::vector<std::string> tickValues()
    {
        ValueCheckboxListModel& list = model();
        list.setSearchText({});
        list.toggleRow(0, false);
        std::vector<std::string> values;
        for (int row = 1 + applied * 10; row <= 10 + applied * 10; ++row) {
            list.toggleRow(row, true);
            values.push_back(list.data(list.index(row), Qt::DisplayRole).toString().toStdString());
        }
        ++applied;
        return values;
    }

    [[nodiscard]] static std::string whereClause(const std::vector<std::string>& values)
    {
        std::string list;
        for (const std::string& value : values)
            list += (list.empty() ? "" : ", ") + literal(value);
        return std::string("\"") + column + "\" IN (" + list + ")";
    }

    std::string lastWhere;

    vornbench::Sample ours()
    {
        const std::vector<std::string> values = tickValues();
        lastWhere = whereClause(values);
        DataFrame& frame = *filters.scene.frame;
        const auto before = frame.state()->preview;
        if (!panel.applyButton()->isEnabled())
            std::fprintf(stderr, "Apply is disabled\n");
        const auto start = vornbench::Clock::now();
        panel.applyButton()->click();
        const bool shown = filters.scene.runUntil(
            [&] {
                const FrameState& state = *frame.state();
                return state.previewType == PreviewType::Filters && state.preview && state.preview != before
                    && !state.isLoadingPreview;
            },
            120000);
        const vornbench::Sample sample{vornbench::millisecondsSince(start), std::nullopt};
        if (!shown) {
            std::fprintf(stderr, "the filtered preview never came (%zu rules, loading %d)\n", frame.filters().size(),
                int(frame.state()->isLoadingPreview));
            try {
                (void)filters.scene.engine().getPreviewWithFilters(*frame.flowDataFrame(), frame.filters(), {}, 10);
            } catch (const std::exception& failure) {
                std::fprintf(stderr, "the engine says: %s\n", failure.what());
            }
        }
        const uint64_t expected = std::stoull(filters.duck.firstValue(
            "SELECT count(*) FROM read_parquet(" + literal(filters.path) + ") WHERE " + lastWhere));
        if (!frame.state()->shape || frame.state()->shape->nRows != expected || frame.state()->preview->nRows() != int64_t(expected))
            std::fprintf(stderr, "filtered rows differ from DuckDB's %llu\n", static_cast<unsigned long long>(expected));
        // The filtering's own work ends before the next pair.
        if (!filters.scene.runUntil([&] { return !filters.scene.engine().hasActiveTasks(); }, 60000))
            std::fprintf(stderr, "the filtering did not end\n");
        return sample;
    }

    vornbench::Sample theirs() const
    {
        // The rule of the pair's own side: the values the next Apply ticks
        // when DuckDB goes first.
        const std::string where = lastWhere.empty() ? whereClause({"code 000001"}) : lastWhere;
        return vornbench::timed([&] {
            (void)filters.duck.run("SELECT * FROM read_parquet(" + literal(filters.path) + ") WHERE " + where + " LIMIT "
                + std::to_string(filters.scene.frame->recordLimit));
        });
    }
};

std::unique_ptr<ApplySides> g_apply;

void registerApply()
{
    const auto sides = []() -> ApplySides& {
        if (!g_apply)
            g_apply = std::make_unique<ApplySides>();
        return *g_apply;
    };
    vornbench::Comparison comparison;
    comparison.name = "Apply/ValueRule-10M";
    comparison.label = "Apply of a value rule (10M rows) until the filtered preview";
    comparison.pairs = 11;
    comparison.goal = 1.15;
    comparison.ours = [sides] { return sides().ours(); };
    comparison.theirs = [sides] { return sides().theirs(); };
    vornbench::registerComparison(std::move(comparison));
}

// --- The quick filter's value listing.

// A model that asks for the column's values, then answers a clause.
class ListingClient final : public IntelligenceClient {
public:
    [[nodiscard]] bool isReady() const override { return true; }
    IntelligenceStatus warmup(const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceStatus prefill(const IntelligenceRequest&, const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest& request, const IntelligenceStop&) override
    {
        IntelligenceResponse response;
        if (!listed) {
            listed = true;
            response.finishReason = IntelligenceFinishReason::toolCall();
            response.toolCalls = std::vector<IntelligenceToolCall>{
                {"call-1", "get_unique_values", std::string("{\"column\": \"") + column + "\"}"}};
            return response;
        }
        const std::lock_guard lock(mutex);
        toolOutput = request.messages.back().content.value_or("");
        response.content = std::string("\"") + column + "\" = 'code 000001'";
        return response;
    }

    std::atomic<bool> listed = false;
    std::mutex mutex;
    std::string toolOutput;
};

void BM_MainThreadStallWhileListingValues(benchmark::State& state)
{
    FilterScene& filters = filterScene();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        filters.scene.invalidate();
        state.ResumeTiming();
        auto client = std::make_shared<ListingClient>();
        auto service = std::make_shared<LightningFilterService>(client);
        bool finished = false;
        LightningFilterResult result = LightningFilterResult::shrug();

        QElapsedTimer sinceTick;
        double stall = 0;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        sinceTick.start();
        probe.start();
        // As the quick filter's controller runs a request.
        std::optional<FilterContext> context = makeFilterContext(*filters.scene.frame);
        if (!context) {
            state.SkipWithError("no filter context");
            break;
        }
        backgroundPool().start([service, context = std::move(*context), &finished, &result] {
            LightningFilterResult answer = service->generate("code one", context);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&finished, &result, answer] {
                    result = answer;
                    finished = true;
                },
                Qt::QueuedConnection);
        });
        if (!filters.scene.runUntil([&] { return finished; }))
            state.SkipWithError("the request never ended");
        probe.stop();
        longest = std::max(longest, stall);
        const std::lock_guard lock(client->mutex);
        if (result.kind != LightningFilterResult::Kind::success || client->toolOutput.find("unique values") == std::string::npos)
            std::fprintf(stderr, "the listing did not come: %.120s\n", client->toolOutput.c_str());
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["goal_ms"] = 50;
}

BENCHMARK(BM_MainThreadStallWhileListingValues)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerSearch();
    registerApply();
    benchmark::RunSpecifiedBenchmarks();
    vornbench::printComparisons("Ours against bare DuckDB",
        vornbench::loadAverage() + " (a shared machine: other sessions build while this runs)");
    g_search.reset();
    g_apply.reset();
    g_scene.reset();
    benchmark::Shutdown();
    return 0;
}
