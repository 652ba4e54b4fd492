// The chart builder's shelves through the whole application on a virtual X
// display (run under xvfb-run with QT_QPA_PLATFORM=xcb), as an analyst
// builds a chart without SQL: a CSV opens, New Chart shows the shelves at
// once; the columns' row menus put order_date on X and amount on Y; the
// amount's pill turns SUM into AVG and the grouping's date pill groups by
// month (each value checked against the CSV); region on X and Split By
// segment give bars split into segments, grouped then stacked from the
// series pill, coloured with their legend; segment dropped as a colour
// splits the bars again. Then a query applied to the chart that lacks a
// Filters-shelf column says so on the chart, and the query's preview shows
// sums of two-decimal amounts as the grid does. The screens are saved to
// VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/Exploration/SeriesColouring.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationContentDivider.h"
#include "VornTrevani/ExplorationViews/EncodingChannelPopover.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoadingIndicator.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPreviewOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/TableGridViews/SimplePreviewTables.h"

#include "VornCharts/Views/ChartView.h"

#include <VornCore/Filters/FilterRule.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

struct Sale {
    int month;
    const char* region;
    const char* segment;
    double amount;
};

// Ninety sales over six months, four regions and two segments, in cents.
std::vector<Sale> sales()
{
    const char* regions[] = {"north", "south", "east", "west"};
    const char* segments[] = {"Retail", "Online"};
    std::vector<Sale> out;
    for (int i = 0; i < 90; ++i)
        out.push_back({1 + i % 6, regions[i % 4], segments[(i / 3) % 2], double(1000 + (i * 733) % 9000) / 100.0});
    return out;
}

QByteArray salesCsv()
{
    QByteArray text = "order_date,region,segment,amount\n";
    int day = 0;
    for (const Sale& sale : sales())
        text += "2024-" + QByteArray::number(sale.month).rightJustified(2, '0') + "-"
            + QByteArray::number(1 + (day++ % 27)).rightJustified(2, '0') + "," + sale.region + "," + sale.segment + ","
            + QByteArray::number(sale.amount, 'f', 2) + "\n";
    return text;
}

class ExplorationShelvesRoad : public ChartRoadFixture {
protected:
    ExplorationShelvesRoad()
        : ChartRoadFixture(QStringLiteral("exploration-shelves-road"))
    {
    }

    ExplorationShelfDropZone* zone(ExplorationShelfKey shelf) const { return page->shelvesView()->zone(shelf); }
    const DataChart& chart() const { return page->controller()->exploration(); }
    ObservableUndoManager* undo() const { return ObservableUndoManager::forScope(&page->controller()->exploration()); }

    // The row's menu of a column in the Columns list, opened by a right click.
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

    // A pill's popup clicked and one of its choices taken with the keys (the
    // popup's menu runs its own loop until it closes: it is chosen from there).
    void choose(QToolButton* popup, const QString& title, const char* stage = nullptr)
    {
        ASSERT_TRUE(popup);
        bool chose = false;
        QTimer::singleShot(0, [&] {
            if (QMenu* menu = openedPopup(10000)) {
                if (stage)
                    shoot(stage);
                chose = chooseWithKeys(menu, title);
            }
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

    const chart::BarMark* bar() const
    {
        const auto& live = page->controller()->chartCommit().liveChart();
        const auto index = live ? firstMarkIndex(*live) : std::nullopt;
        return index ? live->items[*index].as<chart::BarMark>() : nullptr;
    }

    void drop(QWidget* target, const std::string& column)
    {
        std::unique_ptr<QMimeData> drag(makeColumnDragData({column}, frame->id()));
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted()) << column;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }
};

TEST_F(ExplorationShelvesRoad, AvgByMonthStackedBySegmentAndAQueryThatLacksAFilterColumn)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), salesCsv()));

    // --- New Chart: the shelves are open beside the chart, no click needed.
    ASSERT_NO_FATAL_FAILURE(newChart(4));
    ASSERT_TRUE(processEventsUntil([&] { return page->shelvesView()->isVisible() && page->shelvesView()->width() > 150; },
        timeoutMs)) << "the shelves show in the open inspector";
    EXPECT_TRUE(zone(ExplorationShelfKey::bottom)->placeholder()->isVisible()) << "\"Drop column here\"";
    shoot("1-new-chart");

    // --- From the rows' menus: order_date on X, amount on Y (BI mode sums
    // the amount by date).
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("order_date"), QStringLiteral("Add to X Axis")));
    ASSERT_TRUE(drawnWith([](const chart::Chart& c) { return firstMarkAxisColumns(c).count(ExplorationShelfKey::bottom); }));
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("amount"), QStringLiteral("Add to Y Axis")));
    ASSERT_TRUE(drawnWith([](const chart::Chart& c) { return firstMarkAxisColumns(c).count(ExplorationShelfKey::left); }));
    ASSERT_EQ(chart().aggregateState().aggregate(ExplorationShelfKey::left), std::optional(AggregationType::Sum));
    ExplorationShelfDropZone* y = zone(ExplorationShelfKey::left);
    ASSERT_TRUE(y->pill());
    EXPECT_EQ(y->content().columnName, std::optional<std::string>("amount"));
    EXPECT_TRUE(y->pill()->typeIconBox()) << "the amount's type badge";
    shoot("2-sum-by-date");

    // --- The amount's pill: SUM becomes AVG.
    ASSERT_NO_FATAL_FAILURE(choose(y->popup(), QStringLiteral("Average"), "2a-aggregate-popup"));
    ASSERT_TRUE(drawnWith([&](const chart::Chart&) { return undo()->undoActionName() == QStringLiteral("Change Aggregate"); }))
        << "the chart averages the amount";
    EXPECT_EQ(chart().aggregateState().aggregate(ExplorationShelfKey::left), std::optional(AggregationType::Average));
    ASSERT_TRUE(zone(ExplorationShelfKey::left)->popup());
    EXPECT_TRUE(zone(ExplorationShelfKey::left)->popup()->text().startsWith(QStringLiteral("AVG")));

    // --- The grouping date's pill: by month.
    ExplorationShelfDropZone* group = zone(ExplorationShelfKey::group);
    ASSERT_EQ(group->content().columnName, std::optional<std::string>("order_date"));
    ASSERT_NO_FATAL_FAILURE(choose(group->popup(), QStringLiteral("Month"), "2b-granularity-popup"));
    ASSERT_TRUE(drawnWith([&](const chart::Chart&) {
        return chart().aggregateState().granularity("order_date") == DateGroupGranularity::month
            && page->chartView()->core().dataSummary()->rowCount == 6;
    })) << "six months, one bar each";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Change Granularity"));
    // The averages the page drew are the CSV's, month by month.
    std::map<int, std::pair<double, int>> byMonth;
    for (const Sale& sale : sales()) {
        byMonth[sale.month].first += sale.amount;
        ++byMonth[sale.month].second;
    }
    double low = INFINITY;
    double high = -INFINITY;
    for (const auto& [month, total] : byMonth) {
        low = std::min(low, total.first / total.second);
        high = std::max(high, total.first / total.second);
    }
    const auto& live = page->controller()->chartCommit().liveChart();
    const std::string measure = firstMarkAxisColumns(*live).at(ExplorationShelfKey::left);
    const auto* averages = page->chartView()->core().dataSummary()->column(measure);
    ASSERT_TRUE(averages) << "the bars read " << measure;
    ASSERT_TRUE(averages->extentRange());
    EXPECT_NEAR(averages->extentRange()->first, low, 1e-6);
    EXPECT_NEAR(averages->extentRange()->second, high, 1e-6);
    shoot("3-avg-by-month");

    // --- A load slower than the indicator's delay (as a large frame's
    // would be): the card shows where the chart was, and the chart comes back.
    ExplorationChartLoadingIndicator* indicator = page->loadingIndicator();
    indicator->setLoading(true);
    ASSERT_TRUE(processEventsUntil([&] { return indicator->card() != nullptr; }, 5000));
    EXPECT_FALSE(page->chartView()->isVisible()) << "the web view would be composed over the card";
    shoot("3a-loading-card");
    indicator->setLoading(false);
    EXPECT_TRUE(page->chartView()->isVisible());

    // --- Region on X, then Split By segment: bars split by segment.
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("region"), QStringLiteral("Add to X Axis")));
    ASSERT_TRUE(drawnWith([](const chart::Chart& c) {
        const auto columns = firstMarkAxisColumns(c);
        return columns.count(ExplorationShelfKey::bottom) && columns.at(ExplorationShelfKey::bottom) == "region";
    }));
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(QStringLiteral("segment"), QStringLiteral("Split By")));
    ASSERT_TRUE(drawnWith([&](const chart::Chart& c) {
        return bar() && !bar()->series.empty() && std::any_of(c.items.begin(), c.items.end(), [](const chart::ChartItem& item) {
            return item.id() == seriesLegendId;
        });
    })) << "the bars split by segment, with the series legend";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Change Series"));
    EXPECT_EQ(bar()->series.front().field, "segment");
    EXPECT_EQ(bar()->series.front().layout, chart::SeriesLayout::grouped);
    ASSERT_TRUE(bar()->fill.fieldName());
    EXPECT_EQ(*bar()->fill.fieldName(), "segment") << "each segment in its colour";
    ExplorationShelfDropZone* series = page->shelvesView()->seriesZone();
    ASSERT_TRUE(processEventsUntil([&] { return series->isVisible(); }, 10000)) << "the series row under X";
    EXPECT_EQ(series->content().columnName, std::optional<std::string>("segment"));
    shoot("4-grouped-by-segment");

    // --- The series pill's layout: Stacked.
    ASSERT_NO_FATAL_FAILURE(choose(series->popup(), QStringLiteral("Stacked")));
    ASSERT_TRUE(drawnWith([&](const chart::Chart&) {
        return bar() && !bar()->series.empty() && bar()->series.front().layout == chart::SeriesLayout::stacked;
    })) << "stacked bars";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Change Series Layout"));
    shoot("5-stacked-by-segment");

    // --- The series taken off with its pill's Delete; segment dropped as a
    // colour of the bars splits them again.
    ASSERT_TRUE(series->pill());
    series->pill()->setFocus();
    press(series->pill(), Qt::Key_Delete);
    ASSERT_TRUE(drawnWith([&](const chart::Chart&) { return bar() && bar()->series.empty(); })) << "the series goes";
    EXPECT_FALSE(chart().shelfLayout().seriesColumn);
    ASSERT_NO_FATAL_FAILURE(drop(page->shelvesView()->attributeZone(), "segment"));
    // A category may colour or label the bars: the user picks Color.
    ASSERT_TRUE(processEventsUntil([&] { return page->channelPopover() && page->channelPopover()->isVisible(); }, timeoutMs));
    auto* colourTile = page->channelPopover()->findChild<QWidget*>(QStringLiteral("EncodingChannelTile.color"));
    ASSERT_TRUE(colourTile);
    shoot("6a-channel-choice");
    click(colourTile, colourTile->rect().center());
    ASSERT_TRUE(drawnWith([&](const chart::Chart&) { return bar() && !bar()->series.empty(); }))
        << "a second category as the colour makes the bars its series";
    EXPECT_EQ(chart().shelfLayout().seriesColumn, std::optional<std::string>("segment"));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Change Series"));
    shoot("6-coloured-by-segment");
    // The series off again for the query below, which reads no segment.
    undo()->undo();
    ASSERT_TRUE(drawnWith([&](const chart::Chart&) { return bar() && bar()->series.empty(); }));

    // --- segment on the Filters shelf.
    ExplorationFilterShelf* filters = page->shelvesView()->filterShelf();
    ASSERT_NO_FATAL_FAILURE(drop(filters->dropZone(), "segment"));
    ASSERT_TRUE(processEventsUntil([&] { return filters->pill("segment") && settled(); }, timeoutMs));
    // Its condition as the filter panel's Apply writes it (that panel's road
    // is the query road's): Retail sales only.
    ExplorationFilterState retail = chart().filterState();
    retail.setRules({FilterRule {"segment", ComparisonOperator::EQUALS, {AnyDatabaseValue("Retail")}}}, "segment");
    page->controller()->shelves().editFilters(retail);
    ASSERT_TRUE(drawnWith([&](const chart::Chart&) { return undo()->undoActionName() == QStringLiteral("Update Filter"); }))
        << "the chart drawn under the filter";

    // --- The bottom pane: a query's sums show as the grid shows them.
    click(page->contentDivider()->toggleButton()->button());
    // Open once it has slid into place: a click on its buttons before lands
    // where they are not yet.
    ASSERT_TRUE(processEventsUntil([&] { return page->queryPanel()->isVisible() && !page->bottomSplit()->isSliding(); }, 10000));
    ExplorationQueryPanel* panel = page->queryPanel();
    const QString frameRef = QString::fromStdString(frame->flowDataFrame()->id().toString());
    panel->editor()->setText(QStringLiteral("SELECT region, SUM(amount) AS total FROM frame_reference('%1') GROUP BY region "
                                            "ORDER BY region").arg(frameRef));
    ASSERT_TRUE(processEventsUntil([&] { return panel->runButton()->isEnabled(); }, 10000));
    click(panel->runButton());
    ASSERT_TRUE(processEventsUntil([&] { return page->queryPreviewOverlay()->isVisible(); }, timeoutMs));
    EXPECT_TRUE(page->inspectorView()->isPreviewLocked()) << "the shelves lock while the preview covers the chart";
    const QAbstractItemModel* preview = page->queryPreviewOverlay()->table()->model();
    double east = 0;
    for (const Sale& sale : sales())
        if (QByteArray(sale.region) == "east")
            east += sale.amount;
    ASSERT_TRUE(processEventsUntil([&] { return preview->rowCount() == 4; }, timeoutMs));
    // The sum as every view writes a double: the shortest text that reads
    // back as the engine's sum.
    const QString sum = preview->index(0, 1).data().toString();
    EXPECT_NEAR(sum.toDouble(), east, 1e-6) << sum.toStdString();
    EXPECT_EQ(sum.toStdString(), AnyDatabaseValue(sum.toDouble()).toString());
    shoot("7-preview-sums");

    // --- A query without the filter's column applied to the chart: the
    // chart says it cannot load and why, instead of keeping the old bars.
    const QString lacking = QStringLiteral("SELECT region, amount FROM frame_reference('%1')").arg(frameRef);
    panel->editor()->setText(lacking);
    ASSERT_TRUE(processEventsUntil([&] { return panel->queryText() == lacking && panel->runButton()->isEnabled(); }, 10000));
    click(panel->runButton());
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const QAbstractItemModel* shown = page->queryPreviewOverlay()->table()->model();
            return page->queryPreviewOverlay()->isVisible() && shown->columnCount() >= 2
                && shown->headerData(1, Qt::Horizontal).toString() == QStringLiteral("amount");
        },
        timeoutMs));
    click(page->contentDivider()->applyButton());
    ExplorationDataNoticeOverlay* notice = page->noticeOverlay();
    ASSERT_TRUE(processEventsUntil(
        [&] { return chart().dynamicFrameId() && notice->isVisible() && notice->notice() && settled(); }, timeoutMs))
        << "the failed load is shown on the chart";
    EXPECT_EQ(notice->notice()->title, QStringLiteral("Couldn’t Load Chart Data"));
    EXPECT_TRUE(notice->notice()->message.contains(QStringLiteral("segment"))) << notice->notice()->message.toStdString();
    EXPECT_FALSE(page->inspectorView()->isPreviewLocked());
    EXPECT_FALSE(page->chartView()->isVisible()) << "the old bars do not stay under the notice";
    shoot("8-query-lacks-the-filter-column");

    // Undone, the chart reads the frame again and is drawn.
    undo()->undo();
    ASSERT_TRUE(processEventsUntil([&] { return !chart().dynamicFrameId() && !notice->notice() && settled(); }, timeoutMs));
    EXPECT_TRUE(page->chartView()->isVisible());
    EXPECT_FALSE(notice->isVisible());
    shoot("9-query-undone");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
