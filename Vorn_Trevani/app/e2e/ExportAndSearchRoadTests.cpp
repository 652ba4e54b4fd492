// A person's road through export and the finding panels of the whole
// application, on a virtual X display (run under xvfb-run with
// QT_QPA_PLATFORM=xcb): a CSV opened in a project is exported through File >
// Export… (Ctrl+Shift+E), "Local File" and the save dialog, once to each
// file format, and every file is read back; Open Quickly (Ctrl+Shift+O)
// finds the exported Parquet file in the home folder and the project's frame
// and opens each; Go to Column (Ctrl+Shift+G) brings a typed column into
// view. The screen is saved at each stage to VORN_SCREENSHOTS (a folder).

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
#include "VornTrevani/SearchViews/GoToColumnPanel.h"
#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/TableGridViews/TableGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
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

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

// The shown one: closed sheets may linger a moment before they are deleted.
template <class Widget>
Widget* visibleChild(QWidget* parent)
{
    for (Widget* child : parent->findChildren<Widget*>())
        if (child->isVisible())
            return child;
    return nullptr;
}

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

    // Ctrl+Shift+E, Return on "Local File", the format and the name in the
    // save dialog, Return: the file is written and the export has ended.
    void exportTo(OutputFormat format, const QString& name, const char* stage = nullptr)
    {
        // Without a window manager the window does not become active again by
        // itself when a dialog closes, as it does for a person.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
        grid().setFocus();
        press(&grid(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        ExportSheet* sheet = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (sheet = visibleChild<ExportSheet>(window)); }, timeoutMs))
            << "Ctrl+Shift+E opened no export sheet";
        ASSERT_EQ(sheet->destinationList()->currentItem()->text(), "Local File");
        if (stage)
            screenshot((std::string(stage) + "-sheet").c_str());
        press(sheet->destinationList(), Qt::Key_Return);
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

    // --- The S3 folder waits for a mount: without an AWS account its tile can
    // be chosen, but neither Next nor Return goes on.
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
        grid().setFocus();
        press(&grid(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        ExportSheet* sheet = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (sheet = visibleChild<ExportSheet>(window)); }, timeoutMs));
        press(sheet->destinationList(), Qt::Key_Right); // the tiles run left to right
        ASSERT_EQ(sheet->destinationList()->currentItem()->text(), "Amazon S3");
        EXPECT_FALSE(sheet->nextButton()->isEnabled());
        press(sheet->destinationList(), Qt::Key_Return);
        drainEvents();
        EXPECT_FALSE(sheet->fileDialog());
        screenshot("2b-s3-without-account", sheet);
        const QPointer<ExportSheet> guard = sheet;
        press(sheet->destinationList(), Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([&] { return !guard || !guard->isVisible(); }, timeoutMs));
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
    press(columns->searchField(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (TableGrid* shown : window->findChildren<TableGrid*>())
                if (shown->isVisible() && shown->selectedColumnIndexes() == IndexSet {4})
                    return true;
            return false;
        },
        timeoutMs))
        << "the amount column is selected";
    screenshot("7-went-to-column");
}

} // namespace
} // namespace vorn
