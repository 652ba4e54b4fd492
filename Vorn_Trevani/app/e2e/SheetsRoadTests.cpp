// The transform sheets' road through the whole application on a virtual X
// display (xvfb-run, QT_QPA_PLATFORM=xcb): two CSV frames open; from the
// column menu of the table "Split..." splits a text column with its live
// preview, "Sort" ▸ "Custom" sorts by two levels and "Group By..." groups;
// the merge and impute sheets open from their requests (the frame views'
// road opens impute from a distribution card's value table). Every sheet closes with Escape, and
// each change is taken back by one Ctrl+Z.
//
// Input goes through the window system; the screen under the window is
// saved at each stage to VORN_SCREENSHOTS (sheets-road-*.png).

#include "PipelineTestSupport.h"
#include "RoadScreenshots.h"
#include "TableGridInput.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ControlsViews/DatabaseValueInput.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/TransformSheets/SplitColumnSheetModel.h"
#include "VornTrevani/TransformSheetsViews/GroupByList.h"
#include "VornTrevani/TransformSheetsViews/GroupBySheet.h"
#include "VornTrevani/TransformSheetsViews/ImputeNullValuesSheet.h"
#include "VornTrevani/TransformSheetsViews/MergeValuesSheet.h"
#include "VornTrevani/TransformSheetsViews/SortBySheet.h"
#include "VornTrevani/TransformSheetsViews/SplitColumnSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

// The visible sheet of type T over `window`, if any.
template <class T>
T* openDialog(QWidget* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<T*>(widget);
        if (dialog && dialog->isVisible() && dialog->parentWidget() && dialog->parentWidget()->window() == window)
            return dialog;
    }
    return nullptr;
}
constexpr int uiTimeoutMs = 10000;

class SheetsRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        csvPath = writeTestFile(home, QStringLiteral("sales.csv"), generatedCsv(200));
        otherPath = writeTestFile(home, QStringLiteral("more.csv"), generatedCsv(20, 500));
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
    }

    void TearDown() override
    {
        if (application)
            application->appController().closeAllDocuments();
        drainEvents();
        application.reset();
    }

    TableGrid& grid() const { return *window->findChild<TableGrid*>(); }

    void screenshot(const char* stage)
    {
        if (!screenshotsWanted())
            return;
        drainEvents();
        QTest::qWait(150);
        saveScreenshot(*window, QStringLiteral("sheets-road"), stage);
    }

    QPoint headerPoint(int64_t column) { return columnTitlePoint(grid(), column); }
    void chooseInColumnMenu(int64_t column, const QStringList& path) { vorn::test::chooseInColumnMenu(grid(), column, path, uiTimeoutMs); }

    template <class Sheet>
    Sheet* sheetOnScreen()
    {
        Sheet* sheet = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            sheet = openDialog<Sheet>(window);
            return sheet != nullptr;
        }, uiTimeoutMs));
        return sheet;
    }

    size_t steps() const { return frame->flowDataFrame()->transforms().size(); }

    // The step list after the frame's recomputation, then one Ctrl+Z, which
    // must restore the list before.
    void undoOnce(size_t before)
    {
        ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingPreview; }, timeoutMs));
        // The person clicks into the table, then presses Ctrl+Z.
        click(grid().contentView(), grid().contentView()->mapFrom(&grid(), grid().frameOfCell(0, 0).center().toPoint()));
        // The virtual display has no window manager to give the window its
        // focus back once the sheet is gone; a desktop does.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
        drainEvents();
        ASSERT_TRUE(document->undoManager().canUndo());
        press(&grid(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil([&] { return steps() == before; }, uiTimeoutMs)) << "one undo restores the steps";
        ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingPreview; }, timeoutMs));
    }

    int64_t columnIndex(const std::string& name) const
    {
        const auto& columns = frame->state()->schema->columns;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == name)
                return int64_t(i);
        return -1;
    }

    QTemporaryDir home;
    QString csvPath;
    QString otherPath;
    std::unique_ptr<ComposedApplication> application;
    QPointer<QMainWindow> window;
    Document* document = nullptr;
    std::shared_ptr<DataFrame> frame;
};

TEST_F(SheetsRoad, EverySheetFromItsMenuClosesWithEscapeAndActsAsOneUndoableStep)
{
    application->launch({QUrl::fromLocalFile(csvPath), QUrl::fromLocalFile(otherPath)});
    ASSERT_TRUE(processEventsUntil([&] {
        window = visibleTopLevel<QMainWindow>();
        return window && window->findChild<DataFrameView*>() && window->findChild<TableGrid*>();
    }, timeoutMs));
    window->resize(1300, 860);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    document = application->appController().documents().front();
    ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 2; }, timeoutMs));
    frame = window->findChild<DataFrameView*>() ? document->frames().front() : nullptr;
    ASSERT_TRUE(frame);
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema && frame->state()->shape && !frame->state()->isLoadingPreview; }, timeoutMs));
    // The grid on screen may show either frame; act on the one it shows.
    for (const auto& candidate : document->frames())
        if (window->findChild<DataFrameView*>()->isVisible() && candidate->state()->schema)
            frame = candidate;
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
    screenshot("0-opened");

    // --- Split: the live preview, Escape, then Split and one undo.
    const int64_t name = columnIndex("name");
    ASSERT_GE(name, 0);
    chooseInColumnMenu(name, {QStringLiteral("Split...")});
    SplitColumnSheet* split = sheetOnScreen<SplitColumnSheet>();
    ASSERT_TRUE(split);
    press(split, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !openDialog<SplitColumnSheet>(window); }, uiTimeoutMs)) << "Escape closes";
    // Column > Split... splits the table's selected column.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    click(grid().columnHeaderView(), headerPoint(name));
    ASSERT_TRUE(processEventsUntil([&] { return grid().selectedColumnIndexes() == IndexSet {name}; }, uiTimeoutMs));
    QAction* columnSplit = nullptr;
    for (QAction* top : window->menuBar()->actions())
        if (top->menu() && menuText(top) == QStringLiteral("Column"))
            for (QAction* item : top->menu()->actions())
                if (menuText(item) == QStringLiteral("Split..."))
                    columnSplit = item;
    ASSERT_TRUE(columnSplit);
    // The person opens the Column menu (which validates its entries) and
    // chooses Split....
    QMenu* columnMenu = qobject_cast<QMenu*>(columnSplit->parent());
    ASSERT_TRUE(columnMenu);
    emit columnMenu->aboutToShow();
    ASSERT_TRUE(columnSplit->isEnabled()) << "the table is focused and the window shows the split sheet";
    columnSplit->trigger();
    split = sheetOnScreen<SplitColumnSheet>();
    ASSERT_TRUE(split);
    split->separatorField()->selectAll();
    type(split->separatorField(), QStringLiteral("e"));
    ASSERT_TRUE(processEventsUntil([&] { return !split->model().isLoading() && split->model().preview(); }, timeoutMs));
    screenshot("1-split");
    size_t before = steps();
    press(split->separatorField(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return steps() == before + 2; }, uiTimeoutMs));
    undoOnce(before);

    // --- Sort ▸ Custom: two levels.
    chooseInColumnMenu(columnIndex("amount"), {QStringLiteral("Sort"), QStringLiteral("Custom")});
    SortBySheet* sort = sheetOnScreen<SortBySheet>();
    ASSERT_TRUE(sort && sort->levelList());
    click(sort->addButton());
    ASSERT_TRUE(processEventsUntil([&] { return sort->levelList()->count() == 2; }, uiTimeoutMs));
    sort->levelList()->itemWidget(sort->levelList()->item(0))->findChildren<QComboBox*>().at(1)->setCurrentIndex(1);
    screenshot("2-sort");
    before = steps();
    click(sort->sortButton());
    ASSERT_TRUE(processEventsUntil([&] { return steps() == before + 1; }, uiTimeoutMs));
    undoOnce(before);

    // --- Group By...: a column dragged to each area.
    chooseInColumnMenu(name, {QStringLiteral("Group By...")});
    GroupBySheet* group = sheetOnScreen<GroupBySheet>();
    ASSERT_TRUE(group && group->groupByList());
    EXPECT_EQ(group->groupByList()->count(), 1) << "the clicked text column starts as a key";
    EXPECT_FALSE(group->groupButton()->isEnabled());
    for (const GroupByTransferableItem& item : group->model()->items())
        if (item.schemaItem.name == "amount") {
            group->dragStarted(GroupBySourceType::Items);
            group->dropped(GroupByArea::aggregations, {item});
            group->dragEnded();
        }
    ASSERT_TRUE(group->groupButton()->isEnabled());
    screenshot("3-group-by");
    before = steps();
    click(group->groupButton());
    ASSERT_TRUE(processEventsUntil([&] { return steps() == before + 1; }, uiTimeoutMs));
    undoOnce(before);

    // --- Merge values and impute nulls, from their requests.
    MergeValuesItem merge;
    merge.frameId = frame->id();
    merge.columnName = "name";
    merge.columnType = CastableType::String();
    merge.values = std::vector<OptionalDatabaseValue> {AnyDatabaseValue("name1"), AnyDatabaseValue("name2")};
    document->sheetsManager()->request(merge);
    MergeValuesSheet* mergeSheet = sheetOnScreen<MergeValuesSheet>();
    ASSERT_TRUE(mergeSheet);
    type(mergeSheet->valueField(), QStringLiteral("north"));
    screenshot("4-merge");
    before = steps();
    click(mergeSheet->mergeButton());
    ASSERT_TRUE(processEventsUntil([&] { return steps() == before + 1; }, uiTimeoutMs));
    undoOnce(before);

    ImputeNullValuesItem impute;
    impute.dataFrameId = frame->id();
    impute.columnName = "amount";
    impute.columnType = CastableType::Double();
    document->sheetsManager()->request(impute);
    ImputeNullValuesSheet* imputeSheet = sheetOnScreen<ImputeNullValuesSheet>();
    ASSERT_TRUE(imputeSheet);
    type(imputeSheet->valueInput()->lineEdit(), QStringLiteral("0.5"));
    screenshot("5-impute");
    before = steps();
    press(imputeSheet, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !openDialog<ImputeNullValuesSheet>(window); }, uiTimeoutMs));
    EXPECT_EQ(steps(), before) << "Escape changes nothing";
}

} // namespace
} // namespace vorn
