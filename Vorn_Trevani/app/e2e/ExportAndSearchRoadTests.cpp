// A person's road through export and the finding panels of the whole
// application, on a virtual X display (run under xvfb-run with
// QT_QPA_PLATFORM=xcb): a CSV opened in a project is exported through File >
// Export… (Ctrl+Shift+E), "Local File" and the save dialog, once to each
// file format, and every file is read back; Open Quickly (Ctrl+Shift+O)
// finds the exported Parquet file in the home folder and the project's frame
// and opens each (each row its kind's icon, the matched letters in bold,
// where it lives); Go to Column (Ctrl+Shift+G) brings a typed column into
// view, and so does the Go to Column sheet; the frame's jump bar opens the
// menu of a folder's contents and the menu of every level. A name typed
// with another format's extension makes the export that format, and says
// so; the save dialog opens in the folder of the frame's file. A project
// read records the use of its sources, and a typed s3:// link finds its file
// in the S3 folder. The screen is saved at each stage to VORN_SCREENSHOTS.

#include "PipelineTestSupport.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/ExportViews/ExportFileDialog.h"
#include "VornTrevani/ExportViews/ExportOptionsView.h"
#include "VornTrevani/ExportViews/ExportSheet.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/App/QuickOpening.h"
#include "VornTrevani/Search/SourceSearchService.h"
#include "VornTrevani/Search/SourceUsageStore.h"
#include "VornTrevani/SearchViews/GoToColumnPanel.h"
#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"
#include "VornTrevani/Sidebar/GoToColumnSheetItems.h"
#include "VornTrevani/SidebarViews/GoToColumnSheet.h"
#include "VornTrevani/SidebarViews/JumpBarControl.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/TableGridViews/TableGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

class ExportAndSearchRoad : public RoadFixture {
protected:
    ExportAndSearchRoad()
        : RoadFixture(QStringLiteral("export-road"))
    {
    }

    void setUpBeforeApplication() override
    {
        // The home folder (Open Quickly's file index walks it) is this run's own.
        setVariable("HOME", home.path());
        csvPath = writeTestFile(home, QStringLiteral("orders.csv"), generatedCsv(rows));
    }

    // The screen under the project's window, with `over` (a panel) on it.
    void screenshot(const char* stage, QWidget* over = nullptr)
    {
        ASSERT_TRUE(window);
        RoadFixture::screenshot(over ? over : static_cast<QWidget*>(window.data()), stage, window);
    }

    // The grid of the tab on show.
    TableGrid& grid() const
    {
        TableGrid* shown = visibleChild<TableGrid>(window);
        return shown ? *shown : *window->findChild<TableGrid*>();
    }

    // Ctrl+Shift+E on the frame's table, its window active: the export sheet.
    void openExportSheet(ExportSheet*& sheet)
    {
        // Without a window manager the window does not become active again by
        // itself when a dialog closes, as it does for a person.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
        grid().setFocus();
        press(&grid(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(processEventsUntil([&] { return (sheet = visibleChild<ExportSheet>(window)); }, timeoutMs))
            << "Ctrl+Shift+E opened no export sheet";
        // Once shown, the picker's filter field has the keyboard.
        ASSERT_TRUE(processEventsUntil([&] { return sheet->pickerView()->filterField()->hasFocus(); }, timeoutMs));
    }

    // Ctrl+Shift+E, Return on "Local", the format and the name in the
    // save dialog, Return: the file is written and the export has ended.
    void exportTo(OutputFormat format, const QString& name, const char* stage = nullptr)
    {
        ExportSheet* sheet = nullptr;
        ASSERT_NO_FATAL_FAILURE(openExportSheet(sheet));
        ASSERT_EQ(sheet->picker().selectedItem(), std::optional(SourcePickerItem{SourceCategory::local}));
        if (stage)
            screenshot((std::string(stage) + "-sheet").c_str());
        press(sheet->pickerView()->filterField(), Qt::Key_Return);
        ExportFileDialog* dialog = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (dialog = sheet->fileDialog()) && dialog->isVisible(); }, timeoutMs));
        QComboBox* formats = dialog->optionsView()->formatPicker();
        formats->setCurrentIndex(formats->findData(int(format)));
        QPointer<QLineEdit> field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, home.filePath(name));
        if (stage)
            screenshot((std::string(stage) + "-dialog").c_str());
        const QString written = home.filePath(name + QLatin1Char('.') + fileExtension(format));
        const QPointer<ExportSheet> guard = sheet;
        ASSERT_TRUE(processEventsUntil(
            [&] {
                if (guard && guard->fileDialog() && guard->fileDialog()->isVisible() && field)
                    press(field, Qt::Key_Return); // the first Return may only take a completion
                return !guard || !guard->isVisible();
            },
            timeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return QFile::exists(written) && document->frames().size() >= 1; }, timeoutMs))
            << written.toStdString();
        ASSERT_TRUE(processEventsUntil([&] { return !document->sheetsManager()->openRequest<SheetErrorItem>(); }, 1000));
    }

    const int rows = 500;
    QString csvPath;
    QPointer<QMainWindow> window;
    Document* document = nullptr;
};

TEST_F(ExportAndSearchRoad, ExportEveryFormatThenFindAndOpenWithTheKeys)
{
    application->launch({});
    openDroppedURLs({QUrl::fromLocalFile(csvPath)}, nullptr, application->appController());
    ASSERT_TRUE(processEventsUntil(
        [&] {
            window = visibleTopLevel<QMainWindow>();
            return window && window->findChild<DataFrameView*>() && window->findChild<TableGrid*>();
        },
        timeoutMs));
    document = application->appController().documents().front();
    const auto frame = document->frames().front();
    window->resize(1400, 860);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value() && !frame->state()->isLoadingPreview; }, timeoutMs));

    // --- Every file format, read back as a frame of its own.
    exportTo(OutputFormat::parquet, "orders-export", "1");
    exportTo(OutputFormat::csv, "orders-export");
    exportTo(OutputFormat::json, "orders-export");
    exportTo(OutputFormat::excel, "orders-export");
    exportTo(OutputFormat::arrowIPC, "orders-export");
    for (const char* extension : {"parquet", "csv", "jsonl", "xlsx", "arrow"}) {
        SCOPED_TRACE(extension);
        const QString path = home.filePath(QStringLiteral("orders-export.") + QLatin1String(extension));
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
    screenshot("2-exported");

    // --- Excel chosen, a name ending in ".arrow" typed: the format follows
    // the name and the dialog says so; what is written is an Arrow file. The
    // dialog opens in the folder of the frame's own file.
    {
        ExportSheet* sheet = nullptr;
        ASSERT_NO_FATAL_FAILURE(openExportSheet(sheet));
        press(sheet->pickerView()->filterField(), Qt::Key_Return);
        ExportFileDialog* dialog = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (dialog = sheet->fileDialog()) && dialog->isVisible(); }, timeoutMs));
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(home.path()).canonicalPath())
            << "the folder of the frame's file, where the user sees their data";
        QComboBox* formats = dialog->optionsView()->formatPicker();
        formats->setCurrentIndex(formats->findData(int(OutputFormat::excel)));
        QPointer<QLineEdit> field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->text().endsWith(QStringLiteral(".xlsx"))) << "the name follows the format: " << field->text().toStdString();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("orders-mixed.arrow"));
        EXPECT_EQ(formats->currentData().toInt(), int(OutputFormat::arrowIPC)) << "the format follows the typed extension";
        EXPECT_TRUE(dialog->formatNote().contains(QStringLiteral("Arrow IPC"))) << dialog->formatNote().toStdString();
        screenshot("2c-format-follows-the-name", dialog);
        const QString written = home.filePath(QStringLiteral("orders-mixed.arrow"));
        const QPointer<ExportSheet> guard = sheet;
        ASSERT_TRUE(processEventsUntil(
            [&] {
                if (guard && guard->fileDialog() && guard->fileDialog()->isVisible() && field)
                    press(field, Qt::Key_Return);
                return !guard || !guard->isVisible();
            },
            timeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return QFile::exists(written) && QFileInfo(written).size() > 0; }, timeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return !document->sheetsManager()->openRequest<SheetErrorItem>(); }, 1000));
        processEventsFor(300);
        QFile arrow(written);
        ASSERT_TRUE(arrow.open(QIODevice::ReadOnly));
        EXPECT_TRUE(arrow.read(6) == "ARROW1") << "an Arrow file, not a workbook under the wrong name";
        EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("orders-mixed.arrow.xlsx"))));
    }

    // --- The S3 folder waits for a mount: without an AWS account its tile can
    // be chosen, but neither Next nor Return goes on.
    {
        ExportSheet* sheet = nullptr;
        ASSERT_NO_FATAL_FAILURE(openExportSheet(sheet));
        QLineEdit* filter = sheet->pickerView()->filterField();
        QTest::keyClicks(filter, QStringLiteral("S3")); // the filter leaves the one tile, chosen
        ASSERT_EQ(sheet->picker().selectedItem(), std::optional(SourcePickerItem{SourceCategory::awsS3}));
        EXPECT_FALSE(sheet->nextButton()->isEnabled());
        press(filter, Qt::Key_Return);
        drainEvents();
        EXPECT_FALSE(sheet->fileDialog());
        screenshot("2b-s3-without-account", sheet);
        const QPointer<ExportSheet> guard = sheet;
        press(filter, Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([&] { return !guard || !guard->isVisible(); }, timeoutMs));
    }

    // --- An export that fails (its destination a FIFO, no regular file): the
    // error sheet says what went wrong once, and the FIFO stays as it was.
    {
        const QString pipe = home.filePath(QStringLiteral("orders-pipe.csv"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        ExportSheet* sheet = nullptr;
        ASSERT_NO_FATAL_FAILURE(openExportSheet(sheet));
        press(sheet->pickerView()->filterField(), Qt::Key_Return);
        ExportFileDialog* dialog = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (dialog = sheet->fileDialog()) && dialog->isVisible(); }, timeoutMs));
        QComboBox* formats = dialog->optionsView()->formatPicker();
        formats->setCurrentIndex(formats->findData(int(OutputFormat::csv)));
        QPointer<QLineEdit> field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, pipe);
        // The dialog asks before it replaces what is there (the alert watch
        // answers); the error sheet, which on a fast run comes before the
        // watch is stopped, is then read and cancelled here.
        alertAnswers = {QStringLiteral("&Yes")};
        alertsLeftOpen = {QStringLiteral("ErrorSheet")};
        const QPointer<ExportSheet> guard = sheet;
        ASSERT_TRUE(processEventsUntil(
            [&] {
                if (guard && guard->fileDialog() && guard->fileDialog()->isVisible() && field)
                    press(field, Qt::Key_Return); // the dialog's question is answered within
                return alertAnswers.isEmpty() && !(guard && guard->fileDialog() && guard->fileDialog()->isVisible());
            },
            timeoutMs)) << "alerts seen: " << seenAlerts.join(QStringLiteral(" | ")).toStdString();
        alertWatch.stop();
        QPointer<QMessageBox> errorSheet;
        ASSERT_TRUE(processEventsUntil(
            [&] { return (errorSheet = window->findChild<QMessageBox*>(QStringLiteral("ErrorSheet"))) && errorSheet->isVisible(); },
            timeoutMs)) << "no error sheet";
        screenshot("2d-export-failed", errorSheet);
        const QString said = errorSheet->text() + QLatin1Char('\n') + errorSheet->informativeText();
        EXPECT_EQ(said.count(QStringLiteral("The file can't be written.")), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("not a regular file"))) << said.toStdString();
        QAbstractButton* cancel = nullptr;
        for (QAbstractButton* button : errorSheet->buttons())
            if (button->text() == QStringLiteral("Cancel"))
                cancel = button;
        ASSERT_TRUE(cancel) << "the error sheet has no Cancel";
        click(cancel);
        alertsLeftOpen.clear();
        alertWatch.start(150);
        ASSERT_TRUE(processEventsUntil([&] { return !document->sheetsManager()->openRequest<SheetErrorItem>(); }, timeoutMs));
        QFileInfo kept(pipe);
        EXPECT_FALSE(kept.isFile()) << "the FIFO was replaced by a regular file";
        EXPECT_TRUE(kept.exists());
        QFile::remove(pipe);
    }

    // --- Open Quickly finds the exported Parquet file and opens it as a frame.
    const size_t framesBefore = document->frames().size();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    press(&grid(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    OpenQuicklyPanel* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (panel = visibleTopLevel<OpenQuicklyPanel>()) && panel->searchField()->hasFocus(); }, timeoutMs))
        << "Ctrl+Shift+O opened no Open Quickly panel";
    type(panel->searchField(), QStringLiteral("orders-export.parq"));
    const auto findsParquet = [&] {
        const auto& listed = panel->listedResults();
        return !listed.empty() && listed.front().local() && listed.front().name() == "orders-export.parquet";
    };
    // The file monitor's index learns of the new files by watching the home
    // folder; a query typed again after it was rebuilt finds them.
    for (int attempt = 0; attempt < 60 && !findsParquet(); ++attempt) {
        processEventsFor(500);
        if (!findsParquet()) {
            press(panel->searchField(), Qt::Key_Backspace);
            type(panel->searchField(), QStringLiteral("q"));
        }
    }
    ASSERT_TRUE(findsParquet());
    EXPECT_FALSE(panel->showsSpinner()) << "the index is ready and no listing is under way";
    EXPECT_TRUE(panel->resultsModel().index(0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("orders-export.parquet")));
    screenshot("3-open-quickly-file", panel);
    press(panel->searchField(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == framesBefore + 1; }, timeoutMs))
        << "the chosen file became a frame of the project";
    const auto opened = document->frames().back();
    ASSERT_TRUE(processEventsUntil([&] { return opened->state()->shape.has_value(); }, timeoutMs));
    EXPECT_EQ(opened->state()->shape->nRows, uint64_t(rows)) << "the Parquet file holds the frame's rows";
    screenshot("4-opened-file");

    // --- Open Quickly finds the project's first frame and brings its tab back.
    ASSERT_TRUE(processEventsUntil([] { return !visibleTopLevel<OpenQuicklyPanel>(); }, timeoutMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    press(&grid(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return (panel = visibleTopLevel<OpenQuicklyPanel>()) && panel->searchField()->hasFocus(); }, timeoutMs));
    type(panel->searchField(), QString::fromStdString(frame->name()).left(6));
    ASSERT_TRUE(processEventsUntil([&] { return !panel->listedResults().empty() && panel->listedResults().front().documentItem(); }, timeoutMs));
    EXPECT_EQ(panel->listedResults().front().documentItem()->itemId, frame->id());
    screenshot("5-open-quickly-frame", panel);
    press(panel->searchField(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([] { return !visibleTopLevel<OpenQuicklyPanel>(); }, timeoutMs));

    // --- Go to Column: the typed column is selected in the frame's table.
    ASSERT_TRUE(processEventsUntil([&] { return visibleChild<TableGrid>(window) != nullptr; }, timeoutMs));
    processEventsFor(300);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    press(&grid(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    GoToColumnPanel* columns = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (columns = visibleTopLevel<GoToColumnPanel>()) && columns->searchField()->hasFocus(); }, timeoutMs))
        << "Ctrl+Shift+G opened no Go to Column panel";
    type(columns->searchField(), QStringLiteral("amount"));
    ASSERT_TRUE(processEventsUntil([&] { return !columns->listedColumns().empty(); }, timeoutMs));
    screenshot("6-go-to-column", columns);
    // The column at `index` selected in the table shown.
    const auto columnSelected = [&](int64_t index) {
        return processEventsUntil(
            [&] {
                for (TableGrid* shown : window->findChildren<TableGrid*>())
                    if (shown->isVisible() && shown->selectedColumnIndexes() == IndexSet {index})
                        return true;
                return false;
            },
            timeoutMs);
    };
    press(columns->searchField(), Qt::Key_Return);
    ASSERT_TRUE(columnSelected(4)) << "the amount column is selected";
    screenshot("7-went-to-column");

    // --- The Go to Column sheet (its request; no command opens it): every
    // column of every frame, narrowed as typed; Return opens the first.
    document->sheetsManager()->request(GoToColumnSheetItem());
    GoToColumnSheet* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = visibleChild<GoToColumnSheet>(window)) && sheet->searchField()->hasFocus(); }, timeoutMs));
    EXPECT_GE(sheet->model().rowCount(), 2 * 5) << "the columns of both frames";
    type(sheet->searchField(), QStringLiteral("NAME"));
    ASSERT_TRUE(processEventsUntil([&] { return sheet->model().rowCount() == 2; }, timeoutMs)) << "one column a frame, any case";
    screenshot("8-go-to-column-sheet", sheet);
    press(sheet->searchField(), Qt::Key_Return);
    ASSERT_TRUE(columnSelected(1)) << "the name column is selected";
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays";
    const QPointer<GoToColumnSheet> sheetGuard = sheet;
    press(sheet->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !sheetGuard || !sheetGuard->isVisible(); }, timeoutMs));
    EXPECT_FALSE(document->sheetsManager()->openRequest<GoToColumnSheetItem>()) << "closing it lowers its flag";

    // --- The jump bar: a segment opens the items beside it, the current
    // one ticked; a right click lists every level, deepest first.
    JumpBarControl* bar = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (JumpBarControl* shown : window->findChildren<JumpBarControl*>())
            if (shown->isVisible() && shown->segments().contains(QStringLiteral("orders.csv")))
                bar = shown;
        return bar != nullptr;
    }, timeoutMs));
    const int file = int(bar->items().size()) - 1;
    ASSERT_GE(file, 1);
    QToolButton* segment = bar->segmentButtons()[size_t(file)];
    ASSERT_TRUE(segment->isVisible());
    click(segment);
    QMenu* siblings = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        siblings = bar->findChild<QMenu*>(QStringLiteral("JumpBarSiblings"));
        return siblings && siblings->isVisible();
    }, timeoutMs)) << "a click on the file's segment opens its folder's contents";
    QStringList listed;
    QString ticked;
    for (const QAction* action : siblings->actions()) {
        listed << menuText(action);
        if (action->isChecked())
            ticked = menuText(action);
    }
    EXPECT_EQ(ticked, QStringLiteral("orders.csv")) << "the file itself is ticked among its siblings";
    EXPECT_TRUE(listed.contains(QStringLiteral("orders-export.parquet"))) << listed.join(u',').toStdString();
    screenshot("9-jump-bar-siblings", siblings);
    // A menu closed goes away.
    const QPointer<QMenu> shownSiblings = siblings;
    press(siblings, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !shownSiblings || !shownSiblings->isVisible(); }, timeoutMs));
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4), bar->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(bar, &menuKey);
    QMenu* levels = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        levels = bar->findChild<QMenu*>(QStringLiteral("JumpBarLevels"));
        return levels && levels->isVisible();
    }, timeoutMs));
    EXPECT_EQ(menuText(levels->actions().front()), QStringLiteral("orders.csv")) << "the deepest level first";
    EXPECT_FALSE(levels->actions().back()->isEnabled()) << "this computer, shown but not chosen";
    screenshot("10-jump-bar-levels", levels);
    press(levels, Qt::Key_Escape);
}

// A project read records one use of each source of its frames, which Open
// Quickly's ranking reads.
TEST_F(ExportAndSearchRoad, AProjectReadRecordsTheUseOfItsSources)
{
    application->launch({});
    openDroppedURLs({QUrl::fromLocalFile(csvPath)}, nullptr, application->appController());
    ASSERT_TRUE(processEventsUntil([&] { return !application->appController().documents().empty()
                                           && !application->appController().documents().front()->frames().empty(); },
        timeoutMs));
    const QString project = home.filePath(QStringLiteral("orders.vornproj"));
    ASSERT_TRUE(application->appController().documents().front()->writeToFile(project));
    application->appController().closeAllDocuments();
    drainEvents();
    bool opened = false;
    application->appController().openDocument(project, true,
        [&](Document* made, bool, std::optional<OpenFailure> failure) { opened = made && !failure; });
    ASSERT_TRUE(processEventsUntil([&] { return opened; }, timeoutMs));
    // The application's store writes on its own queue; a second reader of
    // the file sees the use once it is there.
    const QString key = QStringLiteral("local|") + QFileInfo(csvPath).absoluteFilePath();
    double score = 0;
    ASSERT_TRUE(processEventsUntil([&] {
        SourceUsageStore reader(SourceUsageStore::defaultPath(), [] { return QDateTime::currentDateTime(); });
        bool answered = false;
        QObject context;
        reader.decayedScores(&context, [&](SourceUsageStore::Scores scores) {
            score = scores.value(key);
            answered = true;
        });
        processEventsUntil([&] { return answered; }, 2000);
        return score > 0;
    }, timeoutMs)) << key.toStdString();
    EXPECT_DOUBLE_EQ(score, 0.25) << "a project read weighs a quarter of a pick";
}

// A typed s3:// link is looked up in the mounted S3 folder the application
// hands the search.
TEST_F(ExportAndSearchRoad, AnS3LinkFindsItsFileInTheS3Folder)
{
    QTemporaryDir s3;
    ASSERT_TRUE(QDir(s3.path()).mkpath(QStringLiteral("bucket/exports")));
    writeTestFile(s3, QStringLiteral("bucket/exports/data.csv"), QByteArray("a\n1\n"));
    QuickOpening opening({nullptr, {}, false, home.filePath(QStringLiteral("usage.sqlite")),
        [&]() -> std::optional<QString> { return s3.path(); }});
    opening.start();
    const std::shared_ptr<FrameSourceSearch> search = opening.search().shared();
    ASSERT_TRUE(processEventsUntil([&] { return search->indexState() == SearchIndexState::ready; }, timeoutMs));
    const std::vector<OQSearchResultItem> found = search->search(QStringLiteral("s3://bucket/exports/data.csv"), 50, {});
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(found.front().local());
    EXPECT_EQ(found.front().name(), QStringLiteral("data.csv"));
    EXPECT_EQ(QFileInfo(found.front().local()->path).canonicalFilePath(),
        QFileInfo(s3.filePath(QStringLiteral("bucket/exports/data.csv"))).canonicalFilePath());
    EXPECT_TRUE(search->search(QStringLiteral("s3://bucket/missing.csv"), 50, {}).empty());
}

} // namespace
} // namespace vorn
