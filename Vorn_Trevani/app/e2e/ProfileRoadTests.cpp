// The profile's road through the whole application on a virtual X display
// (run under xvfb-run with QT_QPA_PLATFORM=xcb): a CSV with a number, a
// real, a text, a boolean and a date column opens; Visualize › Profile…
// opens the frame's profile tab, which profiles the frame by itself; the
// summary, the alerts, the correlations and one card per column show; an
// alert jumps to its card; the case list and the case choice open from the
// header, and a run of two chosen cases replaces the profile. Screens are
// saved to VORN_SCREENSHOTS for a person to look at.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Profile/ProfileTabModel.h"
#include "VornTrevani/ProfileViews/ProfileCaseSheets.h"
#include "VornTrevani/ProfileViews/ProfileColumnCard.h"
#include "VornTrevani/ProfileViews/ProfilePageView.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/ProfileViews/ProfileCorrelationView.h"
#include "VornTrevani/ProfileViews/QQChartView.h"
#include "VornTrevani/ProfileViews/StringBarDistributionChartView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include <cmath>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

QByteArray everyKindCsv(int rows)
{
    QByteArray text = "id,score,amount,city,active,day\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + "," + (i % 11 == 0 ? QByteArray() : QByteArray::number(i % 5 - 2)) + ","
            + QByteArray::number(i * 0.5 + i % 3, 'g', 10) + ","
            + (i % 9 == 0 ? QByteArray() : "city" + QByteArray::number(i % 4)) + ","
            + QByteArray(i % 3 == 0 ? "true" : "false") + ",2024-0" + QByteArray::number(1 + i % 9) + "-"
            + QByteArray::number(1 + i % 28).rightJustified(2, '0') + "\n";
    return text;
}

class ProfileRoad : public RoadFixture {
protected:
    ProfileRoad()
        : RoadFixture(QStringLiteral("profile-road"))
    {
    }
    void setUpBeforeApplication() override
    {
        setVariable("HOME", home.path());
        csvPath = writeTestFile(home, QStringLiteral("kinds.csv"), everyKindCsv(400));
    }
    void screenshot(const char* stage, QWidget* over = nullptr)
    {
        RoadFixture::screenshot(over ? over : static_cast<QWidget*>(window.data()), stage, window);
    }
    QAbstractButton* headerButton(ProfilePageView& page, const QString& title)
    {
        for (QAbstractButton* button : page.findChildren<QAbstractButton*>())
            if (button->text() == title && button->isVisible())
                return button;
        return nullptr;
    }

    QString csvPath;
    QPointer<QMainWindow> window;
};

TEST_F(ProfileRoad, VisualizeProfileSummaryAlertsCardsAndTheSheets)
{
    application->launch({});
    openDroppedURLs({QUrl::fromLocalFile(csvPath)}, nullptr, application->appController());
    ASSERT_TRUE(processEventsUntil([&] { return (window = visibleTopLevel<QMainWindow>()) != nullptr; }, timeoutMs));
    Document* document = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return !application->appController().documents().empty() && !application->appController().documents().front()->frames().empty(); },
        timeoutMs));
    document = application->appController().documents().front();
    const auto frame = document->frames().front();
    window->resize(1400, 900);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value(); }, timeoutMs));

    // --- Visualize › Profile… (the menu bar's own entry, with the keys).
    QMenuBar* bar = window->menuBar();
    QAction* visualize = nullptr;
    for (QAction* action : bar->actions())
        if (menuText(action) == QStringLiteral("Visualize"))
            visualize = action;
    ASSERT_TRUE(visualize && visualize->menu());
    bar->setActiveAction(visualize);
    QMenu* menu = openedPopup(timeoutMs);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(chooseWithKeys(menu, QStringLiteral("Profile..."))) << "Profile... is not enabled";

    ProfilePageView* page = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (page = visibleChild<ProfilePageView>(window)) != nullptr; }, timeoutMs));
    // The header names the frame over "Profiling Report".
    EXPECT_EQ(page->titleLabel()->text(), QString::fromStdString(frame->name()));
    EXPECT_EQ(page->subtitleLabel()->text(), QStringLiteral("Profiling Report"));
    EXPECT_TRUE(page->subtitleLabel()->isVisible());
    EXPECT_TRUE(page->goToFrameButton()->isVisible());
    ProfileController& controller = *profileController(*document);
    ASSERT_TRUE(processEventsUntil([&] { return !controller.results(frame->id()).empty() && !controller.activeJob(frame->id()); }, timeoutMs));
    drainEvents();
    EXPECT_EQ(controller.results(frame->id()).size(), 16u);
    for (const char* name : {"id", "score", "amount", "city", "active", "day"})
        EXPECT_TRUE(page->card(name)) << name;
    // The correlations as a heatmap drawn by the chart page.
    ProfileCorrelationView* correlations = page->correlations();
    EXPECT_EQ(correlations->state(), ProfileCorrelationView::State::result);
    EXPECT_TRUE(correlations->heatmap()->isVisible());
    ASSERT_TRUE(processEventsUntil(
        [&] { return correlations->findChild<charts::ChartView*>(QStringLiteral("ProfileCorrelationChartView")) != nullptr; },
        timeoutMs));
    QTest::qWait(2500); // the page draws
    screenshot("1-summary");
    click(correlations->modeControl()->buttons()[1]);
    EXPECT_TRUE(correlations->table()->isVisible());
    screenshot("1b-correlation-table");
    click(correlations->modeControl()->buttons()[0]);

    // --- The cards' charts: the frame's distributions, or the tab's own fetches, drawn by the chart page.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (const char* name : {"amount", "active", "day"}) {
                DistributionColumnChart* chart = page->card(name)->chart();
                if (!chart || !chart->kind())
                    return false;
            }
            const StringBarDistributionChartView* bars = page->card("city")->stringBarChart();
            return bars && bars->chartRows().size() == 4;
        },
        timeoutMs))
        << "every card's chart has its data";
    EXPECT_EQ(page->card("amount")->chart()->kind(), DistributionColumnType::Binned);
    EXPECT_EQ(page->card("active")->chart()->kind(), DistributionColumnType::Boolean);
    EXPECT_EQ(page->card("day")->chart()->kind(), DistributionColumnType::Time);

    // --- An alert jumps to its card, under the pinned column header.
    click(page->overviewControl()->buttons()[1]);
    QTreeWidget* alerts = page->alertList();
    ASSERT_TRUE(alerts->isVisible());
    screenshot("1c-alerts");
    ASSERT_GT(alerts->topLevelItemCount(), 0);
    // A search that matches no alert says so; cleared, the alerts are back.
    click(page->alertSearchField());
    type(page->alertSearchField(), QStringLiteral("zzqx"));
    ASSERT_TRUE(processEventsUntil([&] { return page->noAlertsLabel()->isVisible(); }, timeoutMs));
    EXPECT_EQ(page->noAlertsLabel()->text(), QStringLiteral("No alerts match the search"));
    screenshot("1d-alerts-no-match");
    page->alertSearchField()->clear();
    ASSERT_TRUE(processEventsUntil([&] { return !page->noAlertsLabel()->isVisible(); }, timeoutMs));
    QTreeWidgetItem* dayAlert = nullptr;
    for (int i = 0; i < alerts->topLevelItemCount(); ++i)
        if (alerts->topLevelItem(i)->text(1) == QStringLiteral("city"))
            dayAlert = alerts->topLevelItem(i);
    ASSERT_TRUE(dayAlert);
    alerts->setFocus();
    alerts->setCurrentItem(dayAlert);
    press(alerts->viewport(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return page->findChild<QWidget*>(QStringLiteral("ProfileCardHighlight")) != nullptr; }, timeoutMs));
    const QPoint top = page->card("city")->mapTo(page->scrollArea()->viewport(), QPoint(0, 0));
    EXPECT_GE(top.y(), page->columnsHeader()->height());
    EXPECT_LT(top.y(), page->scrollArea()->viewport()->height());
    StringBarDistributionChartView* cityBars = page->card("city")->stringBarChart();
    ASSERT_TRUE(processEventsUntil([&] { return cityBars->chartView() != nullptr; }, timeoutMs))
        << "the card in view holds a chart page";
    QTest::qWait(2500); // the page draws
    screenshot("2-alert-jumped");
    // The text card's bars as the page drew them: one blue bar per value,
    // each starting where the 80-pixel label margin ends, its label left of it.
    {
        QImage drawn;
        bool done = false;
        cityBars->chartView()->takeSnapshot(std::nullopt, [&](QImage image) {
            drawn = std::move(image);
            done = true;
        });
        ASSERT_TRUE(processEventsUntil([&] { return done; }, timeoutMs));
        ASSERT_FALSE(drawn.isNull());
        const double scale = double(drawn.width()) / cityBars->chartView()->width();
        const auto blue = [](QColor c) { return c.red() < 40 && std::abs(c.green() - 122) < 30 && c.blue() > 220; };
        const int barX = int(std::lround(90 * scale));
        std::vector<std::pair<int, int>> runs;
        for (int y = 0; y < drawn.height(); ++y) {
            if (!blue(drawn.pixelColor(barX, y)))
                continue;
            if (runs.empty() || runs.back().second != y - 1)
                runs.emplace_back(y, y);
            else
                runs.back().second = y;
        }
        ASSERT_EQ(runs.size(), 4u) << "a bar for each of the four values";
        for (const auto& [top, bottom] : runs) {
            const int middle = (top + bottom) / 2;
            EXPECT_FALSE(blue(drawn.pixelColor(int(std::lround(76 * scale)), middle))) << "the bar starts at the margin";
            bool label = false;
            for (int x = 0; x < int(78 * scale); ++x)
                for (int y = top; y <= bottom; ++y)
                    label = label || drawn.pixelColor(x, y).lightness() < 160;
            EXPECT_TRUE(label) << "a label left of the bar at " << middle;
        }
    }

    // --- A numeric card's Q-Q view, and a fitted curve over its histogram.
    page->scrollToColumn("amount");
    ASSERT_TRUE(processEventsUntil([&] { return page->card("amount") != nullptr; }, timeoutMs));
    ProfileColumnCard* amount = page->card("amount");
    amount->setOverlay(ProfileDistributionOverlay::normal, true);
    amount->setDisplayMode(ProfileChartDisplayMode::qq);
    ASSERT_TRUE(processEventsUntil([&] { return amount->qqChart()->isVisible() && amount->qqChart()->data(); }, timeoutMs));
    page->card("id")->setOverlay(ProfileDistributionOverlay::uniform, true);
    QTest::qWait(2000);
    screenshot("2b-qq-and-curves");

    // --- The case list.
    QAbstractButton* cases = headerButton(*page, QStringLiteral("View Profile Cases\u2026"));
    ASSERT_TRUE(cases);
    cases->click();
    ProfileCasesDialog* list = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (list = visibleTopLevel<ProfileCasesDialog>()) != nullptr; }, timeoutMs));
    EXPECT_EQ(list->table()->rowCount(), 20);
    screenshot("3-cases", list);
    // A case's status icon, first in its row, tells its status in a popover.
    QToolButton* status = list->statusButton(0);
    ASSERT_TRUE(status);
    click(status);
    ASSERT_TRUE(processEventsUntil([&] { return list->statusPopover() && list->statusPopover()->isVisible(); }, timeoutMs))
        << "the status popover";
    screenshot("3a-case-status", list);
    press(list->statusPopover(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !list->statusPopover() || !list->statusPopover()->isVisible(); }, timeoutMs));
    // The search keeps the matching cases and says when none match.
    click(list->searchField());
    type(list->searchField(), QStringLiteral("zzqx"));
    ASSERT_TRUE(processEventsUntil([&] { return list->noMatchesLabel()->isVisible(); }, timeoutMs));
    screenshot("3b-cases-no-match", list);
    list->searchField()->clear();
    ASSERT_TRUE(processEventsUntil([&] { return !list->noMatchesLabel()->isVisible(); }, timeoutMs));
    list->accept();

    // --- Two chosen cases replace the profile.
    QAbstractButton* choose = headerButton(*page, QStringLiteral("Choose Cases\u2026"));
    ASSERT_TRUE(choose);
    choose->click();
    ProfileCaseSelectionDialog* selection = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (selection = visibleTopLevel<ProfileCaseSelectionDialog>()) != nullptr; }, timeoutMs));
    selection->setAllChecked(false);
    selection->table()->item(0, 0)->setCheckState(Qt::Checked);
    selection->table()->item(8, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(selection->countLabel()->text(), QStringLiteral("2 cases selected"));
    screenshot("4-choose", selection);
    selection->runButton()->click();
    ASSERT_TRUE(processEventsUntil([&] { return !controller.activeJob(frame->id()); }, timeoutMs));
    drainEvents();
    EXPECT_EQ(controller.results(frame->id()).size(), 2u);
    EXPECT_TRUE(page->model().columnData().at("amount").mean.has_value());
    EXPECT_FALSE(page->model().columnData().at("city").distinctCount.has_value());
    // No correlation case ran: the tile keeps its last heatmap, idle.
    EXPECT_EQ(page->correlations()->state(), ProfileCorrelationView::State::idle);
    screenshot("5-chosen-cases");

    // --- Go to frame: the frame's own tab.
    click(page->goToFrameButton());
    ASSERT_TRUE(processEventsUntil([&] {
        const DocumentTabBarItemPtr& selected = tabBarManager(*document)->selectedTab();
        return selected && selected->itemType() == DocumentItemType::Frame && !page->isVisible();
    }, timeoutMs)) << "the frame's tab";
    screenshot("6-went-to-frame");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
