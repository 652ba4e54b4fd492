// The profile tab as a person uses it, offscreen, over the real engine: it
// profiles its frame when first shown, shows the summary, alerts that jump
// to their card, the correlations and a card per column; its sheets; and
// the confirmation above the row limit.

#include "PipelineTestSupport.h"

#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Profile/ProfileTabModel.h"
#include "VornTrevani/ProfileViews/ProfileCardGrid.h"
#include "VornTrevani/ProfileViews/ProfileCaseSheets.h"
#include "VornTrevani/ProfileViews/ProfileColumnCard.h"
#include "VornTrevani/ProfileViews/ProfileCorrelationView.h"
#include "VornTrevani/ProfileViews/ProfileStatsTable.h"
#include "VornTrevani/ProfileViews/ProfileTileSection.h"
#include "VornTrevani/ProfileViews/ProfilePageRegistration.h"
#include "VornTrevani/ProfileViews/ProfilePageView.h"
#include "VornTrevani/ProfileViews/ProfilePill.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/ProfileViews/QQChartView.h"
#include "VornTrevani/ProfileViews/StringBarDistributionChartView.h"
#include "VornTrevani/ProfileViews/ColumnTypeDonut.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QDir>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Filters/FilterRule.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The texts a profile pill of `size` paints for `title`.
QStringList paintedPillTexts(const QSizeF& size, const QString& title, const QFont& base, int inset)
{
    // The pill is painted onto a recorder instead of pixels, so a test can compare the exact
    // string after eliding.
    TextRecorder recorder;
    QPainter painter(&recorder);
    paintProfilePill(painter, QRectF(QPointF(0, 0), size), title, Qt::blue, base, inset);
    // The painting is ended before the recorder is read.
    painter.end();
    return recorder.texts();
}

QByteArray everyKindCsv(int rows)
{
    // Column values follow from the row number i, so the tests can work out what to expect. Of 300
    // rows, score is empty in 27 (i divisible by 11) and otherwise runs from -2 to 2, city is
    // empty in 33 and otherwise one of four names, and active is true in exactly 100. id never
    // repeats, while amount does: rows 1 and 3 both give 1.5. day stays within 1 to 28, which is
    // valid for January, and is padded to two digits.
    QByteArray text = "id,score,amount,city,active,day\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + "," + (i % 11 == 0 ? QByteArray() : QByteArray::number(i % 5 - 2)) + ","
            + QByteArray::number(i * 0.5 + i % 3, 'g', 10) + "," + (i % 9 == 0 ? QByteArray() : "city" + QByteArray::number(i % 4))
            + "," + QByteArray(i % 3 == 0 ? "true" : "false") + ",2024-01-" + QByteArray::number(1 + i % 28).rightJustified(2, '0') + "\n";
    return text;
}

// Gives each test a fresh document with the profile controller in it. Most tests follow the same
// path: settledFrame loads the generated file, profiledPage shows the page and waits for its first
// run, and the test then works on the page. Pages are owned by the test, so they are destroyed
// before the fixture's document.
class ProfilePage : public ::testing::Test {
protected:
    static DocumentFeatures features()
    {
        DocumentFeatures all = pipelineFeatures();
        // Without this manager the document would have no profile controller for the member below
        // to refer to.
        all.managers.push_back(ProfileController::managerType());
        return all;
    }
    PipelineDocument fixture{true, features()};
    // Declared after fixture because members are initialised in that order and this one looks into
    // the fixture's document.
    ProfileController& controller = *profileController(*fixture.document);

    std::shared_ptr<DataFrame> settledFrame()
    {
        auto frame = fixture.addFileFrame(fixture.writeFile("kinds.csv", everyKindCsv(300)), "kinds");
        // A failed wait is recorded, but the frame is still returned, so the test goes on and may
        // report more.
        EXPECT_TRUE(settleFrame(fixture, *frame));
        return frame;
    }
    // The frame's page, shown, once its first profile has finished.
    std::unique_ptr<ProfilePageView> profiledPage(const std::shared_ptr<DataFrame>& frame)
    {
        auto page = std::make_unique<ProfilePageView>(frame, controller);
        page->resize(1000, 700);
        // Showing the page is what starts the profile; no test code starts this first run.
        page->show();
        // Both conditions are needed. Before the run starts there is no active job either, so
        // waiting for that alone could end at once; results alone could be there while the job is
        // still going. The limit is a minute.
        EXPECT_TRUE(processEventsUntil(
            [&] { return !controller.results(frame->id()).empty() && !controller.activeJob(frame->id()); }, 60000));
        return page;
    }
    // Callers assert the returned pointer before they use it, so a sheet that did not open fails
    // there.
    static ProfileCasesDialog* casesSheet(ProfilePageView& page)
    {
        page.showCasesSheet();
        return openDialog<ProfileCasesDialog>(page.window());
    }
    // Does nothing unless VORN_SCREENSHOTS is defined as a string literal naming a directory. When
    // it is, the picture is saved there and a failed save fails the test.
    static void save(QWidget& widget, const char* name)
    {
#ifdef VORN_SCREENSHOTS
        QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
        EXPECT_TRUE(widget.grab().save(QStringLiteral(VORN_SCREENSHOTS "/") + QString::fromLatin1(name)));
#endif
    }
};

} // namespace

// A text column's card draws its ten most frequent values as bars, the most
// frequent first, in the card's chart place (no distribution chart there).
TEST_F(ProfilePage, ATextColumnsCardShowsItsTenMostFrequentValues)
{
    QByteArray csv = "fruit,n\n";
    // Twelve values for a chart of ten, so two have to be left out. The counts all differ, which
    // leaves a single correct order, and they add up to 195 rows.
    const std::vector<std::pair<QByteArray, int>> counts {{"apple", 40}, {"banana", 31}, {"cherry", 27}, {"date", 22},
        {"elder", 18}, {"fig", 15}, {"grape", 12}, {"honeydew", 10}, {"kiwi", 8}, {"lemon", 6}, {"mango", 4}, {"olive", 2}};
    for (const auto& [fruit, count] : counts)
        for (int i = 0; i < count; ++i)
            csv += fruit + "," + QByteArray::number(i) + "\n";
    // The second column, n, restarts at 0 for each fruit; it is there as a numeric column to
    // compare the cards with.
    const auto frame = fixture.addFileFrame(fixture.writeFile("fruit.csv", csv), "fruit");
    ASSERT_TRUE(settleFrame(fixture, *frame));
    auto page = profiledPage(frame);
    ProfileColumnCard* card = page->card("fruit");
    ASSERT_TRUE(card);
    StringBarDistributionChartView* bars = card->stringBarChart();
    ASSERT_TRUE(bars);
    // The bars can fill after the profile has finished. The assert also guards front() and back()
    // below, which must not be called on an empty list.
    ASSERT_TRUE(processEventsUntil([&] { return bars->chartRows().size() == 10; }, 60000));
    // The two kinds of chart exclude each other: a text card has bars and no value chart, and the
    // numeric card has no bars.
    EXPECT_EQ(card->chart(), nullptr) << "not the distribution view's value chart";
    EXPECT_EQ(page->card("n")->stringBarChart(), nullptr) << "a number's card keeps its histogram";
    EXPECT_TRUE(bars->isVisible());
    EXPECT_EQ(bars->height(), 170);
    EXPECT_GT(bars->width(), card->width() / 2);
    EXPECT_EQ(bars->chartRows().front(), (StringDistributionChartDataPoint {"apple", 40}));
    // The tenth value is lemon with 6, so mango with 4 and olive with 2 are the ones dropped.
    EXPECT_EQ(bars->chartRows().back(), (StringDistributionChartDataPoint {"lemon", 6}));
    // Checks the start alone, which is enough to show the order and the "value: count" form.
    EXPECT_TRUE(bars->accessibleDescription().startsWith(QStringLiteral("apple: 40, banana: 31, cherry: 27")))
        << bars->accessibleDescription().toStdString();
    // The card configured again with the same record draws nothing again.
    const int reloads = bars->reloadCount();
    card->configure(*card->column());
    // The counter rises on each reload of the bars, so an equal number shows that the second
    // configure found the rows unchanged.
    EXPECT_EQ(bars->reloadCount(), reloads);
}

// One long walk over a single page. Later steps build on earlier ones: the alerts list opened here
// is closed by the jump, and the Q-Q display chosen in the amount card's menu is what the re-run
// further down has to keep. A new step should therefore leave the filters and the display as the
// following step expects them.
TEST_F(ProfilePage, ProfilesWhenShownAndJumpsFromAnAlertToItsCard)
{
    const auto frame = settledFrame();
    ProfilePageView page(frame, controller);
    page.resize(1100, 800);
    page.show();
    // First wait for the job to appear, then for it to go. Waiting only for its absence would
    // succeed before the run had begun.
    ASSERT_TRUE(processEventsUntil([&] { return controller.activeJob(frame->id()) != nullptr; }));
    ASSERT_TRUE(processEventsUntil([&] { return !controller.activeJob(frame->id()); }, 60000));
    // Lets the page take in the finished job before its labels are read.
    drainEvents();

    // The number of rows that settledFrame wrote.
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("ProfileRowCount"))->text(), QStringLiteral("300"));
    EXPECT_FALSE(page.staleChip()->isVisible());
    EXPECT_EQ(page.titleLabel()->text(), QString::fromStdString(frame->name()));
    EXPECT_EQ(page.subtitleLabel()->text(), QStringLiteral("Profiling Report"));
    EXPECT_EQ(page.goToFrameButton()->toolTip(), QStringLiteral("Go to frame"));
    EXPECT_EQ(page.staleChip()->toolTip(), QStringLiteral("Profile results are out of date \u2014 re-run to refresh."));
    // A card per column, with its figures.
    for (const char* name : {"id", "score", "amount", "city", "active", "day"})
        ASSERT_TRUE(page.card(name)) << name;
    // active is true where the row number is divisible by 3, which is 100 of 300 rows, or 33.3%.
    EXPECT_EQ(page.card("active")->figureTexts().first(), QStringLiteral("True: 100 (33.3%)"));
    // id counts from 1 to 300 without a repeat.
    EXPECT_TRUE(page.card("id")->badgeTexts().contains(QStringLiteral("Unique")));
    // A card names its column's type by the type's name over four striped
    // rows of 32, the text card's fourth left blank.
    for (const auto& [name, type] : {std::pair{"id", "BigInt"}, std::pair{"city", "String"}}) {
        ProfileColumnCard& card = *page.card(name);
        const auto labels = card.findChildren<QLabel*>();
        // The label has to be visible as well as present, since a hidden one with the right text
        // would prove nothing.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
            return label->text() == QLatin1String(type) && label->isVisible();
        })) << name;
        auto* figures = card.findChild<QWidget*>(QStringLiteral("ProfileCardFigures"));
        ASSERT_TRUE(figures);
        // Four rows of 32.
        EXPECT_EQ(figures->height(), 128);
        const QImage drawn = figures->grab().toImage();
        // Rows are counted from 0: y = 16 is the middle of row 0 and y = 48 the middle of row 1.
        // Sampling 4 from the right edge reads the stripe near the end of the row.
        EXPECT_EQ(drawn.pixelColor(figures->width() - 4, 16), page.palette().color(QPalette::Window)) << "even rows";
        EXPECT_EQ(drawn.pixelColor(figures->width() - 4, 48), page.palette().color(QPalette::Base)) << "odd rows";
    }
    EXPECT_EQ(page.card("city")->figureTexts().size(), 3);
    // The correlations of the numeric columns: the heatmap, or the table.
    ProfileCorrelationView* correlations = page.correlations();
    EXPECT_EQ(correlations->state(), ProfileCorrelationView::State::result);
    ASSERT_TRUE(correlations->heatmapSpec());
    EXPECT_TRUE(correlations->heatmap()->isVisible());
    // The second button is the table; the first is the heatmap shown until now.
    QTest::mouseClick(correlations->modeControl()->buttons()[1], Qt::LeftButton);
    EXPECT_TRUE(correlations->table()->isVisible());
    // id, score and amount are the three numeric columns.
    EXPECT_GE(correlations->tableModel().rowCount(), 3);

    // The alerts, behind the overview's second segment: a row brings its
    // card under the pinned header.
    ASSERT_GT(page.model().alerts().size(), 0u);
    // The number is taken from the model, so the test does not depend on how many alerts the
    // generated data raises.
    EXPECT_EQ(page.overviewControl()->buttons()[1]->text(), QStringLiteral("Alerts (%1)").arg(page.model().alerts().size()));
    QTest::mouseClick(page.overviewControl()->buttons()[1], Qt::LeftButton);
    QTreeWidget* alerts = page.alertList();
    EXPECT_TRUE(alerts->isVisible());
    // Each row 34 high under no header, its kind a pill tinted by severity.
    EXPECT_TRUE(alerts->isHeaderHidden());
    const QRect badgeCell = alerts->visualItemRect(alerts->topLevelItem(0));
    EXPECT_EQ(badgeCell.height(), 34);
    EXPECT_EQ(alerts->columnWidth(0), 140);
    // Grabs just the first column of the first row, so the pixel positions below count from that
    // cell's corner.
    const QImage drawnRow = alerts->viewport()->grab(QRect(0, badgeCell.top(), 140, 34)).toImage();
    const QColor severity = alerts->topLevelItem(0)->foreground(0).color();
    // The pill is 120 wide in a column of 140, so it starts at x = 10. This point lies 4 inside
    // it, at half the row's height, and before the title, which is inset by at least 4 more or
    // less according to its length.
    const QColor tint = drawnRow.pixelColor(14, 17);
    // The fill is the severity's colour at a low opacity, so it is much lighter than the text; the
    // hue is what the two have in common.
    EXPECT_LT(std::abs(tint.hue() - severity.hue()), 12) << "the pill is tinted in its severity's colour";
    EXPECT_GT(tint.lightness(), 200) << "at 15 %";
    EXPECT_NE(drawnRow.pixelColor(3, 17), tint) << "120 wide, centred in the 140 of its column";
    // The search keeps the alerts whose column, kind or message holds it.
    page.alertSearchField()->setText(QStringLiteral("CITY"));
    int shown = 0;
    for (int i = 0; i < alerts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = alerts->topLevelItem(i);
        // Works out the expected answer from the row's own three texts. The field holds "CITY"
        // while the data says "city", so the search has to ignore case.
        const bool holds = (row->text(0) + row->text(1) + row->text(2)).contains(QStringLiteral("city"), Qt::CaseInsensitive);
        EXPECT_EQ(row->isHidden(), !holds) << row->text(1).toStdString();
        shown += holds ? 1 : 0;
    }
    // Without a matching row the loop would also pass if the search hid everything.
    EXPECT_GT(shown, 0);
    page.alertSearchField()->setText(QStringLiteral("no alert says this"));
    // With no match the list gives its place to the label, and clearing the field brings it back.
    EXPECT_FALSE(alerts->isVisible());
    EXPECT_TRUE(page.noAlertsLabel()->isVisible());
    EXPECT_EQ(page.noAlertsLabel()->text(), QStringLiteral("No alerts match the search"));
    page.alertSearchField()->clear();
    EXPECT_TRUE(alerts->isVisible());
    EXPECT_TRUE(alerts->itemWidget(alerts->topLevelItem(0), 3)) << "each row has its way to the column";
    // The loop has no break, so the last alert on day or city is taken. Both columns come after
    // the first three, so their cards lie lower in the grid.
    QTreeWidgetItem* jump = nullptr;
    for (int i = 0; i < alerts->topLevelItemCount(); ++i)
        if (alerts->topLevelItem(i)->text(1) == QStringLiteral("day") || alerts->topLevelItem(i)->text(1) == QStringLiteral("city"))
            jump = alerts->topLevelItem(i);
    ASSERT_TRUE(jump);
    save(page, "profile-page.png");
    const std::string target = jump->text(1).toStdString();
    // This filter hides the target's card on purpose: the jump can reach it only by clearing the
    // filter first. The scroll bar is put at the top so that the page has to move.
    page.setSearchText(QStringLiteral("amount"));
    page.scrollArea()->verticalScrollBar()->setValue(0);
    // The signal is emitted directly, which stands for activating the row in the list.
    emit alerts->itemActivated(jump, 0);
    // The jump clears the filters and goes back to the summary.
    EXPECT_EQ(page.shownColumns().size(), 6u);
    EXPECT_FALSE(alerts->isVisible());
    // The card may have to be made again once the filter is gone, so it is looked up on each pass,
    // and the highlight shows that the jump has arrived.
    ASSERT_TRUE(processEventsUntil([&] {
        ProfileColumnCard* card = page.card(target);
        return card && page.findChild<QWidget*>(QStringLiteral("ProfileCardHighlight")) != nullptr;
    }, 5000));
    ProfileColumnCard* card = page.card(target);
    // Both positions are mapped to the viewport, so they compare as the person sees them, whatever
    // the scroll position.
    const QPoint top = card->mapTo(page.scrollArea()->viewport(), QPoint(0, 0));
    const QPoint header = page.columnsHeader()->mapTo(page.scrollArea()->viewport(), QPoint(0, 0));
    EXPECT_EQ(header.y(), 0) << "the column header is pinned at the top";
    // The card must start below the pinned header and not behind it, and at least 10 pixels of it
    // must lie within the view.
    EXPECT_GE(top.y(), page.columnsHeader()->height());
    EXPECT_LE(top.y() + 10, page.scrollArea()->viewport()->height());
    save(page, "profile-page-card.png");

    // A numeric card's curves and its Q-Q view; the choices survive a re-run.
    ProfileColumnCard* amount = page.card("amount");
    // The chart is filled separately from the profile, so its kind is waited for before the model
    // is used.
    ASSERT_TRUE(processEventsUntil([&] { return amount->chart() && amount->chart()->kind(); }, 60000));
    amount->setOverlay(ProfileDistributionOverlay::normal, true);
    // The cast gives null for another kind of chart model, which the assert catches before the
    // curves are read.
    auto* histogram = dynamic_cast<BinnedDistributionChartModel*>(amount->chart()->model());
    ASSERT_TRUE(histogram);
    // One curve, for the one overlay switched on.
    ASSERT_EQ(histogram->overlayCurves().size(), 1u);
    EXPECT_EQ(histogram->overlayCurves()[0].points.size(), 200u);
    // The options menu: its two displays, then the curves it can fit.
    {
        // The menu is built for each call and owned by the caller, so its checks and enabled
        // states show the card as it is now.
        std::unique_ptr<QMenu> options(amount->buildOptionsMenu());
        QStringList titles;
        for (QAction* action : options->actions())
            titles << (action->isSeparator() ? QStringLiteral("|") : action->text());
        // The steps below pick actions by index from this list: 0 is a heading, 2 the Q-Q display,
        // 5 Normal and 6 Log-Normal. An entry added in front of them shifts those numbers.
        EXPECT_EQ(titles, (QStringList{QStringLiteral("Display"), QStringLiteral("Distribution"),
                              QStringLiteral("Quantile-Quantile (QQ)"), QStringLiteral("|"),
                              QStringLiteral("Overlay Distributions"), QStringLiteral("Normal"),
                              QStringLiteral("Log-Normal"), QStringLiteral("Exponential"), QStringLiteral("Uniform"),
                              QStringLiteral("Bimodal")}));
        EXPECT_TRUE(options->actions()[5]->isChecked()) << "Normal is shown";
        EXPECT_FALSE(options->actions()[0]->isEnabled()) << "a heading";
        // Switches the amount card to its Q-Q chart, which is checked once the score card has been
        // dealt with.
        options->actions()[2]->trigger();
    }
    EXPECT_TRUE(amount->optionsButton()->isVisible());
    // A reference the data cannot take (negative scores) falls back to Normal.
    ProfileColumnCard* score = page.card("score");
    ASSERT_TRUE(processEventsUntil([&] { return score->chart() && score->chart()->kind(); }, 60000));
    {
        std::unique_ptr<QMenu> options(score->buildOptionsMenu());
        // score runs from -2 to 2, and a log-normal distribution takes positive values only.
        EXPECT_FALSE(options->actions()[6]->isEnabled()) << "no log-normal fit of negative values";
        EXPECT_TRUE(options->actions()[5]->isEnabled());
    }
    // The setter is called directly with the choice the menu has disabled, so the card itself has
    // to turn it down.
    score->setQQComparison(ProfileDistributionOverlay::logNormal);
    score->setDisplayMode(ProfileChartDisplayMode::qq);
    EXPECT_EQ(score->column()->qqComparisonDistribution, ProfileDistributionOverlay::normal);
    EXPECT_TRUE(amount->qqChart()->isVisible());
    // The data is optional and must be present before the envelope is read.
    ASSERT_TRUE(amount->qqChart()->data());
    EXPECT_FALSE(amount->qqChart()->data()->envelope.empty());
    save(*amount, "profile-card-qq.png");
    // Runs the default cases again over the same frame; the column's display and overlays are
    // choices, not results, and must come through.
    controller.startJob(frame, defaultProfileCases());
    ASSERT_TRUE(processEventsUntil([&] { return !controller.activeJob(frame->id()); }, 60000));
    drainEvents();
    EXPECT_EQ(page.model().columnData().at("amount").chartDisplayMode, ProfileChartDisplayMode::qq);
    EXPECT_TRUE(page.model().columnData().at("amount").overlayDistributions.contains(ProfileDistributionOverlay::normal));
    // The pointer from before the run is used on purpose: the page has to keep the same card
    // object across a re-run.
    EXPECT_TRUE(amount->qqChart()->isVisible());

    // The kind filter leaves only the numeric cards.
    using Names = std::vector<std::string>;
    page.setTypeCategory(ColumnTypeCategory::numeric);
    // The names come in the frame's column order.
    EXPECT_EQ(page.shownColumns(), (Names{"id", "score", "amount"}));
    // A column that is filtered out has no card.
    EXPECT_FALSE(page.card("city"));
    // A pick in the donut's legend is the same filter; picking it again clears it.
    auto* donut = page.findChild<ColumnTypeDonut*>();
    ASSERT_TRUE(donut);
    EXPECT_EQ(donut->distribution().count(ColumnTypeCategory::other), 1); // the boolean
    page.setTypeCategory(std::nullopt);
    QSignalSpy picked(donut, &ColumnTypeDonut::categoryPicked);
    // Clicks the middle of the legend's row, found by asking the donut, so the test holds no
    // position of its own.
    donut->clickAt(donut->legendRowRect(ColumnTypeCategory::string).center());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(page.shownColumns(), (Names{"city"}));
    page.setTypeCategory(std::nullopt);
    // Blanks and the tab around the text are dropped and case is ignored, so this finds city.
    page.setSearchText(QStringLiteral("  CIT\t"));
    EXPECT_EQ(page.shownColumns(), (Names{"city"}));
    // Text made only of blanks counts as no search, and the six columns are back.
    page.setSearchText(QStringLiteral("   "));
    EXPECT_EQ(page.shownColumns().size(), 6u);
}

// The donut as drawn: 160 across with the legend below it; a click in the
// gap between two slices picks one of them, a click in the hole clears.
TEST(ColumnTypeDonutView, TheLegendLiesBelowTheRingAndAGapBelongsToANeighbour)
{
    ColumnTypeDonut donut;
    ColumnTypeDistribution distribution;
    // Equal counts give two slices of half a ring each, which is what fixes where the gaps lie.
    distribution.counts[ColumnTypeCategory::string] = 1;
    distribution.counts[ColumnTypeCategory::numeric] = 1;
    donut.setDistribution(distribution);
    donut.resize(donut.sizeHint());
    donut.show();
    // The ring's 160, the 12 between ring and legend, and four legend rows of at least 11 make 216
    // as the lower bound.
    EXPECT_GE(donut.height(), 160 + 12 + 4 * 11);
    const QRect text = donut.legendRowRect(ColumnTypeCategory::string);
    const QRect other = donut.legendRowRect(ColumnTypeCategory::other);
    EXPECT_GE(text.top(), 160 + 12) << "the legend starts 12 below the ring";
    EXPECT_GT(other.top(), text.bottom());
    EXPECT_LE(other.bottom(), donut.height());
    const QImage drawn = donut.grab().toImage();
    // The ring is 160 high and starts at the top, so its centre is at y = 80 and not at half the
    // widget's height, which includes the legend.
    const QPointF center(donut.width() / 2.0, 80);
    const auto lightness = [&](double x, double y) { return drawn.pixelColor(QPoint(int(x), int(y))).lightness(); };
    // The point (68, 10) from the centre lies at a distance of about 68.7, between the radii 54
    // and 80. The next one, 50 below the centre, is still inside the hole.
    EXPECT_LT(lightness(center.x() + 68, center.y() + 10), 200) << "the ring is drawn at radius 80 by 54";
    EXPECT_GT(lightness(center.x(), center.y() + 50), 200) << "the hole is empty below its label";
    // Two halves: the gaps lie at the top and the bottom.
    QSignalSpy picked(&donut, &ColumnTypeDonut::categoryPicked);
    // 70 above the centre is within the ring, right where the two slices meet.
    donut.clickAt(QPoint(int(center.x()), int(center.y()) - 70));
    ASSERT_EQ(picked.count(), 1);
    // Either slice is accepted, since the gap lies between both; an empty optional would mean that
    // the click fell through.
    ASSERT_TRUE(picked.last().at(0).value<std::optional<ColumnTypeCategory>>().has_value()) << "a slice, not nothing";
    // Something has to be selected for a click in the hole to clear it.
    donut.setSelectedCategory(ColumnTypeCategory::numeric);
    donut.clickAt(center.toPoint());
    ASSERT_EQ(picked.count(), 2);
    EXPECT_FALSE(picked.last().at(0).value<std::optional<ColumnTypeCategory>>().has_value()) << "the hole clears";
}

// The header as drawn: a 24-point bold name over a 14-point subtitle, and,
// once the frame changed under its profile, the "Stale" chip: white
// semibold 10-point text on solid orange, rounded by 8.
TEST_F(ProfilePage, TheHeaderDrawsItsTitleAndTheStaleChipAtTheirSizes)
{
    const auto frame = settledFrame();
    const auto shown = profiledPage(frame);
    ProfilePageView& page = *shown;
    // QFontInfo tells about the font that is really used, where QFont would just repeat what was
    // asked for.
    const QFontInfo title(page.titleLabel()->font());
    EXPECT_EQ(title.pixelSize(), 24);
    EXPECT_TRUE(title.bold());
    const QFontInfo subtitle(page.subtitleLabel()->font());
    EXPECT_EQ(subtitle.pixelSize(), 14);
    EXPECT_FALSE(subtitle.bold());
    EXPECT_GE(page.subtitleLabel()->height(), page.subtitleLabel()->sizeHint().height());

    UndoManager undo;
    // Keeps the rows with an id above 3, which is 297 of 300. The profile was made before that, so
    // its results no longer match the frame and the chip appears.
    frame->flowDataFrame()->addTransform(
        FilterTransform({FilterRule{"id", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(int64_t(3))}}}), &undo);
    QLabel& chip = *page.staleChip();
    ASSERT_TRUE(processEventsUntil([&] { return chip.isVisible(); }));
    drainEvents();
    const QFontInfo chipFont(chip.font());
    EXPECT_EQ(chipFont.pixelSize(), 10);
    EXPECT_EQ(chipFont.weight(), QFont::DemiBold);
    EXPECT_GE(chip.width(), chip.sizeHint().width()) << "the word shows whole";
    EXPECT_EQ(chip.height(), chip.sizeHint().height()) << "as tall as its word and insets, not the header's line";
    // The text line plus 3 above and 3 below is the least height for the chip.
    EXPECT_GE(chip.height(), chip.fontMetrics().height() + 6) << "3 above and below";
    // As it shows over the header.
    const QImage drawn = chip.parentWidget()->grab(chip.geometry()).toImage();
    const QColor orange(255, 149, 0);
    const auto isOrange = [&](QPoint at) {
        const QColor c = drawn.pixelColor(at);
        // Each channel may be off by up to 7, which leaves room for blending but not for another
        // colour.
        return std::abs(c.red() - orange.red()) < 8 && std::abs(c.green() - orange.green()) < 8 && std::abs(c.blue() - orange.blue()) < 8;
    };
    // 3 from the left edge is in the chip's side space, before the word begins.
    EXPECT_TRUE(isOrange(QPoint(3, drawn.height() / 2))) << "solid orange behind the text";
    EXPECT_FALSE(isOrange(QPoint(0, 0))) << "the corners are rounded off";
    int white = 0;
    // The 6 columns at each side and the 3 rows above and below are skipped, so the header showing
    // through the corners is not counted. The orange has a lightness of about 127, so it stays far
    // below the limit of 240.
    for (int x = 6; x < drawn.width() - 6; ++x)
        for (int y = 3; y < drawn.height() - 3; ++y)
            white += drawn.pixelColor(x, y).lightness() > 240;
    EXPECT_GT(white, 10) << "the word is drawn in white";
    save(page, "profile-header-stale.png");
    // Takes the filter off again while the local undo manager still exists.
    undo.undo();
}

// Covers the two ways of ProfileStatsTable::update: rows kept and changed texts faded, or rows
// built again without a fade. The counters rebuildCount and runningFades tell which one was taken.
TEST_F(ProfilePage, NewNumbersCrossFadeOnlyTheChangedStatistics)
{
    ProfileStatsTable table;
    using S = ProfileStatistic;
    // Each entry is a statistic, its count and its share; the empty optionals stand for a value
    // not known yet and show as a dash.
    table.update({{S::missingCells, 3, 0.1}, {S::duplicateRows, std::nullopt, std::nullopt}, {S::nullRows, 0, 0.0}});
    table.resize(360, 120);
    table.show();
    // An empty table has no rows to compare with, so the first values build them.
    EXPECT_EQ(table.rebuildCount(), 1);
    // Three rows of 36 make 108; the width of 360 is fixed.
    EXPECT_EQ(table.sizeHint(), QSize(360, 108));
    EXPECT_EQ(table.valueLabels()[1]->text(), QStringLiteral("\u2014"));
    // Same statistics, one changed and one now known: two fades, no rebuild.
    table.update({{S::missingCells, 4, 0.125}, {S::duplicateRows, 2, 0.05}, {S::nullRows, 0, 0.0}});
    EXPECT_EQ(table.rebuildCount(), 1);
    // missingCells goes from 3 to 4 and duplicateRows from the dash to a number. nullRows has the
    // same text as before and stays still.
    EXPECT_EQ(table.runningFades(), 2);
    // The label has its new text at once; the fade concerns only what is seen.
    EXPECT_EQ(table.valueLabels()[0]->text(), QStringLiteral("4  (12.5%)"));
    ASSERT_TRUE(processEventsUntil([&] { return table.runningFades() == 0; }, 2000));
    // Another order builds the rows again.
    table.update({{S::nullRows, 0, 0.0}, {S::missingCells, 4, 0.125}});
    EXPECT_EQ(table.rebuildCount(), 2);
    // Rows that were built again show their values directly.
    EXPECT_EQ(table.runningFades(), 0);
    table.update({});
    // Without statistics the table asks for no height.
    EXPECT_EQ(table.sizeHint(), QSize(360, 0));
}

// A statistic's count and share, at the width they ask for, end inside the
// value's right edge: neither run is cut, whatever the digits and the fonts.
TEST_F(ProfilePage, EveryStatisticShowsWholeAtItsOwnWidth)
{
    QStringList cut;
    // The counts range from one digit to six, with different digits, so rounding in the text
    // widths falls out differently from case to case.
    for (const auto& [count, share] : std::vector<std::pair<int64_t, double>> {
             {3, 0.1}, {17, 0.25}, {8888, 0.5}, {12345, 0.125}, {0, 0.0}, {999999, 0.999}}) {
        ProfileStatsTable table;
        table.update({{ProfileStatistic::missingCells, count, share}});
        table.resize(360, 36);
        table.show();
        QLabel& value = *table.valueLabels()[0];
        // The label must have been laid out before it is resized, or the layout could change its
        // size again afterwards.
        ASSERT_TRUE(processEventsUntil([&] { return value.isVisible() && value.width() > 0; }));
        // Exactly the hinted width, without the spare room a layout might give, since that could
        // hide a hint that is too small.
        value.resize(value.sizeHint());
        // The texts are collected over the cases and checked once at the end, so a failure names
        // them together.
        cut << cutTexts(value);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
}

// A statistic's share is drawn smaller and fainter than its count.
TEST_F(ProfilePage, TheShareOfAStatisticIsDrawnSmallerAndFainterThanItsCount)
{
    ProfileStatsTable table;
    table.update({{ProfileStatistic::missingCells, 8888, 0.5}});
    table.resize(360, 36);
    table.show();
    QLabel& value = *table.valueLabels()[0];
    ASSERT_TRUE(processEventsUntil([&] { return value.isVisible() && value.width() > 0; }));
    // The split further down counts from the right edge, which holds only if nothing is cut.
    EXPECT_GE(value.width(), value.sizeHint().width()) << "the value shows whole";
    const QImage drawn = value.grab().toImage();
    const QColor text = value.palette().color(QPalette::WindowText);
    // The darkest ink of a run and the height of its glyphs.
    struct Run {
        // These start values mean that no ink was found: 255 is the lightest possible, top is
        // beyond any row of the image and bottom is -1.
        int darkest = 255;
        int top = 1 << 20;
        int bottom = -1;
    };
    const auto measure = [&](int from, int to) {
        Run run;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < drawn.height(); ++y) {
                const int lightness = drawn.pixelColor(x, y).lightness();
                run.darkest = std::min(run.darkest, lightness);
                // Pixels lighter than this count as background or as the faint edge of a glyph,
                // and do not add to its height.
                if (lightness < 200) {
                    run.top = std::min(run.top, y);
                    run.bottom = std::max(run.bottom, y);
                }
            }
        return run;
    };
    // The share "  (50.0%)" is the value's last 10-pixel advance.
    const int split = drawn.width() - QFontMetrics([&] {
        QFont f = value.font();
        f.setPixelSize(10);
        return f;
    }()).horizontalAdvance(QStringLiteral("  (50.0%)"));
    const Run count = measure(0, split);
    const Run share = measure(split, drawn.width());
    // Without these asserts an undrawn run would keep top at 1 << 20 and bottom at -1, and its
    // negative height would pass the comparison of sizes below.
    ASSERT_GE(count.bottom, 0) << "the count is drawn";
    ASSERT_GE(share.bottom, 0) << "the share is drawn";
    EXPECT_LT(count.darkest, share.darkest) << "the share is in the fainter colour";
    // The + 1 means that the share may be as tall as the count, but not taller.
    EXPECT_LT(share.bottom - share.top, count.bottom - count.top + 1) << "the share is smaller";
    // Ties the count to the palette's text colour, so the test would notice if both runs were
    // drawn too faint.
    EXPECT_LT(count.darkest, text.lightness() + 60);
}

// The header's re-run is the circled arrow at the line's end, and it
// supersedes a run that is going; the tiles have their titles in a band.
TEST_F(ProfilePage, TheHeaderReRunsAtAnyTimeAndTheTilesCarryTitleBands)
{
    const auto frame = settledFrame();
    const auto shown = profiledPage(frame);
    ProfilePageView& page = *shown;
    QToolButton& rerun = *page.rerunButton();
    EXPECT_TRUE(rerun.isVisible());
    EXPECT_FALSE(rerun.icon().isNull()) << "drawn as its symbol";
    EXPECT_EQ(rerun.toolTip(), QStringLiteral("Re-run profile"));
    EXPECT_EQ(rerun.accessibleName(), QStringLiteral("Re-run profile"));
    QToolButton& cases = *page.viewCasesButton();
    // A button narrower than its hint would cut its title.
    EXPECT_GE(cases.width(), cases.sizeHint().width()) << "the cases' title shows whole";
    // The text takes the highlight colour, which sets it apart as something to press.
    EXPECT_EQ(cases.palette().color(QPalette::ButtonText), page.palette().color(QPalette::Highlight));
    // The re-run closes the line, the cases button before it.
    EXPECT_GT(rerun.geometry().left(), cases.geometry().right());
    EXPECT_GE(page.width() - rerun.geometry().right(), 24);

    QTest::mouseClick(&rerun, Qt::LeftButton);
    // The job is held by its own pointer, so its id can still be compared after a second run has
    // taken its place.
    const ProfileJobPtr first = controller.activeJob(frame->id());
    ASSERT_TRUE(first);
    ASSERT_TRUE(rerun.isEnabled()) << "a run that is going can be superseded";
    QTest::mouseClick(&rerun, Qt::LeftButton);
    const ProfileJobPtr second = controller.activeJob(frame->id());
    ASSERT_TRUE(second);
    // The second click must replace the job and not just be ignored, which two different ids show.
    EXPECT_NE(second->id(), first->id());
    // Waits for the runs to end before the tiles are grabbed.
    ASSERT_TRUE(processEventsUntil([&] { return !controller.activeJob(frame->id()); }, 60000));

    const auto tiles = page.findChildren<ProfileTileSection*>(QStringLiteral("ProfileTileSection"));
    // The loop would pass over an empty list, so the number of tiles is fixed first.
    ASSERT_EQ(tiles.size(), 2);
    for (ProfileTileSection* tileSection : tiles) {
        const QFontInfo titleFont(tileSection->titleLabel()->font());
        EXPECT_EQ(titleFont.pixelSize(), 16);
        // The left margin of the title's band.
        EXPECT_EQ(tileSection->titleLabel()->x(), 20);
        const QImage drawn = tileSection->grab().toImage();
        // Half the header's height is inside the band, clear of the separator line. Both colours
        // are read 8 from the right edge, away from the title and the tile's border.
        const int band = tileSection->headerHeight() / 2;
        const QColor bandColour = drawn.pixelColor(tileSection->width() - 8, band);
        const QColor bodyColour = drawn.pixelColor(tileSection->width() - 8, tileSection->height() - 8);
        EXPECT_EQ(bandColour, page.palette().color(QPalette::Window)) << "the title band";
        EXPECT_EQ(bodyColour, page.palette().color(QPalette::Base)) << "the content";
        QImage alone(tileSection->size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        // Rendered without the window background, so a pixel the tile does not paint itself keeps
        // alpha 0. A plain grab would fill the corners and hide whether they are rounded.
        tileSection->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(alone.pixelColor(0, 0).alpha(), 0) << "the corners are rounded off";
        // Near the top but in the middle, where the same tile has to be solid.
        EXPECT_EQ(alone.pixelColor(tileSection->width() / 2, 2).alpha(), 255);
    }
    save(page, "profile-header-tiles.png");
}

// The grid lays out 400 columns but makes cards only around the visible rectangle. The test moves
// that rectangle by hand, without a scroll area, and watches both how many cards exist and which
// column each one serves.
TEST_F(ProfilePage, TheCardGridMakesCardsOnlyNearTheViewAndGivesAColumnItsCardBack)
{
    std::vector<ProfileColumnData> columns;
    for (int i = 0; i < 400; ++i)
        columns.emplace_back("c" + std::to_string(i), i % 2 ? CastableType::Double() : CastableType::String());
    ProfileCardGrid grid(nullptr);
    grid.resize(900, 10);
    grid.setColumns(columns);
    // Two cards to a row make 200 rows with 199 spaces between them. The height covers the columns
    // without cards too, so that scrolling has its full range.
    EXPECT_EQ(grid.height(), 200 * ProfileCardGrid::cardHeight + 199 * ProfileCardGrid::spacing);
    grid.setVisibleRect(QRect(0, 0, 900, 800));
    const size_t firstBand = grid.cardCount();
    // Eight cards are four rows, enough for the 800 in view and another 800 below. Above there is
    // nothing to prepare.
    EXPECT_EQ(firstBand, 8u) << "only the rows in view and a screen below";
    ProfileColumnCard* first = grid.card("c0");
    ASSERT_TRUE(first);
    // The two cards of a row share the width that is left after one space.
    EXPECT_EQ(first->geometry(), QRect(0, 0, (900 - ProfileCardGrid::spacing) / 2, ProfileCardGrid::cardHeight));
    EXPECT_FALSE(grid.card("c399"));

    // Far down: the same few cards serve the rows there.
    grid.setVisibleRect(QRect(0, 60000, 900, 800));
    // Here the range runs from 59200 to 61600, which takes seven rows, or 14 cards. The first
    // eight still exist and are counted, although card("c0") no longer finds one of them.
    EXPECT_EQ(grid.cardCount(), 8u + 14u) << "a screen either side";
    EXPECT_FALSE(grid.card("c0"));
    ASSERT_TRUE(grid.card("c290"));
    // c290 is in row 290 / 2 = 145, and its top counts that many rows with their spaces.
    EXPECT_EQ(grid.card("c290")->geometry().top(), 145 * (ProfileCardGrid::cardHeight + ProfileCardGrid::spacing));
    // Back up: c0 gets its own card again (its chart and its state with it).
    grid.setVisibleRect(QRect(0, 0, 900, 800));
    // Compares pointers: an equal card made afresh would have lost the chart and the state.
    EXPECT_EQ(grid.card("c0"), first);
    EXPECT_EQ(first->column()->name, "c0");
    // Scrolling through every row keeps a bounded set of cards.
    for (int y = 0; y < grid.height(); y += 700)
        grid.setVisibleRect(QRect(0, y, 900, 800));
    // The steps of 700 are shorter than the view of 800, so no row is passed over. After that many
    // rows the limit on cards has to have taken effect, and the last column still gets one.
    EXPECT_LE(grid.cardCount(), ProfileCardGrid::maximumCards);
    EXPECT_TRUE(grid.card("c399"));
}

// Walks through both sheets: the one that reports on the cases of the last run, and the one that
// chooses cases for the next. The end checks that the job holds the ticked cases in the list's
// order.
TEST_F(ProfilePage, TheSheetsListTheCasesAndRunTheChosenOnesInOrder)
{
    const auto frame = settledFrame();
    const auto shown = profiledPage(frame);
    ProfilePageView& page = *shown;
    auto* cases = casesSheet(page);
    ASSERT_TRUE(cases);
    EXPECT_EQ(cases->table()->rowCount(), 20);
    // A status is its icon, named for assistive technology.
    QToolButton* status = cases->statusButton(0);
    // Row 9 is a case outside the default profile, so it has a status although it did not run.
    QToolButton* notIncluded = cases->statusButton(9);
    ASSERT_TRUE(status && notIncluded);
    EXPECT_EQ(status->accessibleName(), QStringLiteral("Completed"));
    EXPECT_EQ(notIncluded->accessibleName(), QStringLiteral("Not Included"));
    // A status icon tells its status in a popover (narrow without details).
    QTest::mouseClick(status, Qt::LeftButton);
    // Nothing below may touch the popover before this has shown that the click opened one.
    ASSERT_TRUE(cases->statusPopover());
    EXPECT_TRUE(cases->statusPopover()->isVisible());
    EXPECT_EQ(cases->statusPopover()->width(), 180);
    cases->statusPopover()->close();
    // The filter: every case of a category, then none.
    cases->searchField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(cases->table()->isRowHidden(0)) << "spaces filter nothing";
    // With nothing matching, the label appears and the rows are hidden, not removed, so rowCount
    // still covers them.
    cases->searchField()->setText(QStringLiteral("no case is called this"));
    EXPECT_TRUE(cases->noMatchesLabel()->isVisible());
    for (int row = 0; row < cases->table()->rowCount(); ++row)
        EXPECT_TRUE(cases->table()->isRowHidden(row));
    cases->searchField()->clear();
    EXPECT_FALSE(cases->noMatchesLabel()->isVisible());
    save(*cases, "profile-cases-sheet.png");
    ASSERT_TRUE(clickButton(cases, QStringLiteral("Done")));

    page.showCaseSelectionSheet();
    auto* selection = openDialog<ProfileCaseSelectionDialog>(page.window());
    ASSERT_TRUE(selection);
    // 16 of the 20 cases are ticked at the start; the others were the ones not included above.
    EXPECT_EQ(selection->selectedTypes().size(), 16u);
    EXPECT_EQ(selection->countLabel()->text(), QStringLiteral("16 cases selected"));
    selection->setAllChecked(false);
    // A run without cases is not offered.
    EXPECT_FALSE(selection->runButton()->isEnabled());
    EXPECT_EQ(selection->countLabel()->text(), QStringLiteral("0 cases selected"));
    // The later row is ticked first and row 0 after it, so that the order of ticking differs from
    // the order in the table.
    selection->table()->item(15, 0)->setCheckState(Qt::Checked); // uniqueness
    // A click on a row's name ticks it; the row is not chosen.
    QTableWidget& choices = *selection->table();
    EXPECT_EQ(choices.rowHeight(0), 44);
    EXPECT_EQ(choices.columnWidth(0), 32);
    const QRect missingName = choices.visualItemRect(choices.item(0, 1));
    // A table view gets its mouse events through the viewport, so the click goes there and uses
    // the viewport's coordinates.
    QTest::mouseClick(choices.viewport(), Qt::LeftButton, {}, missingName.center());
    EXPECT_EQ(choices.item(0, 0)->checkState(), Qt::Checked);
    // The click changes the tick alone and leaves no selection behind.
    EXPECT_TRUE(choices.selectedItems().isEmpty());
    EXPECT_EQ(selection->countLabel()->text(), QStringLiteral("2 cases selected"));
    // The category is a pill and the cost carries its bars.
    EXPECT_TRUE(choices.cellWidget(0, 2)->findChild<QWidget*>(QStringLiteral("ProfileCaseCategoryPill")));
    EXPECT_EQ(choices.cellWidget(0, 4)->objectName(), QStringLiteral("ProfileCaseCost"));
    save(*selection, "profile-selection-sheet.png");
    // Set up before the click, or a job that starts at once would be missed.
    QSignalSpy started(&controller, &ProfileController::jobDidStart);
    selection->runButton()->click();
    ASSERT_EQ(started.count(), 1);
    const auto job = controller.activeJob(frame->id());
    ASSERT_TRUE(job);
    ASSERT_EQ(job->cases().size(), 2u);
    // missingCells is row 0 and was ticked last, yet it comes first: the job follows the table and
    // not the clicks.
    EXPECT_EQ(job->cases()[0].type, ProfileCaseType::missingCells);
    EXPECT_EQ(job->cases()[1].type, ProfileCaseType::uniquenessAnalysis);
    // Lets the run end, so that no job is active when the page and the document are torn down.
    ASSERT_TRUE(processEventsUntil([&] { return !controller.activeJob(frame->id()); }, 60000));
}

// Both sheets and the status popover read and keyed as a person meets them:
// human names, no key bound twice or kept by the desktop, and Escape from
// where the keyboard is closes each, the selection sheet running nothing.
TEST_F(ProfilePage, TheSheetsAreWalkedAndEscapeClosesThem)
{
    const auto frame = settledFrame();
    const auto shown = profiledPage(frame);
    ProfilePageView& page = *shown;
    auto* cases = casesSheet(page);
    ASSERT_TRUE(cases);
    // The helpers return the offending controls or shortcuts, so comparing with an empty list
    // makes a failure print them.
    EXPECT_EQ(controlsWithoutHumanNames({cases}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(cases), QStringList());
    EXPECT_EQ(shortcutsTheDesktopKeeps(cases), QStringList());
    QToolButton* status = cases->statusButton(0);
    ASSERT_TRUE(status);
    // The key goes to the focused button, as it would for a person who uses the keyboard only.
    status->setFocus();
    QTest::keyClick(status, Qt::Key_Space);
    ASSERT_TRUE(cases->statusPopover()) << "Space on a status opens its popover";
    // An empty text means that Escape closed the window; the same check is used for both sheets.
    EXPECT_EQ(escapeLeavesOpen(cases->statusPopover()), QString());
    EXPECT_TRUE(cases->isVisible()) << "Escape in the popover closes the popover only";
    EXPECT_EQ(escapeLeavesOpen(cases), QString());

    page.showCaseSelectionSheet();
    auto* selection = openDialog<ProfileCaseSelectionDialog>(page.window());
    ASSERT_TRUE(selection);
    EXPECT_EQ(controlsWithoutHumanNames({selection}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(selection), QStringList());
    EXPECT_EQ(shortcutsTheDesktopKeeps(selection), QStringList());
    QSignalSpy started(&controller, &ProfileController::jobDidStart);
    EXPECT_EQ(escapeLeavesOpen(selection), QString());
    // A job that was started through a queued event would show up only after events have run.
    processEventsFor(20);
    EXPECT_EQ(started.count(), 0) << "Escape runs no profile";
}

// Follows both answers to the question: Cancel leaves the frame without a job, while the header's
// button starts one without asking again.
TEST_F(ProfilePage, AboveTheRowLimitItAsksFirst)
{
    const auto frame = settledFrame();
    // Only the recorded shape is changed. The data still has its 300 rows, so the question comes
    // up as for a large frame, and the run at the end finishes quickly.
    frame->controller()->update(FrameChange::shape, [](FrameState& state) { state.shape = FrameShape(25'000'001, 6); });
    ProfilePageView page(frame, controller);
    page.resize(900, 600);
    page.show();
    QMessageBox* alert = nullptr;
    // The dialog is stored from inside the condition, so the pointer that ended the wait is the
    // one used below.
    ASSERT_TRUE(processEventsUntil([&] { return (alert = openDialog<QMessageBox>(page.window())) != nullptr; }));
    // No work may begin while the question is open.
    EXPECT_FALSE(controller.activeJob(frame->id()));
    EXPECT_EQ(alert->text(), QStringLiteral("Profile Large Dataset?"));
    // The number is the recorded one, written with group separators.
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("25,000,001"))) << alert->informativeText().toStdString();
    save(*alert, "profile-confirmation.png");
    ASSERT_TRUE(clickButton(alert, QStringLiteral("Cancel")));
    drainEvents();
    EXPECT_FALSE(controller.activeJob(frame->id()));
    // The header's re-run still profiles it.
    QTest::mouseClick(page.rerunButton(), Qt::LeftButton);
    // Checked directly after the click, without waiting for a dialog to be answered.
    EXPECT_TRUE(controller.activeJob(frame->id()));
    ASSERT_TRUE(processEventsUntil([&] { return !controller.activeJob(frame->id()); }, 60000));
}

namespace {

// A correlation result as text rows.
class PairTable final : public AnyMaterializedFrame {
public:
    explicit PairTable(std::vector<std::vector<std::string>> rows)
        : m_rows(std::move(rows))
    {
    }
    const Uuid& id() const noexcept override { return m_id; }
    int64_t nColumns() const noexcept override { return 3; }
    int64_t nRows() const noexcept override { return static_cast<int64_t>(m_rows.size()); }
    const std::vector<std::string>& columnNames() const noexcept override { return m_names; }
    const std::vector<CastableType>& columnTypes() const noexcept override { return m_types; }
    CellText getStringAt(int64_t column, int64_t row) const override
    {
        // There is no range check: each row given to the constructor needs a text for each of the
        // three columns, and callers have to stay within nColumns and nRows.
        return {true, m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)]};
    }

private:
    Uuid m_id = Uuid::random();
    std::vector<std::string> m_names{"column_a", "column_b", "correlation"};
    std::vector<CastableType> m_types{3, CastableType::String()};
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace

// Drives the tile directly, without a page or an engine, through setJobActive and setResult. That
// makes the states between a run's start and its result reachable without any timing.
TEST_F(ProfilePage, TheCorrelationTileRunsThenShowsItsResultOrSaysItHasNone)
{
    using State = ProfileCorrelationView::State;
    ProfileCorrelationView tile;
    tile.resize(500, 380);
    tile.show();
    EXPECT_EQ(tile.state(), State::idle);
    tile.setJobActive(true);
    EXPECT_EQ(tile.state(), State::running);
    EXPECT_TRUE(tile.modeControl()->isVisible());
    // The choice is made while there is nothing to show yet; the tile has to remember it and open
    // with the table once the result arrives.
    QTest::mouseClick(tile.modeControl()->buttons()[1], Qt::LeftButton);
    EXPECT_FALSE(tile.table()->isVisible()) << "the table waits for the result";
    tile.setResult(std::make_shared<PairTable>(std::vector<std::vector<std::string>>{{"a", "b", "0.5"}}));
    EXPECT_EQ(tile.state(), State::result);
    EXPECT_TRUE(tile.table()->isVisible());
    // One pair fills two rows of the table.
    EXPECT_EQ(tile.tableModel().rowCount(), 2);
    // A run whose result holds no number: the empty state, without the switch.
    tile.setJobActive(false);
    // Off and on again stands for a new run. The tile leaves its old result for the running state.
    tile.setJobActive(true);
    EXPECT_EQ(tile.state(), State::running);
    // The result does have a row, but its value is not a number, so it must count as empty.
    tile.setResult(std::make_shared<PairTable>(std::vector<std::vector<std::string>>{{"a", "b", "nan"}}));
    EXPECT_EQ(tile.state(), State::empty);
    EXPECT_FALSE(tile.modeControl()->isVisible());
    EXPECT_FALSE(tile.table()->isVisible());
    // The chart keeps the heatmap it had.
    ASSERT_TRUE(tile.heatmapSpec());
    // Still the four cells of the first result, two columns by two.
    EXPECT_EQ(tile.heatmapSpec()->data.rowCount(), 4u);
}

namespace {

// The pixels of an image something is drawn on, whatever its colour.
std::vector<bool> shapeOf(const QPixmap& pixmap)
{
    // A format with an alpha channel for each pixel, so that drawn means not fully transparent.
    // The pixels are listed row by row, and two icons of the same size can be compared entry by
    // entry.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<bool> drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn.push_back(qAlpha(image.pixel(x, y)) > 0);
    return drawn;
}

} // namespace

// The cases list as a person reads it: each row leads with its status icon,
// then the case's name, its category as a pill, the kind of column it reads
// and what it does; a click on a row selects nothing.
TEST(ProfileCasesList, TheStatusLeadsEachRowAndNoRowIsEverSelected)
{
    using Status = ProfileCaseRow::Status;
    // The first five catalogue entries are used just to fill rows; the statuses are assigned to
    // them by position and not taken from a run.
    const auto& catalogue = ProfileCaseDescriptor::catalogue();
    const std::vector<std::pair<Status, QString>> statuses {{Status::completed, QStringLiteral("checkmark.circle.fill")},
        {Status::failed, QStringLiteral("xmark.circle.fill")}, {Status::cancelled, QStringLiteral("slash.circle")},
        {Status::pending, QStringLiteral("circle")}, {Status::notIncluded, QStringLiteral("minus.circle")}};
    std::vector<ProfileCaseRow> rows;
    for (size_t i = 0; i < statuses.size(); ++i)
        rows.push_back({catalogue[i], statuses[i].first, std::nullopt});
    // Declared before the sheet, so it is destroyed after it. The other way round the parent would
    // try to delete a child that lives on the stack.
    QWidget window;
    window.resize(1000, 700);
    window.show();
    ProfileCasesDialog sheet(rows, &window);
    sheet.show();
    // The cells have their final geometry only once the sheet is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTableWidget& table = *sheet.table();

    QStringList headers;
    for (int column = 0; column < table.columnCount(); ++column)
        headers << table.horizontalHeaderItem(column)->text();
    // The status column has no title, as its icons stand alone.
    EXPECT_EQ(headers, (QStringList {QString(), "Name", "Category", "Data Type", "Description"}));
    EXPECT_EQ(table.columnWidth(ProfileCasesDialog::StatusColumn), 32);
    // Dragged narrower, each column stops at its own minimum.
    const std::vector<std::pair<int, int>> minimums {{ProfileCasesDialog::NameColumn, 100},
        {ProfileCasesDialog::CategoryColumn, 70}, {ProfileCasesDialog::DataTypeColumn, 70}};
    for (const auto& [column, minimum] : minimums) {
        // 40 is below each of the minimums, so the width that results has to be the minimum
        // itself.
        table.horizontalHeader()->resizeSection(column, 40);
        EXPECT_EQ(table.columnWidth(column), minimum) << "column " << column;
    }

    for (int row = 0; row < int(rows.size()); ++row) {
        const QString what = statuses[size_t(row)].second;
        QToolButton* status = sheet.statusButton(row);
        ASSERT_TRUE(status) << what.toStdString();
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(status->size(), QSize(20, 20));
        EXPECT_TRUE(status->text().isEmpty()) << "the icon alone";
        // visualRect is given in the viewport's coordinates, so the button's centre is mapped
        // there before the two are subtracted.
        const QRect cell = table.visualRect(table.model()->index(row, ProfileCasesDialog::StatusColumn));
        const QPoint offCentre = status->mapTo(table.viewport(), status->rect().center()) - cell.center();
        // The tolerance takes in rounding where a cell has an even width or height and so no
        // middle pixel.
        EXPECT_LE(offCentre.manhattanLength(), 2) << what.toStdString() << " stands in the middle of its cell";
        // Compares the outline of the icon with the black symbol, so the status's own colour does
        // not matter here.
        EXPECT_EQ(shapeOf(status->icon().pixmap(QSize(16, 16))), shapeOf(symbolPixmap(what, QSize(16, 16), Qt::black)))
            << "row " << row << " shows " << what.toStdString();

        QWidget* pill = table.cellWidget(row, ProfileCasesDialog::CategoryColumn)
                            ->findChild<QWidget*>(QStringLiteral("ProfileCaseCategoryPill"));
        ASSERT_TRUE(pill);
        EXPECT_TRUE(pill->isVisible());
        EXPECT_EQ(pill->size(), QSize(84, 20));
        // Its middle is the category's colour over the row.
        const QColor inside = pill->grab().toImage().pixelColor(3, 10);
        const QColor category(colorName(rows[size_t(row)].descriptor.category));
        // The fill is a pale version of the category's colour, so the hue is compared and not the
        // colour itself.
        EXPECT_NEAR(inside.hueF(), category.hueF(), 0.08) << what.toStdString();

        EXPECT_EQ(table.item(row, ProfileCasesDialog::NameColumn)->text(), rows[size_t(row)].descriptor.name);
        EXPECT_EQ(table.item(row, ProfileCasesDialog::DataTypeColumn)->text(), title(rows[size_t(row)].descriptor.dataScope));
        EXPECT_EQ(table.item(row, ProfileCasesDialog::DescriptionColumn)->text(), rows[size_t(row)].descriptor.summary);
    }

    // Every category's title shows whole in its pill of 84 × 20, as painted.
    for (const ProfileCaseCategory category : allProfileCaseCategories)
        EXPECT_EQ(paintedPillTexts(QSizeF(84, 20), title(category), sheet.font(), 8), QStringList {title(category)});

    // A click on a row's name or description, or a key, selects nothing.
    for (int column : {int(ProfileCasesDialog::NameColumn), int(ProfileCasesDialog::DescriptionColumn)})
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(1, column)).center());
    table.setFocus();
    // Shift with an arrow key extends the selection in a table that allows one, so this would
    // reveal a selection that clicks alone do not.
    QTest::keyClick(&table, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(table.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_FALSE(sheet.statusPopover()) << "only the icon opens the popover";
}

// The profile's page registers its kind of tab with it: a frame's profile tab
// shows the profile's symbol.
TEST(ProfilePageRegistration, AFramesProfileTabShowsTheProfileSymbol)
{
    DocumentPageRegistry pages;
    registerProfilePage(pages);
    // The registration has to come first, since it is what gives this kind of tab its symbol.
    EXPECT_EQ(DocumentTabBarItem::profile(Uuid::random(), "Sales", FlowSourceLocation::local)->iconSymbolName(),
              QStringLiteral("chart.bar.doc.horizontal"));
}

// The alerts' badges are pills of 120 × 20, their title 6 from either side:
// every kind's title shows whole in one, as painted; a title longer than
// the pill ends in "…".
TEST(ProfilePill, EveryAlertKindsTitleShowsWholeInItsBadge)
{
    // A pill of 120 leaves 120 - 2 * 6 = 108 for the title, or 112 when paintProfilePill falls
    // back to a side space of 4. An elided title would differ from the full one and fail the
    // comparison.
    for (const ProfileAlertType type : {ProfileAlertType::highMissing, ProfileAlertType::constant,
             ProfileAlertType::highCardinality, ProfileAlertType::unique, ProfileAlertType::zeros,
             ProfileAlertType::imbalance, ProfileAlertType::missing})
        EXPECT_EQ(paintedPillTexts(QSizeF(120, 20), title(type), QApplication::font(), 6), QStringList {title(type)});
    // Sixty letters are far too wide even for the 112, so this takes the eliding path.
    const QStringList cut = paintedPillTexts(QSizeF(120, 20), QString(60, QLatin1Char('x')), QApplication::font(), 6);
    // One text and no more: the pill draws its title in a single call, and front() needs it to
    // exist.
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut.front().endsWith(QChar(0x2026))) << cut.front().toStdString();
}
