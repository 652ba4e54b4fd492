// The sweep of the remote export sheets' keys through the composed
// application on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb), over the
// real PostgreSQL and ClickHouse servers and the fake AWS and Google
// services: the accounts added in Settings as the accounts' road adds them,
// a table of each service opened as a frame by Open Quickly, then File ›
// Export… (Ctrl+Shift+E), the destination's name typed into the picker's
// filter and Return. One table for the four sheets: where the keyboard
// lands as the sheet shows, Return while the name is taken (Export is
// disabled: nothing happens), and Return with a new name (Export: the sheet
// closes and the service holds the new table). See KeyboardSweep.h for how
// a row is read.

#include "AccountsRoadFixture.h"
#include "KeyboardSweep.h"

#include "VornTrevani/AccountsViews/ClickHouseAccountSheet.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/ExportViews/AthenaExportSheet.h"
#include "VornTrevani/ExportViews/BigQueryExportSheet.h"
#include "VornTrevani/ExportViews/DatabaseExportSheet.h"
#include "VornTrevani/ExportViews/ExportSheet.h"
#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"
#include "VornTrevani/TableGridViews/TableGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;
using vorntest::ClickHouseTestServer;
using vorntest::PostgresTestServer;
using vorntest::RemoteServers;

// The keyring first (AccountsTestSupport.h registers it), then the servers.
[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

class ExportKeys : public AccountsRoadFixture {
protected:
    ExportKeys()
        : AccountsRoadFixture(QStringLiteral("export-keys"))
    {
    }

    static void SetUpTestSuite()
    {
        RemoteServers::shared().postgres().execute("CREATE DATABASE export_keys");
        RemoteServers::shared().postgres().execute(
            "CREATE TABLE public.parcels (id integer, city text); INSERT INTO public.parcels VALUES (1, 'Lyon'), (2, 'Oslo')", "export_keys");
        const ClickHouseTestServer& clickhouse = RemoteServers::shared().clickhouse();
        clickhouse.execute("CREATE DATABASE IF NOT EXISTS export_keys");
        clickhouse.execute("CREATE TABLE IF NOT EXISTS export_keys.pings (id UInt32) ENGINE = MergeTree ORDER BY id");
        clickhouse.execute("INSERT INTO export_keys.pings VALUES (1), (2), (3)");
    }

    // ClickHouse, on the External Accounts pane: the real server's fields
    // typed, Connect, Return (Save).
    void addClickHouseAccount()
    {
        auto* sheet = addAccount<ClickHouseAccountSheet>(AccountType::clickHouse);
        ASSERT_TRUE(sheet);
        const QPointer<QDialog> shown(sheet);
        typeInto(sheet->nameField(), QStringLiteral("Events"));
        typeInto(sheet->hostField(), QStringLiteral("127.0.0.1"));
        typeInto(sheet->portField(), QString::number(RemoteServers::shared().clickhouse().httpPort()));
        typeInto(sheet->userField(), QLatin1String(ClickHouseTestServer::user));
        typeInto(sheet->passwordField(), QLatin1String(ClickHouseTestServer::password));
        click(sheet->connectButton());
        ASSERT_TRUE(connectedWithTables(*sheet->header())) << sheet->errorLabel()->text().toStdString();
        press(sheet->nameField(), Qt::Key_Return);
        closeSheet(shown);
    }

    [[nodiscard]] TableGrid* grid() const { return window ? visibleChild<TableGrid>(window) : nullptr; }

    // Ctrl+Shift+O, `table` typed, Return: the frame of the service's
    // table, shown in the project's window.
    std::shared_ptr<DataFrame> openQuickly(const QString& table)
    {
        QWidget* over = window ? static_cast<QWidget*>(window.data()) : welcome.data();
        over->activateWindow();
        (void)QTest::qWaitForWindowActive(over, uiTimeoutMs);
        press(keyboard() ? keyboard() : over, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        OpenQuicklyPanel* panel = nullptr;
        if (!processEventsUntil([&] { return (panel = visibleTopLevel<OpenQuicklyPanel>()) && keyboard() == panel->searchField(); }, uiTimeoutMs))
            return nullptr;
        type(keyboard(), table);
        if (!processEventsUntil(
                [&] {
                    const auto listed = panel->listedResults();
                    return !listed.empty() && listed.front().external() && listed.front().external()->table == table;
                },
                serviceTimeoutMs))
            return nullptr;
        press(keyboard(), Qt::Key_Return);
        std::shared_ptr<DataFrame> frame;
        processEventsUntil(
            [&] {
                const auto documents = application->appController().documents();
                if (documents.empty())
                    return false;
                document = documents.front();
                for (const auto& each : document->frames())
                    if (QString::fromStdString(each->name()).contains(table, Qt::CaseInsensitive))
                        frame = each;
                window = visibleTopLevel<QMainWindow>();
                return frame && frame->state()->shape && !frame->state()->isLoadingPreview && window && grid();
            },
            serviceTimeoutMs);
        if (window)
            window->resize(1400, 860);
        return frame;
    }

    // The destination's sheet: its table's frame opened once (its tab then
    // shows), then
    // Ctrl+Shift+E from the grid, the tile's name typed in the picker's
    // filter, Return; kept open between rows.
    QDialog* destinationSheet(const QString& table, const QString& tile)
    {
        if (m_sheet && m_sheet->isVisible() && m_sheetTile == tile)
            return m_sheet;
        if (m_sheet && m_sheet->isVisible())
            m_sheet->reject();
        if (!m_frames.contains(tile) && !(m_frames[tile] = openQuickly(table)))
            return nullptr;
        if (!window)
            return nullptr;
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, uiTimeoutMs);
        if (!processEventsUntil([&] { return grid() != nullptr; }, uiTimeoutMs))
            return nullptr;
        grid()->setFocus(Qt::OtherFocusReason);
        settle();
        pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
        ExportSheet* tiles = nullptr;
        if (!processEventsUntil([&] { return (tiles = visibleChild<ExportSheet>(window)) && keyboard() == tiles->pickerView()->filterField(); },
                uiTimeoutMs))
            return nullptr;
        type(keyboard(), tile);
        const QPointer<ExportSheet> picker = tiles;
        press(keyboard(), Qt::Key_Return);
        QDialog* sheet = nullptr;
        processEventsUntil(
            [&] {
                sheet = nullptr;
                for (QDialog* each : window->findChildren<QDialog*>())
                    if (each->isVisible() && each != picker && each->isActiveWindow())
                        sheet = each;
                return (!picker || !picker->isVisible()) && sheet;
            },
            uiTimeoutMs);
        m_sheet = sheet;
        m_sheetTile = tile;
        // The sheet hands the keyboard to its name once it shows.
        processEventsFor(300);
        return sheet;
    }

    QPointer<QMainWindow> window;
    QPointer<Document> document;
    QPointer<QDialog> m_sheet;
    QString m_sheetTile;
    QHash<QString, std::shared_ptr<DataFrame>> m_frames;
};

TEST_F(ExportKeys, TheRemoteExportSheetsKeys)
{
    ASSERT_NO_FATAL_FAILURE(launchAndOpenSettings());
    showPane(SettingsWindow::Pane::externalAccounts);
    ASSERT_NO_FATAL_FAILURE(addPostgresAccount(QStringLiteral("Warehouse")));
    ASSERT_NO_FATAL_FAILURE(addClickHouseAccount());
    ASSERT_NO_FATAL_FAILURE(addAwsAccountFromDefaultProfile());
    ASSERT_NO_FATAL_FAILURE(signInToGoogle());
    settings->close();

    const PostgresTestServer& postgres = RemoteServers::shared().postgres();
    const ClickHouseTestServer& clickhouse = RemoteServers::shared().clickhouse();
    const QString athenaBase = QStringLiteral("s3://%1/exports").arg(QLatin1String(athenaResultsBucket));
    struct Destination {
        QString tile;
        // The service's table opened as the frame; its name is taken there.
        QString table;
        QString newName;
        // The table's name field and Export of the sheet on show.
        std::function<QLineEdit*(QDialog&)> nameField;
        std::function<QPushButton*(QDialog&)> exportButton;
        std::function<QString(QDialog&)> problem;
        // What the sheet needs besides the name (Athena: the S3 folder;
        // BigQuery: the frame's own project).
        std::function<void(QDialog&)> prepare;
        // Whether the service holds the new table.
        std::function<bool()> exported;
    };
    const auto database = [](QDialog& sheet) { return static_cast<DatabaseExportSheet*>(&sheet); };
    const auto cloud = [](QDialog& sheet) { return static_cast<CloudExportSheet*>(&sheet); };
    const std::vector<Destination> destinations{
        {QStringLiteral("Postgres"), QStringLiteral("parcels"), QStringLiteral("parcels_by_keys"),
            [database](QDialog& s) { return database(s)->tableNameField(); }, [database](QDialog& s) { return database(s)->exportButton(); },
            [database](QDialog& s) { return database(s)->problem(); }, {},
            [&postgres] {
                try {
                    return postgres.scalar("SELECT count(*) FROM public.parcels_by_keys", "export_keys") == "2";
                } catch (const std::exception&) {
                    return false;
                }
            }},
        {QStringLiteral("ClickHouse"), QStringLiteral("pings"), QStringLiteral("pings_by_keys"),
            [database](QDialog& s) { return database(s)->tableNameField(); }, [database](QDialog& s) { return database(s)->exportButton(); },
            [database](QDialog& s) { return database(s)->problem(); }, {},
            [&clickhouse] {
                try {
                    return QString::fromStdString(clickhouse.execute("SELECT count() FROM export_keys.pings_by_keys")).trimmed() == u"3";
                } catch (const std::exception&) {
                    return false;
                }
            }},
        {QStringLiteral("BigQuery"), QStringLiteral("customers"), QStringLiteral("customers_by_keys"),
            [cloud](QDialog& s) { return cloud(s)->tableNameField(); }, [cloud](QDialog& s) { return cloud(s)->exportButton(); },
            [cloud](QDialog& s) { return cloud(s)->problem(); },
            [](QDialog& s) {
                // The first project is offered first: the frame's own is
                // chosen by its initial typed on the picker.
                auto* bigQuery = static_cast<BigQueryExportSheet*>(&s);
                if (bigQuery->projectPicker()->currentText() == u"sales-1")
                    return;
                bigQuery->projectPicker()->setFocus(Qt::TabFocusReason);
                type(bigQuery->projectPicker(), QStringLiteral("s"));
                processEventsUntil([&] { return bigQuery->datasetPicker()->currentText() == u"crm"; }, uiTimeoutMs);
            },
            [this] {
                return vorntest::readFile(google->file("queries.log")).find("load sales-1.crm.customers_by_keys PARQUET") != std::string::npos;
            }},
        {QStringLiteral("Athena"), QStringLiteral("orders"), QStringLiteral("orders_by_keys"),
            [cloud](QDialog& s) { return cloud(s)->tableNameField(); }, [cloud](QDialog& s) { return cloud(s)->exportButton(); },
            [cloud](QDialog& s) { return cloud(s)->problem(); },
            [athenaBase](QDialog& s) {
                auto* athena = static_cast<AthenaExportSheet*>(&s);
                if (athena->s3BaseField()->text() != athenaBase)
                    typeInto(athena->s3BaseField(), athenaBase);
            },
            [this] { return aws->queriesLog().find("CREATE EXTERNAL TABLE `shop`.`orders_by_keys`") != std::string::npos; }},
    };

    std::vector<KeyRow> rows;
    for (const Destination& each : destinations) {
        const QString state = QStringLiteral("the %1 sheet over the frame of %2").arg(each.tile, each.table);
        // The sheet open, `name` typed into its name field (which keeps the keyboard).
        const auto withName = [this, &each](std::optional<QString> name) {
            return [this, &each, name] {
                QDialog* sheet = destinationSheet(each.table, each.tile);
                if (!sheet || !name)
                    return;
                if (each.prepare)
                    each.prepare(*sheet);
                typeInto(each.nameField(*sheet), *name);
                settle();
            };
        };
        const auto sheetShows = [this] { return m_sheet && m_sheet->isVisible(); };
        rows.push_back({QStringLiteral("%1: the keyboard lands in the table's name").arg(each.tile), state, withName(std::nullopt), {}, {}, {},
            [this, &each, sheetShows] {
                if (!sheetShows())
                    return QStringLiteral("no sheet shows");
                return keyboard() == each.nameField(*m_sheet) ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            {}});
        rows.push_back({QStringLiteral("%1: Return while the name is taken exports nothing").arg(each.tile),
            state + QStringLiteral(", the frame's own name typed"), withName(each.table), QKeySequence(Qt::Key_Return), {}, {},
            [&each, sheetShows, this] {
                if (!sheetShows())
                    return QStringLiteral("the sheet closed");
                if (each.exportButton(*m_sheet)->isEnabled() || each.problem(*m_sheet).isEmpty())
                    return QStringLiteral("Export is offered for a taken name");
                return QString();
            },
            {}});
        // Last of the destination: the sheet closes.
        rows.push_back({QStringLiteral("%1: Return is Export").arg(each.tile), state + QStringLiteral(", a new name typed"), withName(each.newName),
            QKeySequence(Qt::Key_Return), {}, {},
            [this, &each, sheetShows] {
                if (sheetShows())
                    return QStringLiteral("the sheet stays");
                if (const auto error = document->sheetsManager()->openRequest<SheetErrorItem>())
                    return QStringLiteral("the export failed: %1").arg(QString::fromStdString(error->error.message));
                return each.exported() ? QString() : QStringLiteral("the service holds no new table");
            },
            {}, serviceTimeoutMs});
    }
    EXPECT_EQ(lines(runKeyTable(rows, nullptr)), "");
    EXPECT_TRUE(seenAlerts.isEmpty()) << seenAlerts.join(u'\n').toStdString();
}

} // namespace
} // namespace vorn
