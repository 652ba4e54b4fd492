// Scrolling a table grid end to end over a data source of 1,000,000 rows ×
// 20 columns, painted offscreen: the time each frame takes to paint, and
// whether the grid ever asks the data source for rows it does not show.
//
// Each benchmark moves the grid, then repaints the whole grid (headers and
// cells) into its window's backing store at once; one iteration is one frame.
// Counters: the longest frame and the frames over 16 ms (goal: none), both in
// wall time and in the painting thread's own CPU time (on a shared machine the
// wall time also holds the time other processes took), the cells asked per
// frame, and the requests for rows outside the visible ones (goal: 0).

#include "GeneratedTable.h"

#include "VornTrevani/TableGridViews/TableGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>

namespace {

constexpr int64_t rowCount = 1'000'000;
constexpr int64_t columnCount = 20;
constexpr double frameBudgetMs = 16.0;

struct Scene {
    vorn::test::GeneratedTable table{rowCount, columnCount};
    std::unique_ptr<vorn::TableGrid> grid;

    Scene()
    {
        grid = std::make_unique<vorn::TableGrid>(nullptr, nullptr, &table);
        grid->setAnimatesScrolling(false);
        grid->resize(1400, 900);
        table.attach(*grid);
        grid->show();
        QApplication::processEvents();
    }
};

// Made on first use; released before the application object goes.
std::unique_ptr<Scene> g_scene;

Scene& scene()
{
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    return *g_scene;
}

// The CPU time this thread has used, in milliseconds: a frame's own work,
// without the time the shared machine gave to other processes meanwhile.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

struct FrameTime {
    double wallMs;
    double cpuMs;
};

// Moves to `position`, paints one frame and checks what the data source was asked.
FrameTime paintFrame(Scene& s, const QPointF& position, int64_t& outside, int64_t& cells)
{
    s.table.rowRequests.clear();
    s.table.cellRequests = 0;
    const double cpuStart = threadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    s.grid->scrollToPoint(position, false);
    // Paints the grid's window now, into its backing store, as a frame on screen.
    s.grid->repaint();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = threadCpuMs() - cpuStart;
    const QRectF visible = s.grid->visibleContentRect();
    const auto first = int64_t(visible.top() / s.grid->rowHeight());
    const auto last = int64_t((visible.bottom() - 0.001) / s.grid->rowHeight());
    outside += s.table.requestsOutside(first, last);
    cells += s.table.cellRequests;
    return {ms, cpuMs};
}

// `positions(i)` is the scroll position of frame i.
template <class Positions>
void runFrames(benchmark::State& state, Positions positions)
{
    Scene& s = scene();
    double longest = 0;
    double longestCpu = 0;
    int64_t overBudget = 0;
    int64_t overBudgetCpu = 0;
    int64_t outside = 0;
    int64_t cells = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const FrameTime frame = paintFrame(s, positions(frames), outside, cells);
        state.SetIterationTime(frame.wallMs / 1000.0);
        longest = std::max(longest, frame.wallMs);
        longestCpu = std::max(longestCpu, frame.cpuMs);
        overBudget += frame.wallMs > frameBudgetMs ? 1 : 0;
        overBudgetCpu += frame.cpuMs > frameBudgetMs ? 1 : 0;
        ++frames;
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames_over_16ms"] = double(overBudget);
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["frames_over_16ms_cpu"] = double(overBudgetCpu);
    state.counters["cells_asked_per_frame"] = frames ? double(cells) / double(frames) : 0;
    state.counters["rows_asked_outside_view"] = double(outside);
}

double contentBottom()
{
    Scene& s = scene();
    return s.grid->contentSize().height() - s.grid->visibleContentRect().height();
}

// One page per frame from the first row to the last and back.
void EndToEndByPages(benchmark::State& state)
{
    const double page = scene().grid->visibleContentRect().height();
    const double bottom = contentBottom();
    runFrames(state, [&](int64_t frame) {
        const double travelled = std::fmod(double(frame) * page, 2 * bottom);
        return QPointF(0, travelled <= bottom ? travelled : 2 * bottom - travelled);
    });
}

// Smooth scrolling, three points per frame, around the middle of the table
// and sideways across the twenty columns.
void SmoothDiagonal(benchmark::State& state)
{
    const double middle = contentBottom() / 2;
    const double wide = std::max(0.0, scene().grid->contentSize().width() - scene().grid->visibleContentRect().width());
    runFrames(state, [&](int64_t frame) {
        return QPointF(std::fmod(double(frame) * 3, wide + 1), middle + double(frame) * 3);
    });
}

// Jumps to far places (the scroller thumb dragged or the jump-to-row panel).
void RandomJumps(benchmark::State& state)
{
    const double bottom = contentBottom();
    runFrames(state, [&](int64_t frame) {
        // A fixed, well-spread sequence: the golden-ratio walk over the table.
        const double fraction = std::fmod(double(frame) * 0.6180339887498949, 1.0);
        return QPointF(0, fraction * bottom);
    });
}

BENCHMARK(EndToEndByPages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(SmoothDiagonal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(RandomJumps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

int main(int argc, char** argv)
{
    // Painted offscreen unless a display is asked for.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene.reset();
    return 0;
}
