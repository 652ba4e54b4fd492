// The import's road through the whole application, as a person walks it, on
// a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): the
// application composed exactly as main() composes it, over a keyring of its
// own, with a PostgreSQL account stored and connected against the real
// server before it starts. From the welcome window:
//
//   Ctrl+N (File › New Source) opens a project and the source picker;
//   Escape closes it; View › Show Sidebar (Ctrl+Alt+S) opens the sidebar,
//   whose empty outline's Import Data opens the picker, and Escape again;
//   the empty project's Import Frame opens it again;
//   Return on Local opens the file panel; a CSV typed there becomes a frame;
//   the outline's add bar, "+" › New Frame, opens the picker (Escape);
//   the toolbar's "+" and the panel take a folder of Parquet parts;
//   Ctrl+Shift+I (File › Import File...) takes a workbook of three sheets,
//   two of which are ticked and imported;
//   the picker filtered to "post" opens the PostgreSQL sheet, where a
//   database, a schema and a table are chosen and opened;
//   a semicolon-separated Latin-1 CSV fails to load, its error card offers
//   discovery, the sheet finds the settings, Import repairs the frame and
//   Ctrl+Z takes the repair back;
//   a UTF-16 CSV of blank lines (an empty sheet saved as Unicode text) fails
//   to load and its discovery fails, showing the engine's explanation.
//
// Every gesture is an input event sent to the windows (mouse and keys
// through the window system interface, as X delivers them). The screen
// under the window is saved to VORN_SCREENSHOTS at each stage.

#include "AccountsTestSupport.h"
#include "ImportTestSupport.h"
#include "PipelineTestSupport.h"
#include "RemoteServersEnvironment.h"
#include "RoadScreenshots.h"
#include "WarehouseAccount.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/ControlsViews/DisclosureDetailView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/Import/ImportTables.h"
#include "VornTrevani/ImportViews/ImportDiscoverySheet.h"
#include "VornTrevani/ImportViews/ImportFileDialog.h"
#include "VornTrevani/ImportViews/ImportTableSelectionView.h"
#include "VornTrevani/ImportViews/ImportTablesSheet.h"
#include "VornTrevani/ImportViews/ImportTablesViewer.h"
#include "VornTrevani/ImportViews/RemoteImportSheet.h"
#include "VornTrevani/ImportViews/SourceImportSheet.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/Window/ToolbarItems.h"
#include "VornTrevani/WindowViews/Toolbar.h"

#include <VornCore/Export/ExportEngine.h>
#include <VornCore/Export/LocalExportConfig.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using vorntest::RemoteServers;

[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

constexpr int uiTimeoutMs = 60000;
constexpr int computeTimeoutMs = 180000;

class ImportRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RemoteServers::shared().postgres().execute("CREATE DATABASE road_import");
        RemoteServers::shared().postgres().execute(
            "CREATE SCHEMA shop; CREATE TABLE shop.orders (id integer, city text); INSERT INTO shop.orders VALUES "
            "(1, 'Lyon'), (2, 'Oslo'), (3, 'Pune')",
            "road_import");
    }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        ASSERT_NO_FATAL_FAILURE(storeWarehouseAccount(uiTimeoutMs, computeTimeoutMs));
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
        QObject::connect(&unexpectedAlerts, &QTimer::timeout, [] {
            if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); alert && alert->isVisible()) {
                ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString() << " " << alert->informativeText().toStdString();
                alert->reject();
            }
        });
        unexpectedAlerts.start(200);
    }

    void TearDown() override
    {
        unexpectedAlerts.stop();
        if (application)
            application->appController().closeAllDocuments();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget) && widget->isVisible())
                widget->close();
        drainEvents();
        application.reset();
    }

    void screenshot(QWidget* widget, const char* stage)
    {
        if (!screenshotsWanted() || !widget)
            return;
        drainEvents();
        QTest::qWait(300);
        saveScreenshot(*widget->window(), QStringLiteral("import-road"), stage);
    }

    template <class Dialog>
    Dialog* shown()
    {
        Dialog* dialog = nullptr;
        processEventsUntil([&] {
            dialog = visibleTopLevel<Dialog>();
            return dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
        },
            uiTimeoutMs);
        return dialog;
    }

    // Types `path` into the open file panel and presses Return until it closes.
    void answerFilePanel(const QString& path, const char* stage = nullptr)
    {
        ImportFileDialog* panel = shown<ImportFileDialog>();
        ASSERT_TRUE(panel) << "no file panel";
        const QPointer<ImportFileDialog> alive(panel);
        auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        click(name);
        QTest::keyClicks(name, path);
        if (stage)
            screenshot(panel, stage);
        for (int i = 0; i < 20 && alive && alive->isVisible(); ++i) {
            press(name, Qt::Key_Return);
            QTest::qWait(150);
        }
        ASSERT_TRUE(!alive || !alive->isVisible()) << "the panel did not take " << path.toStdString();
    }

    // The frame a new source became, once it showed its rows.
    std::shared_ptr<DataFrame> newFrameNamed(const std::string& name)
    {
        std::shared_ptr<DataFrame> found;
        processEventsUntil(
            [&] {
                for (const auto& frame : document()->frames())
                    if (frame->name() == name && (frame->state()->shape || frame->state()->error))
                        found = frame;
                return found != nullptr;
            },
            computeTimeoutMs);
        return found;
    }

    Document* document() const
    {
        const auto& documents = application->appController().documents();
        return documents.empty() ? nullptr : documents.front();
    }
    // The project window, given the keyboard as a person's click (or the
    // window manager, after a sheet closed) gives it.
    QMainWindow* activeProjectWindow() const
    {
        QMainWindow* window = projectWindow();
        if (window && !window->isActiveWindow()) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
        }
        return window;
    }
    // Launches the application; its welcome window, active.
    WelcomeWindow* launchToWelcome()
    {
        application->launch({});
        WelcomeWindow* welcome = nullptr;
        if (!processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, uiTimeoutMs))
            return nullptr;
        welcome->activateWindow();
        return QTest::qWaitForWindowActive(welcome, uiTimeoutMs) ? welcome : nullptr;
    }
    // The visible error card that shows `frame`'s failure.
    ErrorOverlayView* errorCardOf(const DataFrame& frame) const
    {
        ErrorOverlayView* card = nullptr;
        processEventsUntil(
            [&] {
                for (ErrorOverlayView* overlay : projectWindow()->findChildren<ErrorOverlayView*>())
                    if (overlay->isVisible() && overlay->currentError() && frame.state()->error
                        && overlay->currentError()->message() == frame.state()->error->message())
                        card = overlay;
                return card != nullptr;
            },
            uiTimeoutMs);
        return card;
    }
    QMainWindow* projectWindow() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(widget); main && main->isVisible() && main->findChild<Toolbar*>())
                return main;
        return nullptr;
    }

    QTemporaryDir home;
    std::unique_ptr<ComposedApplication> application;
    QTimer unexpectedAlerts;
};

TEST_F(ImportRoad, FilesAFolderAWorkbookAPostgresTableAndARepairedCsvBecomeFrames)
{
    // The data a user has: a CSV, a folder of Parquet parts, a workbook of
    // three sheets, a Latin-1 CSV and an empty sheet saved as UTF-16 text.
    const QString csv = writeTestFile(home, QStringLiteral("orders.csv"), generatedCsv(50));
    const QString folder = home.filePath(QStringLiteral("sales-parts"));
    {
        PreviewEngine engine(EngineCacheFolders::inside(home.filePath(QStringLiteral("export-cache")).toStdString()));
        ExportEngine exporter(engine);
        const auto source = FlowDataFrame::make(Uuid::random(), "s", AnyFlowSource(LocalFlowSource(FileUrl(csv.toStdString()))));
        ParquetExportOptions parts;
        parts.partitionKeys = {"flag"};
        exporter.exportFrame(*source, LocalExportConfig(FileUrl(folder.toStdString()), parts), {});
    }
    ASSERT_TRUE(QFileInfo(folder).isDir()) << "the parts were written";
    const QString book = writeWorkbook(home, QStringLiteral("quarterly-sales.xlsx"), {{"Q1", 4}, {"Q2", 6}, {"Q3", 8}});
    const QString europe = writeTestFile(home, QStringLiteral("europe.csv"), latin1Semicolons(12));
    const QString blank = writeTestFile(
        home, QStringLiteral("blank.csv"), QByteArray("\xff\xfe", 2) + QByteArray(" \0\t\0\r\0\n\0", 8).repeated(40));

    WelcomeWindow* welcome = launchToWelcome();
    ASSERT_TRUE(welcome) << "the application showed no welcome window";

    // --- Ctrl+N: a project and the source picker, Local selected.
    press(welcome, Qt::Key_N, Qt::ControlModifier);
    SourceImportSheet* picker = shown<SourceImportSheet>();
    ASSERT_TRUE(picker) << "File › New Source showed no picker";
    ASSERT_TRUE(processEventsUntil([&] { return picker->pickerView()->picker().selectedIndex() == 0; }, uiTimeoutMs));
    screenshot(picker, "1-picker");
    // Escape: the empty project's own button brings the picker back.
    const QPointer<SourceImportSheet> firstPicker(picker);
    press(picker->pickerView()->filterField(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !firstPicker || !firstPicker->isVisible(); }, uiTimeoutMs));
    // View › Show Sidebar (Ctrl+Alt+S): the empty outline's "Import Data"
    // brings the picker; Escape again.
    press(activeProjectWindow(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    DocumentNavigatorView* navigator = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            navigator = projectWindow() ? projectWindow()->findChild<DocumentNavigatorView*>() : nullptr;
            return navigator && navigator->isVisible() && navigator->emptyState()->isVisible() && navigator->width() > 100;
        },
        uiTimeoutMs))
        << "the sidebar opened on the empty outline";
    auto* importData = navigator->emptyState()->findChild<QPushButton*>(QStringLiteral("NavigatorImportData"));
    ASSERT_TRUE(importData && importData->isEnabled()) << "the empty outline offers Import Data";
    screenshot(importData, "1a-empty-outline");
    click(importData);
    picker = shown<SourceImportSheet>();
    ASSERT_TRUE(picker) << "the outline's Import Data showed no picker";
    const QPointer<SourceImportSheet> outlinePicker(picker);
    press(picker->pickerView()->filterField(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !outlinePicker || !outlinePicker->isVisible(); }, uiTimeoutMs));
    // The button the empty project shows under "Drag a .parquet, .xlsx, .csv,
    // or .tsv onto this screen".
    QPushButton* importFrame = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            importFrame = nullptr;
            if (QMainWindow* window = projectWindow())
                for (QPushButton* button : window->findChildren<QPushButton*>())
                    if (button->isVisible() && button->isEnabled() && button->text() == QStringLiteral("Import Frame"))
                        importFrame = button;
            return importFrame != nullptr;
        },
        uiTimeoutMs))
        << "the empty project offers Import Frame";
    screenshot(importFrame, "1b-empty-project");
    click(importFrame);
    picker = shown<SourceImportSheet>();
    ASSERT_TRUE(picker) << "the empty project's Import Frame showed no picker";
    ASSERT_TRUE(processEventsUntil([&] { return picker->pickerView()->picker().selectedIndex() == 0; }, uiTimeoutMs));
    press(picker->pickerView()->filterField(), Qt::Key_Return);

    // --- The file panel: the CSV.
    answerFilePanel(csv, "2-file-panel");
    std::shared_ptr<DataFrame> orders = newFrameNamed("Orders");
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->state()->shape->nRows, 50u);
    screenshot(projectWindow(), "3-csv-frame");

    // --- The outline's add bar: "+" › New Frame brings the picker too.
    EXPECT_FALSE(navigator->emptyState()->isVisible()) << "the outline lists the frame";
    // The button's menu runs its own loop inside the click: a timer picks
    // the entry once the menu shows.
    bool chosen = false;
    QTimer pick;
    pick.setInterval(100);
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || chosen)
            return;
        chosen = true;
        screenshot(menu, "3a-add-bar-menu");
        EXPECT_TRUE(chooseWithKeys(menu, QStringLiteral("New Frame")));
    });
    pick.start();
    click(navigator->addButton());
    ASSERT_TRUE(processEventsUntil([&] { return chosen && !QApplication::activePopupWidget(); }, uiTimeoutMs))
        << "the add bar's menu did not open";
    pick.stop();
    picker = shown<SourceImportSheet>();
    ASSERT_TRUE(picker) << "the outline's New Frame showed no picker";
    const QPointer<SourceImportSheet> newFramePicker(picker);
    press(picker->pickerView()->filterField(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !newFramePicker || !newFramePicker->isVisible(); }, uiTimeoutMs));

    // --- The toolbar's "+": a folder of Parquet parts.
    QWidget* add = projectWindow()->findChild<Toolbar*>()->itemWidget(QString::fromLatin1(ToolbarItemIdentifier::addSource));
    ASSERT_TRUE(add && add->isEnabled()) << "the toolbar's add-source item is enabled";
    click(add);
    picker = shown<SourceImportSheet>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(processEventsUntil([&] { return picker->pickerView()->nextButton()->isEnabled(); }, uiTimeoutMs));
    click(picker->pickerView()->nextButton());
    answerFilePanel(folder);
    std::shared_ptr<DataFrame> parts = newFrameNamed("SalesParts");
    ASSERT_TRUE(parts);
    ASSERT_FALSE(parts->state()->error) << parts->state()->error->message();
    EXPECT_EQ(parts->state()->shape->nRows, 50u) << "every part of the folder";
    screenshot(projectWindow(), "4-parquet-folder-frame");

    // --- Ctrl+Shift+I: a workbook; Q1 is ticked, Q3 ticked by Space, Import.
    press(activeProjectWindow(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    answerFilePanel(book);
    ImportTablesSheet* sheets = shown<ImportTablesSheet>();
    ASSERT_TRUE(sheets) << "the workbook opened no import-tables sheet";
    ASSERT_TRUE(processEventsUntil([&] {
        return !sheets->model().isLoading() && !sheets->viewer()->loader().isLoading() && sheets->picker()->hasFocus();
    }, computeTimeoutMs));
    press(sheets->picker(), Qt::Key_Down);
    press(sheets->picker(), Qt::Key_Down);
    press(sheets->picker(), Qt::Key_Space);
    ASSERT_TRUE(processEventsUntil([&] { return !sheets->viewer()->loader().isLoading(); }, computeTimeoutMs));
    EXPECT_EQ(sheets->importButton()->text(), QStringLiteral("Import 2 Frames"));
    screenshot(sheets, "5-import-tables");
    const QPointer<ImportTablesSheet> sheetsAlive(sheets);
    press(sheets->picker(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return !sheetsAlive; }, computeTimeoutMs)) << "Return imports";
    ASSERT_TRUE(newFrameNamed("QuarterlySales - Q1"));
    const auto q3 = newFrameNamed("QuarterlySales - Q3");
    ASSERT_TRUE(q3);
    EXPECT_EQ(q3->state()->shape->nRows, 8u) << "the first row names the columns: it is no row of data";
    for (const auto& frame : document()->frames())
        EXPECT_NE(frame->name(), "QuarterlySales - Q2") << "Q2 was not ticked";

    // --- The PostgreSQL account's table, through the picker's filter.
    RemoteImportSheet* remote = chooseWarehouseTable(activeProjectWindow(), QStringLiteral("road_import"), QStringLiteral("shop"),
        QStringLiteral("orders"), uiTimeoutMs, computeTimeoutMs);
    ASSERT_TRUE(remote);
    ImportTableSelectionView* chooser = remote->chooserView();
    ASSERT_TRUE(chooser->openButton()->isEnabled());
    screenshot(remote, "6-postgres-sheet");
    click(chooser->openButton());
    std::shared_ptr<DataFrame> table;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (const auto& frame : document()->frames())
                if (frame->flowDataFrame()->source().as<PostgresFlowSource>() && frame->state()->shape)
                    table = frame;
            return table != nullptr;
        },
        computeTimeoutMs));
    EXPECT_EQ(table->state()->shape->nRows, 3u);
    screenshot(projectWindow(), "7-postgres-frame");

    // --- A Latin-1 CSV with semicolons: the error card offers discovery.
    press(activeProjectWindow(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    answerFilePanel(europe);
    std::shared_ptr<DataFrame> broken = newFrameNamed("Europe");
    ASSERT_TRUE(broken);
    ASSERT_TRUE(broken->state()->error) << "the engine's defaults cannot read it";
    ErrorOverlayView* card = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (ErrorOverlayView* overlay : projectWindow()->findChildren<ErrorOverlayView*>())
                if (overlay->isVisible() && overlay->content().resolution == ErrorOverlayContent::Resolution::autoDiscoverImport)
                    card = overlay;
            return card != nullptr;
        },
        uiTimeoutMs));
    screenshot(card, "8-error-card");
    click(card->actionButtons().at(1));
    ImportDiscoverySheet* discovery = shown<ImportDiscoverySheet>();
    ASSERT_TRUE(discovery);
    ASSERT_TRUE(processEventsUntil([&] { return !discovery->controller().isDiscovering(); }, computeTimeoutMs));
    ASSERT_TRUE(std::holds_alternative<ImportDiscoverySuccess>(discovery->controller().state()));
    QTest::qWait(500);
    screenshot(discovery, "9-discovery-found");
    const QPointer<ImportDiscoverySheet> discoveryAlive(discovery);
    click(discovery->primaryButton());
    ASSERT_TRUE(processEventsUntil([&] { return !discoveryAlive; }, uiTimeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return broken->state()->shape && !broken->state()->error; }, computeTimeoutMs));
    EXPECT_EQ(broken->state()->shape->nColumns, 3u);
    EXPECT_EQ(broken->state()->shape->nRows, 12u);
    screenshot(projectWindow(), "10-repaired");
    // One undo takes the repair back.
    press(activeProjectWindow(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return broken->state()->error.has_value(); }, computeTimeoutMs));
    EXPECT_FALSE(broken->flowDataFrame()->source().as<LocalFlowSource>()->sourceOption());
    screenshot(projectWindow(), "11-repair-undone");

    // --- A UTF-16 file of blank lines: discovery gives up and says why.
    press(activeProjectWindow(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    answerFilePanel(blank);
    std::shared_ptr<DataFrame> nothing = newFrameNamed("Blank");
    ASSERT_TRUE(nothing && nothing->state()->error);
    card = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (ErrorOverlayView* overlay : projectWindow()->findChildren<ErrorOverlayView*>())
                if (overlay->isVisible() && overlay->currentError() && overlay->currentError()->errorCode() == nothing->state()->error->errorCode()
                    && overlay->content().resolution == ErrorOverlayContent::Resolution::autoDiscoverImport)
                    card = overlay;
            return card != nullptr;
        },
        uiTimeoutMs))
        << "the failure is offered discovery: " << nothing->state()->error->errorCode();
    screenshot(card, "12-blank-error-card");
    click(card->actionButtons().at(1));
    discovery = shown<ImportDiscoverySheet>();
    ASSERT_TRUE(discovery);
    ASSERT_TRUE(processEventsUntil([&] { return !discovery->controller().isDiscovering(); }, computeTimeoutMs));
    ASSERT_TRUE(std::holds_alternative<ImportDiscoveryFailure>(discovery->controller().state()));
    click(discovery->failureDetails()->toggleButton());
    ASSERT_TRUE(processEventsUntil([&] { return discovery->failureDetails()->isExpanded(); }, uiTimeoutMs));
    QTest::qWait(500);
    screenshot(discovery, "13-discovery-failed");
    const QPointer<ImportDiscoverySheet> failedAlive(discovery);
    click(discovery->cancelButton());
    ASSERT_TRUE(processEventsUntil([&] { return !failedAlive; }, uiTimeoutMs));
}

// Files other tools wrote, through the same panel as any file: a CSV in a
// folder named like a partition key opens with its own columns; an Arrow
// file's nested values and precise timestamps show in the grid as they are;
// a macro-enabled workbook lists its sheets; a file that cannot be read
// says so in one sentence, DuckDB's own text behind Show Details.
TEST_F(ImportRoad, FilesOtherToolsWroteShowTheirColumnsAndValuesAsTheyAre)
{
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("year=2024")));
    const QString partitioned = writeTestFile(home, QStringLiteral("year=2024/events.csv"), "id,name\n1,a\n2,b\n");
    const QString arrow = home.filePath(QStringLiteral("nested-values.arrow"));
    {
        PreviewEngine engine(EngineCacheFolders::inside(home.filePath(QStringLiteral("export-cache")).toStdString()));
        ExportEngine exporter(engine);
        const auto source = FlowDataFrame::make(Uuid::random(), "q",
            AnyFlowSource(UserProvidedQueryFlowSource(
                "SELECT [[1, 2], [3]] AS lists, {'phone': ['555', '556'], 'home': {'city': 'Bern'}} AS person, "
                "MAP {'k': MAP {'x': 1}} AS maps, TIMESTAMP '2024-01-02 01:02:05.41' AS precise, "
                "TIMESTAMP '0044-03-15 (BC) 12:00:00' AS ancient, row(-511939576, NULL::INTEGER) AS unnamed",
                {}, {})));
        exporter.exportFrame(*source, LocalExportConfig(FileUrl(arrow.toStdString()), ArrowIPCExportOptions()), {});
    }
    ASSERT_TRUE(QFileInfo(arrow).size() > 0) << "the Arrow file was written";
    const QString macros = writeWorkbook(home, QStringLiteral("budget-macros.xlsm"), {{"Plan", 3}, {"Actual", 2}});
    const QString europe = writeTestFile(home, QStringLiteral("europe.csv"), latin1Semicolons(12));
    const QString damaged = writeTestFile(home, QStringLiteral("damaged.parquet"), "PAR1 not really a Parquet file PAR1");

    WelcomeWindow* welcome = launchToWelcome();
    ASSERT_TRUE(welcome) << "the application showed no welcome window";

    // --- Ctrl+N makes the project (its picker is closed); Ctrl+Shift+I: the
    // CSV in year=2024/ has its own two columns.
    press(welcome, Qt::Key_N, Qt::ControlModifier);
    SourceImportSheet* picker = shown<SourceImportSheet>();
    ASSERT_TRUE(picker);
    const QPointer<SourceImportSheet> pickerAlive(picker);
    press(picker->pickerView()->filterField(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !pickerAlive || !pickerAlive->isVisible(); }, uiTimeoutMs));
    press(activeProjectWindow(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    answerFilePanel(partitioned);
    std::shared_ptr<DataFrame> events = newFrameNamed("Events");
    ASSERT_TRUE(events);
    ASSERT_FALSE(events->state()->error) << events->state()->error->errorDescription();
    EXPECT_EQ(events->state()->shape->nColumns, 2u) << "the folder's name is no column";
    EXPECT_EQ(events->state()->shape->nRows, 2u);
    screenshot(projectWindow(), "20-partition-folder-csv");

    // --- Ctrl+Shift+I: the Arrow file; nested values and timestamps as they
    // are, an unnamed struct as the engine writes one.
    press(activeProjectWindow(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    answerFilePanel(arrow);
    std::shared_ptr<DataFrame> nested = newFrameNamed("NestedValues");
    ASSERT_TRUE(nested);
    ASSERT_FALSE(nested->state()->error) << nested->state()->error->errorDescription();
    ASSERT_TRUE(processEventsUntil([&] { return nested->state()->arrowPreview != nullptr; }, computeTimeoutMs));
    const std::shared_ptr<ArrowPreviewData> cells = nested->state()->arrowPreview;
    EXPECT_EQ(cells->stringValue(0, 0), "[[1, 2], [3]]");
    EXPECT_EQ(cells->stringValue(1, 0), "{'phone': [555, 556], 'home': {'city': Bern}}");
    EXPECT_EQ(cells->stringValue(2, 0), "{k={x=1}}");
    EXPECT_EQ(cells->stringValue(3, 0), "2024-01-02 01:02:05.41");
    EXPECT_EQ(cells->stringValue(4, 0), "0044-03-15 (BC) 12:00:00");
    // A struct whose fields have no names reads as the engine writes it,
    // as the preview shows it: its values alone.
    EXPECT_EQ(cells->stringValue(5, 0), "(-511939576, NULL)");
    // A double-click on each column's right edge fits it to its values, as
    // a person widens them to read them whole.
    TableGrid* grid = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (TableGrid* each : projectWindow()->findChildren<TableGrid*>())
                if (each->isVisible())
                    grid = each;
            return grid != nullptr;
        },
        uiTimeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return grid->rectOfColumn(5).width() > 0; }, uiTimeoutMs));
    const double narrow = grid->widthForColumn(1);
    for (int64_t column = 5; column >= 0; --column) {
        const double before = grid->widthForColumn(column);
        for (int attempt = 0; attempt < 5 && grid->widthForColumn(column) == before; ++attempt) {
            const QRectF rect = grid->rectOfColumn(column);
            doubleClick(grid->columnHeaderView(), grid->columnHeaderView()->mapFrom(grid,
                QPoint(int(rect.right()) - 1, int(TableGrid::columnHeaderHeight / 2))));
            processEventsUntil([&] { return grid->widthForColumn(column) != before; }, 1000);
        }
    }
    EXPECT_GT(grid->widthForColumn(1), 2 * narrow) << "the struct's whole text fits its column";
    screenshot(projectWindow(), "21-nested-values-and-timestamps");
    grid->scrollToArea(grid->rectOfColumn(5), false);
    processEventsFor(100);
    screenshot(projectWindow(), "21b-unnamed-struct");

    // --- Ctrl+Shift+I: the macro-enabled workbook lists its sheets.
    press(activeProjectWindow(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    answerFilePanel(macros);
    ImportTablesSheet* sheets = shown<ImportTablesSheet>();
    ASSERT_TRUE(sheets) << "the .xlsm workbook opened no import-tables sheet";
    ASSERT_TRUE(processEventsUntil([&] {
        return !sheets->model().isLoading() && !sheets->viewer()->loader().isLoading() && sheets->picker()->hasFocus();
    }, computeTimeoutMs));
    EXPECT_EQ(sheets->importButton()->text(), QStringLiteral("Import 1 Frame"));
    screenshot(sheets, "22-macro-enabled-workbook");
    const QPointer<ImportTablesSheet> sheetsAlive(sheets);
    press(sheets->picker(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return !sheetsAlive; }, computeTimeoutMs)) << "Return imports";
    const auto plan = newFrameNamed("BudgetMacros - Plan");
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->state()->error);

    // --- A file the engine cannot read: one sentence on the card, DuckDB's
    // own text (its query, its suggestions) only behind Show Details.
    press(activeProjectWindow(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    answerFilePanel(europe);
    std::shared_ptr<DataFrame> broken = newFrameNamed("Europe");
    ASSERT_TRUE(broken && broken->state()->error);
    const std::string headline = broken->state()->error->errorDescription();
    EXPECT_EQ(headline.find('\n'), std::string::npos) << headline;
    EXPECT_EQ(headline.find("LINE"), std::string::npos) << headline;
    EXPECT_EQ(headline.find("Possible"), std::string::npos) << headline;
    ErrorOverlayView* card = errorCardOf(*broken);
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->content().details);
    EXPECT_TRUE(card->content().details->contains(QString::fromStdString(broken->state()->error->message())))
        << "the engine's text is in the details";
    click(card->detailsBlock()->toggleButton());
    ASSERT_TRUE(processEventsUntil([&] { return card->detailsBlock()->isExpanded(); }, uiTimeoutMs));
    screenshot(card, "23-error-card-details");

    // --- A damaged Parquet file: the card's description is that sentence.
    press(activeProjectWindow(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    answerFilePanel(damaged);
    std::shared_ptr<DataFrame> parquet = newFrameNamed("Damaged");
    ASSERT_TRUE(parquet && parquet->state()->error);
    card = errorCardOf(*parquet);
    ASSERT_TRUE(card);
    const QString description = card->content().description;
    EXPECT_FALSE(description.contains(QStringLiteral("LINE"))) << description.toStdString();
    EXPECT_FALSE(description.contains(QStringLiteral("SELECT"))) << description.toStdString();
    EXPECT_TRUE(description.startsWith(QStringLiteral("The file ")) && description.contains(QStringLiteral("could not be read as data")))
        << description.toStdString();
    screenshot(card, "24-damaged-parquet-card");
}

} // namespace
} // namespace vorn
