// The distributions' road through the whole application on a virtual X
// display (run under xvfb-run with QT_QPA_PLATFORM=xcb), the chart page's
// schemes registered before the application as main() does: a CSV with a
// number, a date, a boolean and a text column opens; the view picker shows
// its distributions, one card per column with its chart drawn by the chart
// page; a click on the compact histogram expands it in place, the pointer
// over it reads a bin out, a drag selects a
// range and its menu's Keep Only is a step that Undo removes; the boolean
// chart's menu opens on its bar; the value table's Exclude is a step; a
// double-click on a card's name renames the column. Screens are saved to
// VORN_SCREENSHOTS for a person to look at.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/DistributionsViews/ColumnDistributionWindow.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/DistributionsViews/PercentileDialog.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderButton.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderView.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderViewPicker.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <VornCore/Frame/FlowDataFrame.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;
constexpr int rows = 300;

QByteArray ordersCsv()
{
    QByteArray text = "amount,day,paid,code\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number((i * 37) % 100 + (i % 7) * 0.5) + ",2024-01-" + QByteArray::number(1 + (i * i) % 28).rightJustified(2, '0')
            + "," + (i % 9 == 0 ? "" : i % 3 == 0 ? "true" : "false") + ",code" + QByteArray::number(i % 5) + "\n";
    return text;
}

// The texts of one column of a card's value table.
QStringList column(const DistributionColumnItem& card, int column)
{
    QStringList texts;
    for (int row = 0; row < card.valueModel()->rowCount(); ++row)
        texts.append(card.valueModel()->index(row, column).data().toString());
    return texts;
}

bool cardsReady(const DataFrameDistributions& view)
{
    const auto cards = view.items();
    return std::all_of(cards.begin(), cards.end(),
        [](const DistributionColumnItem* card) { return card->valueModel()->reader() != nullptr; });
}

class DistributionsRoad : public ChartRoadFixture {
protected:
    DistributionsRoad()
        : ChartRoadFixture(QStringLiteral("distributions-road"), 300, true)
    {
    }

    // The window's screen, with the window of `extra` (a menu, a popover)
    // when it is shown beside it.
    void screenshot(const char* stage, QWidget* extra = nullptr)
    {
        EXPECT_EQ(strayWindows().join(QLatin1Char('\n')).toStdString(), "") << stage;
        const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(300);
        drainEvents();
        QDir().mkpath(folder);
        QRect area = window->frameGeometry();
        if (extra && extra->isVisible())
            area = area.united(extra->window()->frameGeometry());
        const QPixmap picture = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/distributions-road-%1.png").arg(QString::fromUtf8(stage))));
    }

    size_t steps() const { return frame->flowDataFrame()->transforms().size(); }

    // Where the pointer goes in a chart's web view: the view's own widget
    // that takes the window system's input.
    QWidget* chartInput(DistributionColumnChart& chart)
    {
        QWebEngineView* web = chart.chartView()->webView();
        return web->focusProxy() ? web->focusProxy() : web;
    }
    void moveOver(QWidget* widget, QPoint point) { QTest::mouseMove(windowOf(widget), inWindow(widget, point)); }

    // A click on a card's compact chart expands it in place, with its footer.
    void expand(DistributionColumnChart& chart)
    {
        ASSERT_TRUE(processEventsUntil([&] { return chart.expandButton()->isVisible(); }, timeoutMs)) << "the compact chart";
        click(chart.expandButton());
        ASSERT_TRUE(processEventsUntil(
            [&] { return chart.isExpanded() && chart.height() == DistributionColumnChart::expandedHeight; }, 10000))
            << "the chart grew";
        QTest::qWait(800); // the page draws at its new size
    }
};

TEST_F(DistributionsRoad, CardsChartsMenusAndTheValueTableThroughTheApplication)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("orders.csv"), ordersCsv()));
    DataFrameView* frameView = window->findChild<DataFrameView*>();
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape && !frame->state()->isLoadingPreview; }, timeoutMs));

    // --- The view picker shows the distributions: a card per column, each chart drawn.
    click(frameView->header()->viewPicker()->distributionsImageButton()->button());
    DataFrameDistributions* distributions = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            distributions = window->findChild<DataFrameDistributions*>();
            if (!distributions || !distributions->isVisible() || distributions->items().size() != 4)
                return false;
            for (DistributionColumnItem* card : distributions->items())
                if (!card->valueModel()->reader() || !card->chart()->kind() || !card->chart()->chartView()
                    || !card->chart()->chartView()->page())
                    return false;
            return true;
        },
        timeoutMs))
        << "every card with its values and a chart page";
    QTest::qWait(2500); // the pages draw
    screenshot("1-cards");

    // --- A click on the compact histogram expands it; the pointer over it reads the bin out.
    DistributionColumnChart& amount = *distributions->item("amount")->chart();
    ASSERT_NO_FATAL_FAILURE(expand(amount));
    screenshot("1b-expanded");
    QWidget* amountInput = chartInput(amount);
    const int middle = amountInput->height() / 2;
    for (int x = 40; x <= amountInput->width() / 3; x += 10) {
        moveOver(amountInput, QPoint(x, middle));
        QTest::qWait(30);
    }
    EXPECT_TRUE(processEventsUntil([&] { return !amount.primaryLabel()->text().isEmpty(); }, 10000))
        << "the page reports the hover";
    screenshot("2-hover");

    // --- A drag selects a range; its menu's Keep Only is one step, Undo removes it.
    auto& binned = static_cast<BinnedDistributionChartModel&>(*amount.model());
    const int from = int(amountInput->width() * 0.25);
    const int to = int(amountInput->width() * 0.55);
    QTest::mousePress(windowOf(amountInput), Qt::LeftButton, {}, inWindow(amountInput, QPoint(from, middle)));
    for (int x = from; x <= to; x += 8) {
        moveOver(amountInput, QPoint(x, middle));
        QTest::qWait(20);
    }
    QTest::mouseRelease(windowOf(amountInput), Qt::LeftButton, {}, inWindow(amountInput, QPoint(to, middle)));
    EXPECT_TRUE(processEventsUntil([&] { return binned.rangeBounds().has_value(); }, 10000)) << "the drag made a range";
    screenshot("3-range");
    if (binned.rangeBounds()) {
        QTest::mouseClick(windowOf(amountInput), Qt::RightButton, {}, inWindow(amountInput, QPoint((from + to) / 2, middle)));
        QMenu* menu = openedPopup(10000);
        ASSERT_TRUE(menu) << "a right click in the range opens its menu";
        screenshot("4-range-menu", menu);
        ASSERT_TRUE(chooseWithKeys(menu, QStringLiteral("Keep Only")));
        ASSERT_TRUE(processEventsUntil([&] { return steps() == 1; }, timeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingDistributions && amount.kind(); }, timeoutMs));
        QTest::qWait(1500);
        screenshot("5-kept");
        document->undoManager().undo();
        EXPECT_EQ(steps(), 0u);
    }

    // --- The options popover: the histogram's statistics and guide lines; Median ticked on.
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingDistributions && amount.chartView(); }, timeoutMs));
    Popover& options = *distributions->item("amount")->optionsPopover();
    click(options.button());
    ASSERT_TRUE(processEventsUntil([&] { return options.isPopoverShown(); }, 10000)) << "the chart's options";
    QCheckBox* median = nullptr;
    for (QCheckBox* box : options.popoverContent()->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Median"))
            median = box;
    ASSERT_TRUE(median);
    click(median);
    EXPECT_TRUE(processEventsUntil([&] { return binned.isGuidelineShown(DistributionChartGuidelineType::median); }, 5000));
    moveOver(median, median->rect().center());
    QTest::qWait(1000);
    screenshot("5b-options", options.popoverWindow());

    // --- Add Percentile… from the Guidelines: P90 drawn at the engine's value.
    auto* add = options.popoverContent()->findChild<QPushButton*>(QStringLiteral("DistributionOptionAddPercentile"));
    ASSERT_TRUE(add);
    click(add);
    PercentileDialog* dialog = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        dialog = visibleTopLevel<PercentileDialog>();
        return dialog != nullptr;
    }, 10000)) << "the percentile dialog";
    // Typed, as a person types a number into the picker.
    click(dialog->picker());
    press(dialog->picker(), Qt::Key_A, Qt::ControlModifier);
    type(dialog->picker(), QStringLiteral("90"));
    EXPECT_EQ(dialog->selectedPercentile(), 90);
    screenshot("5b-percentile-dialog", dialog);
    press(dialog->picker(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] {
        const PercentilOptionPtr p90 = binned.percentile(90);
        return p90 && p90->value().has_value();
    }, timeoutMs)) << "P90 with its value";
    if (!options.isPopoverShown())
        click(options.button());
    ASSERT_TRUE(processEventsUntil([&] { return options.isPopoverShown(); }, 10000));
    QTest::qWait(1200);
    screenshot("5b-percentile", options.popoverWindow());

    // --- Dragged by its background, the popover becomes a window of its own.
    QWidget* background = options.popoverWindow();
    const QPoint grip(background->width() / 2, 4);
    QTest::mousePress(windowOf(background), Qt::LeftButton, {}, inWindow(background, grip));
    for (int step = 1; step <= 6; ++step) {
        moveOver(background, grip + QPoint(step * 8, step * 6));
        QTest::qWait(20);
    }
    QTest::mouseRelease(windowOf(background), Qt::LeftButton, {}, inWindow(background, grip + QPoint(48, 36)));
    ASSERT_TRUE(processEventsUntil([&] { return options.detachedWindow() && options.detachedWindow()->isVisible(); }, 10000))
        << "the torn-off options";
    EXPECT_EQ(options.detachedWindow()->windowTitle(), QStringLiteral("amount chart options"));
    QTest::qWait(800);
    screenshot("5c-options-window", options.detachedWindow());
    // Escape closes the options window, as any tool window.
    const QPointer<QWidget> optionsWindow = options.detachedWindow();
    optionsWindow->activateWindow();
    press(optionsWindow, Qt::Key_Escape);
    EXPECT_TRUE(processEventsUntil([&] { return !optionsWindow || !optionsWindow->isVisible(); }, timeoutMs))
        << "Escape closes the options window";

    // --- The time histogram's options: its dates and time unit; Month buckets by month.
    Popover& timeOptions = *distributions->item("day")->optionsPopover();
    ASSERT_NO_FATAL_FAILURE(expand(*distributions->item("day")->chart()));
    click(timeOptions.button());
    ASSERT_TRUE(processEventsUntil([&] { return timeOptions.isPopoverShown(); }, 10000)) << "the time histogram's options";
    auto* units = timeOptions.popoverContent()->findChild<QComboBox*>(QStringLiteral("DistributionOptionTimeUnit"));
    ASSERT_TRUE(units);
    screenshot("5c-time-options", timeOptions.popoverWindow());
    units->setFocus();
    click(units);
    ASSERT_TRUE(processEventsUntil([&] { return units->view()->isVisible(); }, 5000)) << "the units' list";
    QAbstractItemView* unitList = units->view();
    click(unitList->viewport(), unitList->visualRect(unitList->model()->index(units->findText(QStringLiteral("Month")), 0)).center());
    ASSERT_TRUE(processEventsUntil([&] {
        const auto kept = frame->distributionChartsGranularity.find("day");
        return kept != frame->distributionChartsGranularity.end() && kept->second == TimeBucketGranularity::month;
    }, 5000)) << "the frame keeps the unit for the column";
    ASSERT_TRUE(processEventsUntil([&] {
        return !frame->state()->isLoadingDistributions && distributions->item("day")
            && distributions->item("day")->chart()->chartView();
    }, timeoutMs));
    QTest::qWait(2000);
    screenshot("5d-time-by-month");
    // All of January in one bucket: one bar a month wide, the unit kept.
    auto& time = static_cast<TimeDistributionChartModel&>(*distributions->item("day")->chart()->model());
    EXPECT_EQ(time.granularity(), TimeBucketGranularity::month);
    EXPECT_TRUE(time.isSingleBucket());
    if (timeOptions.isPopoverShown())
        timeOptions.togglePopover();

    // --- The boolean chart's menu opens on the bar under the pointer.
    ASSERT_TRUE(processEventsUntil([&] {
        return !frame->state()->isLoadingDistributions && distributions->item("paid")
            && distributions->item("paid")->chart()->chartView() && distributions->item("paid")->chart()->chartView()->page();
    }, timeoutMs));
    QTest::qWait(1500);
    DistributionColumnChart& paid = *distributions->item("paid")->chart();
    ASSERT_NO_FATAL_FAILURE(expand(paid));
    QWidget* paidInput = chartInput(paid);
    for (int x = 10; x < paidInput->width() / 4; x += 5) {
        moveOver(paidInput, QPoint(x, paidInput->height() * 2 / 3));
        QTest::qWait(20);
    }
    if (processEventsUntil([&] { return !paid.primaryLabel()->text().isEmpty(); }, 10000)) {
        QTest::mouseClick(windowOf(paidInput), Qt::RightButton, {}, inWindow(paidInput, QPoint(paidInput->width() / 4 - 5, paidInput->height() * 2 / 3)));
        QMenu* menu = openedPopup(10000);
        EXPECT_TRUE(menu) << "the bar's menu";
        screenshot("6-boolean-menu", menu);
        if (menu)
            menu->close();
    } else {
        ADD_FAILURE() << "no hover over the boolean bars";
    }

    // --- The value table: a value selected, Exclude from its menu is a step.
    DistributionColumnItem& code = *distributions->item("code");
    QTableView* table = code.valueTable();
    click(table->viewport(), table->visualRect(table->model()->index(0, 0)).center());
    click(table->viewport(), table->visualRect(table->model()->index(0, 0)).center(), Qt::RightButton);
    QMenu* valueMenu = openedPopup(10000);
    ASSERT_TRUE(valueMenu) << "the value table's menu";
    screenshot("7-value-menu", valueMenu);
    ASSERT_TRUE(chooseWithKeys(valueMenu, QStringLiteral("Exclude")));
    ASSERT_TRUE(processEventsUntil([&] { return steps() == 1; }, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] {
        return !frame->state()->isLoadingDistributions && distributions->item("code")
            && distributions->item("code")->valueModel()->rowCount() == 4;
    }, timeoutMs)) << "one value fewer";
    QTest::qWait(1000);
    screenshot("8-excluded");
    document->undoManager().undo();
    EXPECT_EQ(steps(), 0u);

    // --- A double-click on a card's name renames the column.
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingDistributions && distributions->item("code"); }, timeoutMs));
    DistributionColumnItem& renamed = *distributions->item("code");
    doubleClick(renamed.nameLabel(), renamed.nameLabel()->rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return renamed.renameField()->isVisible(); }, 5000));
    renamed.renameField()->selectAll();
    type(renamed.renameField(), QStringLiteral("kind"));
    press(renamed.renameField(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return steps() == 1 && distributions->item("kind") != nullptr; }, timeoutMs));
    QTest::qWait(1500);
    screenshot("9-renamed");

    // --- Values copied elsewhere paste onto the selected value: one step.
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingDistributions && cardsReady(*distributions); }, timeoutMs));
    DistributionColumnItem& kinds = *distributions->item("kind");
    QTableView* kindTable = kinds.valueTable();
    const QString first = kindTable->model()->index(0, 0).data().toString();
    QApplication::clipboard()->setText(first + QStringLiteral("\tpasted"));
    click(kindTable->viewport(), kindTable->visualRect(kindTable->model()->index(0, 0)).center());
    click(kindTable->viewport(), kindTable->visualRect(kindTable->model()->index(0, 0)).center(), Qt::RightButton);
    QMenu* pasteMenu = openedPopup(10000);
    ASSERT_TRUE(pasteMenu) << "the value table's menu";
    ASSERT_TRUE(chooseWithKeys(pasteMenu, QStringLiteral("Paste")));
    ASSERT_TRUE(processEventsUntil([&] { return steps() == 2; }, timeoutMs)) << "the paste is one step";
    ASSERT_TRUE(processEventsUntil([&] {
        const DistributionColumnItem* card = distributions->item("kind");
        return !frame->state()->isLoadingDistributions && card && card->valueModel()->reader()
            && column(*card, 0).contains(QStringLiteral("pasted"));
    }, timeoutMs)) << "the pasted value replaced " << first.toStdString();
    QTest::qWait(1000);
    screenshot("9b-pasted");

    // --- A web page's copy nested past the clipboard's bounds: the paste
    // says the table is too large to paste and changes nothing.
    QByteArray nested = "<table><tr><td>";
    for (int level = 0; level < 1000; ++level)
        nested += "<span>";
    nested += "deep</td></tr></table>";
    auto* html = new QMimeData;
    html->setHtml(QString::fromUtf8(nested));
    QApplication::clipboard()->setMimeData(html);
    click(kindTable->viewport(), kindTable->visualRect(kindTable->model()->index(0, 0)).center());
    click(kindTable->viewport(), kindTable->visualRect(kindTable->model()->index(0, 0)).center(), Qt::RightButton);
    QMenu* htmlMenu = openedPopup(10000);
    ASSERT_TRUE(htmlMenu) << "the value table's menu";
    alertAnswers.append(QStringLiteral("OK"));
    ASSERT_TRUE(chooseWithKeys(htmlMenu, QStringLiteral("Paste")));
    ASSERT_TRUE(processEventsUntil([&] { return seenAlerts.contains(QStringLiteral("The copied table is too large to paste.")); },
        timeoutMs)) << seenAlerts.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(processEventsUntil([&] { return alertAnswers.isEmpty(); }, timeoutMs)) << "the alert was answered";
    QTest::qWait(500);
    EXPECT_EQ(steps(), 2u) << "nothing was pasted";
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));

    // --- A right click on a card's name opens the column's menu.
    DistributionColumnItem& named = *distributions->item("kind");
    click(named.nameLabel(), named.nameLabel()->rect().center(), Qt::RightButton);
    QMenu* columnMenu = openedPopup(10000);
    ASSERT_TRUE(columnMenu) << "the column's menu";
    screenshot("9c-column-menu", columnMenu);
    columnMenu->close();

    // --- A click selects a card (painted in the selection colour), Shift+Right
    // extends the selection, the card's right edge drags it wider, Down enters
    // the value table and Up on its first row goes back to the column.
    // The closed menu leaves the window to be made active again.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    DistributionColumnItem& amountCard = *distributions->item("amount");
    click(&amountCard, QPoint(amountCard.width() / 2, 2));
    ASSERT_TRUE(processEventsUntil([&] { return amountCard.isSelected() && distributions->scrollArea()->hasFocus(); }, 10000))
        << "the click selects the column";
    press(distributions->scrollArea(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return distributions->item("day")->isSelected(); }, 10000)) << "Shift+Right extends";
    QWidget* edge = amountCard.resizeHandle();
    QTest::mousePress(windowOf(edge), Qt::LeftButton, {}, inWindow(edge, QPoint(4, 200)));
    for (int step = 0; step < 12; ++step) {
        QTest::mouseMove(windowOf(edge), inWindow(edge, QPoint(4 + 10, 200)));
        QTest::qWait(20);
    }
    QTest::mouseRelease(windowOf(edge), Qt::LeftButton, {}, inWindow(edge, QPoint(4, 200)));
    EXPECT_GE(amountCard.width(), 400) << "the edge drags the card wider";
    EXPECT_EQ(distributions->columnWidth("amount"), amountCard.width());
    QTest::qWait(1500);
    screenshot("9d-selected-and-wider");
    press(distributions->scrollArea(), Qt::Key_Down);
    ASSERT_TRUE(processEventsUntil([&] { return amountCard.valueTable()->hasFocus(); }, 10000)) << "Down enters the values";
    EXPECT_EQ(amountCard.valueTable()->selectionModel()->selectedRows().size(), 1);
    screenshot("9e-value-row");
    press(amountCard.valueTable(), Qt::Key_Up);
    ASSERT_TRUE(processEventsUntil([&] { return amountCard.isSelected() && distributions->scrollArea()->hasFocus(); }, 10000))
        << "Up on the first row selects the column again";

    // --- A card dragged by its name with the real pointer, through the window
    // system's own drag and drop, moves its column before the card it is
    // dropped on as one step; undo puts it back.
    const auto columnOrder = [&] {
        std::vector<std::string> names;
        if (const auto& schema = frame->state()->schema)
            for (const SchemaItem& column : schema->columns)
                names.push_back(column.name);
        return names;
    };
    const std::vector<std::string> order = columnOrder();
    ASSERT_GE(order.size(), 3u);
    DistributionColumnItem& carriedCard = *distributions->item(order[2]);
    DistributionColumnItem& firstCard = *distributions->item(order[0]);
    const QPoint dragFrom = carriedCard.nameLabel()->mapToGlobal(carriedCard.nameLabel()->rect().center());
    const QPoint dragTo = firstCard.mapToGlobal(QPoint(firstCard.width() / 4, firstCard.height() / 2));
    const size_t stepsBeforeDrag = steps();
    QStringList pointer {QStringLiteral("mousemove"), QString::number(dragFrom.x()), QString::number(dragFrom.y()),
        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.3")};
    for (int step = 1; step <= 6; ++step) {
        const QPoint waypoint = dragFrom + (dragTo - dragFrom) * step / 6;
        pointer << QStringLiteral("mousemove") << QString::number(waypoint.x()) << QString::number(waypoint.y())
                << QStringLiteral("sleep") << QStringLiteral("0.15");
    }
    pointer << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"), pointer)) << "xdotool moves the real pointer";
    ASSERT_TRUE(processEventsUntil([&] { return steps() == stepsBeforeDrag + 1; }, timeoutMs)) << "the drop made no step";
    ASSERT_TRUE(processEventsUntil([&] { return !columnOrder().empty() && columnOrder().front() == order[2]; }, timeoutMs))
        << "the carried column goes before the card it was dropped on";
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return cardsReady(*distributions) && !distributions->items().empty()
                && distributions->items().front()->column() == order[2];
        },
        timeoutMs))
        << "the cards follow the columns";
    // The window system's drag ends after the drop: the application's drag
    // object is deleted (later) once the drop is finished, and the picture
    // is taken after that. Deferred deletes run only when asked for here.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return carriedCard.findChildren<QDrag*>().isEmpty();
        },
        timeoutMs))
        << "the drag never ended";
    screenshot("9f-card-dragged");
    document->undoManager().undo();
    ASSERT_TRUE(processEventsUntil([&] { return columnOrder() == order && cardsReady(*distributions); }, timeoutMs))
        << "undo puts the column back";

    // --- The card's Open in Window shows the column in a window of its own.
    DistributionColumnItem& days = *distributions->item("day");
    ASSERT_TRUE(days.openInWindowButton()->isVisible());
    click(days.openInWindowButton());
    ColumnDistributionWindow* columnWindow = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            columnWindow = visibleTopLevel<ColumnDistributionWindow>();
            return columnWindow && columnWindow->item()->valueModel()->reader() && columnWindow->item()->chart()->chartView()
                && columnWindow->item()->chart()->chartView()->page();
        },
        timeoutMs))
        << "the column's window with its chart and values";
    EXPECT_EQ(columnWindow->windowTitle(), "Distribution Chart");
    EXPECT_EQ(columnWindow->titleLabel()->text(), "day");
    QTest::qWait(2500);
    screenshot("10-column-window", columnWindow);
    // Ctrl+W closes the column's window, and Escape too.
    columnWindow->activateWindow();
    press(columnWindow, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(processEventsUntil([&] { return !columnWindow->isVisible(); }, timeoutMs)) << "Ctrl+W closes the window";
    click(days.openInWindowButton());
    EXPECT_TRUE(processEventsUntil([&] { return visibleTopLevel<ColumnDistributionWindow>() == columnWindow; }, timeoutMs))
        << "the same window comes forward again";
    columnWindow->activateWindow();
    press(columnWindow, Qt::Key_Escape);
    EXPECT_TRUE(processEventsUntil([&] { return !columnWindow->isVisible(); }, timeoutMs)) << "Escape closes the window";
}

// Sums of money with a few rows left empty, and a code per row: the value
// table of the codes scrolls, and the histogram of the sums has a null bar.
QByteArray paymentsCsv()
{
    QByteArray text = "amount,code\n";
    for (int i = 1; i <= 400; ++i)
        text += (i % 25 == 0 ? QByteArray() : QByteArray::number(10 + (i * 53) % 900)) + ",C"
            + QByteArray::number(i % 60).rightJustified(2, '0') + "\n";
    return text;
}

// What a person looks for on a card and must find: the counts beside the
// value table's scroller, and the histogram's null bar, drawn in the compact
// chart and in the expanded one, where the window system's pointer finds it.
TEST_F(DistributionsRoad, TheCountsAndTheNullBarAreFoundOnTheCards)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("payments.csv"), paymentsCsv()));
    DataFrameView* frameView = window->findChild<DataFrameView*>();
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape && !frame->state()->isLoadingPreview; }, timeoutMs));
    click(frameView->header()->viewPicker()->distributionsImageButton()->button());
    DataFrameDistributions* distributions = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            distributions = window->findChild<DataFrameDistributions*>();
            return distributions && distributions->isVisible() && distributions->items().size() == 2
                && cardsReady(*distributions) && distributions->item("amount")->chart()->chartView()
                && distributions->item("amount")->chart()->chartView()->page();
        },
        timeoutMs))
        << "both cards with their values and the histogram's page";
    QTest::qWait(2500);
    DistributionColumnItem& codes = *distributions->item("code");
    ASSERT_EQ(codes.valueModel()->rowCount(), 60);
    screenshot("11-counts-beside-the-scroller");

    DistributionColumnChart& amount = *distributions->item("amount")->chart();
    auto& binned = static_cast<BinnedDistributionChartModel&>(*amount.model());
    ASSERT_EQ(binned.data()->nullsCount, 16);
    screenshot("12-compact-null-bar");

    // Expanded, the bar stands in its grey past the domain's end, where the
    // plot ends: 5 points wide, as tall as the 16 nulls.
    ASSERT_NO_FATAL_FAILURE(expand(amount));
    QWidget* web = amount.chartView()->webView();
    const QPoint barFoot = web->mapToGlobal(
        QPointF(binned.chartOrigin().x + binned.chartSize().width - 2.5, binned.chartOrigin().y + binned.chartSize().height)
            .toPoint());
    const QImage shown = web->screen()->grabWindow(0, barFoot.x() - 1, barFoot.y() - 8, 3, 8).toImage();
    for (int x = 0; x < 3; ++x)
        for (int y = 1; y < 7; y += 2) {
            const QColor drawn = shown.pixelColor(x, y);
            EXPECT_LE(std::abs(drawn.red() - 142) + std::abs(drawn.green() - 142) + std::abs(drawn.blue() - 147), 12)
                << "the null bar's grey at " << x - 1 << ", " << y - 8 << " from its foot's middle, not "
                << drawn.name().toStdString();
        }

    // The pointer finds it on a strip a hand finds at once, not on the 5
    // pixels it is drawn in, and the read-out names it.
    QWidget* input = chartInput(amount);
    int found = 0;
    std::optional<int> last;
    for (int x = input->width() - 70; x < input->width(); ++x) {
        moveOver(input, QPoint(x, input->height() / 2));
        QTest::qWait(15);
        drainEvents();
        if (binned.isOverNulls()) {
            ++found;
            last = x;
        }
    }
    EXPECT_GE(found, 12) << "pixels over the null bar";
    ASSERT_TRUE(last);
    moveOver(input, QPoint(*last - 4, input->height() / 2));
    EXPECT_TRUE(processEventsUntil([&] { return binned.isOverNulls() && amount.primaryLabel()->text() == "Null Values"; }, 10000))
        << amount.primaryLabel()->text().toStdString();
    screenshot("13-expanded-null-bar");
}

// Days of the first quarter with every tenth cell left empty: the time
// histogram's null bar stands for those 20 rows.
QByteArray visitsCsv()
{
    QByteArray text = "day,code\n";
    for (int i = 1; i <= 200; ++i) {
        const int day = (i * 13) % 84;
        text += (i % 10 == 0 ? QByteArray()
                             : "2024-0" + QByteArray::number(1 + day / 28) + "-" + QByteArray::number(1 + day % 28).rightJustified(2, '0'))
            + ",V" + QByteArray::number(i % 4) + "\n";
    }
    return text;
}

// A column of dates with empty cells: the time histogram draws their bar,
// compact and expanded, and the window system's pointer finds it where it
// is drawn and reads out its count and share.
TEST_F(DistributionsRoad, TheTimeHistogramsNullBarIsDrawnAndFound)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("visits.csv"), visitsCsv()));
    DataFrameView* frameView = window->findChild<DataFrameView*>();
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape && !frame->state()->isLoadingPreview; }, timeoutMs));
    click(frameView->header()->viewPicker()->distributionsImageButton()->button());
    DataFrameDistributions* distributions = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            distributions = window->findChild<DataFrameDistributions*>();
            return distributions && distributions->isVisible() && distributions->items().size() == 2
                && cardsReady(*distributions) && distributions->item("day")->chart()->chartView()
                && distributions->item("day")->chart()->chartView()->page();
        },
        timeoutMs))
        << "both cards with their values and the time histogram's page";
    QTest::qWait(2500);
    DistributionColumnChart& day = *distributions->item("day")->chart();
    auto& time = static_cast<TimeDistributionChartModel&>(*day.model());
    ASSERT_TRUE(time.data());
    ASSERT_EQ(time.nullsCount(), 20) << "the empty cells";
    EXPECT_EQ(time.sumFreq(), 200);
    screenshot("14-compact-time-null-bar");

    // Expanded, the bar stands in its grey at the plot's end, 5 points wide.
    ASSERT_NO_FATAL_FAILURE(expand(day));
    QWidget* input = chartInput(day);
    const QPoint plotEnd = input->mapToGlobal(
        QPointF(time.chartOrigin().x + time.chartSize().width, time.chartOrigin().y + time.chartSize().height).toPoint());
    const QImage shown = input->screen()->grabWindow(0, plotEnd.x() - 20, plotEnd.y() - 8, 26, 8).toImage();
    std::vector<int> greyColumns;
    for (int x = 0; x < shown.width(); ++x) {
        const QColor drawn = shown.pixelColor(x, 4);
        if (std::abs(drawn.red() - 142) + std::abs(drawn.green() - 142) + std::abs(drawn.blue() - 147) <= 12)
            greyColumns.push_back(plotEnd.x() - 20 + x);
    }
    ASSERT_GE(greyColumns.size(), 4u) << "the null bar's grey columns at the plot's end";
    EXPECT_LE(greyColumns.size(), 6u);
    EXPECT_GE(greyColumns.front(), plotEnd.x() - 6) << "in the plot's last 5 points";

    // The pointer finds it on every column it is drawn in, and on a strip
    // around them a hand finds at once; left of it a date reads out.
    int found = 0;
    for (int x = input->width() - 70; x < input->width(); ++x) {
        moveOver(input, QPoint(x, input->height() / 2));
        QTest::qWait(15);
        drainEvents();
        const int screenX = input->mapToGlobal(QPoint(x, 0)).x();
        const bool drawnHere = std::find(greyColumns.begin(), greyColumns.end(), screenX) != greyColumns.end();
        if (drawnHere)
            EXPECT_TRUE(time.isOverNulls()) << "the drawn bar at " << x << " is not found";
        found += time.isOverNulls() ? 1 : 0;
    }
    EXPECT_GE(found, 12) << "pixels over the null bar";
    moveOver(input, QPoint(input->width() / 2, input->height() / 2));
    EXPECT_TRUE(processEventsUntil([&] { return !time.isOverNulls() && time.hoveredValue(); }, 10000));
    const int barMiddle = input->mapFromGlobal(QPoint((greyColumns.front() + greyColumns.back()) / 2, 0)).x();
    moveOver(input, QPoint(barMiddle, input->height() / 2));
    EXPECT_TRUE(processEventsUntil(
        [&] {
            return time.isOverNulls() && day.primaryLabel()->text() == "Null Values"
                && day.secondaryLabel()->text() == "20 (10.00%)";
        },
        10000))
        << day.primaryLabel()->text().toStdString() << " / " << day.secondaryLabel()->text().toStdString();
    EXPECT_TRUE(day.primaryLabel()->isVisible());
    EXPECT_GE(day.primaryLabel()->width(), QFontMetrics(day.primaryLabel()->font()).horizontalAdvance("Null Values"));
    screenshot("15-expanded-time-null-bar");

    // A right click on it opens the null values' menu; its Hide Nulls Values
    // takes the bar away and gives its room back to the dates.
    QTest::mouseClick(windowOf(input), Qt::RightButton, {}, inWindow(input, QPoint(barMiddle, input->height() / 2)));
    QMenu* menu = openedPopup(10000);
    ASSERT_TRUE(menu) << "the null bar's menu";
    screenshot("16-time-null-menu", menu);
    ASSERT_TRUE(chooseWithKeys(menu, QStringLiteral("Hide Nulls Values")));
    ASSERT_TRUE(processEventsUntil([&] { return !time.showNulls(); }, 10000));
    QTest::qWait(1500);
    const QImage hidden = input->screen()->grabWindow(0, greyColumns.front(), plotEnd.y() - 4, 1, 1).toImage();
    const QColor there = hidden.pixelColor(0, 0);
    EXPECT_GT(std::abs(there.red() - 142) + std::abs(there.green() - 142) + std::abs(there.blue() - 147), 12)
        << "the null bar is gone, not " << there.name().toStdString();
    EXPECT_FALSE(time.keepsNullBarRoom());
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
