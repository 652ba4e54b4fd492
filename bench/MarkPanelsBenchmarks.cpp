// The mark panels of the chart tab's inspector over a real chart page in
// offscreen Qt WebEngine, on 100,000 rows (`make bench-mark-panels`):
//
// - Select/Points-100k: the page's report of a click on the scatter's
//   points until their panel has painted, against the page's own redraw of
//   that chart (the chart sent again, its rows kept, until renderCompleted).
//   Goal: at most 0.5 ×. The first click builds the panel; the comparison
//   times the clicks after it (the panel reused), whose time is also
//   reported on its own (goal < 16 ms).
// - Select/Bars-200: the same for 200 bars coloured by their 200 categories
//   (their colour scale carries the 200 categories, as a chart of a
//   200-value column does: the panel's colour list holds 200 rows).
// - Fill/Step: one step of the fill's opacity typed (the preview patch)
//   until the page drew it, against the same patch sent straight to the
//   page. Goal: at most 1.1 ×.
// - Fill/Commit: Return on that field (one undo step, the chart committed
//   and drawn), against the same patch straight. Goal: at most 1.25 ×.
// - Gradient/Step: one step of a gradient fill's angle typed (the point mark
//   drawn whole, its rows kept) until drawn, against the page's keep-data
//   remount of the same chart (a degree apart, so neither side draws the
//   chart the page has just drawn). Goal: at most 1.1 ×. Fifteen pairs
//   after the drag's first step (which also hides the selection chrome and
//   is reported alone), the side that goes first alternating.
//   VORN_BENCH_PARTS=1 prints each pair and when our chart left for the page.
// - A two-second drag of the opacity (a step every 16 ms): the steps, the
//   draws, how long after the last step the page's last draw came, in
//   single-step draws (previews queued in the page are drawn one after
//   another: goal, at most one waits behind the one being drawn), and the
//   main thread's longest stall (goal < 50 ms).
// - A 40 MB picture added as Add Image… adds one, until the page drew it:
//   the main thread's longest stall (goal < 50 ms).
//
// The data is made with DuckDB on first use and kept in the build folder's
// bench-data/mark-panels (a few MB), the picture in bench-data/panel-pictures.

#include "ChartPageProcess.h"
#include "ChartPanelScene.h"
#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ChartPanelsViews/BarMarkInspectorPanel.h"
#include "VornTrevani/ChartInspectorViews/CategoryColorListView.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/PointMarkInspectorPanel.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "VornTrevani/ExplorationViews/ExplorationEncodingController.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

using namespace vorn;
using namespace vornbench;

namespace {

// The points' panel's constant fill editor.
inspector::FillSectionView* pointFill(ChartPanelScene& scene)
{
    auto* panel = qobject_cast<panels::PointMarkInspectorPanel*>(scene.inspector()->currentPanel());
    if (!panel)
        throw std::runtime_error("the points' panel is not shown");
    return panel->fillChannel()->constantEditor();
}

chart::Color opacityColor(const chart::Chart& chart, const std::string& id, int percent)
{
    for (const auto& item : chart.items)
        if (item.id() == id)
            if (const auto* point = item.as<chart::PointMark>())
                if (const auto* constant = std::get_if<chart::ColorBinding::Constant>(&point->fill.binding)) {
                    chart::Color color = constant->color;
                    color.alpha = percent / 100.0;
                    return color;
                }
    throw std::runtime_error("the points have no constant fill");
}

} // namespace

int main(int argc, char** argv)
{
    vornbench::prepareChartPageProcess();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    try {
        const std::string before = loadAverage();

        // 100,000 raw points: id on X, price on Y, as a scatter plot.
        ChartPanelScene points;
        points.controller().shelves().setBIModeEnabled(false);
        points.controller().shelves().setChartType(ExplorationChartType::scatter);
        points.controller().shelves().bindColumn(ExplorationShelfKey::bottom, "id");
        points.waitUntilSettled();
        points.controller().shelves().bindColumn(ExplorationShelfKey::left, "price");
        points.waitUntilSettled();
        if (!points.live().items[*firstMarkIndex(points.live())].as<chart::PointMark>())
            throw std::runtime_error("the chart is not a scatter plot");
        const double firstPointsClick = points.clickMark();
        std::vector<double> reusedPoints;
        registerComparison({"Select/Points-100k",
            "A click on 100,000 points until their panel painted (the panel reused) / the page's redraw of the chart", {}, {},
            [&] {
                const double ours = points.clickMark();
                reusedPoints.push_back(ours);
                points.waitUntilSettled();
                const double theirs = points.redraw();
                return SameRunSamples {{ours, {}}, {theirs, {}}};
            },
            7, 0.5, {}});

        // 200 bars, each of its own category and colour (BI mode sums price).
        ChartPanelScene bars;
        bars.controller().shelves().setChartType(ExplorationChartType::bar);
        bars.controller().shelves().bindColumn(ExplorationShelfKey::bottom, "category");
        bars.waitUntilSettled();
        bars.controller().shelves().bindColumn(ExplorationShelfKey::left, "price");
        bars.waitUntilSettled();
        bars.page().encodings()->attachColumn("category", chart::EncodingChannel::color);
        bars.waitUntilSettled();
        // A chart of a 200-value column carries the 200 categories in its
        // colour scale (the attached scale comes without a domain).
        {
            const auto& item = bars.live().items[*firstMarkIndex(bars.live())];
            const auto* bar = item.as<chart::BarMark>();
            const auto* field = bar ? std::get_if<chart::ColorBinding::Field>(&bar->fill.binding) : nullptr;
            if (!field)
                throw std::runtime_error("the bars are not coloured by a column");
            std::vector<chart::LiteralValue> domain;
            for (int category = 0; category < panelCategories; ++category)
                domain.push_back(chart::LiteralValue::string(QStringLiteral("c%1").arg(category, 3, 10, QLatin1Char('0')).toStdString()));
            chart::BarMark coloured = *bar;
            chart::ColorScaleSpec scale = field->scale;
            scale.domain = std::move(domain);
            coloured.fill = chart::ColorBinding::field(field->name, scale);
            if (!bars.controller().items().commitItemChange(chart::ChartItem(coloured), QStringLiteral("Colour")))
                throw std::runtime_error("the colour scale's categories were not stored");
            bars.waitUntilSettled();
        }
        const double firstBarsClick = bars.clickMark();
        const auto* barMark = bars.live().items[*firstMarkIndex(bars.live())].as<chart::BarMark>();
        if (!barMark || !std::holds_alternative<chart::ColorBinding::Field>(barMark->fill.binding))
            throw std::runtime_error("the bars are not coloured by their category");
        int colourRows = 0;
        if (auto* barPanel = qobject_cast<panels::BarMarkInspectorPanel*>(bars.inspector()->currentPanel()))
            if (auto* list = barPanel->fillChannel()->dataBackedEditor()->categoryList())
                colourRows = list->entryCount();
        std::vector<double> reusedBars;
        registerComparison({"Select/Bars-200",
            "A click on 200 bars coloured by 200 categories until their panel painted (reused) / the page's redraw", {}, {},
            [&] {
                const double ours = bars.clickMark();
                reusedBars.push_back(ours);
                bars.waitUntilSettled();
                const double theirs = bars.redraw();
                return SameRunSamples {{ours, {}}, {theirs, {}}};
            },
            7, 0.5, {}});

        // The fill's opacity typed on the points: each step a preview patch.
        (void)points.clickMark();
        const std::string pointsId = points.markId();
        int percent = 40;
        std::vector<double> fillSteps;
        registerComparison({"Fill/Step",
            "One step of the points' fill opacity typed until drawn / the same patch sent straight to the page", {}, {},
            [&] {
                percent = percent == 40 ? 60 : 40;
                QLineEdit* field = pointFill(points)->opacityInput()->inputTextField();
                const double ours = points.typeStep(field, QString::number(percent), false);
                fillSteps.push_back(ours);
                const chart::Color color = opacityColor(points.live(), pointsId, percent);
                const double theirs = points.patchStraight(chart::PropertyPatch::fill(pointsId, chart::ColorBinding::constant(color)));
                return SameRunSamples {{ours, {}}, {theirs, {}}};
            },
            7, 1.1, {}});
        registerComparison({"Fill/Commit",
            "The points' fill opacity committed (Return: one undo step, drawn) / the same patch sent straight", {}, {},
            [&] {
                percent = percent == 40 ? 60 : 40;
                QLineEdit* field = pointFill(points)->opacityInput()->inputTextField();
                const double ours = points.typeStep(field, QString::number(percent), true);
                points.waitUntilSettled();
                const chart::Color color = opacityColor(points.live(), pointsId, percent);
                const double theirs = points.patchStraight(chart::PropertyPatch::fill(pointsId, chart::ColorBinding::constant(color)));
                return SameRunSamples {{ours, {}}, {theirs, {}}};
            },
            7, 1.25, {}});

        benchmark::RunSpecifiedBenchmarks();

        // A two-second drag of the opacity: a step every 16 ms.
        (void)points.clickMark();
        points.waitUntilSettled();
        QLineEdit* opacityField = pointFill(points)->opacityInput()->inputTextField();
        int steps = 0;
        const int rendersBefore = points.renders();
        QTimer stepper;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            ++steps;
            opacityField->selectAll();
            QTest::keyClicks(opacityField, QString::number(20 + steps % 70));
        });
        stepper.start(16);
        const auto dragStart = Clock::now();
        const double dragStall = longestStallMs([&] { return millisecondsSince(dragStart) < 2000; });
        stepper.stop();
        const int drawnDuring = points.renders() - rendersBefore;
        // After the last step: until the page's last draw (none for 1.5 s
        // after it). Previews queued in the page are drawn one after
        // another, so this is about (waiting + 1) draws.
        const auto released = Clock::now();
        double lastDrawMs = 0;
        int seen = points.renders();
        auto quietSince = Clock::now();
        points.scene().runUntil(
            [&] {
                if (points.renders() != seen) {
                    seen = points.renders();
                    lastDrawMs = millisecondsSince(released);
                    quietSince = Clock::now();
                }
                return millisecondsSince(quietSince) > 1500;
            },
            120000);
        const int drawn = points.renders() - rendersBefore;
        QTest::keyClick(opacityField, Qt::Key_Escape);
        points.waitUntilSettled();
        std::vector<double> oneStep = fillSteps;
        std::sort(oneStep.begin(), oneStep.end());
        const double stepDraw = oneStep.empty() ? 0 : oneStep[oneStep.size() / 2];
        const double waiting = stepDraw > 0 ? std::max(0.0, lastDrawMs / stepDraw - 1) : 0;

        // A gradient fill's angle typed: each step draws the points whole.
        (void)points.clickMark();
        pointFill(points)->fillTypeSegment()->setSelectedIndex(1);
        Q_EMIT pointFill(points)->fillTypeSegment()->segmentSelected(1);
        points.waitUntilSettled();
        if (!std::holds_alternative<chart::ColorBinding::Gradient>(
                points.live().items[*firstMarkIndex(points.live())].as<chart::PointMark>()->fill.binding))
            throw std::runtime_error("the points' fill did not become a gradient");
        std::vector<double> gradientOurs;
        std::vector<double> gradientTheirs;
        // The chart the step previews, drawn by the page's keep-data remount.
        const auto withAngle = [&](int degrees) {
            chart::Chart same = points.live();
            for (auto& item : same.items)
                if (item.id() == pointsId)
                    if (const auto* point = item.as<chart::PointMark>())
                        if (const auto* gradient = std::get_if<chart::ColorBinding::Gradient>(&point->fill.binding)) {
                            chart::PointMark changed = *point;
                            const chart::GradientSpec& was = gradient->gradient;
                            changed.fill = chart::ColorBinding::gradient(
                                chart::GradientSpec(was.type(), was.stops(), degrees, was.coordinateSpace()));
                            item = chart::ChartItem(changed);
                        }
            return same;
        };
        const auto angleStep = [&](int degrees) {
            return points.typeStep(pointFill(points)->angleInput()->inputTextField(), QString::number(degrees), false);
        };
        // The drag's first step also hides the selection chrome: timed on
        // its own, before the pairs of the steps after it.
        const double firstGradientStep = angleStep(75);
        const bool parts = qEnvironmentVariableIsSet("VORN_BENCH_PARTS");
        int angle = 30;
        for (int pair = 0; pair < 15; ++pair) {
            angle = angle == 30 ? 120 : 30;
            // The side that goes first alternates, as in every paired
            // comparison: each draws a chart the page has not just drawn.
            double ours = 0;
            double theirs = 0;
            std::optional<double> oursSent;
            const auto threadMs = [] {
                timespec now {};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
                return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
            };
            double oursCpu = 0;
            double theirsCpu = 0;
            const auto cpu = [&](double& into, const std::function<double()>& side) {
                const double at = threadMs();
                const double ms = side();
                into = threadMs() - at;
                return ms;
            };
            if (pair % 2 == 0) {
                ours = cpu(oursCpu, [&] { return angleStep(angle); });
                oursSent = points.sentAfterMs();
                if (parts && pair == 0) {
                    const std::string a = points.core().lastDispatchedSpec()->jsonString();
                    theirs = points.remountStraight(withAngle(angle));
                    const std::string b = points.core().lastDispatchedSpec()->jsonString();
                    size_t at = 0;
                    while (at < a.size() && at < b.size() && a[at] == b[at])
                        ++at;
                    std::printf("ours sent %zu bytes, theirs %zu; first difference at %zu: ours ...%s..., theirs ...%s...\n",
                        a.size(), b.size(), at, a.substr(at > 200 ? at - 200 : 0, 400).c_str(),
                        b.substr(at > 200 ? at - 200 : 0, 400).c_str());
                }
                theirs = cpu(theirsCpu, [&] { return points.remountStraight(withAngle(angle + 1)); });
            } else {
                theirs = cpu(theirsCpu, [&] { return points.remountStraight(withAngle(angle + 1)); });
                ours = cpu(oursCpu, [&] { return angleStep(angle); });
                oursSent = points.sentAfterMs();
            }
            if (parts) {
                auto* panel = qobject_cast<panels::PointMarkInspectorPanel*>(points.inspector()->currentPanel());
                const chart::Chart viaDelegate = withAngle(angle + 2);
                const double delegated
                    = points.stepUntilDrawn([&] { panel->delegate()->pushChartLive(viaDelegate); });
                std::printf("gradient pair %d: ours %.1f ms (sent to the page after %.1f ms), theirs %.1f ms, the delegate's push alone %.1f ms; main thread's CPU ours %.1f ms, theirs %.1f ms\n", pair, ours,
                    oursSent.value_or(-1), theirs, delegated, oursCpu, theirsCpu);
            }
            gradientOurs.push_back(ours);
            gradientTheirs.push_back(theirs);
        }
        QTest::keyClick(pointFill(points)->angleInput()->inputTextField(), Qt::Key_Escape);

        // A 40 MB picture added to the points' chart as a user adds one
        // (Add Image…: the file read and decoded on a worker, stored, placed
        // and drawn).
        const std::string picture = noisePicturePath(40);
        const auto imageCount = [&] {
            return std::count_if(points.live().items.begin(), points.live().items.end(),
                [](const chart::ChartItem& item) { return item.kind() == chart::ChartItemKind::image; });
        };
        const auto imagesBefore = imageCount();
        const PictureImport added = importPicture(
            points, [&] { points.controller().insertion().insertImageFile(QString::fromStdString(picture), std::nullopt); },
            [&] { return imageCount() > imagesBefore; });

        printComparisons("The mark panels against the chart page's own work",
            "100,000 rows, 1280 x 800 offscreen; load before: " + before + ", after: " + loadAverage());
        std::printf("First click (the panel built): %.1f ms on 100,000 points, %.1f ms on 200 coloured bars (their panel's "
                    "colour list: %d rows)\n",
            firstPointsClick, firstBarsClick, colourRows);
        printTimes("Reused points panel", reusedPoints, " (goal < 16 ms)");
        printTimes("Reused bars panel (200 categories)", reusedBars, " (goal < 16 ms)");
        std::printf("Gradient/Step, the drag's first step (the selection chrome hidden too): %.1f ms\n", firstGradientStep);
        printTimes("Gradient/Step ours", gradientOurs, "");
        printTimes("Gradient/Step keep-data remount", gradientTheirs, "");
        printRatios("Gradient/Step ratio", gradientOurs, gradientTheirs, 1.1);
        std::printf("Two-second opacity drag: %d steps, %d draws reported during it and %d in all; the last draw %.0f ms "
                    "after the last step, %.1f one step's draw: about %.1f previews were waiting (goal <= 1); longest "
                    "main-thread stall %.1f ms (goal < 50 ms)\n",
            steps, drawnDuring, drawn, lastDrawMs, stepDraw, waiting, dragStall);
        std::printf("A %.0f MB picture added (Add Image): drawn after %.0f ms; longest main-thread stall %.1f ms (goal < 50 "
                    "ms)\n",
            double(QFileInfo(QString::fromStdString(picture)).size()) / (1024 * 1024), added.untilDrawnMs,
            added.longestStallMs);
        std::printf("Load after: %s\n", loadAverage().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-mark-panels-bench: %s\n", error.what());
        return 1;
    }
    charts::chartPagePool().clear();
    benchmark::Shutdown();
    return 0;
}
