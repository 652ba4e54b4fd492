// The change history's costs on the main thread (`make bench-change-history`):
// - GraphRebuildAndLayout/<steps>: the graph of a frame of 10 to 10,000
//   steps built from the frame and laid out, as every change of the frame
//   does. Linear growth is the goal; 1,000 steps within 50 ms.
// - SelectNode: selecting the middle node of a 1,000-step frame until its
//   rows show in the bottom panel, against the engine's preview of that
//   truncated frame alone (its schema and its streamed rows, as the frame
//   computation asks for them), paired; goal ≤ 1.1×. Each sample starts
//   on a quiet engine: what a selection goes on with after its rows show
//   ends, untimed, before the next. With VORN_BENCH_PARTS set, each sample
//   prints when the selection's turn ended, when the schema was seen (it is
//   stored unannounced: at the frame's next announcement) and when the rows
//   reached the main thread.
// - MainThreadStallWhileAJoinIsChecked: the longest stall of the main loop
//   while the deletion of a step of a frame that joins two 1-million-row
//   files is checked for downstream impacts; goal < 50 ms.
// - MakeFrameView/<container>: making a computed frame's table view (header,
//   body, grid over its rows, footer, editor area), showing it and running
//   the events until its grid painted, as a canvas card or the change history's preview does; the first
//   one of the process apart (first_ms), as what it makes once shows there.

#include "BareDuckDB.h"
#include "BenchData.h"
#include "DocumentScene.h"
#include "LongPipeline.h"
#include "MainThreadStall.h"
#include "Paired.h"

#include <VornTrevani/ChangeHistory/ChangeHistoryEditor.h>
#include <VornTrevani/ChangeHistory/GraphCanvasLayout.h>
#include <VornTrevani/ChangeHistory/NodeGraph.h>
#include <VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h>
#include <VornTrevani/ChangeHistoryViews/ChangeHistoryView.h>
#include <VornTrevani/FrameViewViews/DataFrameView.h>
#include <VornTrevani/Platform/BackgroundPool.h>
#include <VornTrevani/TableGridViews/TableGrid.h>

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Transforms/SortTransform.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace vorn;

// --- The graph.

FlowDataFramePtr sortsOf(int steps)
{
    std::vector<AnyTransform> transforms;
    transforms.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i)
        transforms.emplace_back(SortTransform({FrameSortDescriptor(i % 2 ? "id" : "name", SortOrder::forward)}));
    return FlowDataFrame::make(Uuid::random(), "sales", AnyFlowSource(LocalFlowSource(FileUrl("/data/sales.csv"))), std::move(transforms));
}

void GraphRebuildAndLayout(benchmark::State& state)
{
    const FlowDataFramePtr frame = sortsOf(static_cast<int>(state.range(0)));
    GraphCanvasLayout layout;
    for (auto _ : state) {
        NodeGraph graph;
        buildChain(graph, frame);
        const LayoutResult result = layout.computeLayout(graph, {}, std::nullopt);
        benchmark::DoNotOptimize(result.canvasSize);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(GraphRebuildAndLayout)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// --- Making a frame's table view.

struct ViewScene {
    QTemporaryDir folder;
    std::string csv = [this] {
        const std::string path = folder.filePath(QStringLiteral("wide.csv")).toStdString();
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("the rows cannot be written");
        file.write("id,name,city,amount,price,quantity,ordered,shipped,status,note,score,code\n");
        for (int i = 0; i < 5000; ++i)
            file.write(QByteArray::number(i) + ",name " + QByteArray::number(i % 97) + ",city " + QByteArray::number(i % 13) + ","
                + QByteArray::number(i * 3.25) + "," + QByteArray::number(i % 1000 / 10.0) + "," + QByteArray::number(i % 50)
                + ",2024-01-" + QByteArray::number(1 + i % 28).rightJustified(2, '0') + ",2024-02-"
                + QByteArray::number(1 + i % 28).rightJustified(2, '0') + ",open,some longer note text " + QByteArray::number(i)
                + "," + QByteArray::number(i % 7) + ",C" + QByteArray::number(i) + "\n");
        return path;
    }();
    vornbench::DocumentScene scene {AnyFlowSource(LocalFlowSource(FileUrl(csv))), true};
    bool firstTaken = false;

    ViewScene()
    {
        scene.controller->computeFrame(true);
        if (!scene.waitForIdle() || !scene.frame->state()->arrowPreview)
            throw std::runtime_error("the frame never computed");
    }
};

std::unique_ptr<ViewScene> g_views;

// Counts the paints a table grid's viewport receives (what the user sees of
// the rows), whichever grid it is.
class GridPaints final : public QObject {
public:
    GridPaints() { qApp->installEventFilter(this); }
    ~GridPaints() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (const auto* grid = qobject_cast<const TableGrid*>(watched->parent()); grid && grid->viewport() == watched)
                ++count;
        return false;
    }
};

// Runs what is queued (a view's deferred deletion, its last timers' turns)
// so that one sample's leftovers never fall in the next.
void drainQueuedEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void MakeFrameView(benchmark::State& state)
{
    if (!g_views)
        g_views = std::make_unique<ViewScene>();
    ViewScene& at = *g_views;
    const auto container = static_cast<ContainerType>(state.range(0));
    const PreviewTableFeature features = container == ContainerType::Canvas ? PreviewTableFeature::allFeatures() : PreviewTableFeature::none();
    std::vector<double> made, painted;
    GridPaints paints;
    drainQueuedEvents();
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        paints.count = 0;
        const auto start = Clock::now();
        auto view = std::make_unique<DataFrameView>(*at.scene.frame, container, features, false);
        const auto constructed = Clock::now();
        view->resize(900, 600);
        view->show();
        // Shown offscreen, the view only queues its expose: the events run
        // until the grid painted its cells (the layout and the grid's
        // geometry come before).
        if (!at.scene.runUntil([&] { return paints.count > 0; }, 60000))
            throw std::runtime_error("the grid never painted");
        const auto shown = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(shown - start).count();
        made.push_back(std::chrono::duration<double, std::milli>(constructed - start).count());
        painted.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (!std::exchange(at.firstTaken, true))
            state.counters["first_ms"] = ms;
        view.reset();
        drainQueuedEvents();
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["construct_ms"] = median(made);
    state.counters["shown_ms"] = median(painted);
}
BENCHMARK(MakeFrameView)
    ->ArgName("container")
    ->Arg(static_cast<int>(ContainerType::Canvas))
    ->Arg(static_cast<int>(ContainerType::ChangeHistoryDetail))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

// --- Selecting a node of a long frame.

constexpr int pipelineSteps = 1000;
constexpr int selectedStep = 500;

struct SelectionScene {
    QTemporaryDir folder;
    std::string csv = [this] {
        const std::string path = folder.filePath(QStringLiteral("rows.csv")).toStdString();
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("the rows cannot be written");
        file.write("n,label\n");
        for (int i = 0; i < 10000; ++i)
            file.write(QByteArray::number(i) + ", row " + QByteArray::number(i) + " \n");
        return path;
    }();
    vornbench::DocumentScene scene {AnyFlowSource(LocalFlowSource(FileUrl(csv))), true};
    std::unique_ptr<ChangeHistoryView> page;

    SelectionScene()
    {
        scene.engine().setDiskCaching(false);
        const FlowDataFramePtr flow = vornbench::longPipelineFrame(csv, pipelineSteps);
        flow->setId(scene.frame->id());
        scene.frame->setFlowDataFrame(flow);
        if (!scene.waitForIdle())
            throw std::runtime_error("the frame never computed");
        page = std::make_unique<ChangeHistoryView>(scene.frame);
        page->resize(1400, 900);
        page->show();
        drainQueuedEvents();
    }

    // Nothing of a selection runs any more: no computation of the panel's
    // frame, no engine task, no background job.
    [[nodiscard]] bool idle() const
    {
        const auto& frame = page->bottomPanel()->previewFrame();
        const auto task = frame ? frameRunner(*frame).activePreviewTask() : nullptr;
        return (!task || task->hasEnded()) && (!frame || (!frame->state()->isLoadingPreview && !frame->state()->isLoadingDistributions))
            && !scene.engine().hasActiveTasks() && backgroundPool().activeThreadCount() == 0;
    }

    [[nodiscard]] GraphNodePtr node() const { return page->editor().graph().nodes().at(selectedStep + 1); }
    [[nodiscard]] FlowDataFramePtr truncatedFlow() const
    {
        return truncated(*scene.frame->flowDataFrame(), selectedStep);
    }
};

std::unique_ptr<SelectionScene> g_selection;

SelectionScene& selection()
{
    if (!g_selection)
        g_selection = std::make_unique<SelectionScene>();
    return *g_selection;
}

void registerSelection()
{
    vornbench::Comparison comparison;
    comparison.name = "SelectNode";
    comparison.label = "select step 500 of 1,000 until its rows show";
    comparison.goal = 1.1;
    // The engine's own time for this frame swings by a third from sample to
    // sample on a loaded machine, far more than our part of it: more pairs
    // for a median that holds still.
    comparison.pairs = 15;
    comparison.ours = [] {
        SelectionScene& at = selection();
        at.scene.engine().invalidateFrame(*at.truncatedFlow());
        const GraphNodePtr node = at.node();
        // With VORN_BENCH_PARTS, where the time goes: the selection's own
        // turn, the schema reaching the main thread, the rows.
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        Clock::time_point selected, schema, rows;
        QMetaObject::Connection parts;
        if (qEnvironmentVariableIsSet("VORN_BENCH_PARTS"))
            parts = QObject::connect(at.scene.document.get(), &Document::frameStateChanged, [&](const Uuid& id) {
                const auto& frame = at.page->bottomPanel()->previewFrame();
                if (!frame || frame->id() != id)
                    return;
                if (frame->state()->schema && schema == Clock::time_point())
                    schema = Clock::now();
                if (frame->state()->arrowPreview && rows == Clock::time_point())
                    rows = Clock::now();
            });
        const vornbench::Sample sample = vornbench::timed([&] {
            at.page->selectNode(node, false);
            selected = Clock::now();
            const auto shown = [&] {
                const auto& frame = at.page->bottomPanel()->previewFrame();
                return frame && (frame->state()->arrowPreview || frame->state()->preview || frame->state()->error);
            };
            if (!at.scene.runUntil(shown))
                throw std::runtime_error("the rows never showed");
        });
        // What the selection goes on with once its rows show (the count, the
        // value counts, the step's columns for its settings) ends before the
        // next sample, untimed: it would otherwise fall on whichever side runs
        // next, the engine's alone included.
        if (parts) {
            QObject::disconnect(parts);
            const auto ms = [&](Clock::time_point when) { return std::chrono::duration<double, std::milli>(when - start).count(); };
            const auto shown = [&](Clock::time_point when) {
                if (when == Clock::time_point())
                    return std::string("n/a");
                char text[32];
                std::snprintf(text, sizeof text, "%.1f ms", ms(when));
                return std::string(text);
            };
            // The schema is stored without an announcement: it is seen with
            // the next change the frame announces (at the latest, its rows).
            std::printf("  selection %s, schema seen at the next announcement %s, rows shown %s\n", shown(selected).c_str(),
                shown(schema).c_str(), shown(rows).c_str());
        }
        if (!at.scene.runUntil([&] { return at.idle(); }))
            throw std::runtime_error("the selection's work never ended");
        return sample;
    };
    comparison.theirs = [] {
        SelectionScene& at = selection();
        const FlowDataFramePtr flow = at.truncatedFlow();
        flow->setId(Uuid::random()); // as the bottom panel's own frame
        at.scene.engine().invalidateFrame(*flow);
        double schemaMs = 0;
        const vornbench::Sample sample = vornbench::timed([&] {
            const auto start = std::chrono::steady_clock::now();
            const Schema schema = at.scene.engine().getSchema(*flow, {});
            schemaMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(schema);
            auto stream = at.scene.engine().getPreviewAsArrow(*flow, {}, 50000, true);
            benchmark::DoNotOptimize(stream);
        });
        // Printed after the timing, which it would otherwise lengthen.
        if (qEnvironmentVariableIsSet("VORN_BENCH_PARTS"))
            std::printf("  engine's schema %.1f ms\n", schemaMs);
        return sample;
    };
    vornbench::registerComparison(std::move(comparison));
}

// --- The main loop while a join is checked.

// The page's frame, held here: writes go straight in.
class BenchHost final : public ChangeHistoryHost {
public:
    FlowDataFramePtr flow;
    Document* doc = nullptr;
    ChangeHistoryEditor* editor = nullptr;

    FlowDataFramePtr liveFlow() const override { return flow; }
    void writeFlow(const FlowDataFramePtr& written) override
    {
        flow = written;
        if (editor)
            editor->flowChanged();
    }
    Document* document() const override { return doc; }
    bool confirmUnverifiedImpacts() override { return false; }
};

std::string joinFile(const std::string& name, int64_t offset)
{
    const std::string folder = std::string(VORN_BENCH_DATA_DIR) + "/change-history-v1";
    const std::string path = folder + "/" + name + ".csv";
    vornbench::writeOnce(vornbench::BareDuckDB(),
        "SELECT i + " + std::to_string(offset) + " AS id, 'label ' || (i % 1000)::VARCHAR AS label, (hash(i) % 100000)::DOUBLE / 100 AS amount "
        "FROM range(1000000) AS t(i)",
        path, "FORMAT csv, HEADER");
    return path;
}

void MainThreadStallWhileAJoinIsChecked(benchmark::State& state)
{
    const std::string leftPath = joinFile("left-1M", 0);
    const std::string rightPath = joinFile("right-1M", 500000);
    vornbench::DocumentScene scene {AnyFlowSource(LocalFlowSource(FileUrl(leftPath))), true};
    const auto left = FlowDataFrame::make(Uuid::random(), "left", AnyFlowSource(LocalFlowSource(FileUrl(leftPath))),
        {AnyTransform(SortTransform({FrameSortDescriptor("amount", SortOrder::forward)}))});
    const auto right = FlowDataFrame::make(Uuid::random(), "right", AnyFlowSource(LocalFlowSource(FileUrl(rightPath))));
    BenchHost host;
    host.doc = scene.document.get();
    host.flow = FlowDataFrame::make(Uuid::random(), "joined",
        AnyFlowSource(JoinFlowSource(left, right, {FrameJoinComparison("id", "id", JoinComparator::equal)}, FrameJoinType::inner)),
        {AnyTransform(SortTransform({FrameSortDescriptor("id", SortOrder::forward)}))});
    ChangeHistoryEditor editor(host);
    host.editor = &editor;
    double longest = 0;
    for (auto _ : state) {
        // The left frame's sort: deleting it breaks nothing, so the check
        // runs to its end and the step goes.
        GraphNodePtr step;
        for (const GraphNodePtr& node : editor.graph().nodes())
            if (node->reference && node->reference->frameId() == left->id() && !node->reference->isSource())
                step = node;
        const FlowDataFramePtr before = host.flow;
        bool asked = false;
        const double stall = vornbench::longestStallMs([&] {
            if (!std::exchange(asked, true)) {
                editor.deleteNode(step); // its snapshots are taken here, on the main thread
                return true;
            }
            return editor.checker().isChecking();
        });
        longest = std::max(longest, stall);
        if (host.flow == before)
            state.SkipWithError("the deletion did not land");
        editor.undoManager().undo();
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["goal_ms"] = 50;
}
BENCHMARK(MainThreadStallWhileAJoinIsChecked)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerSelection();
    benchmark::RunSpecifiedBenchmarks();
    vornbench::printComparisons("Ours against the engine alone",
        vornbench::loadAverage() + " (a shared machine: other sessions build while this runs)");
    g_selection.reset();
    g_views.reset();
    benchmark::Shutdown();
    return 0;
}
