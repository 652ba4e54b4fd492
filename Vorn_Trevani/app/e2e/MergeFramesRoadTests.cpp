// Two frames made one through the whole application, as a person walks it,
// on a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a
// project of two CSV frames; both selected in the sidebar, its context menu
// joins them ("Configure Join", Return) and Ctrl+Z brings both back; the
// same for "Union" ("Configure Union" once the engine's mapping shows);
// a column of one frame copied (Ctrl+C on its header) and pasted (Ctrl+V)
// on a column of the other opens "Configure Incoming Columns", whose "Join"
// brings the column in before the selected one; and the same column dragged
// from the first frame's table and dropped on the second's.
//
// Every gesture is an input event sent to the application's windows (the
// drop: the drag's own payload, delivered to the table as the window system
// delivers a drop); the test reads the frames. At each stage the screen
// under the window is saved to VORN_SCREENSHOTS for a person to look at.

#include "PipelineTestSupport.h"
#include "RoadScreenshots.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/MergeFramesViews/JoinSheet.h"
#include "VornTrevani/MergeFramesViews/UnionSheet.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/Sidebar/ProjectOutlineModel.h"
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"
#include "VornTrevani/SidebarViews/ProjectOutlineView.h"
#include "VornTrevani/SidebarViews/SidebarView.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"

#include <VornCore/Transforms/KeepColumnsTransform.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int computeTimeoutMs = 120000;
constexpr int uiTimeoutMs = 60000;

class MergeFramesRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), "id,city,amount\n1,Oslo,3\n2,Rome,6\n3,Lima,9\n");
        customersPath = writeTestFile(home, QStringLiteral("customers.csv"), "id,name\n1,Ada\n2,Bo\n4,Cy\n");
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
        QObject::connect(&alerts, &QTimer::timeout, [] {
            if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); alert && alert->isVisible()) {
                ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString();
                alert->reject();
            }
        });
        alerts.start(200);
    }

    void TearDown() override
    {
        if (application)
            application->appController().closeAllDocuments();
        drainEvents();
        application.reset();
    }

    Document* document() const
    {
        const auto& documents = application->appController().documents();
        return documents.empty() ? nullptr : documents.front();
    }
    SidebarView* sidebar() const { return window ? window->findChild<SidebarView*>() : nullptr; }
    ProjectOutline& outline() const { return *sidebar()->navigator()->outline(); }
    ProjectOutlineView& outlineView() const { return *sidebar()->navigator()->outlineView(); }
    ProjectNavigationNode* row(const QString& name) const
    {
        for (ProjectNavigationNode* each : outline().displayedNodes())
            if (QString::fromStdString(each->item.base->name()) == name)
                return each;
        return nullptr;
    }
    QPoint rowPoint(const QString& name) const
    {
        const QModelIndex index = outline().model()->indexOf(row(name));
        outlineView().scrollTo(index);
        return outlineView().visualRect(index).center();
    }
    std::shared_ptr<DataFrame> frameNamed(const std::string& name) const
    {
        for (const auto& frame : document()->frames())
            if (frame->name() == name && !frame->isHidden())
                return frame;
        return nullptr;
    }
    template <class Sheet>
    Sheet* shownSheet() const
    {
        Sheet* sheet = nullptr;
        processEventsUntil(
            [&] {
                sheet = qobject_cast<Sheet*>(QApplication::activeModalWidget());
                return sheet && sheet->isVisible();
            },
            uiTimeoutMs);
        return sheet;
    }

    // Both frames selected in the outline, the menu of the first opened and
    // `entry` chosen from it with the keys.
    void chooseFromBothFramesMenu(const QString& entry)
    {
        click(outlineView().viewport(), rowPoint(QStringLiteral("Orders")));
        QTest::mouseClick(windowOf(&outlineView()), Qt::LeftButton, Qt::ControlModifier,
            inWindow(outlineView().viewport(), rowPoint(QStringLiteral("Customers"))));
        ASSERT_TRUE(processEventsUntil([&] { return outline().selectedNodes().size() == 2; }, uiTimeoutMs));
        click(outlineView().viewport(), rowPoint(QStringLiteral("Orders")), Qt::RightButton);
        QMenu* menu = openedPopup(uiTimeoutMs);
        ASSERT_TRUE(menu) << "no context menu";
        screenshot(("menu-" + entry.toLower()).toUtf8().constData());
        ASSERT_TRUE(chooseWithKeys(menu, entry));
    }

    // The frame's table, once its tab shows it.
    TableGrid* gridOf(const std::string& name)
    {
        const auto frame = frameNamed(name);
        if (!frame)
            return nullptr;
        outline().openItem(frame->id());
        TableGrid* grid = nullptr;
        processEventsUntil(
            [&] {
                for (DataFrameTable* table : window->findChildren<DataFrameTable*>())
                    if (table->isVisible() && &table->dataFrame() == frame.get())
                        grid = table->findChild<TableGrid*>();
                return grid && grid->isVisible() && grid->liveColumnCount() > 0;
            },
            computeTimeoutMs);
        return grid;
    }
    // A click on the title of the grid's column `column`: that column alone is selected.
    void clickHeader(TableGrid& grid, int64_t column)
    {
        click(&grid, QPoint(int(grid.rectOfColumn(column).center().x()), 12));
        ASSERT_TRUE(processEventsUntil([&] { return grid.selectedColumnIndexes() == IndexSet{column}; }, uiTimeoutMs));
    }

    std::vector<std::string> keptColumns(const DataFrame& frame) const
    {
        const auto& steps = frame.flowDataFrame()->transforms();
        if (steps.empty() || !steps.front().as<KeepColumnsTransform>())
            return {};
        return steps.front().as<KeepColumnsTransform>()->columns;
    }

    // Edit > Undo, chosen from the menu bar.
    void undo()
    {
        QMenuBar* bar = window->menuBar();
        QAction* editMenu = nullptr;
        for (QAction* action : bar->actions())
            if (menuText(action) == QStringLiteral("Edit"))
                editMenu = action;
        ASSERT_TRUE(editMenu);
        click(bar, bar->actionGeometry(editMenu).center());
        QMenu* edit = openedPopup(uiTimeoutMs);
        ASSERT_TRUE(edit) << "the Edit menu did not open";
        QAction* first = edit->actions().value(0);
        ASSERT_TRUE(first && menuText(first).startsWith(QStringLiteral("Undo"))) << first->text().toStdString();
        ASSERT_TRUE(chooseWithKeys(edit, first->text())) << first->text().toStdString() << " is disabled";
        drainEvents();
    }

    void screenshot(const char* stage)
    {
        if (!screenshotsWanted())
            return;
        drainEvents();
        QWidget* shown = window ? static_cast<QWidget*>(window.data()) : QApplication::activeWindow();
        if (shown)
            saveScreenshot(*shown, QStringLiteral("merge-frames-road"), stage);
    }

    QTemporaryDir home;
    QString ordersPath, customersPath;
    std::unique_ptr<ComposedApplication> application;
    QTimer alerts;
    QPointer<QMainWindow> window;
};

TEST_F(MergeFramesRoad, JoinUnionPasteAndDropOfColumnsThroughTheApplication)
{
    application->launch({});
    bool opened = false;
    application->appController().openDocument(ordersPath, true,
        [&](Document* made, bool, std::optional<OpenFailure> failure) { opened = made && !failure; });
    ASSERT_TRUE(processEventsUntil([&] { return opened; }, uiTimeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return (window = visibleTopLevel<QMainWindow>()) && sidebar(); }, uiTimeoutMs));
    window->resize(1400, 860);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    addLocalFileSources(*document(), {customersPath});
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return document()->frames().size() == 2 && row(QStringLiteral("Orders")) && row(QStringLiteral("Customers"))
                && std::all_of(document()->frames().begin(), document()->frames().end(),
                    [](const auto& frame) { return frame->state()->schema != nullptr && frame->state()->preview; });
        },
        computeTimeoutMs));
    if (document()->layoutManager()->sidebarPane()->isCollapsed()) {
        QToolButton* toggle = nullptr;
        for (QToolButton* button : window->findChildren<QToolButton*>())
            if (button->isVisible() && (button->toolTip() == "Toggle Sidebar" || button->accessibleName() == "Toggle Sidebar"))
                toggle = button;
        ASSERT_TRUE(toggle) << "no Toggle Sidebar button";
        click(toggle);
        ASSERT_TRUE(processEventsUntil([&] { return !document()->layoutManager()->sidebarPane()->isCollapsed(); }, uiTimeoutMs));
        processEventsFor(400);
    }
    ASSERT_TRUE(gridOf("Customers")) << "both frames computed";
    ASSERT_TRUE(gridOf("Orders"));
    screenshot("0-two-frames");

    // --- Join from the sidebar's menu: Orders is frame 1.
    ASSERT_NO_FATAL_FAILURE(chooseFromBothFramesMenu(QStringLiteral("Join")));
    JoinSheet* join = shownSheet<JoinSheet>();
    ASSERT_TRUE(join) << "Configure Join did not show";
    EXPECT_EQ(join->model().name1(), "Orders");
    screenshot("1-join-sheet");
    press(join, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return frameNamed("Join of Orders and Customers") && !frameNamed("Orders"); }, uiTimeoutMs));
    screenshot("2-joined");
    ASSERT_NO_FATAL_FAILURE(undo());
    ASSERT_TRUE(processEventsUntil([&] { return frameNamed("Orders") && frameNamed("Customers") && !frameNamed("Join of Orders and Customers"); },
        uiTimeoutMs));

    // --- Union the same way, once the engine's mapping shows.
    ASSERT_TRUE(processEventsUntil([&] { return row(QStringLiteral("Orders")) && row(QStringLiteral("Customers")); }, uiTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(chooseFromBothFramesMenu(QStringLiteral("Union")));
    UnionSheet* sheet = shownSheet<UnionSheet>();
    ASSERT_TRUE(sheet) << "Configure Union did not show";
    ASSERT_TRUE(processEventsUntil([&] { return sheet->model().isLoaded() && !sheet->model().isBusy(); }, computeTimeoutMs));
    screenshot("3-union-sheet");
    press(sheet, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return frameNamed("Union of Orders and Customers") && !frameNamed("Customers"); }, uiTimeoutMs));
    screenshot("4-unioned");
    ASSERT_NO_FATAL_FAILURE(undo());
    ASSERT_TRUE(processEventsUntil([&] { return frameNamed("Orders") && frameNamed("Customers") && !frameNamed("Union of Orders and Customers"); },
        uiTimeoutMs));

    // --- Copy Orders' "city" and paste it on Customers' "name".
    TableGrid* orders = gridOf("Orders");
    ASSERT_TRUE(orders);
    ASSERT_NO_FATAL_FAILURE(clickHeader(*orders, 1));
    press(orders, Qt::Key_C, Qt::ControlModifier);
    TableGrid* customers = gridOf("Customers");
    ASSERT_TRUE(customers);
    ASSERT_NO_FATAL_FAILURE(clickHeader(*customers, 1));
    press(customers, Qt::Key_V, Qt::ControlModifier);
    JoinSheet* incoming = shownSheet<JoinSheet>();
    ASSERT_TRUE(incoming) << "Configure Incoming Columns did not show";
    EXPECT_EQ(incoming->windowTitle(), "Configure Incoming Columns");
    screenshot("5-incoming-columns-sheet");
    const auto before = frameNamed("Customers");
    press(incoming, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return frameNamed("Customers") != before; }, uiTimeoutMs));
    EXPECT_EQ(keptColumns(*frameNamed("Customers")), (std::vector<std::string>{"id_1", "city", "name"}));
    screenshot("6-pasted");
    ASSERT_NO_FATAL_FAILURE(undo());
    ASSERT_TRUE(processEventsUntil([&] { return frameNamed("Customers") == before; }, uiTimeoutMs));

    // --- Drag "amount" from Orders' table and drop it on Customers' "id".
    orders = gridOf("Orders");
    ASSERT_NO_FATAL_FAILURE(clickHeader(*orders, 2));
    std::unique_ptr<QMimeData> dragged = orders->makeColumnDragPayload();
    ASSERT_TRUE(dragged);
    customers = gridOf("Customers");
    // The drop lands where the window system delivers it: on the table's
    // content, over the left half of "id".
    QWidget* content = customers->contentView();
    const QPointF onId = content->mapFrom(customers, QPoint(int(customers->rectOfColumn(0).left()) + 5, 40));
    QDragEnterEvent enter(onId.toPoint(), Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(content, &enter);
    QDragMoveEvent move(onId.toPoint(), Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(content, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(onId, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(content, &drop);
    JoinSheet* dropped = shownSheet<JoinSheet>();
    ASSERT_TRUE(dropped) << "the drop did not open Configure Incoming Columns";
    screenshot("7-dropped-columns-sheet");
    press(dropped, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return frameNamed("Customers") != before; }, uiTimeoutMs));
    EXPECT_EQ(keptColumns(*frameNamed("Customers")), (std::vector<std::string>{"amount", "id_1", "name"}));
    ASSERT_TRUE(gridOf("Customers"));
    processEventsFor(1500);
    screenshot("8-dropped");
}

} // namespace
} // namespace vorn
