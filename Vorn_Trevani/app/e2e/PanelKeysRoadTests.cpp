// The sweep of the remote table chooser's keys through the composed
// application on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb), over the
// real PostgreSQL server and an account stored before the application
// starts: File › New › New Source, the account's tile, then one table of
// the lists' keys — Ctrl+F into the tables' search and out again, Escape
// leaving it, Return with no table chosen, Return on a chosen table — each
// pressed where the keyboard is and read from what the sheet then shows.
// Then the local sheets' keys: a workbook's sheets chosen by Space in the
// tree and imported by Return, and the import settings found for a CSV the
// engine's defaults cannot read taken by Return or left by Escape. And the
// assistant panel's keys, over a scripted Cloud endpoint: the prompt's
// editing keys, Shift+Return, and Return on each card's main button (a
// question, a summary, a column's description, an error).
// See KeyboardSweep.h for how a row is read.

#include "AccountsTestSupport.h"
#include "FakeHttpServer.h"
#include "ImportTestSupport.h"
#include "KeyboardSweep.h"
#include "RemoteServersEnvironment.h"
#include "RoadFixture.h"
#include "WarehouseAccount.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/ImportViews/ImportDiscoverySheet.h"
#include "VornTrevani/ImportViews/ImportFileDialog.h"
#include "VornTrevani/ImportViews/ImportTableSelectionView.h"
#include "VornTrevani/ImportViews/ImportTablesSheet.h"
#include "VornTrevani/ImportViews/RemoteImportSheet.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceDescriptionRequestItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceErrorItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceInputItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceQuestionItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceSummaryItemView.h"
#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/AppController.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;
using vorntest::RemoteServers;

// Called through the comma operator for its effect, as the program's statics are initialised and
// so ahead of the first test. The bool only gives the call somewhere to stand; nothing reads it,
// hence maybe_unused.
[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

// Upper bounds in milliseconds, not pauses: a wait ends once its condition holds. 60 s serves the
// application's own work; the 180 s below serves steps that depend on the server listing its
// tables.
constexpr int timeoutMs = 60000;
constexpr int listingTimeoutMs = 180000;

// Drives the import sheets from one project window. A sheet may stay open from row to row, so the
// onThe... helpers open it only when it is not there and then set its whole state again, whatever
// the row before left. Sheets are looked up on each use and not stored, because a key under test
// may close them.
class PanelKeys : public RoadFixture {
protected:
    PanelKeys()
        : RoadFixture(QStringLiteral("panel-keys"))
    {
    }

    // Runs once for the suite, so both tests share one database; a second CREATE DATABASE of the
    // same name would fail. It is a call of its own because PostgreSQL refuses that command inside
    // a transaction, and because the tables must be made over a connection to the new database.
    static void SetUpTestSuite()
    {
        RemoteServers::shared().postgres().execute("CREATE DATABASE road_panel_keys");
        // Exactly two tables in the schema: onTheTables() waits for a list of two rows, so a table
        // added here needs the count changed there.
        RemoteServers::shared().postgres().execute(
            "CREATE SCHEMA shop; CREATE TABLE shop.orders (id integer, city text); CREATE TABLE shop.returns (id integer); "
            "INSERT INTO shop.orders VALUES (1, 'Lyon'), (2, 'Oslo')",
            "road_panel_keys");
    }

    // Leaves the account and the three files in place for the application to find. The file names
    // matter to the rows, which look for frames called "Europe" and "Quarters - Q1" to "Quarters -
    // Q3".
    void setUpBeforeApplication() override
    {
        ASSERT_NO_FATAL_FAILURE(storeWarehouseAccount(timeoutMs, listingTimeoutMs));
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), QByteArray("id,city\n1,Paris\n2,Oslo\n"));
        bookPath = writeWorkbook(home, QStringLiteral("quarters.xlsx"), {{"Q1", 4}, {"Q2", 6}, {"Q3", 8}});
        // The rows rest on two traits of this file: its first reading ends in an error, which
        // brings up the card offering discovery, and the settings then found give three columns.
        europePath = writeTestFile(home, QStringLiteral("europe.csv"), latin1Semicolons(12));
    }

    // Fills document and window, which the other helpers use unchecked, so a test calls this first
    // and stops if it fails.
    void openProject()
    {
        ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
        ASSERT_NO_FATAL_FAILURE(activate(window));
        // The size is tested before front() is touched, as the list may still be empty. A shape on
        // the state means the CSV has been read, not merely that its frame was added.
        ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 1 && document->frames().front()->state()->shape; }, timeoutMs));
        drainEvents();
    }

    // Null when no modal window is up, when it is some other dialog, or when the sheet is hidden.
    // The rows read null as "the sheet went", so a closed sheet becomes a reported fault and not a
    // crash.
    ImportTableSelectionView* chooser() const
    {
        auto* sheet = qobject_cast<RemoteImportSheet*>(QApplication::activeModalWidget());
        return sheet && sheet->isVisible() ? sheet->chooserView() : nullptr;
    }
    ImportTableSelectionTableList* tables() const { return chooser() ? chooser()->tableList() : nullptr; }

    // The PostgreSQL sheet open on shop's tables (opened once, as a person
    // does, and kept between rows), "orders" chosen or none, the tables'
    // list with the keyboard and its search shut.
    void onTheTables(bool ordersChosen)
    {
        closeMenus();
        // The costly path through the source picker is taken only when the chooser is gone. The
        // project window must be active first, since the keys go to the active window.
        if (!chooser()) {
            if (!window->isActiveWindow()) {
                window->activateWindow();
                (void)QTest::qWaitForWindowActive(window, 10000);
            }
            (void)chooseWarehouseTable(window, QStringLiteral("road_panel_keys"), QStringLiteral("shop"), QStringLiteral("orders"),
                timeoutMs, listingTimeoutMs);
        }
        // Looked up after the opening step, which may have failed. Returning early is enough: the
        // row's own check then finds no sheet and says so.
        ImportTableSelectionTableList* list = tables();
        if (!list)
            return;
        // The search is shut before the rows are counted; text left in it, such as "ord", could
        // keep "returns" out of the list and the wait for two rows would run to its limit.
        if (list->isSearchVisible())
            list->leaveSearch();
        QListView* rows = list->listView();
        processEventsUntil([&] { return rows->model()->rowCount() == 2; }, listingTimeoutMs);
        // Clears what is selected but not the view's current index, so "none chosen" here means an
        // empty selection. Setting the current index below selects again, even when "orders" was
        // already current.
        rows->clearSelection();
        // Found by its text, so the order in which the server lists the tables does not matter.
        if (ordersChosen)
            for (int row = 0; row < rows->model()->rowCount(); ++row)
                if (rows->model()->index(row, 0).data().toString() == u"orders")
                    rows->setCurrentIndex(rows->model()->index(row, 0));
        rows->setFocus(Qt::TabFocusReason);
        settle();
    }
    // Told apart by its source and not by its name, since the project already holds a frame read
    // from orders.csv. The first match is returned, which is enough while the test imports a
    // single table; null means none was imported.
    std::shared_ptr<DataFrame> importedTable() const
    {
        for (const auto& frame : document->frames())
            if (frame->flowDataFrame()->source().as<PostgresFlowSource>())
                return frame;
        return nullptr;
    }

    // Ctrl+Shift+I in the project window, the path typed into the file
    // panel, Return.
    void importByKeys(const QString& path)
    {
        // Open menus are closed and the project window is made active first, so that the shortcut
        // reaches that window and not a menu or a sheet.
        closeMenus();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 10000);
        pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
        ImportFileDialog* panel = nullptr;
        // A visible dialog may not be on the screen yet; waiting for its window to be exposed
        // keeps the path from being typed too early.
        if (!processEventsUntil([&] { return (panel = visibleTopLevel<ImportFileDialog>()) && panel->windowHandle()->isExposed(); }, timeoutMs))
            return;
        // Becomes null if the dialog is deleted. The line edit belongs to the dialog and dies with
        // it, so the loop below asks this pointer before each use of the field.
        const QPointer<ImportFileDialog> alive(panel);
        // "fileNameEdit" is the object name Qt's own file dialog gives its file name field.
        auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        name->setFocus(Qt::OtherFocusReason);
        type(name, path);
        // Return is pressed again while the dialog stays up, at most 20 times with 150 ms after
        // each, so about 3 seconds in all. Nothing is reported if it never closes; the callers
        // wait for what the import should bring.
        for (int turn = 0; turn < 20 && alive && alive->isVisible(); ++turn) {
            press(name, Qt::Key_Return);
            QTest::qWait(150);
        }
    }
    ImportTablesSheet* sheetsSheet() const
    {
        auto* sheet = visibleTopLevel<ImportTablesSheet>();
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }
    // The workbook's sheet (opened once and kept between rows), the sheets
    // in `ticked` chosen, the sheet `current` highlighted in the tree (none
    // named: the workbook's own row), the tree with the keyboard.
    void onTheWorkbook(const QStringList& ticked, const QString& current)
    {
        closeMenus();
        // Imports the workbook only when its sheet is not showing, so the file dialog is not
        // walked again for each row.
        if (!sheetsSheet())
            importByKeys(bookPath);
        ImportTablesSheet* sheet = nullptr;
        // The groups are read only after loading has ended; before that a sheet could be missing
        // from them and keep its old tick.
        if (!processEventsUntil([&] { return (sheet = sheetsSheet()) && !sheet->model().isLoading(); }, timeoutMs))
            return;
        ImportTablesSheetModel& model = sheet->model();
        // Sets every sheet and not just the wanted ones, which wipes the ticks of the row before:
        // with {"Q1"} wanted after all three were ticked, Q1 is set true, Q2 and Q3 false.
        for (const GroupToImport& group : model.groups())
            for (const TableToImport& table : group.tables)
                model.setTableChecked(table.id, ticked.contains(table.title));
        for (const GroupToImport& group : model.groups()) {
            // An empty name highlights the workbook's own row. The loop below then matches
            // nothing, as no sheet has an empty title, so the highlight stays there.
            if (current.isEmpty())
                sheet->picker()->setCurrentIndex(model.treeModel()->indexOf(group.id));
            for (const TableToImport& table : group.tables)
                if (table.title == current)
                    sheet->picker()->setCurrentIndex(model.treeModel()->indexOf(table.id));
        }
        if (!sheet->isActiveWindow()) {
            sheet->activateWindow();
            (void)QTest::qWaitForWindowActive(sheet, 10000);
        }
        // Last, because the key of the row is pressed where the keyboard is, and it has to find
        // both ticks and highlight already in place.
        sheet->picker()->setFocus(Qt::TabFocusReason);
        settle();
    }
    // The titles of the workbook's sheets now chosen.
    QStringList tickedSheets() const
    {
        // The titles come in the model's order, not the order of ticking, so lists compared with
        // this one must be written Q1, Q2, Q3. Empty also when the sheet is not open; a caller who
        // cares must ask sheetsSheet() first.
        QStringList ticked;
        if (ImportTablesSheet* sheet = sheetsSheet())
            for (const GroupToImport& group : sheet->model().groups())
                for (const TableToImport& table : group.tables)
                    if (table.isSelected)
                        ticked << table.title;
        return ticked;
    }
    // The whole name, case included: "Q1" does not find "Quarters - Q1". Null when no frame has
    // it, which some rows want, as proof that nothing was imported.
    std::shared_ptr<DataFrame> frameNamedExactly(const std::string& name) const
    {
        for (const auto& frame : document->frames())
            if (frame->name() == name)
                return frame;
        return nullptr;
    }
    ImportDiscoverySheet* discoverySheet() const
    {
        auto* sheet = visibleTopLevel<ImportDiscoverySheet>();
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }
    // The CSV the engine cannot read as a frame (imported once), its error
    // card's discovery chosen, the settings found, the sheet with the keyboard.
    void onTheFoundSettings()
    {
        closeMenus();
        if (!discoverySheet()) {
            // The Escape row leaves the frame with its error, so the Return row after it finds
            // "Europe" already there and goes straight to the card without importing the file
            // twice.
            if (!frameNamedExactly("Europe"))
                importByKeys(europePath);
            std::shared_ptr<DataFrame> europe;
            // The error is waited for, not just the frame: the discovery card answers the error,
            // and the frame may be listed before its reading has failed.
            processEventsUntil([&] { return (europe = frameNamedExactly("Europe")) && europe->state()->error; }, timeoutMs);
            ErrorOverlayView* card = nullptr;
            processEventsUntil(
                [&] {
                    // Searched afresh on each turn, because the card may be made after the wait
                    // begins. Being visible is not enough; the resolution picks the card that
                    // offers discovery over one that reports something else.
                    for (ErrorOverlayView* overlay : window->findChildren<ErrorOverlayView*>())
                        if (overlay->isVisible() && overlay->content().resolution == ErrorOverlayContent::Resolution::autoDiscoverImport)
                            card = overlay;
                    return card != nullptr;
                },
                timeoutMs);
            // Guards the at(1) below, which must not be asked for a button the card does not have.
            // The second button is the one that starts discovery.
            if (!card || card->actionButtons().size() < 2)
                return;
            card->actionButtons().at(1)->click();
        }
        ImportDiscoverySheet* sheet = nullptr;
        // The sheet may be up while it is still searching; Return is to import the settings found,
        // so the row starts only once the search has ended.
        processEventsUntil([&] { return (sheet = discoverySheet()) && !sheet->controller().isDiscovering(); }, timeoutMs);
        if (!sheet)
            return;
        if (!sheet->isActiveWindow()) {
            sheet->activateWindow();
            (void)QTest::qWaitForWindowActive(sheet, 10000);
        }
        settle();
    }

    // Written before the application starts and read by the helpers that import them.
    QString ordersPath;
    QString bookPath;
    QString europePath;
    // Set by launchAndOpen() and not deleted here. The window below is held by a QPointer, which
    // turns null if the window is destroyed.
    Document* document = nullptr;
    QPointer<QMainWindow> window;
};

// Two tables run in turn, and the order counts. The chooser is a modal window, so the last row of
// the first table must close it before the workbook can be imported from the project window.
// Within each table, a row that closes its sheet for good comes after those that need it open.
TEST_F(PanelKeys, TheImportListsKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    const QString onOrders = QStringLiteral("the PostgreSQL sheet, shop's tables with the keyboard, \"orders\" chosen");
    const auto chosen = [this] { onTheTables(true); };
    const auto none = [this] { onTheTables(false); };

    // A row's check returns an empty string when the key did what the row's name says, and
    // otherwise words for what was found instead. The preparation is a function, so it runs when
    // the row is reached and not when the table is built.
    const std::vector<KeyRow> rows{
        {QStringLiteral("tables: Ctrl+F moves to their search field"), onOrders, chosen, QKeySequence(Qt::CTRL | Qt::Key_F), {}, {},
            [this] {
                ImportTableSelectionTableList* list = tables();
                if (!list)
                    return QStringLiteral("the sheet went");
                return list->isSearchVisible() && keyboard() == list->searchField() ? QString()
                                                                                     : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            chosen},
        {QStringLiteral("tables: Escape in the search leaves it, the list has the keyboard, the sheet stays"),
            QStringLiteral("the tables' search open, \"ord\" typed"),
            [this] {
                onTheTables(true);
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_F));
                // The typing below goes to whatever holds the keyboard. Without this wait "ord"
                // could land in the table list, and Escape would be tried on an empty search.
                processEventsUntil([&] { return tables() && keyboard() == tables()->searchField(); }, 5000);
                type(keyboard(), QStringLiteral("ord"));
                settle();
            },
            QKeySequence(Qt::Key_Escape), {}, {},
            [this] {
                ImportTableSelectionTableList* list = tables();
                if (!list)
                    return QStringLiteral("the sheet went");
                // Both are asked for: a field that is hidden but keeps "ord" would fail here, as
                // the text has to go with the search.
                if (list->isSearchVisible() || !list->searchField()->text().isEmpty())
                    return QStringLiteral("the search stays");
                return keyboard() == list->listView() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            chosen},
        {QStringLiteral("tables: Return with no table chosen does nothing"), QStringLiteral("the PostgreSQL sheet, shop's tables with the keyboard, none chosen"),
            none, QKeySequence(Qt::Key_Return), {}, {},
            [this] {
                if (!chooser())
                    return QStringLiteral("the sheet went");
                return importedTable() ? QStringLiteral("a table was opened") : QString();
            },
            chosen},
        // Last: the sheet closes.
        {QStringLiteral("tables: Return on the chosen table opens it"), onOrders, chosen, QKeySequence(Qt::Key_Return), {}, {},
            [this] {
                // The same key as the row above with a table selected, so the pair shows that the
                // selection decides. This row passes no `chosen` afterwards, which would open the
                // chooser again.
                if (chooser())
                    return QStringLiteral("the sheet stays");
                const auto table = importedTable();
                return table && table->name() == "orders" ? QString() : QStringLiteral("no frame of \"orders\"");
            },
            {}, listingTimeoutMs},
    };
    // The faults are compared with an empty string and not counted, so a failure prints what went
    // wrong.
    EXPECT_EQ(lines(runKeyTable(rows, window->menuBar())), "");

    // The local sheets. Q1, Q2, Q3 are the workbook's sheets.
    const auto onBook = [this](QStringList ticked, QString current) {
        // Copies the two lists into the returned function, which runs later, when the arguments
        // given here are gone.
        return [this, ticked, current] { onTheWorkbook(ticked, current); };
    };
    const auto ticks = [this](QStringList wanted) {
        // Checks the model and the button together, so a tick that did not reach the button's
        // title is a fault too. The sheet is tested first because tickedSheets() is empty for a
        // closed one, which would pass for "none chosen".
        return [this, wanted] {
            if (!sheetsSheet())
                return QStringLiteral("the sheet went");
            const QStringList now = tickedSheets();
            const QString title = sheetsSheet()->importButton()->text();
            if (now != wanted)
                return QStringLiteral("%1 chosen").arg(now.isEmpty() ? QStringLiteral("none") : now.join(u", "));
            // One sheet gives "Import 1 Frame"; any other number takes the plural, so {"Q1", "Q2"}
            // gives "Import 2 Frames" and an empty list "Import 0 Frames".
            const QString said = wanted.size() == 1 ? QStringLiteral("Import 1 Frame") : QStringLiteral("Import %1 Frames").arg(wanted.size());
            return title == said ? QString() : QStringLiteral("the button says %1").arg(title);
        };
    };
    const QKeySequence space(Qt::Key_Space);
    const QKeySequence returnKey(Qt::Key_Return);
    std::shared_ptr<DataFrame> europe;
    const std::vector<KeyRow> local{
        {QStringLiteral("workbook: Space ticks the highlighted sheet"), QStringLiteral("Q1 chosen, Q2 highlighted, the tree with the keyboard"),
            onBook({QStringLiteral("Q1")}, QStringLiteral("Q2")), space, {}, {}, ticks({QStringLiteral("Q1"), QStringLiteral("Q2")}), {}},
        {QStringLiteral("workbook: Space unticks the highlighted sheet"), QStringLiteral("Q1 and Q2 chosen, Q2 highlighted"),
            onBook({QStringLiteral("Q1"), QStringLiteral("Q2")}, QStringLiteral("Q2")), space, {}, {}, ticks({QStringLiteral("Q1")}), {}},
        {QStringLiteral("workbook: Space on the workbook chooses all its sheets"), QStringLiteral("Q1 chosen, the workbook highlighted"),
            onBook({QStringLiteral("Q1")}, {}), space, {}, {},
            ticks({QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3")}), {}},
        {QStringLiteral("workbook: Space on the workbook with all chosen chooses none"), QStringLiteral("every sheet chosen, the workbook highlighted"),
            onBook({QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3")}, {}), space, {}, {},
            ticks({}), {}},
        {QStringLiteral("workbook: Return with no sheet chosen imports nothing"), QStringLiteral("none chosen, Q1 highlighted"),
            onBook({}, QStringLiteral("Q1")), returnKey, {}, {},
            [this] {
                // Q1 is highlighted but not ticked; a frame of that name would mean Return had
                // taken the highlight for a choice.
                if (!sheetsSheet())
                    return QStringLiteral("the sheet went");
                return frameNamedExactly("Quarters - Q1") ? QStringLiteral("a frame was made") : QString();
            },
            {}},
        // Last of the workbook: the sheet closes.
        {QStringLiteral("workbook: Return imports the chosen sheets"), QStringLiteral("Q1 and Q3 chosen, Q2 highlighted"),
            onBook({QStringLiteral("Q1"), QStringLiteral("Q3")}, QStringLiteral("Q2")), returnKey, {}, {},
            [this] {
                if (sheetsSheet())
                    return QStringLiteral("the sheet stays");
                // Q2 is the highlighted sheet and Q1 and Q3 the ticked ones, so two frames must
                // appear and the third must not: the import follows the ticks alone.
                if (!frameNamedExactly("Quarters - Q1") || !frameNamedExactly("Quarters - Q3"))
                    return QStringLiteral("no frames of Q1 and Q3");
                return frameNamedExactly("Quarters - Q2") ? QStringLiteral("Q2 became a frame") : QString();
            },
            {}, timeoutMs},
        {QStringLiteral("import settings found: Escape is Cancel"), QStringLiteral("the settings found for europe.csv, the sheet with the keyboard"),
            [this] { onTheFoundSettings(); }, QKeySequence(Qt::Key_Escape), {}, {},
            [this] {
                if (discoverySheet())
                    return QStringLiteral("the sheet stays");
                // Cancel must leave the frame as it was, still in error. The next row depends on
                // it, since its card is only there while the error is.
                const auto frame = frameNamedExactly("Europe");
                return frame && frame->state()->error ? QString() : QStringLiteral("the frame was changed");
            },
            {}},
        // Last: the sheet closes and the frame is read.
        {QStringLiteral("import settings found: Return is Import"), QStringLiteral("the settings found for europe.csv, the sheet with the keyboard"),
            [this] { onTheFoundSettings(); }, returnKey, {}, {},
            [this] {
                if (discoverySheet())
                    return QStringLiteral("the sheet stays");
                const auto frame = frameNamedExactly("Europe");
                // The tests run left to right: the shape is read for its columns only when there
                // is a frame and it has a shape. Three columns show that the found settings were
                // used, not just that the error went.
                return frame && frame->state()->shape && !frame->state()->error && frame->state()->shape->nColumns == 3
                    ? QString()
                    : QStringLiteral("the frame is not read with the settings found");
            },
            {}, timeoutMs},
    };
    EXPECT_EQ(lines(runKeyTable(local, window->menuBar())), "");
}

// The import sheets, each opened as a person opens it (the PostgreSQL
// tables through the source picker, a workbook and a CSV the engine cannot
// read through Ctrl+Shift+I): Tab walks every control each shows, each stop
// visibly focused, Shift+Tab the reverse, then Escape closes it.
TEST_F(PanelKeys, TheImportSheetsTabChains)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    // Opening and finding are apart, so a sheet that fails to open gives null from `shown`; the
    // loop notes that as a fault and goes on to the next sheet.
    struct Walked {
        QString name;
        std::function<void()> open;
        // The sheet once open (none: it did not show).
        std::function<QWidget*()> shown;
    };
    const std::vector<Walked> sheets{
        {QStringLiteral("the PostgreSQL tables (shop's, \"orders\" chosen)"), [this] { onTheTables(true); },
            [this]() -> QWidget* { return chooser() ? chooser()->window() : nullptr; }},
        {QStringLiteral("a workbook's sheets (Q1 chosen)"), [this] { onTheWorkbook({QStringLiteral("Q1")}, QStringLiteral("Q1")); },
            [this]() -> QWidget* { return sheetsSheet(); }},
        {QStringLiteral("the import settings found (europe.csv)"), [this] { onTheFoundSettings(); }, [this]() -> QWidget* { return discoverySheet(); }},
    };
    QStringList faults;
    for (const Walked& sheet : sheets) {
        sheet.open();
        QWidget* shown = sheet.shown();
        // Tab starts from where the keyboard is, so the walk means nothing if another window holds
        // it. The keyboard's widget is tested for null before its window is asked for.
        if (!shown || !keyboard() || keyboard()->window() != shown->window()) {
            faults << QStringLiteral("%1: does not show with the keyboard (%2 has it)").arg(sheet.name, named(keyboard()));
            continue;
        }
        // The sheet's place in the vector, by pointer difference, numbers the picture: the first
        // is "3-tab-chain-0", the last "3-tab-chain-2".
        screenshot(shown, qPrintable(QStringLiteral("3-tab-chain-%1").arg(&sheet - sheets.data())));
        for (const QString& fault : sweep::tabChainFaults(shown->window()))
            faults << QStringLiteral("%1: %2").arg(sheet.name, fault);
        // Escape is part of the test and also the way to the next sheet. One that stays open is
        // noted and then closed by reject(), as a modal sheet left up would block the main window
        // for those after it.
        if (const QString open = escapeLeavesOpen(shown->window()); !open.isEmpty()) {
            faults << QStringLiteral("%1: %2").arg(sheet.name, open);
            if (auto* dialog = qobject_cast<QDialog*>(shown->window()))
                dialog->reject();
        }
        settle();
    }
    EXPECT_EQ(lines(faults), "");
}

// The Cloud's side of the assistant's rows, as the remote client posts to
// it: what the person typed names the card the model answers with first
// ("ask": a question; "describe": a column's description asked for; "fail":
// an error, once; anything else: a summary); once a tool's answer comes
// back, a summary. What the tools answered is kept for the rows to read.
// The model's refusal is logged as the client's warning: the rows expect it.
struct ScriptedModel {
    // Counts each request, even one that cannot be decoded. The rows note it before a key and
    // compare after, so "nothing was sent" means an unchanged count.
    std::atomic<int> heard{0};
    // Armed by the error row and cleared by the first "fail" request that meets it.
    std::atomic<bool> failOnce{false};
    std::mutex lock;
    // One line for each tool message heard, guarded by `lock`. It grows over the whole test and is
    // not cleared between rows, so a row has to look for words that no earlier row produced.
    std::string toolAnswers;

    // Returns a copy made under the lock, so the caller can search it while answer() goes on
    // adding.
    [[nodiscard]] std::string answers()
    {
        std::lock_guard<std::mutex> held(lock);
        return toolAnswers;
    }

    // Holds no state of the conversation: the next card is worked out from the messages each
    // request carries, with failOnce as the one exception.
    test::FakeHttpReply answer(const test::FakeHttpRequest& request)
    {
        ++heard;
        IntelligenceRequest asked;
        try {
            asked = decodeRequest(request.body);
        } catch (const std::exception&) {
            return {400, {{"Content-Type", "application/json"}}, R"({"error": {"code": "bad_request"}})", {}};
        }
        // A request of user "ask me" then a tool's answer ends with typed "ask me" and results 1,
        // which gives a summary. When user "sum it up" follows in the same conversation, typed is
        // replaced and results is 0 again.
        std::string typed;
        size_t results = 0;
        for (const IntelligenceMessage& message : asked.messages) {
            // A conversation goes on after a summary: only what follows
            // the last request counts.
            if (message.role == IntelligenceRole::user()) {
                typed = message.content.value_or("");
                results = 0;
            }
            if (message.role == IntelligenceRole::tool()) {
                ++results;
                // Locked for the append alone. A later request that carries the same history adds
                // the same answers again, which does no harm to a search for a part.
                std::lock_guard<std::mutex> held(lock);
                toolAnswers += message.content.value_or("") + "\n";
            }
        }
        // The text is tested first, so other prompts leave the flag armed. exchange() reads and
        // clears it in one step: "fail once" gets a 400, and the same text sent again falls
        // through to the summary.
        if (typed.find("fail") != std::string::npos && failOnce.exchange(false))
            return {400, {{"Content-Type", "application/json"}},
                R"({"error": {"code": "bad_request", "message": "The model is resting."}})", {}};
        IntelligenceResponse response;
        response.finishReason = IntelligenceFinishReason::toolCall();
        // Without the test on results the same question would come back after it was answered,
        // since the typed text still says "ask"; the run would not reach its summary.
        if (results == 0 && typed.find("ask") != std::string::npos)
            response.toolCalls = std::vector<IntelligenceToolCall>{
                {"a", "ask_user", R"({"title": "Which city first?", "options": ["Lyon first", "Oslo first"]})"}};
        else if (results == 0 && typed.find("describe") != std::string::npos)
            response.toolCalls = std::vector<IntelligenceToolCall>{{"d", "request_column_description",
                R"({"dataset": "Orders", "column": "city", "message": "What does city hold?"})"}};
        else
            response.toolCalls = std::vector<IntelligenceToolCall>{{"s", "present_summary", R"({"summary": "**Done**: the rows were read."})"}};
        return {200, {{"Content-Type", "application/json"}}, encodeResponse(response), {}};
    }
};

// Runs the assistant's panel against ScriptedModel over local HTTP. Keys go to the panel, its
// requests to `server`, which hands them to `model`; the rows then read both the card in front and
// what the model heard. The panel may stay open between rows, and freshPrompt() brings it back to
// a known start.
class AssistantPanelKeys : public RoadFixture {
protected:
    AssistantPanelKeys()
        : RoadFixture(QStringLiteral("assistant-panel-keys"))
    {
    }

    void setUpBeforeApplication() override
    {
        // The scripted model asks about column "city" of dataset "Orders", so this file's name and
        // header have to agree with it.
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), QByteArray("id,city\n1,Lyon\n2,Oslo\n"));
        // The server is a member and already has its address here, so the endpoint can be set
        // before the application reads it.
        setVariable(intelligenceBaseURLKey, QString::fromStdString(server.url("/v1/intelligence")));
        SecretServiceKeyring keyring;
        ASSERT_EQ(keyring.write({intelligenceKeyringService, "127.0.0.1", KeyringPlace::current}, "Assistant keys", "keys-token"), "");
        // Consent given and the Cloud chosen, as the settings pane leaves them.
        setApplicationIdentity(QStringLiteral("test"));
        // A QSettings made without arguments takes its place from the application's identity, so
        // the identity is set first; otherwise these values would go to a store the application
        // does not read.
        QSettings settings;
        settings.setValue(QString::fromLatin1(intelligenceEnabledKey), true);
        settings.setValue(QString::fromLatin1(intelligenceRouteKey), QStringLiteral("remote"));
        // Writes the values out now, ahead of the application's start.
        settings.sync();
    }

    void openProject()
    {
        ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
        ASSERT_NO_FATAL_FAILURE(activate(window));
        ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 1 && document->frames().front()->state()->shape; }, timeoutMs));
        drainEvents();
    }

    // Looked up on each call, so no row holds a panel that has gone. The helpers below pass its
    // absence on as null, or as "not settled", and can be called at any time.
    [[nodiscard]] static IntelligencePanel* panel() { return visibleTopLevel<IntelligencePanel>(); }
    [[nodiscard]] static IntelligenceCardStackView* stack() { return panel() ? panel()->panelView()->cardStack() : nullptr; }
    template <class View>
    [[nodiscard]] static View* front()
    {
        // Null both when there is no panel and when the front card is of another type, so a wait
        // for one kind of card can simply repeat the call.
        return stack() ? qobject_cast<View*>(stack()->frontCard()) : nullptr;
    }
    // At rest: what a person presses has slid into place.
    [[nodiscard]] static bool settled() { return stack() && stack()->activePushCount() == 0 && !stack()->isSettling(); }
    [[nodiscard]] static IntelligenceInputItemView* prompt() { return panel() ? panel()->panelView()->frontPromptCard() : nullptr; }
    [[nodiscard]] static QString promptText()
    {
        // Words and not an empty string, because the cut row expects an empty prompt and a missing
        // one must not pass for it.
        return prompt() ? prompt()->promptTextView()->toPlainText() : QStringLiteral("(no prompt)");
    }

    // The panel shown (Ctrl+Shift+K from the grid), a fresh prompt with the
    // keyboard, `typed` typed into it.
    void freshPrompt(const QString& typed)
    {
        closeMenus();
        // A run left by the row before is stopped first, so its next card does not arrive over the
        // new prompt.
        if (panel() && panel()->runActive())
            panel()->stopRun();
        // The shortcut is pressed only when no panel shows, and in the project window, which may
        // have lost the keyboard.
        if (!panel()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
            pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
            processEventsUntil([] { return panel() != nullptr; }, timeoutMs);
        }
        if (!panel())
            return;
        panel()->panelView()->startOver();
        // The prompt can be in front while cards are still sliding, or a stopped run has not yet
        // ended; keys are held back until both are over.
        processEventsUntil([] { return prompt() && settled() && !panel()->runActive(); }, timeoutMs);
        if (!prompt())
            return;
        // Emptied as well as started over, so that what is typed next is the prompt's whole text,
        // as the rows compare it exactly.
        prompt()->setText(QString());
        prompt()->focusPrompt();
        // type() below sends to whatever holds the keyboard, so the prompt must have it first.
        processEventsUntil([] { return prompt()->promptTextView()->hasFocus(); }, timeoutMs);
        if (!typed.isEmpty())
            type(keyboard(), typed);
        settle();
    }
    // A fresh prompt, `typed` and Return: the card of type View in front, at rest.
    template <class View>
    View* cardFor(const QString& typed)
    {
        freshPrompt(typed);
        pressKeys(QKeySequence(Qt::Key_Return));
        View* card = nullptr;
        // Besides the card at rest, the keyboard must be inside the panel: the row's key is
        // pressed where the keyboard is and would otherwise miss the card. Null comes back when no
        // such card was in front by the end of the wait, and callers that use the card test for
        // it.
        processEventsUntil([&] { return (card = front<View>()) && settled() && keyboard() && keyboard()->window() == panel(); }, timeoutMs);
        settle();
        return card;
    }

    // Declared before the server, whose handler uses it. Members are destroyed in reverse, so the
    // server goes first and cannot call a model that is gone.
    ScriptedModel model;
    test::FakeHttpServer server{[this](const test::FakeHttpRequest& request) { return model.answer(request); }};
    QString ordersPath;
    Document* document = nullptr;
    QPointer<QMainWindow> window;
};

// Each row prepares its own prompt or card, so one that fails does not spoil the next. The error
// row is the exception in place: the lines after the table expect the summary it ends with.
TEST_F(AssistantPanelKeys, ThePromptsAndCardsKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    const QString typed = QStringLiteral("show the rows");
    const QString holding = QStringLiteral("a fresh prompt holding \"show the rows\" with the keyboard");
    const auto typedPrompt = [this, typed] { freshPrompt(typed); };
    const auto promptHolds = [](QString wanted) {
        return [wanted] { return promptText() == wanted ? QString() : QStringLiteral("the prompt holds \"%1\"").arg(promptText()); };
    };
    const auto clipboardHolds = [](QString wanted) {
        return [wanted] {
            const QString held = QApplication::clipboard()->text();
            return held == wanted ? QString() : QStringLiteral("the clipboard holds \"%1\"").arg(held);
        };
    };
    // Captured by reference where it is used. The table is built before any preparation runs, so a
    // copy would stay 0 and each request of an earlier row would look like a new one.
    int heardBefore = 0;
    // Nothing was sent: the prompt stays in front with the keyboard.
    const auto nothingSent = [this, &heardBefore] {
        // Either sign is enough: a request heard since the preparation, or a run under way whose
        // request has not arrived yet.
        if (model.heard != heardBefore || (panel() && panel()->runActive()))
            return QStringLiteral("the prompt was sent");
        return prompt() && prompt()->promptTextView()->hasFocus() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
    };
    const auto summaryInFront = [] {
        return front<IntelligenceSummaryItemView>() ? QString()
                                                    : QStringLiteral("%1 is in front").arg(stack() && stack()->frontCard()
                                                            ? QString::fromLatin1(stack()->frontCard()->metaObject()->className())
                                                            : QStringLiteral("nothing"));
    };
    const auto toolAnswered = [this](std::string part) {
        return [this, part] {
            // Looks for the answer in what the model heard, then for the summary that
            // ScriptedModel gives once a tool has answered. The first proves what Return
            // submitted, the second that the run went on.
            if (model.answers().find(part) == std::string::npos)
                return QStringLiteral("the model heard no \"%1\"").arg(QString::fromStdString(part));
            return front<IntelligenceSummaryItemView>() ? QString() : QStringLiteral("no summary came next");
        };
    };
    // The prompt known before Return, to tell a new one from it. As a QPointer it is null once
    // that card is destroyed, and the comparison then counts the next prompt as fresh.
    QPointer<IntelligenceInputItemView> before;
    // Empty until the error row begins, so warnings are captured during that row only; reset()
    // ends the capture.
    std::optional<CapturedMessages> refusal;
    const std::vector<KeyRow> rows{
        {QStringLiteral("prompt: Ctrl+Z takes the typing back"), holding, typedPrompt, QKeySequence(QKeySequence::Undo), {}, {},
            [typed] {
                const QString left = promptText();
                // Undo may take typing back in steps, so any shorter beginning of the text passes:
                // "show the " or nothing at all would do, "show the rows" would not.
                return left.size() < typed.size() && typed.startsWith(left) ? QString() : QStringLiteral("the prompt holds \"%1\"").arg(left);
            },
            {}},
        {QStringLiteral("prompt: Ctrl+Shift+Z gives it back"), QStringLiteral("the prompt's typing taken back by Ctrl+Z"),
            [this, typed] {
                freshPrompt(typed);
                // Undone here so that the row's own key has something to give back; the check then
                // wants the full text again.
                pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
                settle();
            },
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), {}, {}, promptHolds(typed), {}},
        {QStringLiteral("prompt: Ctrl+A, Ctrl+C copies it all"), holding,
            [typedPrompt] {
                // The copy and the cut rows expect the same text, so the clipboard is cleared
                // first; what an earlier row left there could otherwise pass for this row's work.
                QApplication::clipboard()->clear();
                typedPrompt();
            },
            QKeySequence(Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_C), {}, {}, clipboardHolds(typed), {}},
        {QStringLiteral("prompt: Ctrl+A, Ctrl+X cuts it all"), holding,
            [typedPrompt] {
                QApplication::clipboard()->clear();
                typedPrompt();
            },
            QKeySequence(Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_X), {}, {},
            [promptHolds, clipboardHolds, typed] {
                // The check is made and called at once. The prompt is looked at first, and the
                // clipboard only if the prompt is right, so the first fault is the one reported.
                const QString fault = promptHolds(QString())();
                return fault.isEmpty() ? clipboardHolds(typed)() : fault;
            },
            {}},
        {QStringLiteral("prompt: Ctrl+V pastes at the cursor"), QStringLiteral("\"show the rows \" typed, \"by city\" on the clipboard"),
            [this] {
                // The space at the end is needed: the paste goes in at the cursor behind it,
                // giving "show the rows by city".
                freshPrompt(QStringLiteral("show the rows "));
                QApplication::clipboard()->setText(QStringLiteral("by city"));
            },
            QKeySequence(Qt::CTRL | Qt::Key_V), {}, {}, promptHolds(QStringLiteral("show the rows by city")), {}},
        {QStringLiteral("prompt: Shift+Return starts a new line and sends nothing"), holding,
            [this, &heardBefore, typedPrompt] {
                typedPrompt();
                // Taken after the prompt is ready, so only what the row's key sends can change the
                // count.
                heardBefore = model.heard;
            },
            QKeySequence(Qt::SHIFT | Qt::Key_Return), {}, {},
            [promptHolds, nothingSent, typed] {
                const QString fault = promptHolds(typed + QLatin1Char('\n'))();
                return fault.isEmpty() ? nothingSent() : fault;
            },
            {}},
        {QStringLiteral("prompt: Return with nothing typed sends nothing"), QStringLiteral("a fresh, empty prompt with the keyboard"),
            [this, &heardBefore] {
                freshPrompt(QString());
                heardBefore = model.heard;
            },
            QKeySequence(Qt::Key_Return), {}, {}, nothingSent, {}},
        {QStringLiteral("question: Return is Submit"), QStringLiteral("the model's question, its first option picked by Space"),
            [this] {
                if (!cardFor<IntelligenceQuestionItemView>(QStringLiteral("ask me")))
                    return;
                // "ask me" contains "ask", so the model offers "Lyon first" and "Oslo first".
                // Space picks the first, and the check looks for those words in the tool's answer.
                pressKeys(QKeySequence(Qt::Key_Space));
                settle();
            },
            QKeySequence(Qt::Key_Return), {}, {}, toolAnswered("Lyon first"), {}},
        {QStringLiteral("summary: Return is Continue, a fresh prompt with the keyboard"), QStringLiteral("the model's summary in front"),
            [this, &before] {
                (void)cardFor<IntelligenceSummaryItemView>(QStringLiteral("sum it up"));
                before = prompt();
            },
            QKeySequence(Qt::Key_Return), {}, {},
            [&before] {
                IntelligenceInputItemView* next = front<IntelligenceInputItemView>();
                if (!next || next == before)
                    return QStringLiteral("no fresh prompt in front");
                return next->promptTextView()->hasFocus() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            {}},
        {QStringLiteral("column description: Return is Save"), QStringLiteral("the model asks for city's description, \"Where it ships\" typed"),
            [this] {
                IntelligenceDescriptionRequestItemView* card = cardFor<IntelligenceDescriptionRequestItemView>(QStringLiteral("describe city"));
                if (!card)
                    return;
                // Moves the keyboard only if the card did not already put it in the description
                // field, since the typing below follows the keyboard.
                if (keyboard() != card->descriptionField())
                    card->descriptionField()->setFocus(Qt::TabFocusReason);
                // Selects what the field may already hold, so the typing replaces it and does not
                // add to it.
                press(keyboard(), Qt::Key_A, Qt::ControlModifier);
                type(keyboard(), QStringLiteral("Where it ships"));
                settle();
            },
            QKeySequence(Qt::Key_Return), {}, {}, toolAnswered("exactly as typed: \"Where it ships"), {}},
        {QStringLiteral("error: Return is Try Again"), QStringLiteral("the run ended by the model's error"),
            [this, &heardBefore, &refusal] {
                // The capture must be in place before the refusal is logged, and the flag set
                // before the prompt is sent.
                refusal.emplace(QByteArray("com.vorntrevani.Intelligence"));
                model.failOnce = true;
                (void)cardFor<IntelligenceErrorItemView>(QStringLiteral("fail once"));
                // Read once the error card is in front, so the refused request is already counted.
                // If it was the 9th, only a 10th shows that Try Again asked once more.
                heardBefore = model.heard;
            },
            QKeySequence(Qt::Key_Return), {}, {},
            [this, &heardBefore, &refusal, summaryInFront] {
                if (!refusal || !refusal->messages().join(u'\n').contains(u"Remote intelligence 400"))
                    return QStringLiteral("the model's refusal was not logged");
                if (model.heard == heardBefore)
                    return QStringLiteral("nothing was asked again");
                // The flag was used up by the first request, so the same prompt sent again is
                // answered with the summary.
                return summaryInFront();
            },
            [&refusal] { refusal.reset(); }},
    };
    EXPECT_EQ(lines(runKeyTable(rows, window->menuBar())), "");
    // What the last row left: the summary after Try Again, at rest.
    ASSERT_TRUE(panel());
    // The last check only needed the summary in front; here the cards must also be at rest, so the
    // picture is not taken while they slide.
    EXPECT_TRUE(processEventsUntil([] { return settled() && front<IntelligenceSummaryItemView>(); }, timeoutMs));
    screenshot(window, "assistant-keys", panel());
}

} // namespace
} // namespace vorn
