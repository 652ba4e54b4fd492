// The main road through the whole application, as a person walks it, on a
// virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): the
// application is composed exactly as main() composes it, a generated CSV of
// a million rows opens through File > Open and its dialog, the first rows
// show, File > Jump to Row brings a typed row into view, the grid goes to its
// last row from the keyboard, a column is renamed
// in its header, cast, sorted and deleted through the column menu, a cell is
// typed into, Edit > Undo and Ctrl+Z take every change back (and redo brings
// one back exactly), and the footer's row limit shows every row.
//
// Every gesture is an input event sent to the application's windows (mouse
// and keys through the window system interface, as X delivers them); the
// test only reads the frame's steps, the grid and the footer. At each stage
// the screen under the window is saved to VORN_SCREENSHOTS (a folder) for a
// person to look at.
//
// VORN_MAIN_ROAD_ROWS sets the number of rows (1,000,000 unless set).

#include "PipelineTestSupport.h"
#include "RoadScreenshots.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FrameViewViews/DataFrameFooterView.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/FrameViewViews/PreviewTableController.h"
#include "VornTrevani/SearchViews/JumpToRowPanel.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Generous: the engine reads a million rows on a shared machine, and while
// the rest of the suite runs beside it a window can take a minute to appear.
// These are bounds, not waits: a step goes on as soon as it is done.
constexpr int computeTimeoutMs = 300000;
constexpr int uiTimeoutMs = 120000;

int mainRoadRows()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("VORN_MAIN_ROAD_ROWS", &ok);
    return ok && rows > 0 ? rows : 1000000;
}

// A step list as the user cannot see it but undo must restore it: each
// step's id and content.
std::vector<std::string> stepsOf(const DataFrame& frame)
{
    std::vector<std::string> steps;
    for (const AnyTransform& step : frame.flowDataFrame()->transforms())
        steps.push_back(step.id().toString() + " " + step.toJson().dump());
    return steps;
}

class MainRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The application's caches and data stay in this run's own folder.
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        csvPath = writeTestFile(home, QStringLiteral("sales.csv"), generatedCsv(rows));
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
        // An alert nobody expects runs its own loop and would hold the test
        // until ctest kills it: it fails the test with its text and is closed.
        QObject::connect(&unexpectedAlerts, &QTimer::timeout, [] {
            if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); alert && alert->isVisible()) {
                ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString() << " "
                              << alert->informativeText().toStdString();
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

    // --- What the person sees.
    TableGrid& grid() const { return *window->findChild<TableGrid*>(); }
    PreviewTableController& table() const
    {
        return *window->findChild<DataFrameTable*>()->previewTableController();
    }
    QString footer() const { return window->findChild<DataFrameFooterText*>()->label()->accessibleDescription(); }
    QString footerMarkup() const { return window->findChild<DataFrameFooterText*>()->label()->text(); }
    QStringList columnTitles() const
    {
        QStringList titles;
        for (int64_t column = 0; column < grid().numberOfColumns(); ++column)
            titles.append(grid().headerString(column));
        return titles;
    }
    QString cellText(int64_t column, int64_t row) const { return grid().objectValue(column, row).toString(); }

    QString expectedFooter(int columns) const
    {
        return QStringLiteral("%1 rows, %2 columns").arg(QLocale().toString(rows)).arg(columns)
            + (rows > 50000 ? QStringLiteral(" \u2013 showing 50,000 rows") : QString());
    }

    // A new preview (after `previous`) arrived and the grid shows it.
    bool settled(const std::shared_ptr<ArrowPreviewData>& previous)
    {
        return processEventsUntil([&] { return frame->state()->arrowPreview && frame->state()->arrowPreview != previous; }, computeTimeoutMs)
            && processEventsUntil([&] { return !frame->state()->isLoadingPreview && frame->state()->shape; }, computeTimeoutMs)
            && processEventsUntil([&] { return table().model().showsSameData(*PreviewTableSnapshot::make(*frame)); }, uiTimeoutMs)
            && (drainEvents(), true);
    }

    // The change appended one step of `kind` and left the earlier ones as
    // they were, ids included.
    void expectOneStepAppended(const std::vector<std::string>& earlier, TransformType kind) const
    {
        const std::vector<std::string> now = stepsOf(*frame);
        ASSERT_EQ(now.size(), earlier.size() + 1);
        EXPECT_TRUE(std::equal(earlier.begin(), earlier.end(), now.begin()));
        EXPECT_EQ(frame->flowDataFrame()->transforms().back().transformType(), kind)
            << rawValue(frame->flowDataFrame()->transforms().back().transformType());
    }

    // --- Where the person points.
    QPoint headerPoint(int64_t column)
    {
        TableGridHeaderView* header = grid().columnHeaderView();
        const QRectF rect = grid().rectOfColumn(column);
        return header->mapFrom(&grid(), QPoint(int(rect.center().x()), int(TableGrid::columnHeaderHeight / 2)));
    }
    QPoint cellPoint(int64_t column, int64_t row)
    {
        return grid().contentView()->mapFrom(&grid(), grid().frameOfCell(column, row).center().toPoint());
    }

    // Right-clicks a column's header and picks `path` in its menu with the
    // keys; with a `stage`, the screen is kept just before the last pick.
    void chooseInColumnMenu(int64_t column, const QStringList& path, const char* stage = nullptr)
    {
        click(grid().columnHeaderView(), headerPoint(column), Qt::RightButton);
        QMenu* menu = openedPopup(uiTimeoutMs);
        ASSERT_TRUE(menu) << "no column menu opened";
        for (const QString& title : path) {
            if (stage && title == path.back())
                screenshot(stage);
            ASSERT_TRUE(chooseWithKeys(menu, title)) << title.toStdString();
            if (title != path.back()) {
                menu = openedPopup(uiTimeoutMs, menu);
                ASSERT_TRUE(menu) << "no submenu for " << title.toStdString();
            }
        }
        ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, uiTimeoutMs));
    }

    // A click on the first cell, then Ctrl+Down: the last of `rowCount` rows
    // is selected and, once the scroll has glided there, in sight.
    void goToLastRow(int64_t rowCount)
    {
        click(grid().contentView(), cellPoint(0, 0));
        ASSERT_TRUE(processEventsUntil([&] { return grid().selectedRowIndexes() == IndexSet {0}; }, uiTimeoutMs));
        press(&grid(), Qt::Key_Down, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil(
            [&] {
                return grid().selectedRowIndexes() == IndexSet {rowCount - 1}
                    && grid().viewport()->geometry().contains(grid().frameOfCell(0, rowCount - 1).center().toPoint());
            },
            uiTimeoutMs))
            << "the last row is selected and in sight";
    }

    // Ctrl+Up: the first row is selected and, as a person waits for, the
    // top is in sight again.
    void backToFirstRow()
    {
        press(&grid(), Qt::Key_Up, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil(
            [&] {
                return grid().selectedRowIndexes() == IndexSet {0}
                    && grid().viewport()->geometry().contains(grid().frameOfCell(0, 0).center().toPoint());
            },
            uiTimeoutMs))
            << "the first row is selected and in sight";
    }

    void screenshot(const char* stage)
    {
        if (!screenshotsWanted())
            return;
        drainEvents();
        QWidget* shown = window ? static_cast<QWidget*>(window.data()) : QApplication::activeWindow();
        ASSERT_TRUE(shown);
        saveScreenshot(*shown, QStringLiteral("main-road"), stage);
    }

    const int rows = mainRoadRows();
    QTemporaryDir home;
    QString csvPath;
    std::unique_ptr<ComposedApplication> application;
    QTimer unexpectedAlerts;
    QPointer<QMainWindow> window;
    std::shared_ptr<DataFrame> frame;
};

TEST_F(MainRoad, OpenScrollRenameCastSortDeleteEditThenUndoEverything)
{
    // --- Launch: nothing named, so the welcome window shows.
    application->launch({});
    WelcomeWindow* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, uiTimeoutMs));
    welcome->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome, uiTimeoutMs));

    // --- File > Open (Ctrl+O): the dialog takes the typed path and Return.
    const FileDialogAnswer answer(csvPath, uiTimeoutMs, [this] { screenshot("0-open-dialog"); });
    press(welcome, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return answer.typed() && !QApplication::activeModalWidget(); }, uiTimeoutMs))
        << "the Open dialog did not show or did not take the path";

    // --- The project window with the frame's view.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            window = visibleTopLevel<QMainWindow>();
            return window && window->findChild<DataFrameView*>() && window->findChild<TableGrid*>();
        },
        uiTimeoutMs));
    ASSERT_EQ(application->appController().documents().size(), 1u);
    Document* document = application->appController().documents().front();
    ASSERT_EQ(document->frames().size(), 1u);
    frame = document->frames().front();
    window->resize(1400, 860);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));

    // --- The first rows.
    ASSERT_TRUE(settled(nullptr));
    const QStringList originalTitles {"id", "name", "flag", "day", "amount"};
    EXPECT_EQ(columnTitles(), originalTitles);
    EXPECT_EQ(cellText(0, 0), "1");
    EXPECT_EQ(cellText(1, 0), "name1");
    const CastableType originalIdType = table().model().columnTypes()[0];
    EXPECT_NE(originalIdType, CastableType::Double());
    EXPECT_EQ(footer(), expectedFooter(5));
    EXPECT_TRUE(stepsOf(*frame).empty());
    if (rows > 50000) {
        EXPECT_TRUE(footerMarkup().contains(QStringLiteral("<span style=\"color:"))) << "the shown part is grey";
    }
    screenshot("1-first-rows");

    // --- File > Jump to Row (Ctrl+L): a panel over the window takes the number.
    press(&grid(), Qt::Key_L, Qt::ControlModifier);
    JumpToRowPanel* jumpPanel = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (jumpPanel = visibleTopLevel<JumpToRowPanel>()) && jumpPanel->searchField()->hasFocus(); }, uiTimeoutMs))
        << "Ctrl+L opened no Jump to Row panel";
    EXPECT_TRUE(window->frameGeometry().contains(jumpPanel->geometry().center())) << "the panel floats over the window";
    type(jumpPanel->searchField(), QStringLiteral("42"));
    screenshot("1b-jump-to-row");
    press(jumpPanel->searchField(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return grid().selectedRowIndexes() == IndexSet {41}
                && grid().viewport()->geometry().contains(grid().frameOfCell(0, 41).center().toPoint());
        },
        uiTimeoutMs))
        << "row 42 is selected and in sight";
    EXPECT_TRUE(grid().selectedColumnIndexes().isEmpty());
    EXPECT_TRUE(processEventsUntil([] { return !visibleTopLevel<JumpToRowPanel>(); }, uiTimeoutMs)) << "the panel went";
    EXPECT_TRUE(processEventsUntil([&] { return grid().isActiveGrid(); }, uiTimeoutMs)) << "the grid has the keyboard again";
    processEventsFor(400); // the scroll glides
    screenshot("1c-jumped-to-row");
    backToFirstRow();
    processEventsFor(400); // the glide to the top ends before the next gesture

    // --- To the last row: a click on the first cell, then Ctrl+Down.
    const int64_t shown = std::min(rows, 50000);
    goToLastRow(shown);
    EXPECT_EQ(grid().numberOfRows(), shown);
    EXPECT_EQ(cellText(0, shown - 1), QString::number(shown)) << "the last row of the preview reads from its last batch";
    screenshot("2-scrolled-to-end");
    // Back to the first row; a person waits until the top is in sight.
    backToFirstRow();

    std::vector<std::vector<std::string>> stepsBefore;

    // --- Rename "name": double-click its title, type, Return.
    stepsBefore.push_back(stepsOf(*frame));
    std::shared_ptr<ArrowPreviewData> before = frame->state()->arrowPreview;
    doubleClick(grid().columnHeaderView(), headerPoint(1));
    QLineEdit* titleField = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            titleField = grid().columnHeaderView()->findChild<QLineEdit*>();
            return titleField && titleField->isVisible() && titleField->hasFocus();
        },
        uiTimeoutMs))
        << "the title did not open for editing";
    EXPECT_EQ(titleField->text(), "name");
    press(titleField, Qt::Key_A, Qt::ControlModifier);
    type(titleField, QStringLiteral("label"));
    screenshot("3-renaming");
    press(titleField, Qt::Key_Return);
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(columnTitles(), (QStringList {"id", "label", "flag", "day", "amount"}));
    EXPECT_EQ(cellText(1, 0), "name1");
    expectOneStepAppended(stepsBefore.back(), TransformType::renameColumn);
    const std::vector<std::string> renamedSteps = stepsOf(*frame);
    EXPECT_EQ(footer(), expectedFooter(5));
    screenshot("3-renamed");

    // --- Cast "id" to Double through Cast To.
    stepsBefore.push_back(stepsOf(*frame));
    before = frame->state()->arrowPreview;
    chooseInColumnMenu(0, {QStringLiteral("Cast To"), QStringLiteral("Double")}, "4-cast-menu");
    ASSERT_TRUE(settled(before));
    expectOneStepAppended(stepsBefore.back(), TransformType::columnCast);
    EXPECT_EQ(table().model().columnTypes()[0], CastableType::Double());
    EXPECT_EQ(cellText(0, 0), "1.0") << "a double reads as the engine writes it";
    EXPECT_EQ(footer(), expectedFooter(5));
    screenshot("5-cast");

    // --- Sort by "amount", descending.
    stepsBefore.push_back(stepsOf(*frame));
    before = frame->state()->arrowPreview;
    chooseInColumnMenu(4, {QStringLiteral("Sort"), QStringLiteral("Descending")});
    ASSERT_TRUE(settled(before));
    expectOneStepAppended(stepsBefore.back(), TransformType::sort);
    EXPECT_EQ(cellText(0, 0), QString::number(rows) + QStringLiteral(".0")) << "the largest amount first";
    EXPECT_EQ(footer(), expectedFooter(5));
    screenshot("6-sorted");

    // --- Delete "flag": a click selects the column, its menu deletes it.
    stepsBefore.push_back(stepsOf(*frame));
    before = frame->state()->arrowPreview;
    click(grid().columnHeaderView(), headerPoint(2));
    ASSERT_TRUE(processEventsUntil([&] { return grid().selectedColumnIndexes() == IndexSet {2}; }, uiTimeoutMs));
    chooseInColumnMenu(2, {QStringLiteral("Delete")});
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(columnTitles(), (QStringList {"id", "label", "day", "amount"}));
    expectOneStepAppended(stepsBefore.back(), TransformType::deleteColumns);
    EXPECT_EQ(footer(), expectedFooter(4));
    screenshot("7-deleted");

    // --- Type into the first "label" cell: click, Return opens it, type, Return.
    stepsBefore.push_back(stepsOf(*frame));
    before = frame->state()->arrowPreview;
    click(grid().contentView(), cellPoint(1, 0));
    ASSERT_TRUE(processEventsUntil(
        [&] { return grid().selectedColumnIndexes() == IndexSet {1} && grid().selectedRowIndexes() == IndexSet {0}; },
        uiTimeoutMs));
    press(&grid(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return grid().contentView()->editedColumn().has_value(); }, uiTimeoutMs))
        << "Return did not open the cell for typing";
    type(grid().contentView(), QStringLiteral("edited"));
    screenshot("8-typing");
    press(grid().contentView(), Qt::Key_Return);
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(cellText(1, 0), "edited");
    expectOneStepAppended(stepsBefore.back(), TransformType::replaceValues);
    EXPECT_EQ(footer(), expectedFooter(4));
    screenshot("9-edited");

    // --- Undo everything: the first from the Edit menu, the rest with Ctrl+Z.
    // Each undo restores the exact step list before its change.
    QMenuBar* bar = window->menuBar();
    ASSERT_TRUE(bar);
    QAction* editMenu = nullptr;
    for (QAction* action : bar->actions())
        if (menuText(action) == QStringLiteral("Edit"))
            editMenu = action;
    ASSERT_TRUE(editMenu);
    before = frame->state()->arrowPreview;
    click(bar, bar->actionGeometry(editMenu).center());
    QMenu* edit = openedPopup(uiTimeoutMs);
    ASSERT_TRUE(edit) << "the Edit menu did not open";
    QAction* undo = edit->actions().value(0);
    ASSERT_TRUE(undo && undo->isEnabled() && menuText(undo).startsWith(QStringLiteral("Undo")));
    for (const QAction* action : edit->actions()) {
        if (menuText(action) == QStringLiteral("Copy")) {
            EXPECT_TRUE(action->isEnabled()) << "a cell of the focused grid is selected";
        }
    }
    screenshot("10-edit-menu");
    ASSERT_TRUE(chooseWithKeys(edit, undo->text()));
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(stepsOf(*frame), stepsBefore.back());
    EXPECT_EQ(cellText(1, 0), "name1") << "the edit is taken back";
    stepsBefore.pop_back();

    const std::vector<std::function<void()>> afterEachUndo {
        [&] { EXPECT_EQ(columnTitles(), (QStringList {"id", "label", "flag", "day", "amount"})); },
        [&] { EXPECT_EQ(cellText(0, 0), "1.0") << "no longer sorted (still a double)"; },
        [&] { EXPECT_EQ(table().model().columnTypes()[0], originalIdType) << "an integer again"; },
        [&] { EXPECT_EQ(columnTitles(), originalTitles); },
    };
    for (const auto& check : afterEachUndo) {
        before = frame->state()->arrowPreview;
        press(&grid(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(settled(before));
        EXPECT_EQ(stepsOf(*frame), stepsBefore.back());
        stepsBefore.pop_back();
        check();
        EXPECT_EQ(footer(), expectedFooter(int(columnTitles().size())));
    }

    EXPECT_TRUE(stepsOf(*frame).empty());
    EXPECT_EQ(columnTitles(), originalTitles);
    EXPECT_EQ(cellText(0, 0), "1");
    EXPECT_EQ(cellText(1, 0), "name1");
    EXPECT_EQ(cellText(0, shown - 1), QString::number(shown));
    EXPECT_EQ(footer(), expectedFooter(5));
    screenshot("11-undone");

    // --- Redo brings the rename back as it was, id and all; undo again.
    before = frame->state()->arrowPreview;
    press(&grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(stepsOf(*frame), renamedSteps);
    EXPECT_EQ(columnTitles(), (QStringList {"id", "label", "flag", "day", "amount"}));
    before = frame->state()->arrowPreview;
    press(&grid(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(settled(before));
    EXPECT_TRUE(stepsOf(*frame).empty());
    EXPECT_EQ(columnTitles(), originalTitles);

    // --- Every row: the footer's row-limit menu, then the true last row.
    DataFrameFooterView* footerView = window->findChild<DataFrameFooterView*>();
    ASSERT_TRUE(footerView && footerView->rowLimitButton());
    click(footerView->rowLimitButton(), footerView->rowLimitButton()->rect().center());
    QMenu* limits = openedPopup(uiTimeoutMs);
    ASSERT_TRUE(limits) << "the row-limit menu did not open";
    ASSERT_FALSE(limits->actions().isEmpty());
    EXPECT_EQ(menuText(limits->actions().front()), "Record Limit");
    QStringList checked;
    for (const QAction* action : limits->actions())
        if (action->isChecked())
            checked.append(menuText(action));
    EXPECT_EQ(checked, QStringList {"Show 50,000 rows"});
    screenshot("12-row-limit-menu");
    before = frame->state()->arrowPreview;
    ASSERT_TRUE(chooseWithKeys(limits, QStringLiteral("Show 1,000,000 rows")));
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(frame->recordLimit, 1000000);
    EXPECT_EQ(footer(), QStringLiteral("%1 rows, 5 columns").arg(QLocale().toString(rows))
            + (rows > 1000000 ? QStringLiteral(" \u2013 showing 1,000,000 rows") : QString()));
    const int64_t all = std::min(rows, 1000000);
    goToLastRow(all);
    EXPECT_EQ(grid().numberOfRows(), all);
    EXPECT_EQ(cellText(0, all - 1), QString::number(all));
    screenshot("13-last-of-every-row");
}

} // namespace
} // namespace vorn
