// The filters' road through the whole application on a virtual X display
// (run under xvfb-run with QT_QPA_PLATFORM=xcb): a generated CSV with an
// integer, a text, a date, a time and a boolean column opens; Ctrl+Shift+F
// (Frame › Show Filters) puts a filter button in each title, which opens
// the column's filter panel, where the user slides a
// range, ticks a value, types a date, picks a time range, types a text
// value, types a day of the month and unticks False and NULL; each Apply shows the
// filtered rows with their count in the frame's footer, each Clear brings
// all rows back; File › Lightning Filter… is disabled while no model is set
// up, and says why. Screens are saved to VORN_SCREENSHOTS for a person to
// look at.

#include "PipelineTestSupport.h"
#include "RoadScreenshots.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/ControlsViews/RangeSliderControl.h"
#include "VornTrevani/ControlsViews/TimeField.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/Filters/ValueCheckboxListModel.h"
#include "VornTrevani/FiltersViews/BoolFilterView.h"
#include "VornTrevani/FiltersViews/DateFilterView.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FiltersViews/NumberFilterView.h"
#include "VornTrevani/FiltersViews/StringFilterView.h"
#include "VornTrevani/FiltersViews/FilterByEqualTokenField.h"
#include "VornTrevani/FiltersViews/TimeFilterView.h"
#include "VornTrevani/FiltersViews/ValueCheckboxListView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/LightningFilterViews/LightningFilterPanel.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/TableGridViews/TableGridPolicy.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/Schema.h>

#include <VornEditor/Views/DateInputField.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;
constexpr int rows = 500;

// id, name (7 names), day (28 days of January), clock (hour i % 24), done
// (empty every fifth row, else true every third).
bool isDoneNull(int i) { return i % 5 == 0; }
bool isDone(int i) { return !isDoneNull(i) && i % 3 == 0; }

QByteArray filtersCsv()
{
    QByteArray text = "id,name,day,clock,done\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + ",name" + QByteArray::number(i % 7) + ",2024-01-"
            + QByteArray::number(1 + i % 28).rightJustified(2, '0') + ","
            + QByteArray::number(i % 24).rightJustified(2, '0') + ":" + QByteArray::number(i * 7 % 60).rightJustified(2, '0')
            + ":00," + (isDoneNull(i) ? "" : isDone(i) ? "true" : "false") + "\n";
    return text;
}

int countWhere(const std::function<bool(int)>& keep)
{
    int count = 0;
    for (int i = 1; i <= rows; ++i)
        count += keep(i) ? 1 : 0;
    return count;
}

class FiltersRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        qputenv("HOME", home.path().toLocal8Bit());
        csvPath = writeTestFile(home, QStringLiteral("events.csv"), filtersCsv());
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
        QObject::connect(&unexpectedAlerts, &QTimer::timeout, [] {
            if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); alert && alert->isVisible()) {
                ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString();
                alert->reject();
            }
        });
        unexpectedAlerts.start(200);
    }

    void TearDown() override
    {
        if (application)
            application->appController().closeAllDocuments();
        drainEvents();
        application.reset();
    }

    void screenshot(const char* stage, QWidget* extra = nullptr)
    {
        if (!screenshotsWanted())
            return;
        drainEvents();
        QRect area = window->frameGeometry();
        if (extra && extra->isVisible())
            area = area.united(extra->window()->frameGeometry());
        saveScreenshot(*window, area, QStringLiteral("filters-road"), stage);
    }

    TableGrid& grid() const { return *visibleChild<TableGrid>(window); }

    // Clicks the filter button in the title of the schema column `column`.
    FilterPanelMainView* openFilter(int column)
    {
        // Without a window manager the window does not become active again
        // by itself when the panel closes, as it does for a person.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
        drainEvents();
        TableGridHeaderView* header = grid().columnHeaderView();
        const double middle = header->height() / 2.0;
        int right = -1;
        for (int x = 0; x < header->width(); ++x)
            if (header->columnAt(QPointF(x, middle)) == column)
                right = x;
        EXPECT_GE(right, 0) << "column " << column << " is not in view";
        // The button: 10 × 10, 6 points before the title's trailing edge.
        // On the virtual display a click right after another window closed
        // is now and then lost before it reaches the header; a person would
        // click again, and so does the road (at most three times).
        FilterPanelMainView* panel = nullptr;
        const QPoint pressed(right - 6 - 5, int(middle));
        for (int attempt = 0; attempt < 3 && !panel; ++attempt) {
            click(header, pressed);
            processEventsUntil(
                [&] {
                    panel = visibleTopLevelChild<FilterPanelMainView>();
                    return panel && panel->currentFilterView();
                },
                3000);
        }
        EXPECT_TRUE(panel && panel->currentFilterView()) << "the filter button opened no panel";
        if (panel) {
            EXPECT_EQ(panel->columnName(), frame->state()->schema->columns[size_t(column)].name);
            // The panel opens beside the pointer: its top-left corner 20
            // pixels right of the click, the pointer still on the button;
            // whole on the screen, pushed back from an edge it would cross.
            const QPoint wanted = header->mapToGlobal(pressed) + QPoint(20, 0);
            const QRect placed = panel->window()->frameGeometry();
            const QRect screen = panel->window()->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(placed)) << "whole on the screen";
            // Near an edge the placement keeps room for a window frame too
            // (a few pixels, measured or assumed), and a window kept on the
            // screen may move by its border along the other edge.
            constexpr int frameRoom = 6;
            constexpr int border = 2;
            const auto expectAlong = [&](int at, int wantedAt, int lastFitting, const char* edge) {
                if (wantedAt <= lastFitting - frameRoom)
                    EXPECT_LE(std::abs(at - wantedAt), border) << edge << ": " << at << " vs " << wantedAt;
                else
                    EXPECT_LE(std::abs(at - lastFitting), frameRoom) << edge << " kept on the screen: " << at;
            };
            expectAlong(placed.left(), wanted.x(), screen.right() + 1 - placed.width(), "left");
            expectAlong(placed.top(), wanted.y(), screen.bottom() + 1 - placed.height(), "top");
            if (placed.left() > header->mapToGlobal(pressed).x())
                EXPECT_FALSE(placed.contains(header->mapToGlobal(pressed))) << "the button stays in sight";
        }
        return panel;
    }

    template <class Widget>
    static Widget* visibleTopLevelChild()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                if (Widget* found = top->findChild<Widget*>(); found && found->isVisible())
                    return found;
        return nullptr;
    }

    QString resultsTitle() const
    {
        auto* bar = visibleChild<PreviewResultsBar>(window);
        return bar ? bar->title()->text() : QString();
    }

    void expectFiltered(int count, const char* stage, QWidget* panel)
    {
        const QString wanted = QStringLiteral("Filter results: %1 rows").arg(QLocale().toString(count));
        EXPECT_TRUE(processEventsUntil([&] { return resultsTitle() == wanted; }, timeoutMs))
            << "footer reads \"" << resultsTitle().toStdString() << "\", wanted \"" << wanted.toStdString() << "\"";
        screenshot(stage, panel);
    }

    void clearAndClose(FilterPanelMainView* panel)
    {
        click(panel->clearButton());
        EXPECT_TRUE(processEventsUntil([&] { return frame->filters().empty() && resultsTitle().isEmpty(); }, timeoutMs))
            << "Clear brings every row back";
        panel->window()->close();
        drainEvents();
    }

    QTemporaryDir home;
    QString csvPath;
    std::unique_ptr<ComposedApplication> application;
    QTimer unexpectedAlerts;
    QPointer<QMainWindow> window;
    Document* document = nullptr;
    std::shared_ptr<DataFrame> frame;
};

TEST_F(FiltersRoad, EachColumnKindFiltersFromItsTitleAndClears)
{
    application->launch({});
    openDroppedURLs({QUrl::fromLocalFile(csvPath)}, nullptr, application->appController());
    ASSERT_TRUE(processEventsUntil(
        [&] {
            window = visibleTopLevel<QMainWindow>();
            return window && window->findChild<DataFrameView*>() && window->findChild<TableGrid*>();
        },
        timeoutMs));
    document = application->appController().documents().front();
    frame = document->frames().front();
    window->resize(1300, 800);
    window->move(0, 0);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    ASSERT_TRUE(processEventsUntil(
        [&] { return frame->state()->shape && !frame->state()->isLoadingPreview && frame->state()->distributions->readers.size() == 5; },
        timeoutMs));
    screenshot("1-opened");

    // --- The titles carry no filter buttons until Frame › Show Filters (Ctrl+Shift+F).
    EXPECT_FALSE(frame->showFilters);
    grid().setFocus();
    press(&grid(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return frame->showFilters; }, 5000)) << "Ctrl+Shift+F shows the filters";

    // --- The integer column opens in Range: the lower end typed as 100, Return applies.
    FilterPanelMainView* panel = openFilter(0);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->currentModeTag(), 10);
    auto* range = dynamic_cast<NumberFilterView*>(panel->currentFilterView());
    ASSERT_TRUE(range);
    QLineEdit* lower = range->rangeSlider()->lowerField();
    click(lower);
    lower->selectAll();
    type(lower, QStringLiteral("100"));
    press(lower, Qt::Key_Return);
    expectFiltered(countWhere([](int i) { return i >= 100; }), "2-integer-range", panel);
    clearAndClose(panel);

    // --- The text column: everything unticked, then name3 ticked; Apply.
    panel = openFilter(1);
    ASSERT_TRUE(panel);
    auto* values = dynamic_cast<ValueCheckboxListView*>(panel->currentFilterView());
    ASSERT_TRUE(values);
    QListView* list = values->listView();
    ASSERT_TRUE(processEventsUntil([&] { return list->model()->rowCount() == 8; }, timeoutMs));
    click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    int name3 = -1;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (list->model()->index(row, 0).data().toString() == QStringLiteral("name3"))
            name3 = row;
    ASSERT_GE(name3, 1);
    click(list->viewport(), list->visualRect(list->model()->index(name3, 0)).center());
    ASSERT_TRUE(panel->applyButton()->isEnabled());
    click(panel->applyButton());
    expectFiltered(countWhere([](int i) { return i % 7 == 3; }), "3-text-values", panel);
    clearAndClose(panel);

    // --- The date column: "Date Lookup" chosen in the mode menu, a day typed.
    panel = openFilter(2);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->currentModeTag(), 0) << "dates open in Values";
    panel->modePopup()->setFocus();
    panel->chooseMode(21);
    auto* lookup = dynamic_cast<DateFilterView*>(panel->currentFilterView());
    ASSERT_TRUE(lookup);
    click(lookup->lookupField());
    type(lookup->lookupField(), QStringLiteral("2024-01-05"));
    ASSERT_TRUE(processEventsUntil([&] { return panel->applyButton()->isEnabled(); }, timeoutMs));
    screenshot("4-date-lookup-typed", panel);
    click(panel->applyButton());
    expectFiltered(countWhere([](int i) { return 1 + i % 28 == 5; }), "5-date-lookup", panel);
    clearAndClose(panel);

    // --- The time column: Time Range from 10:00:00 to 11:59:59.
    panel = openFilter(3);
    ASSERT_TRUE(panel);
    panel->chooseMode(30);
    auto* times = dynamic_cast<TimeFilterView*>(panel->currentFilterView());
    ASSERT_TRUE(times);
    // Typed as a person types a time: the whole field selected, then the time.
    for (const auto& [field, typed, time] :
        {std::tuple{times->fromPicker(), "10:00:00", QTime(10, 0, 0)}, std::tuple{times->toPicker(), "115959", QTime(11, 59, 59)}}) {
        click(field);
        press(field, Qt::Key_A, Qt::ControlModifier);
        type(field, QString::fromLatin1(typed));
        press(field, Qt::Key_Tab);
        EXPECT_EQ(field->time(), time) << typed;
    }
    click(panel->applyButton());
    expectFiltered(countWhere([](int i) { return i % 24 == 10 || i % 24 == 11; }), "6-time-range", panel);
    clearAndClose(panel);

    // --- The text column in "Text": one value typed in the token field,
    // its values listed under it, Return makes it a token, Return applies.
    panel = openFilter(1);
    ASSERT_TRUE(panel);
    panel->chooseMode(textMode);
    auto* textView = dynamic_cast<StringFilterView*>(panel->currentFilterView());
    ASSERT_TRUE(textView);
    ASSERT_TRUE(textView->valuesList()->isVisible()) << "the values list stands under the field";
    QLineEdit* equal = textView->equalField()->editor();
    click(equal);
    type(equal, QStringLiteral("name3"));
    EXPECT_EQ(textView->matchCountLabel()->text(), QStringLiteral("1 matching value"));
    screenshot("7-text-mode-typed", panel);
    // Return takes the completion offered as the token; Return again applies.
    press(equal, Qt::Key_Return);
    EXPECT_TRUE(processEventsUntil([&] { return textView->equalField()->tokens() == QStringList{QStringLiteral("name3")}; }, 5000));
    EXPECT_TRUE(textView->matchCountLabel()->text().isEmpty());
    press(equal, Qt::Key_Return);
    expectFiltered(countWhere([](int i) { return i % 7 == 3; }), "7-text-mode", panel);
    clearAndClose(panel);

    // --- The date column in "Date Part": the day of the month 5.
    panel = openFilter(2);
    ASSERT_TRUE(panel);
    panel->chooseMode(datePartMode);
    auto* part = dynamic_cast<DateFilterView*>(panel->currentFilterView());
    ASSERT_TRUE(part);
    part->partPopup()->setCurrentIndex(2);
    click(part->partField());
    type(part->partField(), QStringLiteral("5"));
    ASSERT_TRUE(processEventsUntil([&] { return panel->applyButton()->isEnabled(); }, timeoutMs));
    click(panel->applyButton());
    expectFiltered(countWhere([](int i) { return 1 + i % 28 == 5; }), "8-date-part", panel);
    EXPECT_TRUE(panel->clearButton()->isEnabled()) << "the part's rule is the column's";
    clearAndClose(panel);

    // --- The boolean column in "True / False": False and NULL unticked.
    panel = openFilter(4);
    ASSERT_TRUE(panel);
    panel->chooseMode(trueFalseMode);
    auto* flags = dynamic_cast<BoolFilterView*>(panel->currentFilterView());
    ASSERT_TRUE(flags);
    EXPECT_TRUE(flags->hasNulls());
    // On the box itself: the row is wider than the box and its title.
    click(flags->falseCheck(), QPoint(8, flags->falseCheck()->height() / 2));
    click(flags->nullCheck(), QPoint(8, flags->nullCheck()->height() / 2));
    ASSERT_FALSE(flags->falseCheck()->isChecked());
    click(panel->applyButton());
    expectFiltered(countWhere(isDone), "9-bool", panel);
    clearAndClose(panel);
    screenshot("10-cleared");

    // --- File › Lightning Filter… is disabled while no model is set up, and says why.
    QAction* lightning = nullptr;
    for (QAction* action : window->menuBar()->findChildren<QAction*>())
        if (action->objectName() == QStringLiteral("FileMenuLightningFilterMenuButton"))
            lightning = action;
    ASSERT_TRUE(lightning);
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
        if (menu->actions().contains(lightning))
            emit menu->aboutToShow();
    EXPECT_FALSE(lightning->isEnabled());
    EXPECT_TRUE(lightning->toolTip().contains(QStringLiteral("Settings"))) << lightning->toolTip().toStdString();
    press(&grid(), Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier);
    drainEvents();
    EXPECT_EQ(visibleTopLevel<LightningFilterPanel>(), nullptr) << "Alt+Shift+F opens nothing while the entry is disabled";
}

} // namespace
} // namespace vorn
