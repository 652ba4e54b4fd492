// The sweep of the remote table chooser's keys through the composed
// application on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb), over the
// real PostgreSQL server and an account stored before the application
// starts: File › New › New Source, the account's tile, then one table of
// the lists' keys — Ctrl+F into the tables' search and out again, Escape
// leaving it, Return with no table chosen, Return on a chosen table — each
// pressed where the keyboard is and read from what the sheet then shows.
// See KeyboardSweep.h for how a row is read.

#include "AccountsTestSupport.h"
#include "KeyboardSweep.h"
#include "RemoteServersEnvironment.h"
#include "RoadFixture.h"
#include "WarehouseAccount.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/ImportViews/ImportTableSelectionView.h"
#include "VornTrevani/ImportViews/RemoteImportSheet.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/AppController.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;
using vorntest::RemoteServers;

[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

constexpr int timeoutMs = 60000;
constexpr int listingTimeoutMs = 180000;

class PanelKeys : public RoadFixture {
protected:
    PanelKeys()
        : RoadFixture(QStringLiteral("panel-keys"))
    {
    }

    static void SetUpTestSuite()
    {
        RemoteServers::shared().postgres().execute("CREATE DATABASE road_panel_keys");
        RemoteServers::shared().postgres().execute(
            "CREATE SCHEMA shop; CREATE TABLE shop.orders (id integer, city text); CREATE TABLE shop.returns (id integer); "
            "INSERT INTO shop.orders VALUES (1, 'Lyon'), (2, 'Oslo')",
            "road_panel_keys");
    }

    void setUpBeforeApplication() override
    {
        ASSERT_NO_FATAL_FAILURE(storeWarehouseAccount(timeoutMs, listingTimeoutMs));
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), QByteArray("id,city\n1,Paris\n2,Oslo\n"));
    }

    void openProject()
    {
        ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
        ASSERT_NO_FATAL_FAILURE(activate(window));
        ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 1 && document->frames().front()->state()->shape; }, timeoutMs));
        drainEvents();
    }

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
        if (!chooser()) {
            if (!window->isActiveWindow()) {
                window->activateWindow();
                (void)QTest::qWaitForWindowActive(window, 10000);
            }
            (void)chooseWarehouseTable(window, QStringLiteral("road_panel_keys"), QStringLiteral("shop"), QStringLiteral("orders"),
                timeoutMs, listingTimeoutMs);
        }
        ImportTableSelectionTableList* list = tables();
        if (!list)
            return;
        if (list->isSearchVisible())
            list->leaveSearch();
        QListView* rows = list->listView();
        processEventsUntil([&] { return rows->model()->rowCount() == 2; }, listingTimeoutMs);
        rows->clearSelection();
        if (ordersChosen)
            for (int row = 0; row < rows->model()->rowCount(); ++row)
                if (rows->model()->index(row, 0).data().toString() == u"orders")
                    rows->setCurrentIndex(rows->model()->index(row, 0));
        rows->setFocus(Qt::TabFocusReason);
        settle();
    }
    std::shared_ptr<DataFrame> importedTable() const
    {
        for (const auto& frame : document->frames())
            if (frame->flowDataFrame()->source().as<PostgresFlowSource>())
                return frame;
        return nullptr;
    }

    QString ordersPath;
    Document* document = nullptr;
    QPointer<QMainWindow> window;
};

TEST_F(PanelKeys, TheImportListsKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    const QString onOrders = QStringLiteral("the PostgreSQL sheet, shop's tables with the keyboard, \"orders\" chosen");
    const auto chosen = [this] { onTheTables(true); };
    const auto none = [this] { onTheTables(false); };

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
                processEventsUntil([&] { return tables() && keyboard() == tables()->searchField(); }, 5000);
                type(keyboard(), QStringLiteral("ord"));
                settle();
            },
            QKeySequence(Qt::Key_Escape), {}, {},
            [this] {
                ImportTableSelectionTableList* list = tables();
                if (!list)
                    return QStringLiteral("the sheet went");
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
                if (chooser())
                    return QStringLiteral("the sheet stays");
                const auto table = importedTable();
                return table && table->name() == "orders" ? QString() : QStringLiteral("no frame of \"orders\"");
            },
            {}, listingTimeoutMs},
    };
    EXPECT_EQ(lines(runKeyTable(rows, window->menuBar())), "");
}

} // namespace
} // namespace vorn
