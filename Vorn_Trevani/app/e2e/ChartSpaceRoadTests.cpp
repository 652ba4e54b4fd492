// A new user's charts through the whole application on a virtual X display
// (run under xvfb-run with QT_QPA_PLATFORM=xcb), in a window of a laptop's
// size, the chart page's schemes registered before the application as
// main() does. Screens are saved to VORN_SCREENSHOTS.
//
// The first road: a CSV of sales in six regions over 24 months. With the
// frame's distribution cards drawn first (their pages go back to the pool),
// Visualize › New Chart shows how to start a chart and nothing another view
// drew. From the columns' row menus order_date goes on X and amount on Y,
// the Grouping pill's popup (reading "Month" whole) groups by month, region
// splits the bars into series and the chart-type menu makes them bars: 144
// bars, each wide enough to see, in a plot that keeps most of the chart's
// width beside its legend and the readout's strip; the month labels do not
// touch; the tracking line's readout reads whole under the real pointer.
//
// The second road: three million rows drawn with every point after the
// point-limit notice's button: the loading card shows while the page reads
// them, and the chart comes in its place.
//
// The third road: a second New Chart for the same frame says how to start
// it too; the first chart renamed in the project's outline (F2) is titled
// with its new name inside its tab.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoadingIndicator.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationEmptyChartHint.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderButton.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderView.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderViewPicker.h"
#include "VornTrevani/PipelineViews/ActivityNotificationView.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/Sidebar/ProjectOutlineModel.h"
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"
#include "VornTrevani/SidebarViews/ProjectOutlineView.h"
#include "VornTrevani/SidebarViews/SidebarView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include "VornCharts/ChartPagePool.h"
#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <ChartSpec/Items/TextItem.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;
const QSize laptop(1280, 800);

// Three sales a month in each of six regions, January 2023 to December 2024;
// with `notes`, eight more text columns (a table wider than the window's
// distribution cards).
QByteArray monthlySalesCsv(bool notes = false)
{
    const char* regions[] = {"Zürich-Ost", "Москва", "São Paulo", "Köln-Süd", "Lyon", "Osaka"};
    QByteArray text = notes ? "order_date,region,amount,note_1,note_2,note_3,note_4,note_5,note_6,note_7,note_8\n"
                            : "order_date,region,amount\n";
    for (int year = 2023; year <= 2024; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int r = 0; r < 6; ++r)
                for (int k = 0; k < 3; ++k)
                    text += QByteArray::number(year) + "-" + QByteArray::number(month).rightJustified(2, '0') + "-"
                        + QByteArray::number(1 + (k * 9 + r) % 28).rightJustified(2, '0') + "," + regions[r] + ","
                        + QByteArray::number(500 + (year * 13 + month * 7 + r * 31 + k * 17) % 2000 + 0.53, 'f', 2)
                        + (notes ? QByteArray(",a,b,c,d,e,f,g,h").replace(char('a' + k), "x") : QByteArray()) + "\n";
    return text;
}

class ChartSpaceRoad : public ChartRoadFixture {
protected:
    ChartSpaceRoad()
        : ChartRoadFixture(QStringLiteral("chart-space-road"))
    {
    }

    // What the chart page answers to `script` (a JSON text, parsed).
    QJsonValue onPage(const QString& script)
    {
        QVariant out;
        bool done = false;
        page->chartView()->page()->runJavaScript(script, [&](const QVariant& value) {
            out = value;
            done = true;
        });
        EXPECT_TRUE(processEventsUntil([&] { return done; }, 10000)) << "the page answers";
        return QJsonValue::fromVariant(out).toObject().value(QStringLiteral("v"));
    }

    void chooseFromRowMenu(const QString& column, const QString& entry)
    {
        QListView* list = page->columnsView()->listView();
        const auto* model = page->columnsView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (const QModelIndex index = model->index(row, 0); index.data().toString() == column) {
                click(list->viewport(), list->visualRect(index).center(), Qt::RightButton);
                QMenu* menu = openedPopup(10000);
                ASSERT_TRUE(menu) << "the row's menu of " << column.toStdString();
                ASSERT_TRUE(chooseWithKeys(menu, entry)) << entry.toStdString();
                return;
            }
        FAIL() << "no column " << column.toStdString();
    }

    // A popup of the toolbar or a pill clicked and one of its choices taken
    // with the keys (its menu runs its own loop).
    void choose(QToolButton* popup, const QString& title)
    {
        ASSERT_TRUE(popup);
        bool chose = false;
        QTimer::singleShot(0, [&] {
            if (QMenu* menu = openedPopup(10000))
                chose = chooseWithKeys(menu, title);
        });
        click(popup);
        ASSERT_TRUE(processEventsUntil([&] { return chose; }, 15000)) << title.toStdString() << " chosen from the popup";
    }

    bool drawnWith(const std::function<bool(const chart::Chart&)>& holds)
    {
        return processEventsUntil(
            [&] {
                const auto& live = page->controller()->chartCommit().liveChart();
                return live && holds(*live) && settled() && page->chartView()->core().dataSummary();
            },
            timeoutMs);
    }

    // A text shown by a label reads whole: as the label holds it, and as
    // wide as it needs in fractions of a point.
    static void expectWhole(const QLabel* label, const QString& text)
    {
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->isVisible()) << text.toStdString();
        EXPECT_EQ(label->text(), text);
        const QFontMetricsF metrics(label->font());
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, label->width(), 10000), Qt::TextWordWrap, text);
        EXPECT_LE(needed.height(), label->height() + 0.5) << text.toStdString() << ": every line shows";
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), std::ceil(metrics.horizontalAdvance(text))) << text.toStdString();
        }
    }

    // A pill's popup reads its title whole, chevron and all.
    static void expectPopupWhole(ExplorationShelfDropZone* zone, const QString& title)
    {
        ASSERT_TRUE(zone && zone->popup()) << title.toStdString();
        QToolButton* popup = zone->popup();
        const QString whole = title + QStringLiteral(" \u25BE");
        EXPECT_EQ(popup->text(), whole);
        EXPECT_GE(popup->width(), std::ceil(QFontMetricsF(popup->font()).horizontalAdvance(whole)) + 8)
            << title.toStdString() << " drawn whole";
    }

    ExplorationShelfDropZone* zone(ExplorationShelfKey shelf) const { return page->shelvesView()->zone(shelf); }

    // An entry of the menu bar's Visualize menu, opened and chosen with the keys.
    void chooseFromVisualizeMenu(const QString& entry)
    {
        QMenuBar* bar = window->menuBar();
        QAction* visualize = nullptr;
        for (QAction* action : bar->actions())
            if (menuText(action) == QStringLiteral("Visualize"))
                visualize = action;
        ASSERT_TRUE(visualize && visualize->menu());
        bar->setActiveAction(visualize);
        QMenu* menu = openedPopup(10000);
        ASSERT_TRUE(menu) << "the Visualize menu";
        ASSERT_TRUE(chooseWithKeys(menu, entry)) << entry.toStdString() << " is not enabled";
    }

    // The first chart tab shows how to start the chart, and its page holds
    // nothing another view drew on it.
    void expectTheEmptyChartsHint(const char* stage)
    {
        ExplorationEmptyChartHint* hint = page->emptyChartHint();
        ASSERT_TRUE(processEventsUntil([&] { return hint->isVisible(); }, timeoutMs)) << "the hint shows";
        expectWhole(hint->titleLabel(), QStringLiteral("Drag Columns Here"));
        expectWhole(hint->textLabel(), hint->textLabel()->text());
        EXPECT_TRUE(hint->textLabel()->text().contains(QStringLiteral("Columns list")));
        EXPECT_FALSE(page->chartView()->isVisible()) << "no blank white page in its place";
        EXPECT_EQ(onPage(QStringLiteral("({v: document.querySelectorAll('#chart-host svg, #chart-host canvas').length})"))
                      .toInt(-1),
            0)
            << "nothing drawn on the chart's page";
        EXPECT_TRUE(zone(ExplorationShelfKey::bottom)->placeholder()->isVisible()) << "the shelves say the same";
        shoot(stage);
    }
};

// The page's view of what it drew: the bars of the first mark, the plot's
// span along x (the x axis's line), the chart's width, the legend's box and
// the x axis's labels (the title left out).
const char* const drawnGeometry = R"js(
(() => {
  const box = (n) => { const r = n.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
  const bars = [...document.querySelectorAll('svg[data-item="mark"] path[data-row]')].map(box);
  const line = [...document.querySelectorAll('svg[data-item="x-axis"] line')].find((l) => l.getAttribute('x1') !== l.getAttribute('x2'));
  const legend = document.querySelector('svg[data-item="series-legend"] g') || document.querySelector('svg[data-item="series-legend"]');
  const swatches = [...document.querySelectorAll('svg[data-item="series-legend"] .legend-swatch, svg[data-item="series-legend"] .legend-label')].map(box);
  const labels = [...document.querySelectorAll('svg[data-item="x-axis"] text')].filter((t) => t.textContent && t.textContent !== 'order_date').map((t) => ({ text: t.textContent, ...box(t) }));
  return { v: { width: window.innerWidth, plotLeft: Number(line.getAttribute('x1')), plotRight: Number(line.getAttribute('x2')),
    plotBottom: Number(line.getAttribute('y1')),
    bars, legendParts: swatches, labels } };
})()
)js";

TEST_F(ChartSpaceRoad, AGroupedMonthlyBarChartWhoseBarsAreVisible)
{
    // A pool of three pages (the setting a person may lower): a page a card
    // gives back is kept for the next chart while the pool has room.
    QSettings().setValue(QLatin1String(charts::ChartPagePool::sizeSettingKey), 3);
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("monthly.csv"), monthlySalesCsv(true), laptop));

    // --- The frame's distribution cards, drawn by chart pages of the pool;
    // scrolled to the last card, the first ones give their pages back.
    DataFrameView* frameView = window->findChild<DataFrameView*>();
    click(frameView->header()->viewPicker()->distributionsImageButton()->button());
    DataFrameDistributions* distributions = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            distributions = window->findChild<DataFrameDistributions*>();
            if (!distributions || !distributions->isVisible() || distributions->items().size() != 11)
                return false;
            DistributionColumnChart* first = distributions->items().front()->chart();
            return first->chartView() && first->chartView()->core().lastDispatchedSpec() && !first->chartView()->core().isDispatchInFlight();
        },
        timeoutMs))
        << "the first cards' charts drawn";
    QTest::qWait(1500); // their pages draw the counts
    QScrollBar* across = distributions->scrollArea()->horizontalScrollBar();
    across->setValue(across->maximum());
    ASSERT_TRUE(processEventsUntil([&] { return !distributions->items().front()->chart()->chartView(); }, timeoutMs))
        << "the first card gave its page back";
    QTest::qWait(500);

    // --- Visualize › New Chart: the chart says how to start it.
    ASSERT_NO_FATAL_FAILURE(chooseFromVisualizeMenu(QStringLiteral("New Chart")));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            page = window->findChild<ExplorationPage*>();
            return page && page->isVisible() && page->chartView()->core().isRendererReady()
                && page->columnsView()->model()->rowCount() == 11;
        },
        timeoutMs))
        << "the chart tab with its columns and a ready chart page";
    ASSERT_NO_FATAL_FAILURE(expectTheEmptyChartsHint("1-first-new-chart"));

    // --- order_date on X, amount on Y, grouped by month, split by region, as bars.
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("order_date"), QStringLiteral("Add to X Axis")));
    ASSERT_TRUE(drawnWith([](const chart::Chart& c) { return firstMarkAxisColumns(c).count(ExplorationShelfKey::bottom); }));
    EXPECT_FALSE(page->emptyChartHint()->isVisible()) << "the hint goes with the first column";
    EXPECT_TRUE(page->chartView()->isVisible());
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("amount"), QStringLiteral("Add to Y Axis")));
    ASSERT_TRUE(drawnWith([](const chart::Chart& c) { return firstMarkAxisColumns(c).count(ExplorationShelfKey::left); }));
    ASSERT_NO_FATAL_FAILURE(choose(zone(ExplorationShelfKey::group)->popup(), QStringLiteral("Month")));
    ASSERT_TRUE(drawnWith([&](const chart::Chart&) { return page->chartView()->core().dataSummary()->rowCount == 24; }))
        << "24 months";
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("region"), QStringLiteral("Split By")));
    ASSERT_TRUE(drawnWith([&](const chart::Chart& c) {
        return std::any_of(c.items.begin(), c.items.end(), [](const chart::ChartItem& item) { return item.id() == "series-legend"; });
    })) << "split into its regions, with their legend";
    ASSERT_NO_FATAL_FAILURE(choose(page->toolbar()->chartTypeButton(), QStringLiteral("Bar Chart")));
    ASSERT_TRUE(drawnWith([&](const chart::Chart& c) {
        const auto mark = firstMarkIndex(c);
        const auto* bars = mark ? c.items[*mark].as<chart::BarMark>() : nullptr;
        return bars && !bars->series.empty() && page->chartView()->core().dataSummary()->rowCount == 144;
    })) << "144 grouped bars";

    // --- The tracking line on (L on the chart): its strip stands on the right.
    charts::ChartView* view = page->chartView();
    click(view, QPoint(view->width() / 2, 12));
    press(window, Qt::Key_L);
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& shown = view->core().lastDispatchedSpec();
            return page->controller()->exploration().interactionState().isEnabled(ExplorationChartInteraction::line) && shown
                && !shown->interactions.empty() && settled();
        },
        timeoutMs));
    ExplorationInteractionGutterView* gutter = page->interactionGutter();
    ASSERT_EQ(gutter->edge(), ExplorationGutterEdge::right);
    QTest::qWait(1500); // the page draws at its new width

    // --- What the page drew.
    const QJsonObject drawn = onPage(QString::fromLatin1(drawnGeometry)).toObject();
    const QJsonArray bars = drawn.value(QStringLiteral("bars")).toArray();
    ASSERT_EQ(bars.size(), 144) << "one bar per region and month";
    double thinnest = INFINITY;
    for (const QJsonValue& bar : bars)
        thinnest = std::min(thinnest, bar.toObject().value(QStringLiteral("width")).toDouble());
    EXPECT_GE(thinnest, 2.5) << "every bar wide enough to see";
    const double chartWidth = drawn.value(QStringLiteral("width")).toDouble();
    const double plotWidth = drawn.value(QStringLiteral("plotRight")).toDouble() - drawn.value(QStringLiteral("plotLeft")).toDouble();
    const double containerWidth = page->chartContainer()->width();
    EXPECT_GE(plotWidth, 0.7 * containerWidth) << "the plot keeps most of the chart's width: " << plotWidth << " of "
                                               << containerWidth << " (the page's " << chartWidth << ")";
    // The legend beside the plot takes no more than a quarter of the chart;
    // beside the readout's strip it lies under the plot.
    double legendLeft = INFINITY;
    double legendRight = -INFINITY;
    double legendTop = INFINITY;
    for (const QJsonValue& part : drawn.value(QStringLiteral("legendParts")).toArray()) {
        const QJsonObject box = part.toObject();
        legendLeft = std::min(legendLeft, box.value(QStringLiteral("x")).toDouble());
        legendRight = std::max(legendRight, box.value(QStringLiteral("x")).toDouble() + box.value(QStringLiteral("width")).toDouble());
        legendTop = std::min(legendTop, box.value(QStringLiteral("y")).toDouble());
    }
    ASSERT_LT(legendLeft, legendRight) << "the legend is drawn";
    const bool under = legendTop > drawn.value(QStringLiteral("plotBottom")).toDouble();
    EXPECT_TRUE(under || legendRight - legendLeft <= 0.25 * chartWidth) << "the legend takes no more than a quarter";
    EXPECT_TRUE(under) << "the readout's strip stands on the right: the legend lies under the plot";
    const QJsonArray labels = drawn.value(QStringLiteral("labels")).toArray();
    QStringList shown;
    for (int i = 0; i < labels.size(); ++i) {
        const QJsonObject a = labels[i].toObject();
        shown << a.value(QStringLiteral("text")).toString();
        const QRectF ra(a.value(QStringLiteral("x")).toDouble(), a.value(QStringLiteral("y")).toDouble(),
            a.value(QStringLiteral("width")).toDouble(), a.value(QStringLiteral("height")).toDouble());
        for (int j = i + 1; j < labels.size(); ++j) {
            const QJsonObject b = labels[j].toObject();
            const QRectF rb(b.value(QStringLiteral("x")).toDouble(), b.value(QStringLiteral("y")).toDouble(),
                b.value(QStringLiteral("width")).toDouble(), b.value(QStringLiteral("height")).toDouble());
            EXPECT_FALSE(ra.adjusted(0.5, 0.5, -0.5, -0.5).intersects(rb)) << "x labels touch: "
                << shown.last().toStdString() << " and " << b.value(QStringLiteral("text")).toString().toStdString();
        }
    }
    EXPECT_GE(shown.size(), 4) << "more than the years: " << shown.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& l) { return l.contains(QStringLiteral("Jul")) || l.contains(QStringLiteral("Apr")); }))
        << "months are named: " << shown.join(QStringLiteral(", ")).toStdString();

    // --- The shelves read whole: "Month" on the Grouping pill, "Grouped" on the series'.
    expectPopupWhole(zone(ExplorationShelfKey::group), QStringLiteral("Month"));
    expectPopupWhole(page->shelvesView()->seriesZone(), QStringLiteral("Grouped"));
    EXPECT_EQ(zone(ExplorationShelfKey::group)->pill()->titleLabel()->text(), QStringLiteral("order_date"));

    // --- The real pointer over the bars: the readout reads whole.
    const QPoint over = view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2));
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(over.x() - 3), QString::number(over.y()), QStringLiteral("sleep"),
            QStringLiteral("0.2"), QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y())}));
    ASSERT_TRUE(processEventsUntil([&] { return gutter->pills().size() == 2; }, timeoutMs)) << "the hover's readout";
    for (const auto& pill : gutter->pills()) {
        const QFontMetricsF metrics(ExplorationInteractionGutterView::pillFont(pill.isPrimary));
        for (const QString& line : pill.text.split(QLatin1Char('\n')))
            EXPECT_EQ(metrics.elidedText(line, Qt::ElideRight, pill.rect.width() - 8), line)
                << line.toStdString() << " is painted whole";
        EXPECT_LE(pill.rect.right(), gutter->width());
    }
    shoot("2-grouped-monthly-bars");
}

TEST_F(ChartSpaceRoad, ASlowLoadShowsItsLoadingCard)
{
    QByteArray rows = "region,amount\n";
    const char* regions[] = {"north", "south", "east", "west", "Zürich-Ost", "Москва"};
    rows.reserve(45 * 1000 * 1000);
    for (int i = 0; i < 3000000; ++i)
        rows += QByteArray(regions[i % 6]) + "," + QByteArray::number(i % 977) + ".25\n";
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("three-million.csv"), rows, laptop));
    ASSERT_NO_FATAL_FAILURE(newChart(2));

    // --- region alone: three million raw points wait behind the notice.
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("region"), QStringLiteral("Add to X Axis")));
    ExplorationDataNoticeOverlay* notice = page->noticeOverlay();
    ASSERT_TRUE(processEventsUntil([&] { return notice->notice().has_value() && notice->actionButton()->isVisible(); }, timeoutMs))
        << "Too Many Points to Plot";

    // --- Load All Points: the page reads them for seconds, behind the card.
    ExplorationChartLoadingIndicator* indicator = page->loadingIndicator();
    click(notice->actionButton());
    ASSERT_TRUE(processEventsUntil([&] { return indicator->card() && indicator->card()->isVisible(); }, timeoutMs))
        << "the card shows while the chart is on its way";
    expectWhole(indicator->card()->titleLabel(), QStringLiteral("Loading Chart Data"));
    EXPECT_FALSE(page->chartView()->isVisible()) << "the web view steps aside for the card";
    shoot("3-loading-card");

    // --- The chart comes in its place.
    ASSERT_TRUE(processEventsUntil([&] { return !indicator->card() && settled() && page->chartView()->isVisible(); }, timeoutMs));
    ASSERT_TRUE(page->chartView()->core().dataSummary());
    EXPECT_EQ(page->chartView()->core().dataSummary()->rowCount, 3000000);
    shoot("4-every-point-drawn");
}

TEST_F(ChartSpaceRoad, TheSecondNewChartSaysHowToStartAndARenamedChartIsRetitled)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("monthly.csv"), monthlySalesCsv(), laptop));
    ASSERT_NO_FATAL_FAILURE(newChart(3));
    ExplorationPage* first = page;
    const DataChart* firstChart = &first->controller()->exploration();
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("region"), QStringLiteral("Add to X Axis")));
    ASSERT_TRUE(drawnWith([](const chart::Chart& c) { return firstMarkAxisColumns(c).count(ExplorationShelfKey::bottom); }));
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("amount"), QStringLiteral("Add to Y Axis")));
    ASSERT_TRUE(drawnWith([](const chart::Chart& c) { return firstMarkAxisColumns(c).count(ExplorationShelfKey::left); }));

    // --- Back on the frame's tab, New Chart again: a second chart, which
    // says how to start it too.
    DocumentTabBarManager* tabs = tabBarManager(*document);
    for (const DocumentTabBarItemPtr& tab : tabs->tabs())
        if (tab->id() == frame->id())
            tabs->setSelectedTab(tab);
    ASSERT_TRUE(processEventsUntil([&] { return !first->isVisible(); }, timeoutMs));
    ASSERT_NO_FATAL_FAILURE(chooseFromVisualizeMenu(QStringLiteral("New Chart")));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (ExplorationPage* each : window->findChildren<ExplorationPage*>())
                if (each != first && each->isVisible() && each->chartView()->core().isRendererReady())
                    page = each;
            return page != first;
        },
        timeoutMs))
        << "a second chart tab";
    EXPECT_NE(&page->controller()->exploration(), firstChart);
    ASSERT_NO_FATAL_FAILURE(expectTheEmptyChartsHint("5-second-new-chart"));

    // --- The first chart renamed in the project's outline: F2, the name, Return.
    // The toolbar's "Toggle Sidebar" shows the project's outline.
    CollapsiblePane* sidebarPane = document->layoutManager()->sidebarPane();
    ASSERT_TRUE(sidebarPane);
    if (sidebarPane->isCollapsed()) {
        QToolButton* toggle = nullptr;
        for (QToolButton* button : window->findChildren<QToolButton*>())
            if (button->isVisible() && (button->toolTip() == QStringLiteral("Toggle Sidebar") || button->accessibleName() == QStringLiteral("Toggle Sidebar")))
                toggle = button;
        ASSERT_TRUE(toggle) << "the toolbar's Toggle Sidebar";
        click(toggle);
        ASSERT_TRUE(processEventsUntil([&] { return !sidebarPane->isCollapsed(); }, timeoutMs));
        QTest::qWait(400); // the pane slides in
    }
    auto* sidebar = window->findChild<SidebarView*>();
    ASSERT_TRUE(sidebar);
    ProjectOutline& outline = *sidebar->navigator()->outline();
    ProjectOutlineView& outlineView = *sidebar->navigator()->outlineView();
    const QString oldName = QString::fromStdString(firstChart->name());
    ProjectNavigationNode* row = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            row = nullptr;
            for (ProjectNavigationNode* each : outline.displayedNodes())
                if (QString::fromStdString(each->item.base->name()) == oldName)
                    row = each;
            return row && outlineView.isVisible();
        },
        timeoutMs))
        << "the chart's row in the outline";
    const QModelIndex index = outline.model()->indexOf(row);
    outlineView.scrollTo(index);
    click(outlineView.viewport(), outlineView.visualRect(index).center());
    ASSERT_TRUE(processEventsUntil(
        [&] {
            if (!outlineView.hasFocus()) {
                window->activateWindow();
                outlineView.setFocus(Qt::MouseFocusReason); // as the click gives it
            }
            return outlineView.hasFocus();
        },
        timeoutMs))
        << "the outline has the keys (focus is in " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
        << ", the active window " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none") << ")";
    press(&outlineView, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            editor = outlineView.viewport()->findChild<QLineEdit*>();
            return editor && editor->isVisible() && editor->hasFocus();
        },
        timeoutMs))
        << "the name editor";
    press(editor, Qt::Key_A, Qt::ControlModifier);
    type(editor, QStringLiteral("Revenue by Region"));
    press(editor, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return firstChart->name() == "Revenue by Region"; }, timeoutMs));

    // --- Its tab: the title inside the chart reads the new name.
    page = first;
    for (const DocumentTabBarItemPtr& tab : tabs->tabs())
        if (tab->id() == firstChart->id())
            tabs->setSelectedTab(tab);
    const auto titleOf = [](const std::optional<chart::Chart>& chart) -> std::string {
        if (chart)
            for (const chart::ChartItem& item : chart->items)
                if (const auto* text = item.as<chart::TextItem>(); text && text->id() == "chart-title")
                    return text->text;
        return {};
    };
    ASSERT_TRUE(processEventsUntil(
        [&] { return first->isVisible() && titleOf(first->chartView()->core().lastDispatchedSpec()) == "Revenue by Region" && settled(); },
        timeoutMs))
        << "the chart view draws the new title";
    QTest::qWait(800);
    EXPECT_EQ(onPage(QStringLiteral("({v: [...document.querySelectorAll('svg text')].some((t) => t.textContent === 'Revenue by Region')})"))
                  .toBool(),
        true)
        << "the page shows it";
    shoot("6-renamed-chart");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
