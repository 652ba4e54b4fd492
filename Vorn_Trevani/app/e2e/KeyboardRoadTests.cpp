// The road of a person who keeps the hands on the keyboard, through the
// composed application on a virtual display (xvfb-run,
// QT_QPA_PLATFORM=xcb): a CSV opened with Ctrl+O, a column chosen with the
// arrows and sorted from its menu (Shift+F10 and the entries' letters),
// filtered from its title's filter (Ctrl+Shift+F, Alt+Down, Space, Return, Escape;
// Ctrl+Shift+Return applies the results), grouped from Frame › Group By...
// (Alt+R and the entry's letter, the sheet's lists taken with Return and
// Shift+Return, the aggregate's picker reached with Tab), exported
// (Ctrl+Shift+E), every pane of the settings walked (the pane list's
// arrows, Ctrl+Tab) — and on the way the windows and panes Escape closes:
// the filter window, the insert-column pane, the settings window.
//
// After the launch every gesture is a key press sent to the window that
// has the keyboard, as the window system delivers it; the road reads the
// frame's steps and what is on screen. The screen is kept at each stage.

#include "PipelineTestSupport.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Document/DocumentWindow.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/ExportViews/ExportFileDialog.h"
#include "VornTrevani/ExportViews/ExportSheet.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FiltersViews/ValueCheckboxListView.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TabsViews/EditorTabView.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/TransformSheetsViews/GroupByList.h"
#include "VornTrevani/TransformSheetsViews/GroupBySheet.h"
#include "VornTrevani/TransformSheets/GroupBySheetModel.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/GroupByTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QToolBar>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 60000;

class KeyboardRoad : public RoadFixture {
protected:
    KeyboardRoad()
        : RoadFixture(QStringLiteral("keyboard-road"))
    {
    }

    void setUpBeforeApplication() override
    {
        QString csv = QStringLiteral("id,city,amount,qty\n");
        const QStringList cities{QStringLiteral("Paris"), QStringLiteral("Oslo"), QStringLiteral("Lima")};
        for (int i = 0; i < 90; ++i)
            csv += QStringLiteral("%1,%2,%3,%4\n").arg(i).arg(cities[i % 3]).arg(i * 1.5).arg(i % 7);
        csvPath = writeTestFile(home, QStringLiteral("orders.csv"), csv.toUtf8());
    }

    void screenshot(const char* stage, QWidget* over = nullptr)
    {
        RoadFixture::screenshot(over ? over : static_cast<QWidget*>(window.data()), stage, window);
    }

    TableGrid& grid() const { return *visibleChild<TableGrid>(window); }
    QWidget* keyboard() const { return QApplication::focusWidget(); }
    // The key goes where the keyboard is, as the window system sends it.
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = keyboard() ? keyboard() : QApplication::activeWindow();
        ASSERT_TRUE(target) << "no window has the keyboard";
        press(target, pressed, modifiers);
    }
    // Tab until `wanted` has the keyboard (a person reads the focus ring).
    bool tabTo(QWidget* wanted, Qt::KeyboardModifiers modifiers = {})
    {
        for (int step = 0; step < 40 && keyboard() != wanted; ++step)
            press(keyboard() ? keyboard() : wanted->window(), Qt::Key_Tab, modifiers);
        return keyboard() == wanted;
    }
    // A key pressed on the display itself (xdotool), as the window system
    // delivers it: the Menu key comes with its context-menu event.
    void keyOnDisplay(const QString& keys)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0) << keys.toStdString();
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(10);
        }
    }
    bool settled()
    {
        return processEventsUntil([&] { return frame->state()->shape.has_value() && !frame->state()->isLoadingPreview; }, timeoutMs)
            && (drainEvents(), true);
    }
    // Back in the project window with the grid's keyboard, as a person finds
    // it when a sheet or panel closes (without a window manager the window
    // is given the activation the window manager would give it).
    void backInTheWindow()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return keyboard() && (keyboard() == &grid() || grid().isAncestorOf(keyboard())); }, timeoutMs))
            << "the grid has the keyboard again";
    }
    // In the menu a key opened, each title's letter in turn: an entry's
    // chooses it, a submenu's opens it. `stage` keeps the screen with the
    // first menu open.
    void chooseByLetters(const QStringList& path, const char* stage)
    {
        QMenu* menu = openedPopup(timeoutMs);
        ASSERT_TRUE(menu) << "no menu opened";
        screenshot(stage, menu);
        ASSERT_EQ(entriesWithoutTheirOwnLetter(*menu), QStringList());
        for (const QString& title : path) {
            QAction* entry = nullptr;
            for (QAction* candidate : menu->actions())
                if (menuText(candidate) == title)
                    entry = candidate;
            ASSERT_TRUE(entry && entry->isEnabled()) << title.toStdString();
            press(menu, Qt::Key(acceleratorLetter(entry->text()).toUpper().unicode()));
            if (title != path.back()) {
                menu = openedPopup(timeoutMs, menu);
                ASSERT_TRUE(menu) << "no submenu for " << title.toStdString();
            }
        }
        ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, timeoutMs));
    }
    template <typename Step>
    const Step* lastStep() const
    {
        const auto& steps = frame->flowDataFrame()->transforms();
        return steps.empty() ? nullptr : steps.back().as<Step>();
    }

    QString csvPath;
    QPointer<QMainWindow> window;
    Document* document = nullptr;
    std::shared_ptr<DataFrame> frame;
};

TEST_F(KeyboardRoad, ImportSortFilterGroupAndExportWithTheKeysAlone)
{
    application->launch({});
    WelcomeWindow* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, timeoutMs));
    welcome->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome, timeoutMs));

    // --- Import: Ctrl+O, the path typed into the dialog, Return.
    const FileDialogAnswer answer(csvPath, timeoutMs);
    press(welcome, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return answer.typed() && !QApplication::activeModalWidget(); }, timeoutMs));
    ASSERT_TRUE(processEventsUntil(
        [&] { return (window = visibleTopLevel<QMainWindow>()) && visibleChild<TableGrid>(window); }, timeoutMs));
    document = application->appController().documents().front();
    frame = document->frames().front();
    window->resize(1400, 860);
    backInTheWindow();
    ASSERT_TRUE(settled());
    screenshot("1-opened");

    // --- The column "city" by the arrows: the first cell, one to the right,
    // up onto its title.
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    ASSERT_EQ(grid().selectedColumnIndexes(), IndexSet{1});
    ASSERT_TRUE(grid().selectedRowIndexes().isEmpty()) << "the whole column";

    // --- Sort from the column's menu: Shift+F10 opens it under the title,
    // the letters of Sort and Ascending choose.
    key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NO_FATAL_FAILURE(chooseByLetters({QStringLiteral("Sort"), QStringLiteral("Ascending")}, "2-column-menu"));
    ASSERT_TRUE(processEventsUntil([&] { return lastStep<SortTransform>() != nullptr; }, timeoutMs)) << "the menu sorted";
    EXPECT_EQ(lastStep<SortTransform>()->descriptors.front().column, "city");
    backInTheWindow();
    ASSERT_TRUE(settled());
    // The Edit menu names the step, with a letter on every entry as it shows.
    const QString heldBy = keyboard() ? QString::fromLatin1(keyboard()->metaObject()->className()) : QString();
    key(Qt::Key_E, Qt::AltModifier);
    if (QMenu* edit = openedPopup(timeoutMs)) {
        EXPECT_TRUE(menuText(edit->actions().front()).startsWith(QStringLiteral("Undo "))) << menuText(edit->actions().front()).toStdString()
            << " " << heldBy.toStdString() << " " << document->observableUndoManager()->undoActionName().toStdString();
        EXPECT_EQ(shownEntriesWithoutTheirOwnLetter(*edit), QStringList());
        // Escape shuts the menu, a second one leaves the menu bar.
        press(edit, Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, timeoutMs));
        if (qobject_cast<QMenuBar*>(keyboard()))
            key(Qt::Key_Escape);
    } else {
        ADD_FAILURE() << "Alt+E opened no menu";
    }
    backInTheWindow();

    // --- Filter: Frame › Show Filters (Ctrl+Shift+F) gives the titles their
    // filter buttons; Alt+Down opens the selected column's filter; Space on
    // "(Select all)" unticks every value, Down and Space tick the first,
    // Return applies, Escape closes the window.
    ASSERT_EQ(grid().selectedColumnIndexes(), IndexSet{1});
    key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return frame->showFilters; }, timeoutMs)) << "Ctrl+Shift+F shows the filters";
    key(Qt::Key_Down, Qt::AltModifier);
    FilterPanelMainView* filter = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (shown->isVisible() && shown != window)
                    if (auto* panel = shown->findChild<FilterPanelMainView*>())
                        filter = panel;
            return filter && keyboard() && filter->window()->isAncestorOf(keyboard());
        },
        timeoutMs))
        << "Alt+Down opened no filter window with the keyboard";
    auto* values = dynamic_cast<ValueCheckboxListView*>(filter->currentFilterView());
    ASSERT_TRUE(values);
    ASSERT_TRUE(processEventsUntil([&] { return values->listView()->model()->rowCount() > 1; }, timeoutMs));
    ASSERT_TRUE(tabTo(values->listView())) << "Tab reaches the value list";
    key(Qt::Key_Home);
    key(Qt::Key_Space);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    const QString kept = values->listView()->currentIndex().data().toString();
    screenshot("3-filter", filter->window());
    key(Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return !frame->filters().empty(); }, timeoutMs)) << "Return applied the filter";
    EXPECT_EQ(frame->filters().front().column, "city");
    EXPECT_EQ(frame->filters().front().comparisonOperator, ComparisonOperator::IS_IN);
    ASSERT_EQ(frame->filters().front().values.size(), 1u);
    EXPECT_EQ(frame->filters().front().values.front()->toString(CastableTypeId::String), kept.toStdString());
    const QPointer<QWidget> filterWindow = filter->window();
    EXPECT_EQ(escapeLeavesOpen(filterWindow), QString()) << "Escape closes the filter window";
    backInTheWindow();
    ASSERT_TRUE(settled());
    screenshot("4-filtered");
    // The preview becomes a step with its Apply's key, from the rows (the
    // grid keeps Tab to itself).
    ASSERT_TRUE(visibleChild<PreviewResultsBar>(window)->applyButton()->isVisible());
    key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return lastStep<FilterTransform>() != nullptr; }, timeoutMs))
        << "Ctrl+Shift+Return applied the filter results";
    EXPECT_TRUE(frame->filters().empty());
    ASSERT_TRUE(settled());

    // --- Insert Column (Ctrl+I) opens its pane; Escape closes it.
    key(Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->customColumnIndex.has_value(); }, timeoutMs));
    screenshot("5-insert-column");
    key(Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->customColumnIndex.has_value(); }, timeoutMs))
        << "Escape closes the insert-column pane";
    backInTheWindow();

    // --- Group By from the Frame menu: Alt+R and the entry's letter; in the
    // sheet Return puts the current column in Group By, Shift+Return the
    // next one in Aggregations, and Space on Group makes the step.
    key(Qt::Key_R, Qt::AltModifier);
    ASSERT_NO_FATAL_FAILURE(chooseByLetters({QStringLiteral("Group By...")}, "6-frame-menu"));
    GroupBySheet* group = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (group = visibleChild<GroupBySheet>(window)) != nullptr; }, timeoutMs));
    GroupByList& columns = *group->columnList();
    ASSERT_TRUE(tabTo(&columns)) << "Tab reaches the column list";
    key(Qt::Key_Home);
    key(Qt::Key_Down);
    ASSERT_EQ(columns.currentItem()->text(), "city");
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    ASSERT_EQ(columns.currentItem()->text(), "amount");
    key(Qt::Key_Return, Qt::ShiftModifier);
    const auto names = [](const GroupByList& list) {
        std::vector<std::string> out;
        for (const GroupByTransferableItem& entry : list.entries())
            out.push_back(entry.schemaItem.name);
        return out;
    };
    EXPECT_EQ(names(*group->groupByList()), std::vector<std::string>{"city"}) << "Return took city";
    ASSERT_FALSE(group->aggregationList()->entries().empty());
    EXPECT_EQ(names(*group->aggregationList()).back(), "amount") << "Shift+Return took amount";
    ASSERT_TRUE(group->groupButton()->isEnabled());
    EXPECT_EQ(tabChainFaults(group), QStringList()) << "every control of the sheet, in reading order";
    // The aggregate chosen by keys: Tab on to the picker of amount's row, Down.
    QComboBox* picker = nullptr;
    for (QComboBox* each : group->aggregationList()->findChildren<QComboBox*>())
        if (each->accessibleName() == QStringLiteral("Aggregation of amount"))
            picker = each;
    ASSERT_TRUE(picker);
    ASSERT_TRUE(tabTo(picker)) << "Tab reaches the aggregation's picker";
    key(Qt::Key_Down);
    const std::string aggregate = picker->currentText().toStdString();
    EXPECT_NE(aggregate, "Average");
    screenshot("7-group-by", group);
    ASSERT_TRUE(tabTo(group->groupButton())) << "Tab reaches Group";
    key(Qt::Key_Space);
    ASSERT_TRUE(processEventsUntil([&] { return lastStep<GroupByTransform>() != nullptr; }, timeoutMs)) << "Group made the step";
    EXPECT_EQ(lastStep<GroupByTransform>()->groupingColumns, std::vector<std::string>{"city"});
    const auto& aggregates = lastStep<GroupByTransform>()->groupingAggregates;
    const auto amount = std::find_if(aggregates.begin(), aggregates.end(), [](const auto& item) { return item.column == "amount"; });
    ASSERT_NE(amount, aggregates.end());
    // The picker names an aggregation by its identifier ("GeoAverage").
    EXPECT_EQ(GroupBySheetModel::aggregationIdentifier(amount->aggregation).toStdString(), aggregate)
        << "the aggregate chosen by keys";
    backInTheWindow();
    ASSERT_TRUE(settled());
    screenshot("8-grouped");

    // --- Export (Ctrl+Shift+E): Return on "Local File", the name typed over
    // the proposed one, Return writes the file.
    key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ExportSheet* exporting = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (exporting = visibleChild<ExportSheet>(window)) && keyboard() && exporting->isAncestorOf(keyboard()); }, timeoutMs));
    screenshot("9-export-sheet", exporting);
    key(Qt::Key_Return);
    ExportFileDialog* saving = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (saving = exporting->fileDialog()) && saving->isVisible() && keyboard() && saving->isAncestorOf(keyboard()); }, timeoutMs));
    // In the format the dialog proposes (Parquet at first).
    const QString written = home.filePath(QStringLiteral("grouped.parquet"));
    key(Qt::Key_A, Qt::ControlModifier);
    type(keyboard(), home.filePath(QStringLiteral("grouped")));
    screenshot("10-export-dialog", saving);
    const QPointer<ExportSheet> guard = exporting;
    ASSERT_TRUE(processEventsUntil([&] {
        if (guard && guard->fileDialog() && guard->fileDialog()->isVisible() && keyboard())
            key(Qt::Key_Return); // the first Return may only take a completion
        return !guard || !guard->isVisible();
    }, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return QFile::exists(written); }, timeoutMs)) << written.toStdString();
    backInTheWindow();

    // --- Settings (Ctrl+,) opens its window; Escape closes it.
    key(Qt::Key_Comma, Qt::ControlModifier);
    SettingsWindow* settings = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (settings = visibleTopLevel<SettingsWindow>()) != nullptr; }, timeoutMs));
    settings->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, timeoutMs));
    screenshot("11-settings", settings);
    // Every pane by keys: Tab onto the pane list, the arrows to the next
    // pane, every control of each in the Tab chain; Ctrl+Tab from a pane.
    QWidget* generalButton = settings->toolBar()->widgetForAction(settings->toolBar()->actions().front());
    ASSERT_TRUE(tabTo(generalButton)) << "Tab reaches the pane list";
    for (int pane = 0; pane < 4; ++pane) {
        EXPECT_EQ(tabChainFaults(settings), QStringList()) << "pane " << pane;
        if (pane < 3)
            key(Qt::Key_Right);
    }
    EXPECT_EQ(settings->currentPane(), SettingsWindow::Pane::intelligence);
    screenshot("11-settings-intelligence", settings);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(settings->currentPane(), SettingsWindow::Pane::general) << "Ctrl+Tab goes round to General";
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(settings->currentPane(), SettingsWindow::Pane::externalAccounts);
    screenshot("11-settings-accounts", settings);
    EXPECT_EQ(escapeLeavesOpen(settings), QString()) << "Escape closes the settings window";
    backInTheWindow();

    // The window walked as a person reads it and keys it.
    EXPECT_EQ(shortcutsBoundTwice(window), QStringList());
    EXPECT_EQ(shortcutsTheDesktopKeeps(window), QStringList());
    EXPECT_EQ(entriesWithoutTheirOwnLetter(*window->menuBar()), QStringList());
    screenshot("12-done");
}

// The same person on a new project: Ctrl+O from the untouched empty
// project fills its window; the distributions by keys (the focused card
// drawn so, the Menu key and Shift+F10 on the display opening its menu
// beside it, the keyboard back in the strip and then in the grid); the
// canvas's Menu key opening the selected frame's menu; Shift+F10 in the
// sidebar's outline (View › Document Navigator gives it the keyboard) and
// on the selected tab, which Tab reaches.
TEST_F(KeyboardRoad, AnEmptyProjectTheDistributionsAndTheCanvasByKeys)
{
    application->launch({});
    WelcomeWindow* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, timeoutMs));
    welcome->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome, timeoutMs));

    // --- File › New Project (Ctrl+Shift+N), then Ctrl+O from it.
    press(welcome, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // The new project's own window (an earlier road's may linger a moment).
    ASSERT_TRUE(processEventsUntil([&] {
        const auto documents = application->appController().documents();
        document = documents.size() == 1 ? documents.front() : nullptr;
        window = document && document->window() ? qobject_cast<QMainWindow*>(document->window()->windowWidget()) : nullptr;
        return window && window->isVisible();
    }, timeoutMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    const FileDialogAnswer answer(csvPath, timeoutMs);
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return answer.typed() && !QApplication::activeModalWidget(); }, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return !document->frames().empty() && visibleChild<TableGrid>(window); }, timeoutMs))
        << "the file's frame joined the empty project, in its window (" << document->frames().size() << " frames, "
        << application->appController().documents().size() << " projects)";
    EXPECT_EQ(application->appController().documents().size(), 1u) << "no second window hides the first";
    int shownWindows = 0;
    for (QWidget* shown : QApplication::topLevelWidgets())
        shownWindows += qobject_cast<QMainWindow*>(shown) && shown->isVisible() ? 1 : 0;
    EXPECT_EQ(shownWindows, 1);
    frame = document->frames().front();
    backInTheWindow();
    ASSERT_TRUE(settled());
    screenshot("20-empty-project-filled");

    // --- The distributions (Ctrl+Shift+1) take the keyboard with a card.
    key(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    DataFrameDistributions* strip = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        strip = visibleChild<DataFrameDistributions>(window);
        return strip && keyboard() && strip->isAncestorOf(keyboard());
    }, timeoutMs)) << "the distributions have the keyboard";
    DistributionColumnItem* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (DistributionColumnItem* each : strip->findChildren<DistributionColumnItem*>())
            if (each->isVisible() && each->hasKeyboardFocus())
                card = each;
        return card != nullptr;
    }, timeoutMs)) << "the focused card is drawn focused";
    QWidget* stripKeyboard = keyboard();
    screenshot("21-distributions-focus");
    const auto opensTheCardsMenu = [&](const QString& keys, const char* stage) {
        keyOnDisplay(keys);
        QMenu* menu = openedPopup(timeoutMs);
        ASSERT_TRUE(menu) << keys.toStdString() << " opened no menu";
        EXPECT_EQ(menuText(menu->menuAction()), QStringLiteral("Distribution column")) << keys.toStdString();
        const QRect cardOnScreen(card->mapToGlobal(QPoint(0, 0)), card->size());
        EXPECT_TRUE(cardOnScreen.adjusted(-12, -12, 12, 80).contains(menu->pos()))
            << keys.toStdString() << ": the menu opens beside the card";
        screenshot(stage, menu);
        press(menu, Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, timeoutMs));
        EXPECT_TRUE(processEventsUntil([&] { return keyboard() == stripKeyboard; }, timeoutMs)) << "the keyboard comes back";
    };
    ASSERT_NO_FATAL_FAILURE(opensTheCardsMenu(QStringLiteral("Menu"), "22-card-menu-key"));
    ASSERT_NO_FATAL_FAILURE(opensTheCardsMenu(QStringLiteral("shift+F10"), "23-card-shift-f10"));

    // --- Back to the rows (Ctrl+Shift+1): the grid has the keyboard.
    key(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return keyboard() && (keyboard() == &grid() || grid().isAncestorOf(keyboard())); }, timeoutMs))
        << "back in the grid, the grid has the keyboard";

    // --- The canvas (View › Open in Canvas, Ctrl+B): the Menu key opens
    // the selected frame's menu, not the background's.
    key(Qt::Key_B, Qt::ControlModifier);
    CanvasView* canvas = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (canvas = visibleChild<CanvasView>(window)) != nullptr; }, timeoutMs));
    EXPECT_TRUE(processEventsUntil([&] { return keyboard() && (keyboard() == canvas || canvas->isAncestorOf(keyboard())); }, timeoutMs))
        << "the canvas has the keyboard";
    EXPECT_EQ(document->selectionManager().selectedItemIds(), std::set<Uuid>{frame->id()}) << "the frame stays selected";
    keyOnDisplay(QStringLiteral("Menu"));
    QMenu* menu = openedPopup(timeoutMs);
    ASSERT_TRUE(menu) << "the Menu key opened no menu on the canvas";
    QStringList entries;
    for (const QAction* entry : menu->actions())
        entries << menuText(entry);
    EXPECT_FALSE(entries.contains(QStringLiteral("New Source"))) << entries.join(QStringLiteral(", ")).toStdString();
    const CanvasElementItem* element = canvas->element(frame->id());
    ASSERT_TRUE(element);
    const QRect elementOnScreen = canvas->mapFromScene(element->sceneBoundingRect()).boundingRect() & canvas->viewport()->rect();
    EXPECT_TRUE(QRect(canvas->viewport()->mapToGlobal(elementOnScreen.topLeft()), elementOnScreen.size()).adjusted(-4, -4, 4, 4).contains(menu->pos()))
        << "the menu opens on the selected frame";
    screenshot("26-canvas-frame-menu", menu);
    press(menu, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, timeoutMs));
    // --- Back in the frame's tab (View › Open in Tab, Ctrl+T).
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return visibleChild<TableGrid>(window) != nullptr; }, timeoutMs));

    // --- The sidebar's outline (View › Document Navigator, Ctrl+1):
    // Shift+F10 opens the current row's menu.
    key(Qt::Key_1, Qt::ControlModifier);
    QAbstractItemView* outline = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (outline = qobject_cast<QAbstractItemView*>(keyboard())) != nullptr; }, timeoutMs))
        << "the outline has the keyboard";
    if (!outline->currentIndex().isValid())
        key(Qt::Key_Down);
    keyOnDisplay(QStringLiteral("shift+F10"));
    QMenu* rowMenu = openedPopup(timeoutMs);
    ASSERT_TRUE(rowMenu) << "Shift+F10 opened no menu in the outline";
    screenshot("23-outline-menu", rowMenu);
    press(rowMenu, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, timeoutMs));

    // --- The tab strip: Tab from the outline reaches the selected tab (the
    // grid keeps Tab to itself), Shift+F10 opens its menu.
    EditorTabView* tab = nullptr;
    for (EditorTabView* each : window->findChildren<EditorTabView*>())
        if (each->isVisible() && each->isSelected())
            tab = each;
    ASSERT_TRUE(tab);
    ASSERT_TRUE(tabTo(tab)) << "Tab reaches the selected tab";
    screenshot("24-tab-focus");
    // The tab's menu runs its own loop: it is read and closed from a timer.
    QPoint tabMenuAt;
    QStringList tabMenuLetters{QStringLiteral("no menu")};
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown || !shown->isVisible())
            return;
        reader.stop();
        tabMenuAt = shown->pos();
        tabMenuLetters = entriesWithoutTheirOwnLetter(*shown);
        screenshot("25-tab-menu", shown);
        press(shown, Qt::Key_Escape);
    });
    reader.start(50);
    keyOnDisplay(QStringLiteral("shift+F10"));
    ASSERT_TRUE(processEventsUntil([&] { return !reader.isActive(); }, timeoutMs)) << "Shift+F10 opened no menu on the tab";
    ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, timeoutMs));
    EXPECT_LE((tabMenuAt - tab->mapToGlobal(QPoint(0, tab->height()))).manhattanLength(), 24) << "under the tab";
    EXPECT_EQ(tabMenuLetters, QStringList());
    EXPECT_EQ(keyboard(), tab) << "the keyboard comes back to the tab";

    EXPECT_EQ(entriesWithoutTheirOwnLetter(*window->menuBar()), QStringList());
}

} // namespace
} // namespace vorn
