// The chart tab's element panels (axis parts, legend parts, the axis title,
// the background's margins, an image) over a real chart page in offscreen Qt
// WebEngine, on a scatter of 100,000 points coloured by a 200-value column
// (`make bench-element-panels`):
//
// - Select/AxisTicks: the page's report of a click on the X axis's ticks
//   until their panel has painted, against the page's own redraw of that
//   chart (the chart sent again, its rows kept). Goal: at most 0.5 ×.
// - Select/LegendParts: the legend's title, labels and symbols selected in
//   turn (a part switch: the panel rebuilds its rows), the same way. Goal:
//   at most 0.5 ×, and each switch < 16 ms.
// In the three comparisons below the side that goes first alternates, the
// colour and the title are selected once and their first step (which also
// hides the selection chrome) is not timed, and
// the remount draws the same chart one step apart (another shade, another
// character, a margin a point wider), so neither side draws what the page
// has just drawn.
// - Legend/ColorStep: one step of a drag of the legend labels' colour
//   until drawn, against the page's keep-data remount of the same chart.
//   Goal: at most 1.1 ×.
// - AxisLabel/Keystroke: a character typed into the Y axis's title until
//   drawn, the same way. Goal: at most 1.1 ×.
// - Margin/Commit: a plot margin typed and committed (Return: one undo
//   step, the chart committed and drawn), against the keep-data remount of
//   the chart so committed. Goal: at most 1.15 ×.
// - The main thread's longest stall during a two-second drag of the legend
//   colour (a step every 16 ms), and while an image's picture is replaced
//   with a 40 MB one (Replace Image…: read and decoded on a worker, stored,
//   drawn). Goal: < 50 ms.

#include "ChartPageProcess.h"
#include "ChartPanelScene.h"
#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartPanels/FreeItemEditRules.h"
#include "VornTrevani/ChartPanels/ItemEditRules.h"
#include "VornTrevani/ChartPanelsViews/AxisPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/BackgroundInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ImageItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/TextItemInspectorPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "VornTrevani/ExplorationViews/ExplorationEncodingController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"

#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

using namespace vorn;
using namespace vornbench;

namespace {

const chart::AxisItem* axisOn(const chart::Chart& chart, chart::AxisEdge edge)
{
    for (const auto& item : chart.items)
        if (const auto* axis = item.as<chart::AxisItem>(); axis && axis->axisEdge == edge)
            return axis;
    return nullptr;
}

template <class Item>
const Item* itemNamed(const chart::Chart& chart, const std::string& id)
{
    for (const auto& item : chart.items)
        if (item.id() == id)
            return item.as<Item>();
    return nullptr;
}

// The live chart with one item replaced by `edit`'s.
chart::Chart withEdit(const chart::Chart& live, const std::optional<panels::MarkEdit>& edit)
{
    if (!edit)
        throw std::runtime_error("the edit changes nothing");
    chart::Chart changed = live;
    for (auto& item : changed.items)
        if (item.id() == edit->item.id())
            item = edit->item;
    return changed;
}

// Both sides of one pair, the side that goes first alternating from pair
// to pair, as in every paired comparison.
SameRunSamples alternately(const std::function<double()>& ours, const std::function<double()>& theirs)
{
    static int pair = 0;
    double oursMs = 0;
    double theirsMs = 0;
    if (pair++ % 2 == 0) {
        oursMs = ours();
        theirsMs = theirs();
    } else {
        theirsMs = theirs();
        oursMs = ours();
    }
    return SameRunSamples {{oursMs, {}}, {theirsMs, {}}};
}

template <class Panel>
Panel* shownPanel(ChartPanelScene& scene)
{
    return qobject_cast<Panel*>(scene.inspector()->currentPanel());
}

} // namespace

int main(int argc, char** argv)
{
    vornbench::prepareChartPageProcess();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    try {
        const std::string before = loadAverage();

        // 100,000 raw points, id on X, price on Y, coloured by category.
        ChartPanelScene points;
        points.controller().shelves().setBIModeEnabled(false);
        points.controller().shelves().setChartType(ExplorationChartType::scatter);
        points.controller().shelves().bindColumn(ExplorationShelfKey::bottom, "id");
        points.waitUntilSettled();
        points.controller().shelves().bindColumn(ExplorationShelfKey::left, "price");
        points.waitUntilSettled();
        points.page().encodings()->attachColumn("category", chart::EncodingChannel::color);
        points.waitUntilSettled();
        const auto* xAxis = axisOn(points.live(), chart::AxisEdge::bottom);
        const auto* yAxis = axisOn(points.live(), chart::AxisEdge::left);
        if (!xAxis || !yAxis)
            throw std::runtime_error("the chart has no X and Y axes");
        const std::string xAxisId = xAxis->id();
        const std::string yAxisId = yAxis->id();
        // A legend of the colours, added as the toolbar's Legend adds one.
        const auto addedLegend = points.controller().insertion().insertElement(ExplorationElementKind::legend,
            chart::ItemPosition::relative(chart::Anchor::topRight, -16, 16));
        if (!addedLegend)
            throw std::runtime_error("no legend was added");
        points.waitUntilSettled();
        const std::string legendId = *addedLegend;

        // The X axis's ticks selected from nothing selected.
        const std::string ticksId = xAxisId + "::ticks";
        const auto ticksShown = [&] {
            auto* panel = shownPanel<panels::AxisPartInspectorPanel>(points);
            return panel && panel->axisId() == std::optional<std::string>(xAxisId)
                && panel->part() == std::optional<panels::ElementPart>(panels::ElementPart::ticks);
        };
        const double firstTicks = points.select(ticksId, "axis", ticksShown);
        std::vector<double> ticksTimes;
        registerComparison({"Select/AxisTicks",
            "A click on the X axis's ticks of 100,000 points until their panel painted / the page's redraw", {}, {},
            [&] {
                const double ours = points.select(ticksId, "axis", ticksShown);
                ticksTimes.push_back(ours);
                points.waitUntilSettled();
                const double theirs = points.redraw();
                return SameRunSamples {{ours, {}}, {theirs, {}}};
            },
            7, 0.5, {}});

        // The legend's parts in turn, each switch from the part before.
        const std::vector<panels::ElementPart> parts {
            panels::ElementPart::title, panels::ElementPart::labels, panels::ElementPart::symbols};
        const std::vector<std::string> partNames {"title", "labels", "symbols"};
        size_t nextPart = 0;
        const auto switchPart = [&] {
            const size_t at = nextPart++ % parts.size();
            const panels::ElementPart part = parts[at];
            return points.select(legendId + "::" + partNames[at], "legend", [&] {
                auto* panel = shownPanel<panels::LegendPartInspectorPanel>(points);
                return panel && panel->legendId() == std::optional<std::string>(legendId)
                    && panel->part() == std::optional<panels::ElementPart>(part);
            });
        };
        const double firstPart = switchPart();
        std::vector<double> partTimes;
        registerComparison({"Select/LegendParts",
            "The legend's title, labels, symbols selected in turn until the panel painted / the page's redraw", {}, {},
            [&] {
                const double ours = switchPart();
                partTimes.push_back(ours);
                points.waitUntilSettled();
                const double theirs = points.redraw();
                return SameRunSamples {{ours, {}}, {theirs, {}}};
            },
            9, 0.5, {}});

        // The legend labels' colour dragged: each step the legend drawn anew.
        const auto labelColorWell = [&] {
            points.select(legendId + "::labels", "legend", [&] {
                auto* panel = shownPanel<panels::LegendPartInspectorPanel>(points);
                return panel && panel->part() == std::optional<panels::ElementPart>(panels::ElementPart::labels);
            });
            auto* panel = shownPanel<panels::LegendPartInspectorPanel>(points);
            auto* well = panel && panel->rows() ? panel->rows()->findChild<inspector::ColorInputView*>() : nullptr;
            if (!well)
                throw std::runtime_error("the legend labels have no colour well");
            return well;
        };
        int shade = 0;
        const auto nextShade = [&] {
            shade = (shade + 37) % 256;
            return chart::Color::srgb(shade / 255.0, 0.2, 1 - shade / 255.0, 1);
        };
        registerComparison({"Legend/ColorStep",
            "One step of a drag of the legend labels' colour until drawn / the page's keep-data remount of that chart",
            {}, {},
            [&] {
                // Selected once, and the drag's first step (which also
                // hides the selection chrome) left out: the pairs time the
                // steps after it.
                static inspector::ColorInputView* well = nullptr;
                if (!well) {
                    well = labelColorWell();
                    (void)points.stepUntilDrawn([&] { Q_EMIT well->colorEdited(nextShade()); });
                }
                const chart::Color color = nextShade();
                const auto* legend = itemNamed<chart::LegendItem>(points.live(), legendId);
                // The same chart in another shade: neither side draws the
                // chart the page has just drawn.
                const chart::Chart same = withEdit(points.live(), panels::legendLabelColorEdit(*legend, nextShade()));
                return alternately([&] { return points.stepUntilDrawn([&] { Q_EMIT well->colorEdited(color); }); },
                    [&] { return points.remountStraight(same); });
            },
            11, 1.1, {}});

        // The Y axis's title typed, a character a step.
        const auto axisTitleField = [&] {
            points.select(yAxisId + "::label", "axis", [&] {
                auto* panel = shownPanel<panels::TextItemInspectorPanel>(points);
                return panel && panel->target()
                    && *panel->target()
                    == panels::TextItemInspectorPanel::Target(panels::TextItemInspectorPanel::AxisLabelTarget {yAxisId});
            });
            return shownPanel<panels::TextItemInspectorPanel>(points)->textField()->inputTextField();
        };
        // A title to type after, stored first.
        (void)points.typeStep(axisTitleField(), QStringLiteral("Price"), true);
        points.waitUntilSettled();
        int keystrokes = 0;
        registerComparison({"AxisLabel/Keystroke",
            "A character typed into the Y axis's title until drawn / the page's keep-data remount of that chart", {}, {},
            [&] {
                // Selected once, the first keystroke (which also hides the
                // selection chrome) left out, as for the colour.
                static QLineEdit* field = nullptr;
                if (!field) {
                    field = axisTitleField();
                    (void)points.stepUntilDrawn([&] {
                        field->end(false);
                        QTest::keyClick(field, 's');
                    });
                }
                const char key = char('a' + keystrokes++ % 26);
                // The title with another character after it.
                const auto* axis = itemNamed<chart::AxisItem>(points.live(), yAxisId);
                const chart::Chart same = withEdit(points.live(),
                    panels::axisLabelTextEdit(*axis, (field->text() + QChar(u'A' + keystrokes % 26)).toStdString()));
                return alternately(
                    [&] {
                        return points.stepUntilDrawn([&] {
                            field->end(false);
                            QTest::keyClick(field, key);
                        });
                    },
                    [&] { return points.remountStraight(same); });
            },
            11, 1.1, {}});

        // The left plot margin typed and committed, 40 and 56 in turn.
        int margin = 40;
        registerComparison({"Margin/Commit",
            "The left plot margin committed (Return: one undo step, drawn) / the keep-data remount of that chart", {}, {},
            [&] {
                points.select("__background__", "background",
                    [&] { return shownPanel<panels::BackgroundInspectorPanel>(points) != nullptr; });
                auto* panel = shownPanel<panels::BackgroundInspectorPanel>(points);
                auto* input = panel->marginInput(panels::BackgroundInspectorPanel::Side::left);
                if (!input)
                    throw std::runtime_error("the background panel has no left margin");
                margin = margin == 40 ? 56 : 40;
                // The committed chart with the margin a point apart.
                const auto committed = [&] {
                    chart::Chart chart = points.live();
                    chart.margin.left = margin + 1;
                    return chart;
                };
                return alternately(
                    [&] {
                        const int rendersBefore = points.renders();
                        const double ms = points.typeStep(input->inputTextField(), QString::number(margin), true);
                        if (qEnvironmentVariableIsSet("VORN_BENCH_PARTS"))
                            std::printf("margin commit %.1f ms (the keystrokes and the commit's call %.1f ms), %d draws, sent with "
                                        "an animation: %s\n",
                                ms, points.lastStepCallMs(), points.renders() - rendersBefore,
                                points.core().lastBuiltSpec() && points.core().lastBuiltSpec()->animation ? "yes" : "no");
                        points.waitUntilSettled();
                        return ms;
                    },
                    [&] { return points.remountStraight(committed()); });
            },
            11, 1.15, {}});

        benchmark::RunSpecifiedBenchmarks();

        // Two seconds of the legend colour's drag, a step every 16 ms.
        inspector::ColorInputView* dragWell = labelColorWell();
        points.waitUntilSettled();
        int steps = 0;
        const int rendersBefore = points.renders();
        QTimer stepper;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            ++steps;
            Q_EMIT dragWell->colorEdited(nextShade());
        });
        stepper.start(16);
        const auto dragStart = Clock::now();
        const double dragStall = longestStallMs([&] { return millisecondsSince(dragStart) < 2000; });
        stepper.stop();
        const int drawnDuring = points.renders() - rendersBefore;
        Q_EMIT dragWell->colorCommitted(nextShade());
        points.waitUntilSettled();

        // An image on the chart (a small picture), then Replace Image… with a
        // 40 MB one, the file answered as the dialog answers.
        QImage small(80, 40, QImage::Format_RGB32);
        small.fill(Qt::darkCyan);
        QByteArray smallPng;
        QBuffer smallBuffer(&smallPng);
        smallBuffer.open(QIODevice::WriteOnly);
        small.save(&smallBuffer, "PNG");
        const auto imageId = points.controller().insertion().insertImage(smallPng, QStringLiteral("image/png"));
        if (!imageId)
            throw std::runtime_error("the small picture was not added");
        points.waitUntilSettled();
        const std::string smallAsset = itemNamed<chart::ImageItem>(points.live(), *imageId)->assetId;
        points.select(*imageId, "image", [&] {
            auto* panel = shownPanel<panels::ImageItemInspectorPanel>(points);
            return panel && panel->itemId() == imageId;
        });
        const std::string picture = noisePicturePath(40);
        const PictureImport replaced = importPicture(
            points, [&] { shownPanel<panels::ImageItemInspectorPanel>(points)->replaceWith(QString::fromStdString(picture)); },
            [&] {
                const auto* image = itemNamed<chart::ImageItem>(points.live(), *imageId);
                return image && image->assetId != smallAsset;
            });

        printComparisons("The element panels against the chart page's own work",
            "100,000 points in 200 colours, 1280 x 800 offscreen; load before: " + before + ", after: " + loadAverage());
        std::printf("First selections (their panels built): the X axis's ticks %.1f ms, the legend's title %.1f ms\n",
            firstTicks, firstPart);
        printTimes("Axis ticks selected (panel reused)", ticksTimes, " (for scale: goal < 16 ms for a part switch)");
        printTimes("Legend part switch", partTimes, " (goal < 16 ms)");
        std::printf("Two-second legend colour drag: %d steps, %d draws; longest main-thread stall %.1f ms (goal < 50 ms)\n",
            steps, drawnDuring, dragStall);
        std::printf("Replace Image with a %.0f MB picture: drawn after %.0f ms; longest main-thread stall %.1f ms (goal < "
                    "50 ms)\n",
            double(QFileInfo(QString::fromStdString(picture)).size()) / (1024 * 1024), replaced.untilDrawnMs,
            replaced.longestStallMs);
        std::printf("Load after: %s\n", loadAverage().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-element-panels-bench: %s\n", error.what());
        return 1;
    }
    charts::chartPagePool().clear();
    benchmark::Shutdown();
    return 0;
}
