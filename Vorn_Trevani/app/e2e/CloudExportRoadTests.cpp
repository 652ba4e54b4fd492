// The remote exports' road through the whole application, as a person walks
// it, on a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb):
// accounts of PostgreSQL (the real server), AWS and Google (their fakes) are
// added in Settings as the accounts' road adds them; then Open Quickly
// (Ctrl+Shift+O) opens a table of each service as a frame, and File ›
// Export… (Ctrl+Shift+E) writes it to a new table there through its sheet —
// the taken name and a name the service would fold refused in the sheet
// first. Each service then holds the frame's rows under the new name.
//
// Every gesture is an input event sent to the application's windows. At
// each stage the screen under the window is saved to VORN_SCREENSHOTS.

#include "AccountsRoadFixture.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/ExportViews/AthenaExportSheet.h"
#include "VornTrevani/ExportViews/BigQueryExportSheet.h"
#include "VornTrevani/ExportViews/DatabaseExportSheet.h"
#include "VornTrevani/ExportViews/ExportSheet.h"
#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/TableGridViews/TableGrid.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using vorntest::PostgresTestServer;
using vorntest::RemoteServers;

// The keyring first (AccountsTestSupport.h registers it: it sets the session
// bus and the data folder), then the servers.
[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

class CloudExportRoad : public AccountsRoadFixture {
protected:
    CloudExportRoad()
        : AccountsRoadFixture(QStringLiteral("cloud-export-road"))
    {
    }

    static void SetUpTestSuite()
    {
        const PostgresTestServer& postgres = RemoteServers::shared().postgres();
        postgres.execute("CREATE DATABASE road");
        postgres.execute("CREATE TABLE public.visits (id integer, city text); INSERT INTO public.visits VALUES "
                         "(1, 'Lyon'), (2, 'Oslo'), (3, 'Pune'), (4, 'Lima')",
            "road");
    }

    // The grid of the tab on show.
    [[nodiscard]] TableGrid* grid() const { return window ? visibleChild<TableGrid>(window) : nullptr; }

    // Ctrl+Shift+O over `over`, `query` typed, Return on the cached table
    // named `table`: the frame it opened (in the window's project, or a new
    // project's window), once previewed.
    void openTableQuickly(QWidget* over, const QString& query, const QString& table, const char* stage)
    {
        over->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(over->window(), uiTimeoutMs));
        press(over, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        OpenQuicklyPanel* panel = nullptr;
        ASSERT_TRUE(processEventsUntil(
            [&] { return (panel = visibleTopLevel<OpenQuicklyPanel>()) && panel->searchField()->hasFocus(); }, uiTimeoutMs))
            << "Ctrl+Shift+O opened no Open Quickly panel";
        type(panel->searchField(), query);
        const auto findsTable = [&] {
            const auto& listed = panel->listedResults();
            return !listed.empty() && listed.front().external() && listed.front().external()->table == table;
        };
        ASSERT_TRUE(processEventsUntil(findsTable, serviceTimeoutMs)) << table.toStdString() << " was not found";
        screenshot(panel, (std::string(stage) + "-open-quickly").c_str());
        const size_t before = document ? document->frames().size() : 0;
        ASSERT_TRUE(panel->isVisible());
        ASSERT_TRUE(panel->searchField()->hasFocus());
        press(panel->searchField(), Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([] { return !visibleTopLevel<OpenQuicklyPanel>(); }, uiTimeoutMs));
        ASSERT_TRUE(processEventsUntil(
            [&] {
                if (!document && !application->appController().documents().empty())
                    document = application->appController().documents().front();
                return document && document->frames().size() == before + 1;
            },
            uiTimeoutMs))
            << "the chosen table became no frame (" << application->appController().documents().size() << " projects)";
        frame = document->frames().back();
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape || frame->state()->error; }, serviceTimeoutMs));
        ASSERT_FALSE(frame->state()->error) << frame->state()->error->message();
        ASSERT_TRUE(processEventsUntil(
            [&] {
                window = visibleTopLevel<QMainWindow>();
                return window && grid() && !frame->state()->isLoadingPreview;
            },
            uiTimeoutMs));
        window->resize(1400, 860);
        screenshot(window, (std::string(stage) + "-frame").c_str());
    }

    // Ctrl+Shift+E in the window, the tile titled `tile` typed into the
    // picker's filter (which leaves that tile alone, chosen), Return: the
    // destination's own sheet.
    template <class Sheet>
    Sheet* chooseDestination(const QString& tile)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
        grid()->setFocus();
        press(grid(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        ExportSheet* tiles = nullptr;
        EXPECT_TRUE(processEventsUntil([&] { return (tiles = visibleChild<ExportSheet>(window)); }, uiTimeoutMs))
            << "Ctrl+Shift+E opened no export sheet";
        if (!tiles)
            return nullptr;
        QLineEdit* filter = tiles->pickerView()->filterField();
        EXPECT_TRUE(processEventsUntil([&] { return filter->hasFocus(); }, uiTimeoutMs));
        QTest::keyClicks(filter, tile);
        const std::optional<SourcePickerItem> chosen = tiles->picker().selectedItem();
        EXPECT_TRUE(chosen && rawValue(chosen->category) == tile);
        const QPointer<ExportSheet> shown = tiles;
        press(filter, Qt::Key_Return);
        Sheet* sheet = nullptr;
        EXPECT_TRUE(processEventsUntil(
            [&] {
                return (!shown || !shown->isVisible()) && (sheet = visibleChild<Sheet>(window)) && sheet->windowHandle()
                    && sheet->windowHandle()->isExposed() && sheet->isActiveWindow();
            },
            uiTimeoutMs))
            << tile.toStdString() << " opened no sheet of its own";
        // The sheet gives its name field the keyboard once it shows.
        processEventsFor(300);
        return sheet;
    }

    // Export clicked while enabled: the sheet closes and the export runs
    // until `done`, without an error sheet.
    void exportUntil(QDialog* sheet, QPushButton* exportButton, const std::function<bool()>& done)
    {
        ASSERT_TRUE(exportButton->isEnabled());
        const QPointer<QDialog> shown = sheet;
        click(exportButton);
        ASSERT_TRUE(processEventsUntil([&] { return !shown || !shown->isVisible(); }, uiTimeoutMs));
        ASSERT_TRUE(processEventsUntil(
            [&] { return done() || document->sheetsManager()->openRequest<SheetErrorItem>() != nullptr; }, serviceTimeoutMs));
        if (const auto error = document->sheetsManager()->openRequest<SheetErrorItem>())
            FAIL() << "the export failed: " << error->error.code << ": " << error->error.message;
    }

    // The rows of a file of the export, opened as a frame of the project.
    uint64_t rowsOfFile(const QString& path)
    {
        const size_t before = document->frames().size();
        openDroppedURLs({QUrl::fromLocalFile(path)}, document, application->appController());
        EXPECT_TRUE(processEventsUntil([&] { return document->frames().size() == before + 1; }, uiTimeoutMs));
        if (document->frames().size() != before + 1)
            return 0;
        const auto written = document->frames().back();
        EXPECT_TRUE(processEventsUntil([&] { return written->state()->shape || written->state()->error; }, uiTimeoutMs));
        return written->state()->shape ? written->state()->shape->nRows : 0;
    }

    QPointer<QMainWindow> window;
    QPointer<Document> document;
    std::shared_ptr<DataFrame> frame;
};

TEST_F(CloudExportRoad, EachServicesTableIsExportedToANewTableThroughItsSheet)
{
    // --- The three accounts, added in Settings as a person adds them.
    ASSERT_NO_FATAL_FAILURE(launchAndOpenSettings());
    showPane(SettingsWindow::Pane::externalAccounts);
    ASSERT_NO_FATAL_FAILURE(addPostgresAccount(QStringLiteral("Warehouse")));
    ASSERT_NO_FATAL_FAILURE(addAwsAccountFromDefaultProfile());
    ASSERT_NO_FATAL_FAILURE(signInToGoogle());
    settings->close();

    // --- Athena: shop.orders, from the welcome window, to shop.orders_copy
    // over a folder of the results bucket.
    ASSERT_NO_FATAL_FAILURE(openTableQuickly(welcome, QStringLiteral("orders"), QStringLiteral("orders"), "20-athena"));
    {
        AthenaExportSheet* sheet = chooseDestination<AthenaExportSheet>(QStringLiteral("Athena"));
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->catalogPicker()->currentText(), QStringLiteral("AwsDataCatalog"));
        EXPECT_EQ(sheet->databasePicker()->currentText(), QStringLiteral("shop"));
        EXPECT_EQ(sheet->tableNameField()->text(), QStringLiteral("orders"));
        EXPECT_FALSE(sheet->problem().isEmpty()) << "the frame's own table is taken";
        EXPECT_FALSE(sheet->exportButton()->isEnabled());
        const QString base = QStringLiteral("s3://%1/exports").arg(QLatin1String(athenaResultsBucket));
        typeInto(sheet->s3BaseField(), base);
        ASSERT_EQ(sheet->s3BaseField()->text(), base);
        typeInto(sheet->tableNameField(), QStringLiteral("Orders"));
        EXPECT_FALSE(sheet->problem().isEmpty()) << "Athena folds the capitals: orders is taken";
        EXPECT_FALSE(sheet->exportButton()->isEnabled());
        screenshot(sheet, "21-athena-refused");
        typeInto(sheet->tableNameField(), QStringLiteral("orders_copy"));
        EXPECT_EQ(sheet->problem(), QString());
        EXPECT_EQ(sheet->fullPathLabel()->text(),
            QStringLiteral("s3://%1/exports/orders_copy.parquet/").arg(QLatin1String(athenaResultsBucket)));
        screenshot(sheet, "22-athena-sheet");
        const QString data = QString::fromStdString(aws->objectFile(athenaResultsBucket, "exports/orders_copy.parquet/data.parquet"));
        ASSERT_NO_FATAL_FAILURE(exportUntil(sheet, sheet->exportButton(), [&] {
            return aws->queriesLog().find("CREATE EXTERNAL TABLE `shop`.`orders_copy` (`id` int, `city` string)") != std::string::npos;
        }));
        ASSERT_TRUE(QFile::exists(data));
        EXPECT_EQ(rowsOfFile(data), 3u) << "the table's data holds the frame's rows";
        screenshot(window, "23-athena-exported");
    }

    // --- BigQuery: sales-1.crm.customers, in the same project, to
    // crm.Customers_2 (BigQuery's names keep their case).
    ASSERT_NO_FATAL_FAILURE(openTableQuickly(grid(), QStringLiteral("customers"), QStringLiteral("customers"), "30-bigquery"));
    {
        BigQueryExportSheet* sheet = chooseDestination<BigQueryExportSheet>(QStringLiteral("BigQuery"));
        ASSERT_TRUE(sheet);
        // The first project is offered first: the frame's own is chosen with its initial.
        click(sheet->projectPicker());
        QWidget* list = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (list = sheet->projectPicker()->view()) && list->isVisible(); }, uiTimeoutMs));
        type(list, QStringLiteral("s"));
        press(list, Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] { return !list->isVisible(); }, uiTimeoutMs));
        EXPECT_EQ(sheet->projectPicker()->currentText(), QStringLiteral("sales-1"));
        EXPECT_EQ(sheet->datasetPicker()->currentText(), QStringLiteral("crm"));
        EXPECT_FALSE(sheet->problem().isEmpty()) << "the frame's own table is taken";
        EXPECT_FALSE(sheet->exportButton()->isEnabled());
        screenshot(sheet, "31-bigquery-refused");
        typeInto(sheet->tableNameField(), QStringLiteral("Customers_2"));
        EXPECT_EQ(sheet->problem(), QString());
        screenshot(sheet, "32-bigquery-sheet");
        const QString loaded = QString::fromStdString(google->file("tables/sales-1.crm.Customers_2.parquet"));
        ASSERT_NO_FATAL_FAILURE(exportUntil(sheet, sheet->exportButton(), [&] {
            return vorntest::readFile(google->file("queries.log")).find("load sales-1.crm.Customers_2 PARQUET WRITE_EMPTY")
                != std::string::npos
                && QFile::exists(loaded);
        }));
        EXPECT_EQ(rowsOfFile(loaded), 4u) << "the loaded data holds the frame's rows";
        screenshot(window, "33-bigquery-exported");
    }

    // --- PostgreSQL: road.public.visits to road.public.visits_copy.
    ASSERT_NO_FATAL_FAILURE(openTableQuickly(grid(), QStringLiteral("visits"), QStringLiteral("visits"), "40-postgres"));
    {
        DatabaseExportSheet* sheet = chooseDestination<DatabaseExportSheet>(QStringLiteral("Postgres"));
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Export to Postgres"));
        EXPECT_EQ(sheet->databasePicker()->currentText(), QStringLiteral("road"));
        EXPECT_EQ(sheet->schemaPicker()->currentText(), QStringLiteral("public"));
        EXPECT_FALSE(sheet->problem().isEmpty()) << "the frame's own table is taken";
        EXPECT_FALSE(sheet->exportButton()->isEnabled());
        screenshot(sheet, "41-postgres-refused");
        typeInto(sheet->tableNameField(), QStringLiteral("visits_copy"));
        EXPECT_EQ(sheet->problem(), QString());
        screenshot(sheet, "42-postgres-sheet");
        const PostgresTestServer& postgres = RemoteServers::shared().postgres();
        const auto copied = [&]() -> std::string {
            try {
                return postgres.scalar("SELECT count(*) || ' ' || sum(id) || ' ' || string_agg(city, ',' ORDER BY id) "
                                       "FROM public.visits_copy",
                    "road");
            } catch (const std::exception&) {
                return {};
            }
        };
        ASSERT_NO_FATAL_FAILURE(exportUntil(sheet, sheet->exportButton(), [&] { return !copied().empty(); }));
        EXPECT_EQ(copied(), "4 10 Lyon,Oslo,Pune,Lima") << "the new table holds the frame's rows";
        screenshot(window, "43-postgres-exported");
    }
    EXPECT_TRUE(alertAnswers.isEmpty());
    EXPECT_TRUE(seenAlerts.isEmpty()) << seenAlerts.join(u'\n').toStdString();
}

} // namespace
} // namespace vorn
