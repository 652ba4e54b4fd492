// The exploration tab's pointer readout and its filter popover as the user
// meets them, on a document with the real engine and a real chart page in
// offscreen Qt WebEngine (`make bench-exploration-hover`):
//
// - Hover/Readout-1M: the pointer moved over a raw chart of 1,000,000 points
//   (id on X, price on Y, BI mode off) with the tracking line on, a move
//   every 16 ms across the plot. The page finds the point under the pointer
//   and posts its hover event; timed on the main thread from that event's
//   arrival at the chart view to the end of the readout strip's paint that
//   follows it. Goal: p95 < 8 ms. Also printed: the part before the paint
//   (decode, routing, readout texts and layout), the whole round trip from
//   the pointer's move (which includes the page's own search), and how many
//   moves were read out.
// - Filter/PopoverApply-10M: values of channel ticked in the Filter shelf
//   pill's popover and Apply clicked, until the chart (region on X, price
//   summed on Y, over 10,000,000 rows) is drawn again, against DuckDB
//   running the filtered GROUP BY over the file plus the page's reading and
//   drawing of that chart in the same run (its lastRenderTimings).
//   Goal: at most 1.25 ×.
//
// Each Apply ticks another set of values, so no side answers from a result
// it kept.

#include "ChartPageProcess.h"
#include "ExplorationScene.h"

#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterPopover.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/Filters/ValueCheckboxListModel.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FiltersViews/ValueCheckboxListView.h"

#include <CVornCore/Sql/SqlQuoting.h>

#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vorn;
using namespace vornbench;

namespace {

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = size_t(std::min(double(values.size() - 1), fraction * double(values.size() - 1) + 0.5));
    return values[at];
}

// Times the readout: from a hover event's arrival at the chart view to the
// end of the gutter's next paint. The page's messages are taken through
// this probe on their way to the chart view (same thread, same order).
class ReadoutProbe final : public QObject {
public:
    ReadoutProbe(ExplorationScene& scene)
        : m_scene(scene)
        , m_gutter(scene.page().interactionGutter())
    {
        charts::ChartView* view = scene.page().chartView();
        m_bridge = view->page()->findChild<charts::ChartBridgeObject*>();
        if (!m_bridge || !m_gutter)
            throw std::runtime_error("the chart page's bridge or the readout strip is missing");
        charts::ChartViewCore* core = &view->core();
        QObject::disconnect(m_bridge, &charts::ChartBridgeObject::messageReceived, core,
            &charts::ChartViewCore::receiveScriptMessage);
        m_relay = QObject::connect(m_bridge, &charts::ChartBridgeObject::messageReceived, core,
            [this, core](const QString& name, const QString& json) {
                const bool interaction = name == QLatin1String("interactionEvent");
                const auto arrived = Clock::now();
                m_hovered = false;
                core->receiveScriptMessage(name, json);
                if (!interaction || !m_hovered)
                    return;
                ++m_events;
                if (m_arrival)
                    ++m_superseded; // the strip had not painted the last one yet
                m_arrival = arrived;
                m_beforePaint.push_back(millisecondsSince(arrived));
            });
        m_hover = QObject::connect(core, &charts::ChartViewCore::didHoverPoint, this, [this] { m_hovered = true; });
        m_gutter->installEventFilter(this);
    }

    ~ReadoutProbe() override
    {
        m_gutter->removeEventFilter(this);
        QObject::disconnect(m_relay);
        QObject::disconnect(m_hover);
        QObject::connect(m_bridge, &charts::ChartBridgeObject::messageReceived, &m_scene.page().chartView()->core(),
            &charts::ChartViewCore::receiveScriptMessage);
    }

    void moved() { m_lastMove = Clock::now(); }

    [[nodiscard]] const std::vector<double>& untilPainted() const { return m_untilPainted; }
    [[nodiscard]] const std::vector<double>& beforePaint() const { return m_beforePaint; }
    [[nodiscard]] const std::vector<double>& roundTrips() const { return m_roundTrips; }
    [[nodiscard]] int events() const { return m_events; }
    [[nodiscard]] const QString& lastText() const { return m_lastText; }
    [[nodiscard]] int superseded() const { return m_superseded; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_gutter || event->type() != QEvent::Paint || m_painting || !m_arrival)
            return false;
        // The paint itself is part of the readout's time: it is delivered
        // here, then timed to its end.
        m_painting = true;
        QCoreApplication::sendEvent(m_gutter, event);
        m_painting = false;
        const auto painted = Clock::now();
        m_untilPainted.push_back(std::chrono::duration<double, std::milli>(painted - *m_arrival).count());
        if (m_lastMove)
            m_roundTrips.push_back(std::chrono::duration<double, std::milli>(painted - *m_lastMove).count());
        m_arrival.reset();
        QStringList texts;
        for (const auto& pill : m_gutter->pills())
            texts << pill.text;
        m_lastText = texts.join(QStringLiteral(" | "));
        return true;
    }

private:
    ExplorationScene& m_scene;
    ExplorationInteractionGutterView* m_gutter;
    charts::ChartBridgeObject* m_bridge = nullptr;
    QMetaObject::Connection m_relay;
    QMetaObject::Connection m_hover;
    bool m_hovered = false;
    bool m_painting = false;
    int m_events = 0;
    int m_superseded = 0;
    QString m_lastText;
    std::optional<Clock::time_point> m_arrival;
    std::optional<Clock::time_point> m_lastMove;
    std::vector<double> m_untilPainted;
    std::vector<double> m_beforePaint;
    std::vector<double> m_roundTrips;
};

// The pointer moved over the chart page as the window system moves it: a
// move every 16 ms, back and forth across the plot's middle, `moves` in all.
void sweep(ExplorationScene& scene, ReadoutProbe& probe, int moves)
{
    QWebEngineView* web = scene.page().chartView()->webView();
    QWidget* input = web->focusProxy() ? web->focusProxy() : web;
    QWindow* window = input->window()->windowHandle();
    if (!window)
        throw std::runtime_error("the chart page has no window");
    const QRect plot = input->rect().adjusted(input->width() / 8, input->height() / 4, -input->width() / 8,
        -input->height() / 4);
    int step = 0;
    QTimer mover;
    mover.setTimerType(Qt::PreciseTimer);
    QObject::connect(&mover, &QTimer::timeout, [&] {
        const int across = 200;
        const int phase = step % (2 * across);
        const int x = phase < across ? phase : 2 * across - phase;
        const QPoint at(plot.left() + plot.width() * x / across, plot.center().y() + (step % 7) - 3);
        probe.moved();
        QTest::mouseMove(window, input->mapTo(input->window(), at));
        ++step;
    });
    mover.start(16);
    (void)scene.scene().runUntil([&] { return step >= moves; }, 120000);
    mover.stop();
    // The last move's answer.
    const auto start = Clock::now();
    (void)scene.scene().runUntil([&] { return millisecondsSince(start) > 300; }, 1000);
}

void hoverReadout()
{
    const std::string before = loadAverage();
    ExplorationScene raw(1'000'000);
    raw.controller().shelves().setBIModeEnabled(false);
    (void)raw.bind(ExplorationShelfKey::bottom, "id");
    (void)raw.bind(ExplorationShelfKey::left, "price");
    raw.controller().setInteraction(ExplorationChartInteraction::line, true);
    charts::ChartViewCore& core = raw.page().chartView()->core();
    if (!raw.scene().runUntil(
            [&] {
                const auto& shown = core.lastDispatchedSpec();
                return shown && !shown->interactions.empty() && !core.isDispatchInFlight();
            },
            120000))
        throw std::runtime_error("the page never got the tracking line");
    {
        // The page's draw of the spec with its interaction.
        const auto start = Clock::now();
        (void)raw.scene().runUntil([&] { return millisecondsSince(start) > 2000; }, 5000);
    }
    const int moves = std::max(50, qEnvironmentVariableIntValue("VORN_BENCH_MOVES") > 0
            ? qEnvironmentVariableIntValue("VORN_BENCH_MOVES")
            : 400);
    // A first sweep warms the page's search and the fonts; the second is timed.
    {
        ReadoutProbe warm(raw);
        sweep(raw, warm, 60);
    }
    ReadoutProbe probe(raw);
    sweep(raw, probe, moves);
    const std::vector<double>& painted = probe.untilPainted();
    std::printf("\nHover/Readout-1M (1,000,000 points, a move every 16 ms, %d moves; load before: %s, after: %s)\n", moves,
        before.c_str(), loadAverage().c_str());
    if (painted.empty()) {
        std::printf("  no readout was painted (%d hover events)\n", probe.events());
        return;
    }
    const double p95 = percentile(painted, 0.95);
    std::printf("  event arrival to readout painted: median %.2f ms, p95 %.2f ms, longest %.2f ms over %zu readouts "
                "(goal p95 < 8 ms) %s\n",
        percentile(painted, 0.5), p95, percentile(painted, 1.0), painted.size(), p95 < 8 ? "met" : "MISSED");
    std::printf("  of which before the paint (decode, routing, texts, layout): median %.2f ms, p95 %.2f ms\n",
        percentile(probe.beforePaint(), 0.5), percentile(probe.beforePaint(), 0.95));
    std::printf("  pointer move to readout painted (the page's search included): median %.1f ms, p95 %.1f ms\n",
        percentile(probe.roundTrips(), 0.5), percentile(probe.roundTrips(), 0.95));
    std::printf("  %d hover events, %d came before the last one was painted; the last readout: \"%s\"\n",
        probe.events(), probe.superseded(), qUtf8Printable(probe.lastText()));
}

// --- Apply in the filter popover.

std::string literal(const std::string& text) { return cvorn::quoteLiteral(text); }

// The sets of channel rows ticked in turn (rows 1 to 5 follow the
// select-all row): every pair, then every triple.
std::vector<std::vector<int>> tickSets()
{
    std::vector<std::vector<int>> sets;
    for (int a = 1; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b)
            sets.push_back({a, b});
    for (int a = 1; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b)
            for (int c = b + 1; c <= 5; ++c)
                sets.push_back({a, b, c});
    return sets;
}

class FilterPopoverSides {
public:
    explicit FilterPopoverSides(ExplorationScene& scene)
        : m_scene(scene)
    {
        // The inspector the window shows beside the tab holds the shelves.
        QWidget* inspector = scene.page().inspectorView();
        if (!inspector)
            throw std::runtime_error("the tab has no inspector");
        inspector->resize(300, 800);
        inspector->show();
        // channel on the Filter shelf, its pill clicked: the popover opens.
        scene.controller().shelves().addFilterColumn("channel");
        ExplorationFilterShelf* shelf = scene.page().shelvesView()->filterShelf();
        if (!scene.scene().runUntil([&] { return shelf->pill("channel") && shelf->pill("channel")->isVisible(); }, 30000))
            throw std::runtime_error("the Filter shelf shows no pill for channel");
        settle();
        ExplorationFilterPill* pill = shelf->pill("channel");
        QTest::mouseClick(pill, Qt::LeftButton, Qt::NoModifier, QPoint(20, pill->height() / 2));
        if (!scene.scene().runUntil(
                [&] { return popover() && popover()->popover()->isPopoverShown() && popover()->panel(); }, 30000))
            throw std::runtime_error("the pill's popover did not open");
        if (!scene.scene().runUntil([&] { return !popover()->panel()->isWaitingForValues() && list(); }, 120000))
            throw std::runtime_error("the popover did not list the channel's values");
        if (!scene.scene().runUntil([&] { return list()->rowCount() >= 6; }, 120000))
            throw std::runtime_error("the popover's value list never held the five channels");
    }

    [[nodiscard]] ExplorationFilterPopover* popover() const { return m_scene.page().filterPopover(); }
    [[nodiscard]] ValueCheckboxListModel* list() const
    {
        auto* view = dynamic_cast<ValueCheckboxListView*>(popover()->panel()->currentFilterView());
        return view ? &view->model() : nullptr;
    }

    // The chart's draws and loads of the last step are over.
    void settle() const
    {
        charts::ChartViewCore& core = m_scene.page().chartView()->core();
        (void)m_scene.scene().runUntil(
            [&] { return !core.isDispatchInFlight() && !m_scene.controller().loading().isLoading(); }, 120000);
    }

    SameRunSamples pair()
    {
        static const std::vector<std::vector<int>> sets = tickSets();
        const std::vector<int>& rows = sets[size_t(m_applied++) % sets.size()];
        ValueCheckboxListModel& values = *list();
        values.setSearchText({});
        values.toggleRow(0, false);
        std::string in;
        for (int row : rows) {
            values.toggleRow(row, true);
            in += (in.empty() ? "" : ", ")
                + literal(values.data(values.index(row), Qt::DisplayRole).toString().toStdString());
        }
        QPushButton* apply = popover()->panel()->applyButton();
        if (!apply->isEnabled())
            throw std::runtime_error("Apply is disabled in the popover");
        // Where the time went, for VORN_BENCH_PARTS=1: the loop is woken by
        // every event, so each step is seen as it happens.
        charts::ChartViewCore& core = m_scene.page().chartView()->core();
        const auto start = Clock::now();
        double loading = -1, loaded = -1, dispatched = -1;
        const auto [ms, stall] = m_scene.untilDrawn([&] { apply->click(); },
            [&] {
                const bool isLoading = m_scene.controller().loading().isLoading();
                if (isLoading && loading < 0)
                    loading = millisecondsSince(start);
                if (!isLoading && loading >= 0 && loaded < 0)
                    loaded = millisecondsSince(start);
                if (core.isDispatchInFlight() && dispatched < 0)
                    dispatched = millisecondsSince(start);
                return !isLoading;
            });
        m_longestStall = std::max(m_longestStall, stall);
        const double page = m_scene.pageWork();
        const Sample theirs = timed([&] {
            (void)m_duck.run("SELECT region, SUM(price) AS \"SUM(price)\" FROM read_parquet(" + literal(m_scene.path())
                + ") WHERE channel IN (" + in + ") GROUP BY region");
        });
        if (qEnvironmentVariableIntValue("VORN_BENCH_PARTS") != 0)
            std::fprintf(stderr, "  apply %.1f ms: loading from %.1f, loaded %.1f, dispatched %.1f; page's work %.1f ms, "
                                 "DuckDB %.1f ms\n",
                ms, loading, loaded, dispatched, page, theirs.milliseconds);
        if (m_scene.exploration()->filterState().rules("channel").size() != 1)
            throw std::runtime_error("the chart's filter did not take the popover's rule");
        return SameRunSamples {{ms, {}}, {theirs.milliseconds + page, {}}};
    }

    [[nodiscard]] double longestStall() const { return m_longestStall; }

private:
    ExplorationScene& m_scene;
    BareDuckDB m_duck;
    int m_applied = 0;
    double m_longestStall = 0;
};

} // namespace

int main(int argc, char** argv)
{
    vornbench::prepareChartPageProcess();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QString only = qEnvironmentVariable("VORN_BENCH_ONLY");
    try {
        if (only.isEmpty() || only == QLatin1String("hover"))
            hoverReadout();
        if (only.isEmpty() || only == QLatin1String("filter")) {
            const std::string before = loadAverage();
            ExplorationScene grouped(10'000'000);
            // region on X, then price on Y: BI mode sums price by region
            // (region alone is a raw chart the point limit pauses).
            grouped.controller().shelves().bindColumn(ExplorationShelfKey::bottom, "region");
            if (!grouped.scene().runUntil([&] { return grouped.controller().loading().notice().has_value(); }, 300000))
                throw std::runtime_error("region alone on X was neither paused nor drawn");
            (void)grouped.bind(ExplorationShelfKey::left, "price");
            FilterPopoverSides sides(grouped);
            registerComparison({"Filter/PopoverApply-10M",
                "Apply in the Filter pill's popover (channel values) until the chart over 10,000,000 rows is drawn / "
                "DuckDB's filtered GROUP BY plus the page's draw",
                {}, {}, [&] { return sides.pair(); }, 7, 1.25, {}});
            benchmark::RunSpecifiedBenchmarks();
            printComparisons("The chart tab's filter popover against DuckDB and its page's own work",
                "1280 x 800 offscreen; load before: " + before + ", after: " + loadAverage());
            std::printf("Longest main-thread stall while a filtered chart was drawn: %.1f ms (goal < 50 ms)\n",
                sides.longestStall());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-exploration-hover-bench: %s\n", error.what());
        return 1;
    }
    charts::chartPagePool().clear();
    benchmark::Shutdown();
    return 0;
}
