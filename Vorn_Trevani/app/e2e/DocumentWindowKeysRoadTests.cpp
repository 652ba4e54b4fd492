// The sweep of the project window's keys through the composed application
// on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb): a project of two
// CSV frames, one table of every entry of the menu bar and of the views'
// own keys, each tried by its key and by its entry (Alt and the letters),
// and the window's Tab chain walked as a person reads the focus from the
// screen. See KeyboardSweep.h for how a row and a walk are read.

#include "FakeBrowser.h"
#include "PrivateKeyring.h"
#include "KeyboardSweep.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Document/DocumentWindow.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"
#include "VornTrevani/DictionaryViews/AdvisoryCenterView.h"
#include "VornTrevani/Dictionary/AdvisoryListModel.h"
#include "VornTrevani/ImportViews/SourceImportCollectionView.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/LightningFilterViews/LightningFilterPanel.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/InspectorViews/ColumnInfoSectionList.h"
#include "VornTrevani/ImportViews/SourceImportSheet.h"
#include "VornTrevani/Import/SourcePicker.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceInputItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/SearchViews/GoToColumnPanel.h"
#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/Shell/FrameMenuCommands.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridFindBar.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/TabsViews/EditorTabView.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornEditor/Views/AutocompletePanel.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QProgressBar>
#include <QUrl>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

// A ceiling in milliseconds, not a pause: a wait given this value polls its condition and goes on
// as soon as it holds. It serves the slow work, such as loading frames, opening a project again or
// undoing steps, while many of the waits for focus or for a panel use the shorter 5000 or 10000.
constexpr int timeoutMs = 60000;

// The display the program started on (the keyring's set-up unsets DISPLAY).
const QByteArray displayAtStart = qgetenv("DISPLAY");
// The keyring of the program's own, up before the first test.
[[maybe_unused]] const bool keyringRegistered = (test::PrivateKeyring::shared(), true);

// Holds one running application with its project, and the helpers that put the window into a known
// state. A row of the key table starts with a helper such as ordersTab() or onTheCanvas(), and its
// clean-up usually ends in ordersTab() again, so that rows can follow one another in the same
// window. The checks built on these helpers return an empty QString for success and a sentence
// saying what was seen instead for failure.
class DocumentWindowKeys : public RoadFixture {
protected:
    // The name goes to the base fixture and sets this suite's runs apart from those of other
    // fixtures built on it.
    DocumentWindowKeys()
        : RoadFixture(QStringLiteral("document-keys"))
    {
    }

    // Runs before the application exists. The endpoint's address and its keyring entry have to be
    // in place by then, and both test files have to be on disk for openProject() to load. The
    // ASSERTs here leave just this method when they fail.
    void setUpBeforeApplication() override
    {
        // Sixty rows under four columns, so the column positions used throughout are 0 id, 1 city,
        // 2 amount and 3 qty. The city repeats every three rows: "Lima" stands in rows 2, 5, 8 and
        // so on to 59, which gives the find rows twenty matches to move between. Row 4, for
        // example, reads 4,Oslo,6,4.
        QString orders = QStringLiteral("id,city,amount,qty\n");
        const QStringList cities{QStringLiteral("Paris"), QStringLiteral("Oslo"), QStringLiteral("Lima")};
        for (int i = 0; i < 60; ++i)
            orders += QStringLiteral("%1,%2,%3,%4\n").arg(i).arg(cities[i % 3]).arg(i * 1.5).arg(i % 7);
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), orders.toUtf8());
        // A second frame with an "id" column of its own. It gives Union and Join the two frames
        // they need, and it is the tab that the closing, switching and Open Quickly rows open and
        // close.
        customersPath = writeTestFile(home, QStringLiteral("customers.csv"), QByteArray("id,name\n1,Ann\n2,Bo\n3,Cy\n"));
        // A Cloud endpoint that takes every request and never answers, its
        // token in the program's keyring: with intelligence on, Lightning
        // Filter is enabled and a run waits for the model as long as a row needs.
        ASSERT_TRUE(silentEndpoint.listen(QHostAddress::LocalHost));
        // One newConnection signal may stand for several waiting sockets, so the loop takes them
        // until none is pending. Nothing reads from a socket or writes to it, which is what leaves
        // a request without an answer. The sockets are children of the server and go with it; the
        // list merely points at them.
        QObject::connect(&silentEndpoint, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* held = silentEndpoint.nextPendingConnection())
                heldRequests.push_back(held);
        });
        // The port is known once listen() has succeeded, because the system picks a free one, so
        // this line has to follow the listen above. The path is the one the program adds its
        // requests to.
        setVariable(intelligenceBaseURLKey, QStringLiteral("http://127.0.0.1:%1/v1/intelligence").arg(silentEndpoint.serverPort()));
        SecretServiceKeyring keyring;
        ASSERT_EQ(keyring.write({intelligenceKeyringService, "127.0.0.1", KeyringPlace::current}, "Keys table", "keys-token"), "");
        // Web pages open in a browser of the test's own.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "openUrl");
    }

    // The URL handler is registered for the whole process and points at the fixture's own browser
    // member. Left in place, it would lead the next https page to an object that has been
    // destroyed with this fixture.
    void tearDownAfterApplication() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    // The project of the two files in its window, the orders' grid with the keyboard.
    void openProject()
    {
        // An ASSERT inside a helper ends that helper and not its caller, so each helper call is
        // wrapped: a failed launch stops here instead of going on with a null document or window.
        // The same holds for the tests, which wrap their call of openProject().
        ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
        ASSERT_NO_FATAL_FAILURE(waitForFrame(*document, "Orders"));
        addLocalFileSources(*document, {customersPath});
        // The second file is added to a project that is already open and arrives later, so the
        // count of frames is waited for. Later rows lean on this number too: two frames is the
        // state that Edit › Duplicate is undone to and that retake() waits for.
        ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 2; }, timeoutMs));
        // Looked up by name once both frames are there, since the order of frames() says nothing
        // about which file came first.
        orders = frameNamed(*document, "Orders");
        ASSERT_TRUE(processEventsUntil([&] { return visibleChild<TableGrid>(window) != nullptr; }, timeoutMs));
        ASSERT_NO_FATAL_FAILURE(activate(window));
        // A grid can be on screen before its data is. Waiting for the shape and for the end of the
        // preview means that later code can read the schema of the state, which hasColumn() and
        // columnIndex() dereference without a test.
        ASSERT_TRUE(processEventsUntil(
            [&] { return orders->state()->shape.has_value() && !orders->state()->isLoadingPreview; }, timeoutMs));
        drainEvents();
    }

    // Hides the base class's method of the same name, hence the qualified call inside;
    // unqualified, it would call itself. Without `over` the picture is of the project window, and
    // the window is handed on in either case.
    void screenshot(const char* stage, QWidget* over = nullptr)
    {
        RoadFixture::screenshot(over ? over : static_cast<QWidget*>(window.data()), stage, window);
    }

    // findChildren also returns tabs that are hidden, so visibility is tested along with
    // selection. The result is null while no tab is selected, as on the canvas, and the caller has
    // to test for that.
    EditorTabView* selectedTab() const
    {
        for (EditorTabView* each : window->findChildren<EditorTabView*>())
            if (each->isVisible() && each->isSelected())
                return each;
        return nullptr;
    }

    // Looked up through the current document on each call and not kept, because closing or
    // reverting the project replaces the document and its tab manager with it.
    DocumentTabBarManager& tabs() const { return *tabBarManager(*document); }
    std::shared_ptr<DataFrame> customers() const { return frameNamed(*document, "Customers"); }
    // Whichever grid is visible at the moment of the call. It is null on the canvas or on a tab
    // without a grid, and a pointer kept from an earlier call may belong to another tab, so the
    // rows call it afresh each time.
    TableGrid* grid() const { return visibleChild<TableGrid>(window); }
    // The number of steps on Orders is the measure for many rows: 0 is the state they start from,
    // and makeAStep() waits for it to go up by one.
    size_t steps() const { return orders->flowDataFrame()->transforms().size(); }
    template <typename Step>
    const Step* lastStep() const
    {
        // Bound by reference, so that back() reads the frame's own list. With no step the result
        // is null and back() is not reached, since back() on an empty list is undefined; the rows
        // test the pointer before they read its fields.
        const auto& all = orders->flowDataFrame()->transforms();
        return all.empty() ? nullptr : all.back().as<Step>();
    }
    // Null means that the frame has no open tab, and several rows use it as exactly that test. A
    // null result must not be passed on to setSelectedTab() by accident: selecting no tab is how
    // onTheCanvas() brings up the canvas.
    DocumentTabBarItemPtr tabOf(const Uuid& id) const
    {
        for (const DocumentTabBarItemPtr& each : tabs().tabs())
            if (each->id() == id)
                return each;
        return nullptr;
    }

    // The find bar open on "Lima" in the Orders tab, its first match chosen
    // (kept in findFrom).
    void findOnLima()
    {
        // ordersTab() also clears the chosen rows. That matters for the wait further down: once it
        // has run, a chosen row can come from the search and not from an earlier row of the table.
        ordersTab();
        pressKeys(QKeySequence(Qt::CTRL | Qt::Key_F));
        // The text must not be typed before the field has the keyboard, or the letters would go to
        // the grid. If the field does not come within five seconds the helper gives up, and the
        // row's own check then reports what it finds.
        if (!processEventsUntil([] { return qobject_cast<QLineEdit*>(keyboard()) != nullptr; }, 5000))
            return;
        type(keyboard(), QStringLiteral("Lima"));
        auto* table = visibleChild<DataFrameTable>(window);
        // Both halves are needed: the search runs on after the typing ends, and its first match is
        // chosen only when a result is in. A missing table makes the condition false, so the wait
        // runs out instead of reading a null pointer.
        processEventsUntil([&] { return table && !table->findBar()->isSearching() && !grid()->selectedRowIndexes().isEmpty(); }, 5000);
        // The starting point that Find Next and Find Previous are compared with. For "Lima" the
        // first match is row 2, so moving on has to give another set of rows, such as row 5.
        findFrom = grid()->selectedRowIndexes();
    }

    // Closes the bar by a direct call and not by a key, so the clean-up works even when the row
    // left the keyboard somewhere unexpected. ordersTab() then gives the keyboard back to the
    // grid.
    void hideFindBar()
    {
        if (auto* table = visibleChild<DataFrameTable>(window); table && table->findBar())
            table->findBar()->hideBar();
        ordersTab();
    }

    // The table's state: the Orders frame's tab selected, its grid with the
    // keyboard and its column "city" chosen; no sheet, panel or menu open.
    void ordersTab()
    {
        // Menus go first: an open popup takes the keyboard, and the keys of the next row would
        // land in it.
        closeMenus();
        // The tab can be gone, for instance when a row closed it or when the project was opened
        // again, so it is added when missing. Without this, tabOf() below would give null and the
        // canvas would show in place of the grid.
        if (!tabOf(orders->id()))
            tabs().addTab(DocumentTabBarItem::frame(orders->id(), QString::fromStdString(orders->name()), FlowSourceLocation::local));
        tabs().setSelectedTab(tabOf(orders->id()));
        backInTheWindow();
        // Selecting a tab builds or shows its grid a little later. If none comes, the helper
        // returns quietly after ten seconds and leaves the report to the row's check.
        processEventsUntil([&] { return grid() && grid()->isVisible(); }, 10000);
        if (!grid())
            return;
        grid()->setFocus(Qt::OtherFocusReason);
        // The rows are cleared before the column is chosen, so that what the previous row selected
        // does not mix with the new choice. Index 1 is "city", counted from zero; the grid rows
        // rely on it, for example Right expects index 2 and Ctrl+Right index 3.
        grid()->selectRows(IndexSet{});
        grid()->selectColumns(IndexSet{1});
        settle();
    }
    // The canvas showing, `selected` chosen on it, the canvas with the keyboard.
    void onTheCanvas(const std::set<Uuid>& selected)
    {
        closeMenus();
        // The canvas is what shows when no tab is selected, so passing null is the way to it. The
        // same rule is behind the checks that test for a canvas together with an empty selected
        // tab.
        tabs().setSelectedTab(nullptr);
        backInTheWindow();
        CanvasView* canvas = nullptr;
        processEventsUntil([&] { return (canvas = visibleChild<CanvasView>(window)) != nullptr; }, 10000);
        // The frames are chosen through the selection manager and not by clicks, so the helper
        // does not depend on where the frames lie on the canvas. Passing one id suits Duplicate
        // and Open in Tab, two ids suit Union and Join.
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select(selected); });
        if (canvas)
            canvas->setFocus(Qt::OtherFocusReason);
        settle();
    }
    // The project window active again, as the window manager would make it
    // once a dialog over it closed (there is none on the virtual display).
    void backInTheWindow()
    {
        // A window that is active already is left alone, which spares the wait. The result of the
        // wait is dropped on purpose: if the window does not become active, the row's check sees
        // it in where the keyboard is.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
    }
    // Whether `upper` is stacked over `lower` on the display (the root's
    // children as xwininfo lists them, the topmost first).
    static bool stackedOver(QWidget* upper, QWidget* lower)
    {
        // The order of windows is asked from the display server, since Qt offers no call that
        // tells which of two top-level windows lies over the other. If the tool cannot run, its
        // output is empty, neither window is found and the answer is false.
        QProcess listing;
        // The keyring's set-up took DISPLAY away from the process's children.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child gets its own copy of the environment with the display put back, so the
        // variable stays unset for the test process itself.
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(displayAtStart));
        listing.setProcessEnvironment(environment);
        listing.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
        listing.waitForFinished(5000);
        const QString shown = QString::fromLocal8Bit(listing.readAllStandardOutput());
        const auto place = [&](QWidget* window) {
            // The id is written in hexadecimal as the tool prints it. The space at the end closes
            // the number: without it, 0x40000 would also be found at the start of 0x400007 and
            // give the wrong place.
            return shown.indexOf(QStringLiteral("0x%1 ").arg(quintptr(window->winId()), 0, 16));
        };
        const qsizetype up = place(upper), low = place(lower);
        // The list starts with the topmost window, so a smaller position means higher up: places
        // 120 and 480 say that the first lies over the second. A window that is not listed gives
        // -1, and without the two tests it would count as the topmost. This works because the
        // windows are direct children of the root, with no window manager to put frames around
        // them.
        return up >= 0 && low >= 0 && up < low;
    }
    ColumnInfoSectionList* columnList() const { return visibleChild<ColumnInfoSectionList>(window); }
    // Reads the frame's current schema, so it follows a step that removes a column and an undo
    // that brings it back. The state needs a schema, which openProject() and retake() wait for by
    // way of the shape.
    bool hasColumn(const std::string& name) const
    {
        for (const auto& column : orders->state()->schema->columns)
            if (column.name == name)
                return true;
        return false;
    }
    // The inspector open on the Orders tab, its column list with the
    // keyboard and the row of "city" chosen.
    void onTheColumnList()
    {
        ordersTab();
        document->layoutManager()->inspectorPane()->setCollapsed(false, false);
        // Four rows are the four columns of Orders. The wait therefore also covers a column that
        // was deleted by the row before and is on its way back through undo; with the list still
        // at three, index 1 would be "amount" and not "city".
        processEventsUntil([&] { return columnList() && columnList()->model() && columnList()->model()->rowCount() == 4; }, 10000);
        if (ColumnInfoSectionList* list = columnList()) {
            // The chosen row and the current index are two separate things in an item view, so
            // both are put on row 1. The focus comes last, when the list already has a row for a
            // key to act on.
            list->selectRows({1});
            list->setCurrentIndex(list->model()->index(1, 0));
            list->setFocus(Qt::TabFocusReason);
        }
        settle();
    }
    // The advisory centre shown (Ctrl+2), its list with the keyboard on
    // Orders' group, or on that group's advisory row.
    void inAdvisories(bool onTheRow)
    {
        ordersTab();
        // Ctrl+2 is itself one of the table's keys; here it is just the way in. The start from
        // ordersTab() makes sure that the key reaches the project window and not a dialog left
        // open.
        pressKeys(QKeySequence(Qt::CTRL | Qt::Key_2));
        AdvisoryCenterView* centre = nullptr;
        QModelIndex group;
        // The model is a tree: one top entry, below it a group for each frame, and below that the
        // group's advisories. The search is repeated on every poll, because the groups fill in
        // later and a plain QModelIndex does not survive a change of the model. A group without
        // rows is not enough, since one row is what the Return test needs.
        processEventsUntil([&] {
            centre = visibleChild<AdvisoryCenterView>(window);
            if (!centre)
                return false;
            const QModelIndex all = centre->model()->index(0, 0);
            for (int row = 0; row < centre->model()->rowCount(all); ++row)
                if (const QModelIndex each = centre->model()->index(row, 0, all); each.data().toString() == u"Orders")
                    group = each;
            return group.isValid() && centre->model()->rowCount(group) > 0;
        }, 10000);
        if (!centre || !group.isValid())
            return;
        // The parent is opened before the group, as a row inside a closed branch is not visible.
        // The open group is also the starting state of the Space row, which expects the key to
        // fold it.
        centre->list()->expand(group.parent());
        centre->list()->expand(group);
        // The flag picks the place of the keyboard: the group itself, or its first child, which is
        // the advisory about missing descriptions.
        centre->list()->setCurrentIndex(onTheRow ? centre->model()->index(0, 0, group) : group);
        centre->list()->setFocus(Qt::TabFocusReason);
        settle();
    }
    // Open Quickly open on `typed`, at least two hits listed, the first chosen.
    void openQuickly(const QString& typed)
    {
        ordersTab();
        pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        OpenQuicklyPanel* panel = nullptr;
        // The field must have the focus before the text is typed. The assignment sits inside the
        // condition so that the panel found by the last poll is the one used afterwards.
        processEventsUntil([&] { return (panel = visibleTopLevel<OpenQuicklyPanel>()) && panel->searchField()->hasFocus(); }, 10000);
        if (!panel)
            return;
        type(panel->searchField(), typed);
        // currentSelection() is an optional, so comparing it with 0 is false while nothing is
        // chosen and not just when another hit is. The hits come in after the typing, and a Down
        // pressed too early would move from nothing.
        processEventsUntil([&] { return !panel->listedResults().empty() && panel->currentSelection() == 0; }, 10000);
    }
    // Empty when Open Quickly shows the hit at `row` chosen, and highlighted.
    static QString quickHitChosen(int row)
    {
        auto* panel = visibleTopLevel<OpenQuicklyPanel>();
        if (!panel)
            return QStringLiteral("the panel went");
        const QModelIndexList lit = panel->resultsList()->selectionModel()->selectedIndexes();
        return panel->currentSelection() == row && lit.size() == 1 && lit.front().row() == row
            ? QString()
            : QStringLiteral("hit %1 of %2 chosen, not %3").arg(panel->currentSelection().value_or(-1)).arg(panel->listedResults().size()).arg(row);
    }
    // The position in the schema, which is also the column index the grid uses. An unknown name
    // gives -1, and the Go to Column row tests for that before it builds an IndexSet from it.
    qsizetype columnIndex(const QString& name) const
    {
        const auto& columns = orders->state()->schema->columns;
        for (size_t at = 0; at < columns.size(); ++at)
            if (QString::fromStdString(columns[at].name) == name)
                return qsizetype(at);
        return -1;
    }
    // The source picker (File › New › New Source), once it shows.
    SourcePickerView* sourcePicker() const
    {
        // The sheet is found by its object name and then cast. If no such sheet shows, the cast
        // gives null and so does this method, so callers can use the result both as a pointer and
        // as a test for an open picker.
        auto* sheet = qobject_cast<SourceImportSheet*>(shownNamed(QStringLiteral("SourceImportSheet")));
        return sheet ? sheet->pickerView() : nullptr;
    }
    // The source picker open, its grid with the keyboard on the tile `index`.
    void pickerOnTile(int index)
    {
        // Tile 0 is Local and tile 1 is Amazon S3, as the picker rows use them. The keyboard is
        // given to the collection view inside the grid, not to the grid around it, and the S3 row
        // compares the keyboard with that same inner view.
        ordersTab();
        pressKeys(QKeySequence(Qt::CTRL | Qt::Key_N));
        processEventsUntil([] { return showsWithTheKeyboard(QStringLiteral("SourceImportSheet")).isEmpty(); }, 10000);
        if (SourcePickerView* picker = sourcePicker()) {
            picker->grid()->selectItem(index);
            picker->grid()->collectionView()->setFocus(Qt::TabFocusReason);
        }
        settle();
    }
    // The application's assistant panel, shown or not.
    static IntelligencePanel* assistant()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<IntelligencePanel*>(widget))
                return panel;
        return nullptr;
    }
    // The assistant's panel open (Ctrl+Shift+K), its prompt with the keyboard.
    void assistantOpen()
    {
        ordersTab();
        pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
        processEventsUntil([] {
            auto* panel = visibleTopLevel<IntelligencePanel>();
            IntelligenceInputItemView* card = panel ? panel->panelView()->frontPromptCard() : nullptr;
            return card && card->promptTextView()->hasFocus();
        }, 10000);
    }
    // Whatever the row left open closed (a dialog, the panel), back in the Orders tab.
    void leavePanel(const QString& objectName)
    {
        // File dialogs are turned down first, since one that lies over the panel would keep the
        // panel from receiving Escape. After that the named panel is closed and the window goes
        // back to its usual state.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(shown); dialog && dialog->isVisible())
                dialog->reject();
        escapeFrom(objectName);
        ordersTab();
    }
    // The project's window and frames after the project was opened again.
    // The Orders frame by its name: the document's order of items is no
    // promise of the order the files were opened in.

    void retake()
    {
        // The project opened again is another document: until the one
        // before has gone, the list still holds it alone for a moment. (A
        // guarded pointer: the new one may take the gone one's address.)
        const QPointer<Document> before = document;
        const bool reopened = processEventsUntil([&] {
            const auto documents = application->appController().documents();
            return documents.size() == 1 && documents.front() != before;
        }, timeoutMs);
        // This ASSERT ends retake() alone. A caller that goes on has to look at HasFatalFailure(),
        // as the Revert and Close Project rows do, because the members below still point at the
        // old project in that case.
        ASSERT_TRUE(reopened) << "the project was not opened again";
        document = application->appController().documents().front();
        // The document can be listed before its window and its two frames are there, and the lines
        // after this one use both.
        processEventsUntil([&] { return document->window() && document->frames().size() == 2; }, timeoutMs);
        window = qobject_cast<QMainWindow*>(document->window()->windowWidget());
        // The shared pointer has to be replaced as well. It would keep the old frame alive, so
        // steps() and the other checks would go on reading a project that is closed, without any
        // crash to show it.
        orders = frameNamed(*document, "Orders");
        processEventsUntil([&] { return window && window->isVisible() && orders->state()->shape.has_value(); }, timeoutMs);
        // The same size that the Window › Zoom row goes back to, so the rows after a reopening see
        // the layout at one fixed size.
        window->resize(1400, 860);
        backInTheWindow();
    }
    // One step on Orders (drop duplicates), with its undo.
    void makeAStep()
    {
        const size_t before = steps();
        // The step is made by a direct call and not by a key, since rows about undo or saving
        // should not depend on the Drop Duplicates key. The document's undo manager is passed
        // along, because undoSteps() and the Undo rows could not take the step back without it.
        dropDuplicates(*orders, {}, DropDuplicatesKeepOption::ANY, &document->undoManager());
        processEventsUntil([&] { return steps() == before + 1; }, 10000);
    }
    // Undoes every step the table's rows made.
    void undoSteps()
    {
        // Two conditions end the loop: no step left, or nothing left to undo. Without the second,
        // a step that the undo manager does not know of would keep the loop turning forever. The
        // wait afterwards is there because the frame may follow the undo a moment later.
        while (steps() > 0 && document->observableUndoManager()->canUndo())
            document->observableUndoManager()->undo();
        processEventsUntil([&] { return steps() == 0; }, timeoutMs);
    }

    // Ends the insert under way, as the pane's Cancel does.
    void endCustomColumnEdit()
    {
        endCustomColumn(*orders);
        // The index in the state is set for as long as the insert pane is open, so an empty one
        // says that the pane has finished closing.
        processEventsUntil([&] { return !orders->state()->customColumnIndex; }, 5000);
    }
    // Whether an editor's completion list shows, a window of its own.
    static bool completionListShown()
    {
        // The list is a top-level window and not a child of the editor, so it has to be looked for
        // among the application's windows. It could therefore outlive the pane on screen, which is
        // what one of the insert rows tests.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && qobject_cast<editor::AutocompletePanel*>(shown))
                return true;
        return false;
    }

    // Must live as long as the application does, for a run of the assistant waits on a connection
    // to it. Its destruction closes the held connections.
    QTcpServer silentEndpoint;
    // Guarded pointers, because the server owns the sockets and one of them may be deleted while
    // the list still names it.
    std::vector<QPointer<QTcpSocket>> heldRequests;
    QString ordersPath, customersPath;
    FakeBrowser browser;
    // The rows chosen when findOnLima() was done. Find Next and Find Previous succeed when the
    // selection has moved away from this set.
    IndexSet findFrom;
    // The tab that was selected when the insert-column pane opened. The Ctrl+Tab row compares with
    // it, to show that the key left the expression and did not turn the document's page.
    DocumentTabBarItemPtr insertTab;
    // Guarded: a row closes the project, and another opens it again.
    QPointer<Document> document;
    // Becomes null by itself when the project closes, which lets the Close Project check tell a
    // deleted window from one that is merely hidden.
    QPointer<QMainWindow> window;
    // Not cleared when the project closes, unlike the two pointers above, so retake() has to fetch
    // it again after each reopening.
    std::shared_ptr<DataFrame> orders;
};

// The window's Tab chain from the selected tab, with the side panes shut and
// then open: every stop draws its focus, a shut pane holds none, Tab follows
// the screen (the tab strip, the note, the frame's header, the grid; the
// grid keeps Tab for its cells, so the walk comes back to it the other way:
// the footer, the inspector, the toolbar's indicator, the sidebar), and
// Shift+Tab is the reverse. The three blank stops were the shut
// inspector's controls, then the tab strip around the tabs; the stop before
// the grid that sent Shift+Tab back into it was the frame's body.
TEST_F(DocumentWindowKeys, TheWindowsTabChainShowsEveryStopAndShiftTabIsItsReverse)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    // The grid is fetched once and kept, as this test does not change the tab. It is the end point
    // of the first walk and an exception in the second.
    TableGrid* grid = visibleChild<TableGrid>(window);
    ASSERT_TRUE(grid);
    DocumentLayoutManager* layout = document->layoutManager();
    // Shut comes first. In that round no control of the two panes may hold the keyboard, while in
    // the second round the same controls have to appear as stops. Each round sets both panes
    // itself and does not rely on how they were left.
    for (const bool panesOpen : {false, true}) {
        SCOPED_TRACE(panesOpen ? "the sidebar and the inspector open" : "the side panes shut");
        layout->sidebarPane()->setCollapsed(!panesOpen, false);
        layout->inspectorPane()->setCollapsed(!panesOpen, false);
        // Opening or shutting a pane shifts the layout, and the walk reads from the screen where
        // the focus is drawn, so the window gets longer than the usual settle() to come to rest.
        settle(8);
        EditorTabView* tab = selectedTab();
        ASSERT_TRUE(tab);
        // The reason is given as Tab, because styles and widgets may draw the focus ring only for
        // focus that came from the keyboard. With another reason the first stop could look blank
        // although it is not.
        tab->setFocus(Qt::TabFocusReason);
        settle();
        // From the tab to the grid, every press shows where the keyboard is.
        QStringList toTheGrid;
        // Thirty presses are a bound, not an expected number: if Tab goes round without meeting
        // the grid, the loop still ends and the expectation below reports it. Each turn judges the
        // stop that is being left, so the tab where the walk starts is judged as well and the
        // grid, where it ends, is not.
        for (int step = 0; step < 30 && keyboard() != grid; ++step) {
            const TabStep moved = tabStep(true);
            if (!moved.fromShowedFocus)
                toTheGrid << QStringLiteral("%1 shows no focus").arg(named(moved.from));
        }
        EXPECT_EQ(keyboard(), grid) << "Tab from the tab reaches the grid";
        EXPECT_EQ(lines(toTheGrid), "");
        // And back from the grid's other side to the tab.
        tab->setFocus(Qt::TabFocusReason);
        settle();
        // The grid is named in the rules because it keeps Tab for its own cells, so the walk
        // cannot simply pass through it forwards. The walk starts from the tab again, which is why
        // the focus was put back there first.
        EXPECT_EQ(lines(sweep::tabChainFaults(window, TabChainRules{{grid}, {}})), "");
        screenshot(panesOpen ? "1-tab-chain-panes-open" : "1-tab-chain");
    }
}


// Every entry of the menu bar and every key the frame's views name, each in
// the state where it applies, tried by its key and by its entry (Alt and the
// letters); what a person then sees is read from the window. The Parts' keys
// of the other platform are the desktop's here (Command is Ctrl; Option is
// Alt where the desktop leaves it free).
TEST_F(DocumentWindowKeys, EveryMenuEntryAndViewKeyDoesWhatItSays)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    // Taken from the window that is open now. Revert replaces the window and its menu bar, which
    // is why that row stands last in the table, and why the rows that close the project fetch the
    // bar anew.
    QMenuBar* bar = window->menuBar();
    ASSERT_TRUE(bar);
    const QString inTab = QStringLiteral("the Orders tab, its grid with the keyboard, \"city\" chosen");
    const QString onCanvas = QStringLiteral("the canvas with the keyboard, Orders chosen");
    const QString twoChosen = QStringLiteral("the canvas with the keyboard, both frames chosen");
    // These lambdas read `orders` and `document` when a row runs, not when the table is built.
    // That matters once a row has opened the project again and both have been replaced.
    const auto start = [this] { ordersTab(); };
    const auto canvas = [this] { onTheCanvas({orders->id()}); };
    const auto both = [this] { onTheCanvas({orders->id(), customers()->id()}); };
    // A row that opens a sheet or panel with the keyboard in it; Escape closes it.
    const auto opens = [&](QString what, QString state, std::function<void()> arrange, std::optional<QKeySequence> key,
                           QStringList menu, QString shown) {
        // The name of the sheet serves the check and the clean-up, so it is captured by value: the
        // parameter is gone long before the row runs. No step after the key is given, as showing
        // the sheet is the whole effect.
        return KeyRow{what, state, arrange, key, menu, {},
            [this, shown] {
                const QString fault = showsWithTheKeyboard(shown);
                if (fault.isEmpty())
                    return fault;
                // A sheet that does not show can have several causes, so the message adds how many
                // sheets are still requested, which window is active and where the keyboard went.
                // That tells a key that did nothing from a sheet that came up without the focus.
                return QStringLiteral("%1 (%2 open requests; %3 active; keyboard on %4)")
                    .arg(fault)
                    .arg(document->sheetsManager()->openRequests().size())
                    .arg(QApplication::activeWindow() ? QString::fromLatin1(QApplication::activeWindow()->metaObject()->className()) : QStringLiteral("no window"))
                    .arg(named(keyboard()));
            },
            [this, shown] {
                // If no sheet opened, this is still followed by ordersTab(), so a failed row does
                // not leave its state to the next one.
                escapeFrom(shown);
                ordersTab();
            }};
    };
    const QString inList = QStringLiteral("the inspector's column list with the keyboard, \"city\" chosen");
    const auto inColumnList = [this] { onTheColumnList(); };
    // The order matters. Escape ends a name field that the Return row left open, undo then brings
    // back a column that Delete or Backspace removed, and the pane is shut last. With the undo
    // left out, the next onTheColumnList() would wait for four rows in vain.
    const auto leaveColumnList = [this] {
        pressKeys(QKeySequence(Qt::Key_Escape));
        undoSteps();
        document->layoutManager()->inspectorPane()->setCollapsed(true, false);
        ordersTab();
    };
    // The sheet of descriptions is closed first, since it lies over the window; then the sidebar
    // is shut, so that the next row starts with the side panes as ordersTab() users expect them.
    const auto leaveAdvisories = [this] {
        escapeFrom(QStringLiteral("MissingDescriptionsSheet"));
        document->layoutManager()->sidebarPane()->setCollapsed(true, false);
        ordersTab();
    };
    // This and the other locals up to the table are captured by reference. They pass what a row
    // saw while it was being arranged on to its check, and they live until the test ends, which is
    // after the last row has run.
    bool runWasActive = false;
    QStringList shownColumns;
    // Go to Column open on `typed`, its hits listed (their names kept in shownColumns).
    const auto goToColumn = [&](const QString& typed) {
        ordersTab();
        pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
        GoToColumnPanel* panel = nullptr;
        processEventsUntil([&] { return (panel = visibleTopLevel<GoToColumnPanel>()) && panel->searchField()->hasFocus(); }, 10000);
        if (!panel)
            return;
        type(panel->searchField(), typed);
        // "ty" is chosen to give two hits, "city" and "qty", while "id" and "amount" do not
        // contain it. The Down key needs a second hit to move to, so the wait asks for two and for
        // the first one to be chosen.
        processEventsUntil([&] { return panel->listedColumns().size() >= 2 && panel->currentSelection() == 0; }, 10000);
        // The names are copied now, because the panel and its list are gone by the time the check
        // asks which column was the second hit.
        shownColumns.clear();
        for (const ColumnSearchResult& hit : panel->listedColumns())
            shownColumns << QString::fromStdString(hit.column.column.name);
    };
    std::unique_ptr<ModalWatch> modal;
    // A modal dialog can run an event loop of its own inside the key press, so code after the
    // press would come too late to answer it. The watch is therefore set while the row is
    // arranged. Each call replaces the watch before it, and what that one saw goes with it.
    const auto watchModal = [&](std::function<bool(QWidget&)> answer = {}) { modal = std::make_unique<ModalWatch>(answer); };
    const auto modalShown = [&](QString kind) {
        // The watch is captured by reference and read when the check runs; when the table is built
        // there is none yet. The kind is compared with the beginning of what was seen, so that
        // text after the class name does not matter, and an unexpected dialog is named in the
        // message.
        return [&modal, kind]() -> QString {
            if (!modal || modal->seen().isEmpty())
                return QStringLiteral("no %1 showed with the keyboard").arg(kind);
            return modal->seen().startsWith(kind) ? QString() : QStringLiteral("%1 showed instead of %2").arg(modal->seen(), kind);
        };
    };
    // One path for the Save As and Save rows. It lies in the test's own home directory, and both
    // rows remove the file at some point to prove that it is written.
    const QString savedPath = home.filePath(QStringLiteral("keys.vornproj"));
    bool coveredBefore = false;
    QString closedPath, quitPath, copyPath;
    QByteArray savedBytes, copyBytes;
    // A file that cannot be opened gives an empty array, the same as an empty file, so the Quit
    // row also looks for known text in the bytes and does not stop at comparing them.
    const auto readBytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // A row reads: its name, the state in words, how to bring that state about, the key, the menu
    // path, a step to run after the key, the check, the clean-up and, for slow rows, a time limit.
    // Without a key just the menu path is tried, without a path just the key, and with neither the
    // check alone runs. A row with both is tried twice, so its arrangement has to work a second
    // time.
    std::vector<KeyRow> rows{
        // --- File
        {QStringLiteral("File › New › New Project"), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
            {QStringLiteral("File"), QStringLiteral("New"), QStringLiteral("New Project")}, {},
            [this] { return application->appController().documents().size() == 2 ? QString() : QStringLiteral("no second project"); },
            [this] {
                // The new project is closed again, whichever place it has in the list, and the
                // wait makes sure that a single document is left. The later rows about quitting
                // and closing count the open documents.
                for (Document* each : application->appController().documents())
                    if (each != document)
                        application->appController().closeDocument(*each);
                processEventsUntil([&] { return application->appController().documents().size() == 1; }, timeoutMs);
                ordersTab();
            }},
        opens(QStringLiteral("File › New › New Source"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_N),
            {QStringLiteral("File"), QStringLiteral("New"), QStringLiteral("New Source")}, QStringLiteral("SourceImportSheet")),
        {QStringLiteral("File › Open..."), inTab, [&] { start(); watchModal(); }, QKeySequence(Qt::CTRL | Qt::Key_O),
            {QStringLiteral("File"), QStringLiteral("Open...")}, {}, modalShown(QStringLiteral("QFileDialog")), start},
        opens(QStringLiteral("File › Open Quickly..."), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
            {QStringLiteral("File"), QStringLiteral("Open Quickly...")}, QStringLiteral("OpenQuicklyPanel")),
        {QStringLiteral("File › Close Tab"), QStringLiteral("the Customers tab selected"),
            [this] {
                ordersTab();
                // The tab is added when it is missing, since the first try of this row, by the
                // key, has just closed it and the second, by the menu, needs it again.
                if (!tabOf(customers()->id()))
                    tabs().addTab(DocumentTabBarItem::frame(customers()->id(), QStringLiteral("Customers"), FlowSourceLocation::local));
                tabs().setSelectedTab(tabOf(customers()->id()));
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::Key_W), {QStringLiteral("File"), QStringLiteral("Close Tab")}, {},
            [this] {
                return !tabOf(customers()->id()) && window->isVisible() ? QString() : QStringLiteral("the tab is still open");
            },
            start},
        {QStringLiteral("Window › the project's own entry (checked)"), inTab, start, {},
            {QStringLiteral("Window"), QString::fromStdString(document->displayName().toStdString())}, {},
            [this] { return window->isActiveWindow() ? QString() : QStringLiteral("the project window is not in front"); }, start},
        {QStringLiteral("Quit (an untitled project with a step: asked, Cancel keeps it and its step)"), QStringLiteral("the untitled project with a step"),
            [&] {
                // This row comes before Save As because it needs a project without a file. The old
                // alerts are cleared and the answer is laid ready before the key, as the question
                // shows while the key is still being handled.
                ordersTab();
                makeAStep();
                seenAlerts.clear();
                alertAnswers = {QStringLiteral("Cancel")};
            },
            QKeySequence(Qt::CTRL | Qt::Key_Q), {QStringLiteral("Vorn Trevani"), QStringLiteral("Quit Vorn Trevani")}, {},
            [&] {
                if (seenAlerts.isEmpty() || !seenAlerts.front().contains(QStringLiteral("Do you want to save")))
                    return QStringLiteral("no question about the unsaved step (%1)").arg(seenAlerts.join(u"; "));
                const auto open = application->appController().documents();
                // Cancel has to keep everything: the same document, not another one in its place,
                // its window still on screen and the single step still there. Counting documents
                // alone would miss a project that lost its step.
                return open.size() == 1 && open.front() == document && window && window->isVisible() && steps() == 1
                    ? QString()
                    : QStringLiteral("the project or its step went");
            },
            [&] {
                alertAnswers.clear();
                undoSteps();
                ordersTab();
            }},
        {QStringLiteral("File › Save As..."), inTab,
            [&] {
                start();
                // The dialog is answered by typing a full path, so the folder it happens to open
                // in has no influence. The path is captured by value, and a dialog without the
                // expected field gets no answer, which the row's check then reports.
                watchModal([savedPath](QWidget& shown) {
                    auto* field = shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    if (!field)
                        return false;
                    field->setText(savedPath);
                    press(field, Qt::Key_Return);
                    return true;
                });
            },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), {QStringLiteral("File"), QStringLiteral("Save As...")}, {},
            [&] {
                // The file itself has to be there. On the second try the document already carries
                // this name from the first, so the name would prove nothing on its own.
                return document->fileName() == savedPath && QFileInfo::exists(savedPath) ? QString()
                                                                                         : QStringLiteral("not saved as %1").arg(savedPath);
            },
            [&] {
                modal.reset();
                // Removed so that the second try starts without the file, both to make its
                // existence a proof again and to avoid a question about overwriting. The document
                // keeps its name all the while.
                QFile::remove(savedPath);
                start();
            }},
        {QStringLiteral("File › Save"), QStringLiteral("a saved project with a step since"),
            [&] {
                ordersTab();
                makeAStep();
                // The file is deleted after the step is made, so finding it afterwards means that
                // Save wrote it and not that an earlier save had. The edited mark has to be gone
                // as well.
                QFile::remove(savedPath);
            },
            QKeySequence(Qt::CTRL | Qt::Key_S), {QStringLiteral("File"), QStringLiteral("Save")}, {},
            [&] {
                return !document->isEdited() && QFileInfo::exists(savedPath) ? QString()
                                                                              : QStringLiteral("the project was not written again");
            },
            [this] {
                undoSteps();
                ordersTab();
            }},
        {QStringLiteral("File › Rename..."), QStringLiteral("a saved project"),
            [&] {
                start();
                // The project has a name by now if the Save As row ran, so this line is passed
                // over in the usual order of the table.
                if (document->fileName().isEmpty())
                    (void)application->appController().saveDocumentAs(*document);
                watchModal([](QWidget& shown) {
                    auto* field = shown.findChild<QLineEdit*>();
                    if (!field)
                        return false;
                    field->setText(QStringLiteral("renamed"));
                    press(field, Qt::Key_Return);
                    return true;
                });
            },
            {}, {QStringLiteral("File"), QStringLiteral("Rename...")}, {},
            [this] {
                // "renamed" is typed without an ending and "renamed.vornproj" is expected: the
                // program is to keep the ending of the project file.
                return QFileInfo(document->fileName()).fileName() == u"renamed.vornproj" ? QString()
                                                                                          : QStringLiteral("still %1").arg(document->fileName());
            },
            start},
        {QStringLiteral("File › Move To..."), QStringLiteral("a saved project"),
            [&] {
                start();
                // The target has to exist before the dialog is answered, because a folder dialog
                // accepts a folder that is there.
                QDir(home.path()).mkpath(QStringLiteral("moved"));
                watchModal([this](QWidget& shown) {
                    auto* field = shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    if (!field)
                        return false;
                    // Here the field gets a folder and not a file name. The check then compares
                    // the folder of the project file with it, and the name of the file, changed by
                    // the row before, plays no part.
                    field->setText(home.filePath(QStringLiteral("moved")));
                    press(field, Qt::Key_Return);
                    // A folder dialog takes a typed folder on its Choose button.
                    if (shown.isVisible())
                        clickButton(&shown, QStringLiteral("&Choose"));
                    return true;
                });
            },
            {}, {QStringLiteral("File"), QStringLiteral("Move To...")}, {},
            [this] {
                return QFileInfo(document->fileName()).absolutePath() == home.filePath(QStringLiteral("moved"))
                    ? QString()
                    : QStringLiteral("still in %1").arg(QFileInfo(document->fileName()).absolutePath());
            },
            start},
        {QStringLiteral("File › Lightning Filter… (disabled while intelligence is off, saying why)"), inTab, start, {}, {}, {},
            [bar] {
                QAction* entry = nullptr;
                for (QAction* title : bar->actions())
                    if (title->menu() && withoutAcceleratorLetter(title->text()) == u"File") {
                        // Sent by hand so that the menu brings its entries up to date as it would
                        // on opening, without a popup that takes the keyboard. Reading the entry
                        // without this could show the state of an earlier moment.
                        emit title->menu()->aboutToShow();
                        for (QAction* each : title->menu()->actions())
                            if (withoutAcceleratorLetter(each->text()) == QStringLiteral("Lightning Filter\u2026"))
                                entry = each;
                    }
                if (!entry)
                    return QStringLiteral("no Lightning Filter entry");
                // Being disabled is half of what is asked; the entry also has to say why in its
                // status tip. This row depends on intelligence being off, so it stands before the
                // rows that switch it on, and those switch it off again.
                if (entry->isEnabled() || entry->statusTip().isEmpty())
                    return QStringLiteral("enabled, or disabled without a reason");
                return QString();
            },
            start},
        {QStringLiteral("File › Lightning Filter… (enabled: intelligence on, the Cloud route and its endpoint)"),
            QStringLiteral("intelligence on, the Cloud route, the endpoint named by the environment"),
            [this] {
                ordersTab();
                QSettings settings;
                // The settings are written to the program's own store and synced at once, so that
                // the application finds them when the menu entry is next brought up to date. With
                // the endpoint and the token from the set-up this completes what the entry needs
                // to be enabled.
                settings.setValue(QLatin1String(intelligenceEnabledKey), true);
                settings.setValue(QLatin1String(intelligenceRouteKey), QStringLiteral("remote"));
                settings.sync();
            },
            QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F), {QStringLiteral("File"), QStringLiteral("Lightning Filter\u2026")}, {},
            [] {
                auto* panel = visibleTopLevel<LightningFilterPanel>();
                if (!panel)
                    return QStringLiteral("no lightning filter panel");
                // The panel or one of its children may hold the keyboard, so the window of the
                // focused widget is compared and not the widget itself.
                return keyboard() && keyboard()->window() == panel ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this] {
                if (auto* panel = visibleTopLevel<LightningFilterPanel>())
                    panel->close();
                QSettings settings;
                // Both keys go back to how they were: intelligence off and no route chosen. Rows
                // further down expect the plain state and switch intelligence on for themselves
                // when they need it.
                settings.setValue(QLatin1String(intelligenceEnabledKey), false);
                settings.remove(QLatin1String(intelligenceRouteKey));
                settings.sync();
                ordersTab();
            }},
        opens(QStringLiteral("File › Go to Column..."), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
            {QStringLiteral("File"), QStringLiteral("Go to Column...")}, QStringLiteral("GoToColumnPanel")),
        {QStringLiteral("File › Jump to Row... (the row typed, Return)"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_L),
            {QStringLiteral("File"), QStringLiteral("Jump to Row...")},
            [] {
                // This step runs after the key, once for the key and once for the menu entry.
                // Without the panel nothing is typed, so the digits cannot end up in the grid, and
                // the check reports the missing choice.
                if (!processEventsUntil([] { return showsWithTheKeyboard(QStringLiteral("JumpToRowPanel")).isEmpty(); }, timeoutMs))
                    return;
                type(keyboard(), QStringLiteral("25"));
                pressKeys(QKeySequence(Qt::Key_Return));
            },
            [this] {
                // People count rows from 1 and the grid from 0, so typing 25 has to choose index
                // 24. Orders has 60 rows, so the row exists.
                return grid() && grid()->selectedRowIndexes() == IndexSet{24} ? QString() : QStringLiteral("row 25 is not chosen");
            },
            [this] {
                escapeFrom(QStringLiteral("JumpToRowPanel"));
                ordersTab();
            }},
        {QStringLiteral("File › Import File..."), inTab, [&] { start(); watchModal(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
            {QStringLiteral("File"), QStringLiteral("Import File...")}, {}, modalShown(QStringLiteral("vorn::ImportFileDialog")), start},
        opens(QStringLiteral("File › Export..."), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
            {QStringLiteral("File"), QStringLiteral("Export...")}, QStringLiteral("ExportSheet")),

        // --- Edit
        {QStringLiteral("Edit › Undo"), QStringLiteral("a step just made"),
            [this] {
                ordersTab();
                // The step has to be there before the menu is opened, because the entry carries
                // its name: the path looks for "Undo Drop Duplicates", which would not be found
                // with nothing to undo.
                makeAStep();
            },
            QKeySequence(Qt::CTRL | Qt::Key_Z), {QStringLiteral("Edit"), QStringLiteral("Undo Drop Duplicates")}, {},
            [this] { return steps() == 0 ? QString() : QStringLiteral("the step is still there"); },
            [this] {
                undoSteps();
                ordersTab();
            }},
        {QStringLiteral("Edit › Redo"), QStringLiteral("a step just undone"),
            [this] {
                ordersTab();
                makeAStep();
                // Redo needs a step that was taken back, so one is made and undone here. The wait
                // for zero steps matters: the check asks for one step, and a step that had not
                // gone yet would look like a successful redo.
                document->observableUndoManager()->undo();
                processEventsUntil([&] { return steps() == 0; }, timeoutMs);
                ordersTab();
            },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), {QStringLiteral("Edit"), QStringLiteral("Redo Drop Duplicates")}, {},
            [this] { return steps() == 1 ? QString() : QStringLiteral("the step did not come back"); },
            [this] {
                undoSteps();
                ordersTab();
            }},
        {QStringLiteral("Edit › Redo (the desktop's other key)"), QStringLiteral("a step just undone"),
            [this] {
                ordersTab();
                makeAStep();
                document->observableUndoManager()->undo();
                processEventsUntil([&] { return steps() == 0; }, timeoutMs);
                ordersTab();
            },
            QKeySequence(Qt::CTRL | Qt::Key_Y), {}, {},
            [this] { return steps() == 1 ? QString() : QStringLiteral("the step did not come back"); },
            [this] {
                undoSteps();
                ordersTab();
            }},
        {QStringLiteral("Edit › Copy"), inTab,
            [this] {
                ordersTab();
                // Emptied first, so that text left by an earlier copy cannot pass for this one.
                QGuiApplication::clipboard()->clear();
            },
            QKeySequence(Qt::CTRL | Qt::Key_C), {QStringLiteral("Edit"), QStringLiteral("Copy")}, {},
            [] {
                const QString copied = QGuiApplication::clipboard()->text();
                // "city" is the chosen column, with Paris in row 0 and Lima in row 2. Asking for
                // both shows that the whole column was copied and not just a single cell.
                return copied.contains(QStringLiteral("Paris")) && copied.contains(QStringLiteral("Lima"))
                    ? QString()
                    : QStringLiteral("the clipboard holds \"%1\"").arg(copied.left(40));
            },
            start},
        {QStringLiteral("Edit › Select All"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_A), {QStringLiteral("Edit"), QStringLiteral("Select All")},
            {},
            [this] {
                // Orders has four columns, and with one chosen at the start, a count of four can
                // come only from the key.
                return grid() && grid()->selectedColumnIndexes().count() == 4 ? QString() : QStringLiteral("not every column is chosen");
            },
            start},
        {QStringLiteral("Edit › Duplicate"), onCanvas, canvas, QKeySequence(Qt::CTRL | Qt::Key_D),
            {QStringLiteral("Edit"), QStringLiteral("Duplicate")}, {},
            [this] { return document->frames().size() == 3 ? QString() : QStringLiteral("no copy of the frame"); },
            [this] {
                // Taken back through undo until the two original frames are left. The second
                // condition ends the loop when there is nothing to undo, so a copy that cannot be
                // undone does not hang the test.
                while (document->frames().size() > 2 && document->observableUndoManager()->canUndo())
                    document->observableUndoManager()->undo();
                ordersTab();
            }},
        {QStringLiteral("Edit › Find › Find..."), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_F),
            {QStringLiteral("Edit"), QStringLiteral("Find"), QStringLiteral("Find...")}, {},
            [this] {
                auto* table = visibleChild<DataFrameTable>(window);
                TableGridFindBar* bar = table ? table->findBar() : nullptr;
                // The bar has to be visible and its field has to hold the keyboard. A bar that
                // shows while the letters still go to the grid would be of no use to a person
                // typing.
                return bar && bar->isBarVisible() && bar->searchField()->hasFocus() ? QString()
                                                                                       : QStringLiteral("no find bar with the keyboard");
            },
            [this] { hideFindBar(); }},

        // --- View
        {QStringLiteral("View › Show Next Tab"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_BraceRight),
            {QStringLiteral("View"), QStringLiteral("Show Next Tab")}, {},
            [this] {
                const qsizetype at = tabs().tabs().indexOf(tabOf(orders->id()));
                const DocumentTabBarItemPtr& shown = tabs().selectedTab();
                // With no tab after Orders the expected result is null, which stands for the
                // canvas. For example, with Orders as the single tab, its place is 0 and the count
                // 1, so 1 < 1 is false and the canvas has to show. With Customers behind it, that
                // tab is expected.
                const DocumentTabBarItemPtr next = at + 1 < tabs().tabs().size() ? tabs().tabs().at(at + 1) : nullptr;
                return shown == next ? QString() : QStringLiteral("the tab after Orders is not shown");
            },
            start},
        {QStringLiteral("View › Show Next Tab (the desktop's next page)"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_Tab), {}, {},
            [this] { return tabs().selectedTab() != tabOf(orders->id()) ? QString() : QStringLiteral("still on Orders"); }, start},
        {QStringLiteral("View › Show Previous Tab"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_BraceLeft),
            {QStringLiteral("View"), QStringLiteral("Show Previous Tab")}, {},
            [this] { return tabs().selectedTab() != tabOf(orders->id()) ? QString() : QStringLiteral("still on Orders"); }, start},
        {QStringLiteral("View › Show Previous Tab (the desktop's previous page, Ctrl+Shift+Tab)"), QStringLiteral("the Customers tab after Orders, selected"),
            [this] {
                ordersTab();
                if (!tabOf(customers()->id()))
                    tabs().addTab(DocumentTabBarItem::frame(customers()->id(), QStringLiteral("Customers"), FlowSourceLocation::local));
                tabs().setSelectedTab(tabOf(customers()->id()));
                settle();
            },
            // Shift+Tab comes from the display as Backtab with Shift.
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), {}, {},
            [this] {
                // The neighbour is worked out from the present order of the tabs and not assumed
                // to be Orders. A Customers tab in first place has nothing before it, and the row
                // then fails instead of reading index -1.
                const qsizetype at = tabs().tabs().indexOf(tabOf(customers()->id()));
                const DocumentTabBarItemPtr before = at > 0 ? tabs().tabs().at(at - 1) : nullptr;
                return before && tabs().selectedTab() == before ? QString() : QStringLiteral("the tab before Customers is not shown");
            },
            [this] {
                // Closed here because the Open Quickly rows further down take an open Customers
                // tab as proof that the panel opened it.
                if (DocumentTabBarItemPtr shown = tabOf(customers()->id()))
                    tabs().closeTab(shown);
                ordersTab();
            }},
        {QStringLiteral("View › Open in Canvas"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_B),
            {QStringLiteral("View"), QStringLiteral("Open in Canvas")}, {},
            [this] {
                auto* shown = visibleChild<CanvasView>(window);
                // A visible canvas and no selected tab are the two sides of the same state; asking
                // for both catches a canvas that shows while the tab strip still marks a tab.
                return shown && !tabs().selectedTab() ? QString() : QStringLiteral("the canvas does not show");
            },
            start},
        {QStringLiteral("View › Open in Tab"), onCanvas, canvas, QKeySequence(Qt::CTRL | Qt::Key_T),
            {QStringLiteral("View"), QStringLiteral("Open in Tab")}, {},
            [this] {
                return tabs().selectedTab() && tabs().selectedTab()->id() == orders->id() ? QString()
                                                                                           : QStringLiteral("Orders' tab is not shown");
            },
            start},
        {QStringLiteral("View › Zoom In"), onCanvas, [&] { canvas(); zoomController(*document)->setZoomLevel(100); },
            QKeySequence(Qt::CTRL | Qt::Key_Plus), {QStringLiteral("View"), QStringLiteral("Zoom In")}, {},
            [this] { return zoomController(*document)->zoomLevel() > 100 ? QString() : QStringLiteral("the canvas did not zoom in"); },
            [this] {
                zoomController(*document)->setZoomLevel(100);
                ordersTab();
            }},
        {QStringLiteral("View › Zoom Out"), onCanvas, [&] { canvas(); zoomController(*document)->setZoomLevel(100); },
            QKeySequence(Qt::CTRL | Qt::Key_Minus), {QStringLiteral("View"), QStringLiteral("Zoom Out")}, {},
            [this] { return zoomController(*document)->zoomLevel() < 100 ? QString() : QStringLiteral("the canvas did not zoom out"); },
            [this] {
                zoomController(*document)->setZoomLevel(100);
                ordersTab();
            }},
        {QStringLiteral("View › Zoom › Actual Size"), onCanvas, [&] { canvas(); zoomController(*document)->setZoomLevel(200); },
            QKeySequence(Qt::CTRL | Qt::Key_0), {QStringLiteral("View"), QStringLiteral("Zoom"), QStringLiteral("Actual Size")}, {},
            [this] { return zoomController(*document)->zoomLevel() == 100 ? QString() : QStringLiteral("not at 100%"); },
            [this] {
                zoomController(*document)->setZoomLevel(100);
                ordersTab();
            }},
        {QStringLiteral("View › Show Intelligence"), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
            {QStringLiteral("View"), QStringLiteral("Show Intelligence")}, {},
            [] { return shownNamed(QStringLiteral("IntelligencePanel")) ? QString() : QStringLiteral("no assistant panel"); },
            [this] {
                escapeFrom(QStringLiteral("IntelligencePanel"));
                ordersTab();
            }},
        {QStringLiteral("View › Show Intelligence (again, from the panel: it goes)"), QStringLiteral("the assistant panel with the keyboard"),
            [this] {
                ordersTab();
                pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
                // The panel has to hold the keyboard before the key is pressed again; the row is
                // about the key being taken by the panel, not by the project window.
                processEventsUntil([] { return showsWithTheKeyboard(QStringLiteral("IntelligencePanel")).isEmpty(); }, 10000);
            },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), {}, {},
            [] { return !shownNamed(QStringLiteral("IntelligencePanel")) ? QString() : QStringLiteral("the panel still shows"); },
            [this] {
                escapeFrom(QStringLiteral("IntelligencePanel"));
                ordersTab();
            }},
        {QStringLiteral("View › Show Sidebar"), QStringLiteral("the sidebar shut"),
            [this] {
                ordersTab();
                // The sidebar is shut first, because the key turns it the other way: with an open
                // sidebar the same key would hide it.
                document->layoutManager()->sidebarPane()->setCollapsed(true, false);
            },
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), {QStringLiteral("View"), QStringLiteral("Show Sidebar")}, {},
            [this] { return !document->layoutManager()->sidebarPane()->isCollapsed() ? QString() : QStringLiteral("the sidebar is shut"); },
            [this] {
                document->layoutManager()->sidebarPane()->setCollapsed(true, false);
                ordersTab();
            }},
        {QStringLiteral("View › Document Navigator"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_1),
            {QStringLiteral("View"), QStringLiteral("Document Navigator")}, {},
            [] {
                auto* outline = qobject_cast<QAbstractItemView*>(keyboard());
                // The keyboard should be in a list or tree of the sidebar. The table's grid is
                // ruled out by its object name, as it had the keyboard before the key and could
                // otherwise pass for the outline.
                return outline && outline->objectName() != QLatin1String("PreviewTableGrid") && outline->isVisible()
                    ? QString()
                    : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this] {
                document->layoutManager()->sidebarPane()->setCollapsed(true, false);
                ordersTab();
            }},

        // --- Frame
        {QStringLiteral("Frame › Show Distributions"), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1),
            {QStringLiteral("Frame"), QStringLiteral("Show Distributions")}, {},
            [this] { return orders->view == FrameView::distributions ? QString() : QStringLiteral("the rows still show"); },
            [this] {
                // The view is a field of the frame and not part of its state, so setting it tells
                // nobody. The empty update sends the notice that the view changed, and the window
                // goes back to showing the rows.
                orders->view = FrameView::preview;
                if (FrameController* controller = orders->controller())
                    controller->update(FrameChange::view, [](FrameState&) {});
                ordersTab();
            }},
        {QStringLiteral("Frame › Show Filters"), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
            {QStringLiteral("Frame"), QStringLiteral("Show Filters")}, {},
            [this] { return orders->showFilters ? QString() : QStringLiteral("no filter buttons"); },
            [this] {
                // The key works as a switch, so it is pressed again only while the filters show;
                // pressed after a failed row it would turn them on and spoil the rows that follow.
                if (orders->showFilters)
                    pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
                processEventsUntil([&] { return !orders->showFilters; }, timeoutMs);
                ordersTab();
            }},
        {QStringLiteral("Frame › Insert Column"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_I),
            {QStringLiteral("Frame"), QStringLiteral("Insert Column")}, {},
            [this] { return orders->state()->customColumnIndex ? QString() : QStringLiteral("no insert-column pane"); },
            [this] {
                pressKeys(QKeySequence(Qt::Key_Escape));
                // The pane counts as closed when the state no longer names a custom column. Going
                // on before that would leave the next row with the pane still in the tab.
                processEventsUntil([&] { return !orders->state()->customColumnIndex; }, timeoutMs);
                ordersTab();
            }},
        opens(QStringLiteral("Frame › Sort..."), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
            {QStringLiteral("Frame"), QStringLiteral("Sort...")}, QStringLiteral("SortBySheet")),
        opens(QStringLiteral("Frame › Group By..."), inTab, start, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G),
            {QStringLiteral("Frame"), QStringLiteral("Group By...")}, QStringLiteral("GroupBySheet")),
        opens(QStringLiteral("Frame › Union..."), twoChosen, both, QKeySequence(Qt::CTRL | Qt::Key_U),
            {QStringLiteral("Frame"), QStringLiteral("Union...")}, QStringLiteral("UnionSheet")),
        opens(QStringLiteral("Frame › Join..."), twoChosen, both, QKeySequence(Qt::CTRL | Qt::Key_J),
            {QStringLiteral("Frame"), QStringLiteral("Join...")}, QStringLiteral("JoinSheet")),
        {QStringLiteral("Frame › Drop Duplicates › Keep One Occurrence"), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
            {QStringLiteral("Frame"), QStringLiteral("Drop Duplicates"), QStringLiteral("Keep One Occurrence")}, {},
            [this] {
                // The kind of the step and its option are both read, because this entry and Drop
                // All Occurrences make the same kind of step and differ in the option alone.
                const auto* step = lastStep<DropDuplicatesTransform>();
                return step && step->keep == DropDuplicatesKeepOption::ANY ? QString() : QStringLiteral("no step keeping one");
            },
            [this] {
                undoSteps();
                ordersTab();
            }},
        {QStringLiteral("Frame › Drop Duplicates › Drop All Occurrences"), inTab, start, {},
            {QStringLiteral("Frame"), QStringLiteral("Drop Duplicates"), QStringLiteral("Drop All Occurrences")}, {},
            [this] {
                const auto* step = lastStep<DropDuplicatesTransform>();
                return step && step->keep == DropDuplicatesKeepOption::NONE ? QString() : QStringLiteral("no step dropping all");
            },
            [this] {
                undoSteps();
                ordersTab();
            }},
        opens(QStringLiteral("Column › Split..."), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_QuoteDbl),
            {QStringLiteral("Column"), QStringLiteral("Split...")}, QStringLiteral("SplitColumnSheet")),

        {QStringLiteral("Edit › Find › Find Next"), QStringLiteral("the find bar open on \"Lima\""),
            [this] { findOnLima(); },
            QKeySequence(Qt::CTRL | Qt::Key_G), {QStringLiteral("Edit"), QStringLiteral("Find"), QStringLiteral("Find Next")}, {},
            [this] {
                // An empty selection would also differ from the starting one, so it is ruled out
                // by a test of its own: the move has to end on a match and not just lose the old
                // one.
                return grid() && !grid()->selectedRowIndexes().isEmpty() && grid()->selectedRowIndexes() != findFrom
                    ? QString()
                    : QStringLiteral("the selection did not move on to the next match");
            },
            [this] { hideFindBar(); }},
        {QStringLiteral("Edit › Find › Find Previous"), QStringLiteral("the find bar open on \"Lima\""),
            [this] { findOnLima(); },
            QKeySequence(Qt::SHIFT | Qt::Key_F3), {QStringLiteral("Edit"), QStringLiteral("Find"), QStringLiteral("Find Previous")}, {},
            [this] {
                // The search starts on the first match, so going back has to come round to another
                // one; staying on row 2, or choosing nothing, fails. Which match it is, is left
                // open.
                return grid() && !grid()->selectedRowIndexes().isEmpty() && grid()->selectedRowIndexes() != findFrom
                    ? QString()
                    : QStringLiteral("the selection did not move back to the previous match");
            },
            [this] { hideFindBar(); }},
        {QStringLiteral("View › Stop Intelligence Task (disabled with no task running)"), inTab, start, {}, {}, {},
            [bar] {
                for (QAction* title : bar->actions())
                    if (title->menu() && withoutAcceleratorLetter(title->text()) == u"View") {
                        emit title->menu()->aboutToShow();
                        // The entry is read and not triggered, since a disabled action has no
                        // effect to look for. An entry that is missing gets a message of its own,
                        // so a renamed entry is not taken for a disabled one.
                        for (QAction* each : title->menu()->actions())
                            if (withoutAcceleratorLetter(each->text()) == u"Stop Intelligence Task")
                                return each->isEnabled() ? QStringLiteral("enabled with nothing to stop") : QString();
                    }
                return QStringLiteral("no Stop Intelligence Task entry");
            },
            start},
        {QStringLiteral("View › Stop Intelligence Task (enabled while a run waits for the model)"),
            QStringLiteral("a run of the assistant waiting for the Cloud's answer, the grid with the keyboard"),
            [&] {
                // Reset for each try, so that a run from the try by key cannot vouch for the try
                // by menu.
                runWasActive = false;
                ordersTab();
                QSettings settings;
                settings.setValue(QLatin1String(intelligenceEnabledKey), true);
                settings.setValue(QLatin1String(intelligenceRouteKey), QStringLiteral("remote"));
                settings.sync();
                assistantOpen();
                type(keyboard(), QStringLiteral("count the rows"));
                pressKeys(QKeySequence(Qt::Key_Return));
                // The run lasts because the endpoint takes the request and sends nothing back.
                // With a server that answered, the run could be over before the stop key was
                // pressed.
                processEventsUntil([] { return assistant() && assistant()->runActive(); }, 10000);
                // Back in the grid: the run goes on behind the panel.
                ordersTab();
                // Asked again after the return to the grid. A run that ended on the way would let
                // the check pass although the key had stopped nothing.
                runWasActive = assistant() && assistant()->runActive();
            },
            QKeySequence(Qt::CTRL | Qt::Key_Period), {QStringLiteral("View"), QStringLiteral("Stop Intelligence Task")}, {},
            [&] {
                // This tells a failed arrangement from a failed key: without a run to stop, the
                // row is reported as such and not as a success.
                if (!runWasActive)
                    return QStringLiteral("no run was under way to start from");
                return assistant() && !assistant()->runActive() ? QString() : QStringLiteral("the run goes on");
            },
            [this] {
                escapeFrom(QStringLiteral("IntelligencePanel"));
                // Intelligence is switched off again and the route removed, as after the Lightning
                // Filter row, so that the remaining rows run without a model.
                QSettings settings;
                settings.setValue(QLatin1String(intelligenceEnabledKey), false);
                settings.remove(QLatin1String(intelligenceRouteKey));
                settings.sync();
                ordersTab();
            }},
        {QStringLiteral("View › Advisory Center"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_2),
            {QStringLiteral("View"), QStringLiteral("Advisory Center")}, {},
            [this] {
                // The section and the pane are separate settings: a section can be the chosen one
                // while the sidebar is shut, and then nobody sees it. Both are asked for, here and
                // in the Data Dictionary row.
                return document->layoutManager()->sidebarSection() == SidebarSectionType::advisory
                        && !document->layoutManager()->sidebarPane()->isCollapsed()
                    ? QString()
                    : QStringLiteral("the advisory centre does not show");
            },
            [this] {
                document->layoutManager()->sidebarPane()->setCollapsed(true, false);
                ordersTab();
            }},
        {QStringLiteral("View › Data Dictionary"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_3),
            {QStringLiteral("View"), QStringLiteral("Data Dictionary")}, {},
            [this] {
                return document->layoutManager()->sidebarSection() == SidebarSectionType::dictionary
                        && !document->layoutManager()->sidebarPane()->isCollapsed()
                    ? QString()
                    : QStringLiteral("the data dictionary does not show");
            },
            [this] {
                document->layoutManager()->sidebarSection();
                document->layoutManager()->sidebarPane()->setCollapsed(true, false);
                ordersTab();
            }},
        {QStringLiteral("Frame › Show SQL Editor"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_E),
            {QStringLiteral("Frame"), QStringLiteral("Show SQL Editor")}, {},
            [] {
                // The keyboard has to be in a multi-line text editor, which the grid is not. The
                // class is enough to tell that the SQL editor opened and took the focus.
                auto* editor = qobject_cast<QPlainTextEdit*>(keyboard());
                return editor && editor->isVisible() ? QString() : QStringLiteral("%1 has the keyboard, not the editor").arg(named(keyboard()));
            },
            [this] {
                // The same key shuts the editor again. The longer settle gives the pane time to go
                // before ordersTab() hands the keyboard to the grid.
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_E));
                settle(10);
                ordersTab();
            }},
        {QStringLiteral("Frame › Show Change History"), inTab, start, {},
            {QStringLiteral("Frame"), QStringLiteral("Show Change History")}, {},
            [this] {
                return tabs().selectedTab() && tabs().selectedTab()->itemType() == framePageKinds::changeHistory
                    ? QString()
                    : QStringLiteral("no change-history tab");
            },
            [this] {
                // The new page is closed, but not when Orders is still the selected tab: after a
                // key that did nothing, this would otherwise close the tab that the other rows
                // work in. The chart and profile rows clean up the same way.
                if (tabs().selectedTab() && tabs().selectedTab()->id() != orders->id())
                    tabs().closeTab(tabs().selectedTab());
                ordersTab();
            }},
        {QStringLiteral("Frame › Show Dictionary"), inTab, start, {}, {QStringLiteral("Frame"), QStringLiteral("Show Dictionary")}, {},
            [this] {
                return tabs().selectedTab() && tabs().selectedTab()->itemType() == framePageKinds::dictionary
                    ? QString()
                    : QStringLiteral("no dictionary tab");
            },
            [this] {
                if (tabs().selectedTab() && tabs().selectedTab()->id() != orders->id())
                    tabs().closeTab(tabs().selectedTab());
                ordersTab();
            }},
        {QStringLiteral("Frame › Rename Frame... (the name typed, Return)"), inTab, start, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
            {QStringLiteral("Frame"), QStringLiteral("Rename Frame...")},
            [] {
                if (!processEventsUntil([] { return showsWithTheKeyboard(QStringLiteral("RenameFramePrompt")).isEmpty(); }, 5000))
                    return;
                // The field is taken from the keyboard and tested, because the prompt could have
                // given the focus to a button. Typing is skipped then, and the check reports the
                // old name.
                auto* field = qobject_cast<QLineEdit*>(keyboard());
                if (!field)
                    return;
                // Everything is marked first so that the typing replaces the old name; otherwise
                // the result could be "OrdersSales".
                field->selectAll();
                type(field, QStringLiteral("Sales"));
                pressKeys(QKeySequence(Qt::Key_Return));
            },
            [this] { return orders->name() == "Sales" ? QString() : QStringLiteral("still named %1").arg(QString::fromStdString(orders->name())); },
            [this] {
                escapeFrom(QStringLiteral("RenameFramePrompt"));
                // The old name has to come back, since inAdvisories() and retake() look for
                // "Orders" by name. Undo is repeated until it does, with an end when nothing is
                // left to undo.
                while (orders->name() != "Orders" && document->observableUndoManager()->canUndo())
                    document->observableUndoManager()->undo();
                ordersTab();
            }},
        {QStringLiteral("Frame › Record Limit › Show 100,000 rows"), inTab, start, {},
            {QStringLiteral("Frame"), QStringLiteral("Record Limit"), QLocale().toString(100000).prepend(QStringLiteral("Show ")).append(QStringLiteral(" rows"))},
            {}, [this] { return orders->recordLimit == 100000 ? QString() : QStringLiteral("the limit is %1").arg(orders->recordLimit); },
            [this] {
                // Set back so that the raised limit does not carry over to the rows below.
                orders->recordLimit = 50000;
                ordersTab();
            }},
        {QStringLiteral("Visualize › New Chart"), inTab, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
            {QStringLiteral("Visualize"), QStringLiteral("New Chart")}, {},
            [this] {
                return tabs().selectedTab() && tabs().selectedTab()->itemType() == DocumentItemType::Exploration
                    ? QString()
                    : QStringLiteral("no chart tab");
            },
            [this] {
                if (tabs().selectedTab() && tabs().selectedTab()->id() != orders->id())
                    tabs().closeTab(tabs().selectedTab());
                ordersTab();
            }},
        {QStringLiteral("Visualize › Profile..."), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_P),
            {QStringLiteral("Visualize"), QStringLiteral("Profile...")}, {},
            [this] {
                return tabs().selectedTab() && tabs().selectedTab()->itemType() == framePageKinds::profile
                    ? QString()
                    : QStringLiteral("no profile tab");
            },
            [this] {
                if (tabs().selectedTab() && tabs().selectedTab()->id() != orders->id())
                    tabs().closeTab(tabs().selectedTab());
                ordersTab();
            }},
        {QStringLiteral("Window › Welcome to Vorn Trevani"), inTab, start, {},
            {QStringLiteral("Window"), QStringLiteral("Welcome to Vorn Trevani")}, {},
            [] { return visibleTopLevel<WelcomeWindow>() ? QString() : QStringLiteral("no welcome window"); },
            [this] {
                if (auto* welcome = visibleTopLevel<WelcomeWindow>())
                    welcome->close();
                ordersTab();
            }},
        {QStringLiteral("Window › Minimize"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_M), {QStringLiteral("Window"), QStringLiteral("Minimize")}, {},
            [this] { return window->isMinimized() ? QString() : QStringLiteral("the window is not minimized"); },
            [this] {
                // A minimized window can take neither keys nor focus, so it is brought back before
                // ordersTab() tries to give the grid the keyboard.
                window->showNormal();
                ordersTab();
            }},
        {QStringLiteral("Window › Zoom (maximizes, again puts it back)"), inTab, start, {}, {QStringLiteral("Window"), QStringLiteral("Zoom")}, {},
            [this] { return window->isMaximized() ? QString() : QStringLiteral("the window is not maximized"); },
            [this] {
                window->showNormal();
                // Set by hand after the window is back to normal, so that the size does not depend
                // on what it had before it was maximized.
                window->resize(1400, 860);
                ordersTab();
            }},
        {QStringLiteral("Window › Bring All to Front (the project window over the settings window)"),
            QStringLiteral("the settings window shown over the project window, the project window with the keyboard"),
            [&] {
                ordersTab();
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Comma));
                processEventsUntil([] { return visibleTopLevel<SettingsWindow>() && visibleTopLevel<SettingsWindow>()->isActiveWindow(); }, 10000);
                // A window shown again is not always raised without a window manager.
                if (auto* settings = visibleTopLevel<SettingsWindow>())
                    settings->raise();
                // Raising a window is a request to the display server, and the order is read from
                // that server below, so the request is given time to be carried out.
                settle();
                // The keyboard back in the project window, which stays under
                // the settings window (no window manager raises it).
                backInTheWindow();
                grid()->setFocus(Qt::OtherFocusReason);
                settle();
                auto* settings = visibleTopLevel<SettingsWindow>();
                // The order is recorded before the entry is chosen. If the settings window was not
                // on top to start with, finding the project window there later would prove
                // nothing, and the check says so.
                coveredBefore = settings && stackedOver(settings, window);
            },
            {}, {QStringLiteral("Window"), QStringLiteral("Bring All to Front")}, {},
            [&] {
                auto* settings = visibleTopLevel<SettingsWindow>();
                if (!coveredBefore)
                    return QStringLiteral("the settings window was not over the project window to start from");
                if (!settings)
                    return QStringLiteral("the settings window went");
                // Being the active window and lying on top are different things without a window
                // manager, and the project window was active already at the start. The stacking is
                // therefore the real test here.
                return stackedOver(window, settings) && window->isActiveWindow() ? QString()
                                                                                 : QStringLiteral("the project window is not in front");
            },
            [this] {
                if (auto* settings = visibleTopLevel<SettingsWindow>())
                    settings->close();
                ordersTab();
            }},
        {QStringLiteral("Help › Vorn Trevani Help"), inTab, [&] { start(); browser.pages.clear(); }, QKeySequence(QKeySequence::HelpContents),
            {QStringLiteral("Help"), QStringLiteral("Vorn Trevani Help")}, {},
            [&] { return !browser.pages.isEmpty() ? QString() : QStringLiteral("no page opened"); }, start},
        {QStringLiteral("Help › Join our Slack Community (disabled: this build names no community)"), inTab, start, {}, {}, {},
            [bar] {
                for (QAction* title : bar->actions())
                    if (title->menu() && withoutAcceleratorLetter(title->text()) == u"Help") {
                        emit title->menu()->aboutToShow();
                        for (QAction* each : title->menu()->actions())
                            if (withoutAcceleratorLetter(each->text()) == u"Join our Slack Community")
                                return each->isEnabled() ? QStringLiteral("enabled, leading nowhere") : QString();
                    }
                return QStringLiteral("no Slack entry");
            },
            start},
        {QStringLiteral("About Vorn Trevani"), inTab,
            [&] {
                start();
                seenAlerts.clear();
                // The about box is modal and is answered from this list, so the answer has to be
                // there before the entry is chosen. The check looks for the word "Version" in the
                // text that was recorded.
                alertAnswers = {QStringLiteral("OK")};
            },
            {}, {QStringLiteral("Vorn Trevani"), QStringLiteral("About Vorn Trevani")}, {},
            [&] {
                return !seenAlerts.isEmpty() && seenAlerts.front().contains(QStringLiteral("Version")) ? QString()
                                                                                                      : QStringLiteral("no about box");
            },
            [&] {
                alertAnswers.clear();
                start();
            }},
        {QStringLiteral("Settings…"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_Comma),
            {QStringLiteral("Vorn Trevani"), QStringLiteral("Settings\u2026")}, {},
            [] { return visibleTopLevel<SettingsWindow>() ? QString() : QStringLiteral("no settings window"); },
            [this] {
                if (auto* settings = visibleTopLevel<SettingsWindow>())
                    settings->close();
                ordersTab();
            }},
        {QStringLiteral("External Accounts..."), inTab, start, {}, {QStringLiteral("Vorn Trevani"), QStringLiteral("External Accounts...")}, {},
            [] {
                auto* settings = visibleTopLevel<SettingsWindow>();
                // The settings window alone is not enough, since another entry opens it too; it
                // has to be on this page.
                return settings && settings->currentPane() == SettingsWindow::Pane::externalAccounts ? QString()
                                                                                                    : QStringLiteral("not on External Accounts");
            },
            [this] {
                if (auto* settings = visibleTopLevel<SettingsWindow>())
                    settings->close();
                ordersTab();
            }},

        // --- The grid's own keys (its column chosen, "city")
        {QStringLiteral("grid: Down from a chosen column's title to its first cell"), inTab, start, QKeySequence(Qt::Key_Down), {}, {},
            [this] { return grid()->selectedRowIndexes() == IndexSet{0} ? QString() : QStringLiteral("the first row is not chosen"); }, start},
        {QStringLiteral("grid: Right to the next column"), inTab, start, QKeySequence(Qt::Key_Right), {}, {},
            [this] { return grid()->selectedColumnIndexes() == IndexSet{2} ? QString() : QStringLiteral("\"amount\" is not chosen"); }, start},
        {QStringLiteral("grid: Shift+Right widens the choice"), inTab, start, QKeySequence(Qt::SHIFT | Qt::Key_Right), {}, {},
            [this] { return grid()->selectedColumnIndexes().count() == 2 ? QString() : QStringLiteral("not two columns"); }, start},
        {QStringLiteral("grid: Ctrl+Right to the last column"), inTab, start, QKeySequence(Qt::CTRL | Qt::Key_Right), {}, {},
            [this] { return grid()->selectedColumnIndexes() == IndexSet{3} ? QString() : QStringLiteral("\"qty\" is not chosen"); }, start},
        {QStringLiteral("grid: Tab moves the cell right (the grid keeps Tab)"), QStringLiteral("a cell chosen"),
            [this] {
                ordersTab();
                // Down goes from the title of the chosen column to its first cell, which puts the
                // grid into the state where Tab moves between cells. From "city" at index 1 one
                // Tab has to lead to index 2.
                pressKeys(QKeySequence(Qt::Key_Down));
            },
            QKeySequence(Qt::Key_Tab), {}, {},
            [this] { return grid()->selectedColumnIndexes() == IndexSet{2} && keyboard() == grid() ? QString() : QStringLiteral("the cell did not move right"); },
            start},
        {QStringLiteral("grid: Space on a chosen column shows its quick look"), inTab, start, QKeySequence(Qt::Key_Space), {}, {},
            [] { return shownNamed(QStringLiteral("TableGridQuickLook")) ? QString() : QStringLiteral("no quick look"); },
            [this] {
                pressKeys(QKeySequence(Qt::Key_Escape));
                ordersTab();
            }},
        {QStringLiteral("grid: Return on a chosen column renames its title"), inTab, start, QKeySequence(Qt::Key_Return), {}, {},
            [] { return qobject_cast<QLineEdit*>(keyboard()) ? QString() : QStringLiteral("no title field with the keyboard"); },
            [this] {
                pressKeys(QKeySequence(Qt::Key_Escape));
                ordersTab();
            }},
        {QStringLiteral("grid: Shift+F10 opens the chosen column's menu"), inTab, start, QKeySequence(Qt::SHIFT | Qt::Key_F10), {}, {},
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) ? QString() : QStringLiteral("no menu"); }, start},

        // --- The insert-column pane
        {QStringLiteral("insert column: Tab indents, Ctrl+Tab leaves the expression, the tab stays"), QStringLiteral("the pane open, its expression with the keyboard"),
            [this] {
                ordersTab();
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_I));
                // The pane opens a little after the key and then gives the keyboard to its
                // expression editor. Pressing Ctrl+Tab before that would turn the document's page,
                // since from the grid the key has that meaning.
                processEventsUntil([] { return qobject_cast<QPlainTextEdit*>(keyboard()) != nullptr; }, 5000);
                insertTab = tabs().selectedTab();
            },
            QKeySequence(Qt::CTRL | Qt::Key_Tab), {}, {},
            [this] {
                // Two things can go wrong and each has its message: the editor may swallow the
                // key, or the window may take it as its key for the next tab. Right is in between:
                // the focus leaves the editor and the tab stays.
                if (qobject_cast<QPlainTextEdit*>(keyboard()))
                    return QStringLiteral("the expression keeps the keyboard");
                return tabs().selectedTab() == insertTab ? QString() : QStringLiteral("the document's tab changed");
            },
            [this] {
                // Ended only when an insert is still under way, so that the call is not made on a
                // frame without one.
                if (orders->state()->customColumnIndex)
                    endCustomColumnEdit();
                ordersTab();
            }},
        {QStringLiteral("insert column: the completion list goes with the pane once the column is applied"),
            QStringLiteral("the pane open, \"qty\" typed, its completion listed"),
            [this] {
                ordersTab();
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_I));
                processEventsUntil([] { return qobject_cast<QPlainTextEdit*>(keyboard()) != nullptr; }, 5000);
                type(keyboard(), QStringLiteral("qty"));
                // Both have to hold before the key is pressed. Without the list on screen the row
                // would not test that it goes, and with Apply disabled the key would have nothing
                // to apply.
                processEventsUntil([this] {
                    auto* footer = window->findChild<InsertColumnFooter*>();
                    return completionListShown() && footer && footer->applyButton()->isEnabled();
                }, 10000);
            },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), {},
            [this] {
                // The list went on to apply: the name is the default one.
                processEventsUntil([&] { return !orders->state()->customColumnIndex; }, 5000);
            },
            [this] {
                // The pane must be gone first: a list that has disappeared says little if the
                // column was not applied at all.
                if (orders->state()->customColumnIndex)
                    return QStringLiteral("the column was not applied");
                return completionListShown() ? QStringLiteral("the completion list stays on screen") : QString();
            },
            [this] {
                if (orders->state()->customColumnIndex)
                    endCustomColumnEdit();
                // Applying the column adds a step to Orders, and it is taken back so that the
                // later rows find four columns again.
                undoSteps();
                ordersTab();
            }},
        // --- The inspector's column list ("city" chosen, the list with the keyboard)
        {QStringLiteral("column list: Return renames the chosen column in place"), inList, inColumnList, QKeySequence(Qt::Key_Return), {}, {},
            [this] {
                ColumnInfoSectionList* list = columnList();
                auto* field = qobject_cast<QLineEdit*>(keyboard());
                // The field has to lie inside the list and hold the old name. The first tells this
                // rename from the one in the grid's title, the second shows that the field belongs
                // to the chosen column.
                return list && field && list->isAncestorOf(field) && field->text() == u"city" ? QString()
                                                                                              : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            leaveColumnList},
        {QStringLiteral("column list: Delete removes the chosen column"), inList, inColumnList, QKeySequence(Qt::Key_Delete), {}, {},
            [this] { return !hasColumn("city") ? QString() : QStringLiteral("\"city\" stays"); }, leaveColumnList},
        {QStringLiteral("column list: Backspace removes the chosen column"), inList, inColumnList, QKeySequence(Qt::Key_Backspace), {}, {},
            [this] { return !hasColumn("city") ? QString() : QStringLiteral("\"city\" stays"); }, leaveColumnList},
        {QStringLiteral("column list: Edit › Copy puts the chosen column's name on the clipboard"), inList,
            [&] {
                inColumnList();
                // Cleared after the list has been set up, right before the key, so that the name
                // found later can come only from this copy.
                QGuiApplication::clipboard()->clear();
            },
            QKeySequence(Qt::CTRL | Qt::Key_C), {QStringLiteral("Edit"), QStringLiteral("Copy")}, {},
            [] {
                const QString copied = QGuiApplication::clipboard()->text();
                // The exact text is asked for. Copying from the grid gives the values of the
                // column, so a copy that went to the grid instead of the list would contain city
                // names and fail here.
                return copied == u"city" ? QString() : QStringLiteral("the clipboard holds \"%1\"").arg(copied.left(40));
            },
            leaveColumnList},

        // --- The advisory centre (Ctrl+2): All Frames › Orders › Columns without descriptions
        {QStringLiteral("advisory centre: Space on a frame's group folds it"), QStringLiteral("the advisory centre with the keyboard on Orders' group"),
            [this] { inAdvisories(false); }, QKeySequence(Qt::Key_Space), {}, {},
            [this] {
                auto* centre = visibleChild<AdvisoryCenterView>(window);
                // The current index is read again from the list and not kept from the arrangement.
                // inAdvisories() left the group open, so a closed one is the work of the key.
                return centre && !centre->list()->isExpanded(centre->list()->currentIndex()) ? QString() : QStringLiteral("the group stays open");
            },
            leaveAdvisories},
        {QStringLiteral("advisory centre: Return on a frame's group does nothing"), QStringLiteral("the advisory centre with the keyboard on Orders' group"),
            [this] { inAdvisories(false); }, QKeySequence(Qt::Key_Return), {}, {},
            [this] {
                auto* centre = visibleChild<AdvisoryCenterView>(window);
                // Three things have to stay as they were: the group open, no sheet on screen and
                // the keyboard in the list. They are tested one by one so that the message names
                // the one that changed.
                if (!centre || !centre->list()->isExpanded(centre->list()->currentIndex()))
                    return QStringLiteral("the group changed");
                if (shownNamed(QStringLiteral("MissingDescriptionsSheet")))
                    return QStringLiteral("a sheet opened");
                return keyboard() == centre->list() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            leaveAdvisories},
        {QStringLiteral("advisory centre: Return on an advisory without a fix shows it (the descriptions' sheet)"),
            QStringLiteral("the advisory centre with the keyboard on Orders' columns without descriptions"),
            [this] { inAdvisories(true); }, QKeySequence(Qt::Key_Return), {}, {},
            [] { return showsWithTheKeyboard(QStringLiteral("MissingDescriptionsSheet")); }, leaveAdvisories},

        // --- The panels: Open Quickly, Go to Column, the source picker, the assistant
        {QStringLiteral("Open Quickly: Down moves to the next hit"), QStringLiteral("Open Quickly showing the hits of \"ers\", the first chosen"),
            [&] { openQuickly(QStringLiteral("ers")); }, QKeySequence(Qt::Key_Down), {}, {},
            [this] { return quickHitChosen(1); }, [this] { leavePanel(QStringLiteral("OpenQuicklyPanel")); }},
        {QStringLiteral("Open Quickly: Up on the first hit keeps it (no wrap)"), QStringLiteral("Open Quickly showing the hits of \"ers\", the first chosen"),
            [&] { openQuickly(QStringLiteral("ers")); }, QKeySequence(Qt::Key_Up), {}, {},
            [this] { return quickHitChosen(0); }, [this] { leavePanel(QStringLiteral("OpenQuicklyPanel")); }},
        {QStringLiteral("Open Quickly: Down on the last hit keeps it (no wrap)"), QStringLiteral("Open Quickly showing the hits of \"ers\", the last chosen"),
            [&] {
                openQuickly(QStringLiteral("ers"));
                if (auto* panel = visibleTopLevel<OpenQuicklyPanel>())
                    for (size_t step = 1; step < panel->listedResults().size(); ++step)
                        pressKeys(QKeySequence(Qt::Key_Down));
                settle();
            },
            QKeySequence(Qt::Key_Down), {}, {},
            [this] {
                auto* panel = visibleTopLevel<OpenQuicklyPanel>();
                // The place of the last hit is worked out from the list as it is now, as the
                // number of hits depends on what the program finds for the text.
                return panel ? quickHitChosen(int(panel->listedResults().size()) - 1) : QStringLiteral("the panel went");
            },
            [this] { leavePanel(QStringLiteral("OpenQuicklyPanel")); }},
        {QStringLiteral("Open Quickly: Return on the Customers hit shows its tab"), QStringLiteral("Open Quickly showing the hits of \"Customers\""),
            [&] { openQuickly(QStringLiteral("Customers")); }, QKeySequence(Qt::Key_Return), {}, {},
            [this] {
                // Return has to do both: close the panel and show the tab. The panel is tested
                // first, so that one which stays open is reported under its own name.
                if (shownNamed(QStringLiteral("OpenQuicklyPanel")))
                    return QStringLiteral("the panel stays");
                return tabs().selectedTab() && tabs().selectedTab()->id() == customers()->id() ? QString() : QStringLiteral("Customers' tab is not shown");
            },
            [this] {
                // The tab is closed before leavePanel() selects Orders, so that the Escape row
                // below can take an open Customers tab as a sign that something was opened.
                if (DocumentTabBarItemPtr shown = tabOf(customers()->id()))
                    tabs().closeTab(shown);
                leavePanel(QStringLiteral("OpenQuicklyPanel"));
            }},
        {QStringLiteral("Open Quickly: Escape closes it, nothing opened"), QStringLiteral("Open Quickly showing the hits of \"Customers\""),
            [&] { openQuickly(QStringLiteral("Customers")); }, QKeySequence(Qt::Key_Escape), {}, {},
            [this] {
                if (shownNamed(QStringLiteral("OpenQuicklyPanel")))
                    return QStringLiteral("the panel stays");
                if (tabOf(customers()->id()))
                    return QStringLiteral("Customers was opened");
                // Closing the panel has to give the keyboard back to the grid, or the next key a
                // person presses would be lost.
                return keyboard() == grid() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this] { leavePanel(QStringLiteral("OpenQuicklyPanel")); }},
        {QStringLiteral("Go to Column: Down then Return chooses the second hit's column"), QStringLiteral("Go to Column showing the hits of \"ty\""),
            [&] { goToColumn(QStringLiteral("ty")); }, QKeySequence(Qt::Key_Down, Qt::Key_Return), {}, {},
            [&] {
                if (shownNamed(QStringLiteral("GoToColumnPanel")))
                    return QStringLiteral("the panel stays");
                // The expected column comes from the second name the panel listed, not from a
                // fixed one, so the row does not depend on how the hits are ranked. If "city" came
                // first, the second is "qty" and index 3 has to be chosen; the other way round it
                // is index 1.
                const qsizetype wanted = shownColumns.size() > 1 ? columnIndex(shownColumns[1]) : -1;
                return wanted >= 0 && grid() && grid()->selectedColumnIndexes() == IndexSet{wanted}
                    ? QString()
                    : QStringLiteral("%1 is not chosen").arg(shownColumns.value(1));
            },
            [this] { leavePanel(QStringLiteral("GoToColumnPanel")); }},
        {QStringLiteral("Go to Column: Escape closes it, the choice kept"), QStringLiteral("Go to Column showing the hits of \"ty\""),
            [&] { goToColumn(QStringLiteral("ty")); }, QKeySequence(Qt::Key_Escape), {}, {},
            [this] {
                if (shownNamed(QStringLiteral("GoToColumnPanel")))
                    return QStringLiteral("the panel stays");
                // Index 1 is the choice that ordersTab() made before the panel opened. Neither the
                // search nor the highlighted hit may have changed it.
                return grid() && grid()->selectedColumnIndexes() == IndexSet{1} && keyboard() == grid() ? QString()
                                                                                                      : QStringLiteral("the choice or the keyboard moved");
            },
            [this] { leavePanel(QStringLiteral("GoToColumnPanel")); }},
        {QStringLiteral("source picker: Return in the filter field chooses the tile left (\"Loc\" typed): the import file dialog"),
            QStringLiteral("the source picker, \"Loc\" typed in its filter"),
            [&] {
                SourcePickerView* picker = sourcePicker();
                if (!picker)
                    return;
                picker->filterField()->setFocus(Qt::TabFocusReason);
                type(picker->filterField(), QStringLiteral("Loc"));
                settle();
                watchModal();
            },
            QKeySequence(Qt::Key_Return), {}, {},
            [&] {
                if (const QString fault = modalShown(QStringLiteral("vorn::ImportFileDialog"))(); !fault.isEmpty())
                    return fault;
                return shownNamed(QStringLiteral("SourceImportSheet")) ? QStringLiteral("the picker stays") : QString();
            },
            [this] { leavePanel(QStringLiteral("SourceImportSheet")); }},
        {QStringLiteral("source picker: Return in the grid on Local chooses it: the import file dialog"), QStringLiteral("the source picker, its grid with the keyboard on Local"),
            [&] {
                pickerOnTile(0);
                // The watch starts when the picker is already up, so that it waits for the dialog
                // Return opens and not for the sheet that the row itself brought up.
                watchModal();
            },
            QKeySequence(Qt::Key_Return), {}, {},
            [&] {
                // First the right dialog has to have shown, and then the picker has to be gone:
                // choosing a source ends the picker, and a sheet left behind would lie in the way
                // of the import.
                if (const QString fault = modalShown(QStringLiteral("vorn::ImportFileDialog"))(); !fault.isEmpty())
                    return fault;
                return shownNamed(QStringLiteral("SourceImportSheet")) ? QStringLiteral("the picker stays") : QString();
            },
            [this] { leavePanel(QStringLiteral("SourceImportSheet")); }},
        {QStringLiteral("source picker: Right to Amazon S3 (no account), Return chooses nothing"), QStringLiteral("the source picker, its grid with the keyboard on Local"),
            [&] { pickerOnTile(0); }, QKeySequence(Qt::Key_Right, Qt::Key_Return), {}, {},
            [this] {
                SourcePickerView* picker = sourcePicker();
                if (!picker)
                    return QStringLiteral("the picker went");
                // The keys were Right and then Return, starting from tile 0. Index 1 shows that
                // Right did arrive, so the silence after Return is not that of a grid without the
                // keyboard.
                if (picker->picker().selectedIndex() != 1)
                    return QStringLiteral("Amazon S3 is not the chosen tile");
                // The picker may itself be the active modal window, so it is left out of the
                // comparison; another modal window would mean that Return opened something.
                if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != picker->window())
                    return QStringLiteral("something opened");
                return keyboard() == picker->grid()->collectionView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this] { leavePanel(QStringLiteral("SourceImportSheet")); }},
        {QStringLiteral("assistant: Escape dismisses the panel, the grid has the keyboard again"), QStringLiteral("the assistant panel with the keyboard"),
            [this] { assistantOpen(); }, QKeySequence(Qt::Key_Escape), {},
            [this] {
                // The project window active again, as the window manager makes it.
                processEventsUntil([] { return !shownNamed(QStringLiteral("IntelligencePanel")); }, 5000);
                backInTheWindow();
            },
            [this] {
                if (shownNamed(QStringLiteral("IntelligencePanel")))
                    return QStringLiteral("the panel stays");
                return keyboard() == grid() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [this] { leavePanel(QStringLiteral("IntelligencePanel")); }},
        {QStringLiteral("assistant: Ctrl+Backspace deletes the word before the cursor in the prompt (the desktop's key)"),
            QStringLiteral("the assistant's prompt holding \"show the rows\""),
            [this] {
                assistantOpen();
                type(keyboard(), QStringLiteral("show the rows"));
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::Key_Backspace), {}, {},
            [this] {
                auto* panel = visibleTopLevel<IntelligencePanel>();
                IntelligenceInputItemView* card = panel ? panel->panelView()->frontPromptCard() : nullptr;
                const QString left = card ? card->promptTextView()->toPlainText() : QStringLiteral("(no prompt)");
                // One word goes and the space before it stays, so the text left ends in a space.
                // Comparing the whole text catches both a key that removes one letter and one that
                // removes the line.
                return left == u"show the " ? QString() : QStringLiteral("the prompt holds \"%1\"").arg(left);
            },
            [this] { leavePanel(QStringLiteral("IntelligencePanel")); }},

        {QStringLiteral("assistant: Shift+Home, Backspace deletes to the line's start in the prompt (the desktop's way)"),
            QStringLiteral("the assistant's prompt holding \"show the rows\""),
            [this] {
                assistantOpen();
                type(keyboard(), QStringLiteral("show the rows"));
                settle();
            },
            QKeySequence(Qt::SHIFT | Qt::Key_Home, QKeyCombination(Qt::Key_Backspace)), {}, {},
            [this] {
                auto* panel = visibleTopLevel<IntelligencePanel>();
                IntelligenceInputItemView* card = panel ? panel->panelView()->frontPromptCard() : nullptr;
                const QString left = card ? card->promptTextView()->toPlainText() : QStringLiteral("(no prompt)");
                return left.isEmpty() ? QString() : QStringLiteral("the prompt holds \"%1\"").arg(left);
            },
            [this] { leavePanel(QStringLiteral("IntelligencePanel")); }},

        {QStringLiteral("File › Revert To"), QStringLiteral("a saved project with a step since"),
            [this] {
                ordersTab();
                // The project is saved before the step is made, so that the file holds a state
                // without it. Revert then has something to go back to, and the check can ask for a
                // frame with no steps.
                if (!document->fileName().isEmpty())
                    (void)application->appController().saveDocument(*document);
                makeAStep();
                // The answer has to be ready beforehand, as the question comes while the entry is
                // being carried out.
                alertAnswers = {QStringLiteral("Revert")};
            },
            {}, {QStringLiteral("File"), QStringLiteral("Revert To")}, {},
            [this] {
                const auto documents = application->appController().documents();
                // The same document still in the list would mean that nothing was read again. The
                // size is tested first, because front() on an empty list is undefined.
                if (documents.size() != 1 || documents.front() == document)
                    return QStringLiteral("the project was not opened again");
                const auto& reverted = documents.front()->frames();
                return !documents.front()->isEdited() && !reverted.empty() && reverted.front()->flowDataFrame()->transforms().empty()
                    ? QString()
                    : QStringLiteral("the step is still there");
            },
            [this] {
                // The answers are emptied before anything else happens, so that a later question
                // is not met with "Revert".
                alertAnswers.clear();
                // The project was opened again, in a window of its own.
                retake();
                // After a failed retake() the members may point at a project that is gone, so the
                // rest of the clean-up is left out.
                if (HasFatalFailure())
                    return;
                undoSteps();
                ordersTab();
            },
            // Reading the project again takes its time on a busy machine.
            30000},
    };
    // The whole table runs on the menu bar of the first window. The faults are collected and
    // compared at the very end, so one run reports the rows that failed together and not just the
    // first.
    QStringList faults = runKeyTable(rows, bar);
    screenshot("2-keys-table");
    // The rows that close the project window (the project is opened again
    // in a new one): each runs with the menu bar of the window it starts in.
    const auto closeProject = [&](std::optional<QKeySequence> key, QStringList menu) {
        // Used twice, once with the key and once with the menu path, and not as one row with both:
        // each closing destroys the window, and the second try needs the menu bar of the new one.
        return KeyRow{QStringLiteral("File › Close Project"), QStringLiteral("a saved project, nothing changed since"),
            [&] {
                ordersTab();
                // Saved when it has changes, so that closing has nothing to ask. A question that
                // still shows is recorded in seenAlerts, and the check reports it.
                if (document->isEdited())
                    (void)application->appController().saveDocument(*document);
                // Kept in a local, since the document cannot be asked for its path once it is
                // closed and the clean-up needs the path to open it again.
                closedPath = document->fileName();
                seenAlerts.clear();
            },
            key, menu, {},
            [&] {
                if (!seenAlerts.isEmpty())
                    return QStringLiteral("asked: %1").arg(seenAlerts.join(u"; "));
                // The window may have been deleted or merely hidden; the guarded pointer lets both
                // count as closed.
                return application->appController().documents().empty() && (!window || !window->isVisible()) ? QString()
                                                                                                             : QStringLiteral("the project stays open");
            },
            [&] {
                // The callback does nothing, because retake() itself waits for the new document
                // and gives up with a message of its own.
                application->appController().openDocument(closedPath, true, [](Document*, bool, std::optional<OpenFailure>) {});
                retake();
                if (HasFatalFailure())
                    return;
                // A welcome window that showed while no project was open is closed here, so that
                // it cannot keep the focus from the project window.
                if (auto* welcome = visibleTopLevel<WelcomeWindow>())
                    welcome->close();
                ordersTab();
            },
            30000};
    };
    const std::vector<KeyRow> closing{
        closeProject(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), {}),
        closeProject({}, {QStringLiteral("File"), QStringLiteral("Close Project")}),
        // Last: the application ends its session (a second Quit does nothing).
        {QStringLiteral("Quit (two saved projects, one with a step since: that one written, nothing asked)"),
            QStringLiteral("the saved project with a step since, a copy of it open unchanged"),
            [&] {
                ordersTab();
                if (document->isEdited())
                    (void)application->appController().saveDocument(*document);
                quitPath = document->fileName();
                copyPath = home.filePath(QStringLiteral("copy.vornproj"));
                // QFile::copy() does not write over an existing file, so an older copy has to go
                // first or the test would compare with its contents.
                QFile::remove(copyPath);
                QFile::copy(quitPath, copyPath);
                // Read before the copy is opened, so that a program that wrote to the file on
                // opening would be noticed as well.
                copyBytes = readBytes(copyPath);
                application->appController().openDocument(copyPath, true, [](Document*, bool, std::optional<OpenFailure>) {});
                processEventsUntil([&] { return application->appController().documents().size() == 2; }, timeoutMs);
                // The copy's window came up last and may be the active one. This brings the
                // project with the keyboard back, so the step and the Quit key belong to the right
                // window.
                ordersTab();
                // The state on disk without the step. It has to be read before makeAStep(), since
                // it is what the file is compared with after quitting.
                savedBytes = readBytes(quitPath);
                makeAStep();
                seenAlerts.clear();
            },
            QKeySequence(Qt::CTRL | Qt::Key_Q), {}, {},
            [&] {
                if (!seenAlerts.isEmpty())
                    return QStringLiteral("asked: %1").arg(seenAlerts.join(u"; "));
                if (!application->appController().documents().empty())
                    return QStringLiteral("%1 projects stay open").arg(application->appController().documents().size());
                const QByteArray written = readBytes(quitPath);
                // Two tests, as each leaves a gap: bytes that differ could come from an unreadable
                // file, which gives none, and the name of the step shows that it is this change
                // that was written.
                if (written == savedBytes || !written.contains("dropDuplicates"))
                    return QStringLiteral("the step was not written");
                // The other project had no changes, so its file has to be the same byte for byte;
                // quitting must not write what nobody edited.
                return readBytes(copyPath) == copyBytes ? QString() : QStringLiteral("the unchanged copy was written");
            },
            {}, 30000},
    };
    for (const KeyRow& row : closing) {
        // After a failed reopening there may be no window to press keys in, so the remaining rows
        // are dropped and what was found so far is still reported below.
        if (HasFatalFailure() || !window)
            break;
        // Each row gets a table of its own and the menu bar of the present window, since the row
        // before it has replaced the window.
        faults << runKeyTable({row}, window->menuBar());
    }
    EXPECT_EQ(lines(faults), "");
}

// Every sheet and panel of the project window that a key opens: opened by
// its key where it applies, its Tab chain walked (each stop drawn focused,
// every control reached, Shift+Tab the reverse), Escape closing it.
TEST_F(DocumentWindowKeys, EverySheetAndPanelsTabChainShowsEveryStop)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    // One line of the walk: the name for messages, the way to the starting state, the key, and the
    // object name by which the open sheet is recognised and closed.
    struct Sheet {
        QString name;
        std::function<void()> arrange;
        QKeySequence key;
        QString objectName;
    };
    const auto start = [this] { ordersTab(); };
    // Union and Join work on two frames, so they start on the canvas with both chosen; the other
    // sheets start from the grid of Orders.
    const auto both = [this] { onTheCanvas({orders->id(), customers()->id()}); };
    const std::vector<Sheet> sheets{
        {QStringLiteral("the source picker (File › New › New Source)"), start, QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("SourceImportSheet")},
        {QStringLiteral("Open Quickly"), start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), QStringLiteral("OpenQuicklyPanel")},
        {QStringLiteral("Go to Column"), start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), QStringLiteral("GoToColumnPanel")},
        {QStringLiteral("Jump to Row"), start, QKeySequence(Qt::CTRL | Qt::Key_L), QStringLiteral("JumpToRowPanel")},
        {QStringLiteral("Export"), start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), QStringLiteral("ExportSheet")},
        {QStringLiteral("Sort By"), start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), QStringLiteral("SortBySheet")},
        {QStringLiteral("Group By"), start, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G), QStringLiteral("GroupBySheet")},
        {QStringLiteral("Union"), both, QKeySequence(Qt::CTRL | Qt::Key_U), QStringLiteral("UnionSheet")},
        {QStringLiteral("Join"), both, QKeySequence(Qt::CTRL | Qt::Key_J), QStringLiteral("JoinSheet")},
        {QStringLiteral("Split Column"), start, QKeySequence(Qt::CTRL | Qt::Key_QuoteDbl), QStringLiteral("SplitColumnSheet")},
        {QStringLiteral("Rename Frame"), start, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), QStringLiteral("RenameFramePrompt")},
    };
    QStringList faults;
    for (const Sheet& sheet : sheets) {
        sheet.arrange();
        pressKeys(sheet.key);
        QWidget* shown = nullptr;
        // The pointer is assigned only after the sheet has the keyboard, and success of the wait
        // guarantees that it is not null. The walk begins at the focused control, so a sheet that
        // shows without the focus counts as not opened.
        if (!processEventsUntil([&] { return showsWithTheKeyboard(sheet.objectName).isEmpty() && (shown = shownNamed(sheet.objectName)); }, 10000)) {
            faults << QStringLiteral("%1: %2").arg(sheet.name, showsWithTheKeyboard(sheet.objectName));
            // Something may have opened without the keyboard, so it is closed before the next
            // sheet; `continue` then keeps the walk away from the null pointer.
            escapeFrom(sheet.objectName);
            continue;
        }
        // What the sheet computes (a preview, a mapping) arrives first.
        processEventsUntil([&] {
            // A visible progress bar is taken as a sign of work going on. Controls that are
            // disabled until the work is done would be missing from the chain, so the walk waits,
            // though for no longer than fifteen seconds.
            for (QProgressBar* busy : shown->findChildren<QProgressBar*>())
                if (busy->isVisible())
                    return false;
            return true;
        }, 15000);
        settle(10);
        // The chain is that of the window the sheet belongs to, which may be larger than the
        // sheet, and the sheet is passed along with it. No exceptions are given, so there is no
        // control here that may keep Tab to itself.
        for (const QString& fault : sweep::tabChainFaults(shown->window(), {}, shown))
            faults << QStringLiteral("%1: %2").arg(sheet.name, fault);
        // Escape is tried after the walk, from wherever the walk left the keyboard, so it has to
        // work from inside the sheet and not just from its first field.
        if (const QString open = escapeLeavesOpen(shown->window()); !open.isEmpty())
            faults << QStringLiteral("%1: %2").arg(sheet.name, open);
        // Called even when Escape has worked, so that a sheet that stayed open does not take the
        // keys of the next one.
        escapeFrom(sheet.objectName);
    }
    // Compared once after the loop, so that one failing sheet does not hide the others.
    EXPECT_EQ(lines(faults), "");
}

} // namespace
} // namespace vorn
