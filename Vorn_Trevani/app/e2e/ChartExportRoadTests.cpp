// The chart export's road through the whole application on a virtual X
// display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a CSV opens,
// Visualize › New Chart draws SUM(price) by region, File › Export…
// (Ctrl+Shift+E) on the chart tab opens the export sheet with the chart on
// its paper; A4 Landscape is chosen from the preset picker and the scale
// set to 2x; Export proposes the chart's name, the save dialog writes the
// PNG, the sheet closes, and the file reads back at 1684 × 1190 pixels with
// the settings kept in the chart. Screens are saved to VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/ChartExportViews/ChartExportOptionsPanel.h"
#include "VornTrevani/ChartExportViews/ChartExportPresetPicker.h"
#include "VornTrevani/ChartExportViews/ChartExportSheet.h"
#include "VornTrevani/ChartExportViews/ChartExportStage.h"
#include "VornTrevani/ChartExportViews/ChartExportThumbnailView.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include "VornCharts/Views/ChartView.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

QByteArray salesCsv()
{
    QByteArray text = "region,price\n";
    const char* regions[] = {"north", "south", "east", "west"};
    for (int i = 0; i < 80; ++i)
        text += QByteArray(regions[i % 4]) + "," + QByteArray::number(10 + (i * 7) % 50) + ".5\n";
    return text;
}

class ChartExportRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        qputenv("HOME", home.path().toLocal8Bit());
        csvPath = writeTestFile(home, QStringLiteral("sales.csv"), salesCsv());
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
    }

    void TearDown() override
    {
        if (application)
            application->appController().closeAllDocuments();
        drainEvents();
        application.reset();
    }

    void screenshot(QWidget* shown, const char* stage)
    {
        const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS");
        if (folder.isEmpty() || !shown)
            return;
        QTest::qWait(400);
        drainEvents();
        QDir().mkpath(folder);
        const QRect area = shown->window()->frameGeometry();
        const QPixmap picture = shown->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/chart-export-road-%1.png").arg(QString::fromUtf8(stage))));
    }

    void activateColumn(ExplorationPage& page, const QString& column)
    {
        QListView* list = page.columnsView()->listView();
        const auto* model = page.columnsView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data().toString() == column) {
                doubleClick(list->viewport(), list->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "no column " << column.toStdString();
    }

    QTemporaryDir home;
    QString csvPath;
    std::unique_ptr<ComposedApplication> application;
    QPointer<QMainWindow> window;
};

TEST_F(ChartExportRoad, FileExportOnAChartTabWritesThePngAtItsSize)
{
    application->launch({});
    openDroppedURLs({QUrl::fromLocalFile(csvPath)}, nullptr, application->appController());
    ASSERT_TRUE(processEventsUntil(
        [&] {
            window = visibleTopLevel<QMainWindow>();
            return window && window->findChild<DataFrameView*>();
        },
        timeoutMs));
    Document* document = application->appController().documents().front();
    const auto frame = document->frames().front();
    window->resize(1500, 900);
    window->move(0, 0);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema && !frame->state()->isLoadingPreview; }, timeoutMs));

    // --- A chart tab: New Chart, region on X, price on Y.
    press(window, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    ExplorationPage* page = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            page = window->findChild<ExplorationPage*>();
            return page && page->isVisible() && page->chartView()->page() && page->chartView()->core().isRendererReady()
                && page->columnsView()->model()->rowCount() == 2;
        },
        timeoutMs));
    activateColumn(*page, QStringLiteral("region"));
    ASSERT_TRUE(processEventsUntil([&] { return page->controller()->chartCommit().liveChart() && !page->controller()->isLoading(); },
        timeoutMs));
    activateColumn(*page, QStringLiteral("price"));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return !page->controller()->isLoading() && page->chartView()->core().publishedArrowPayload()
                && page->controller()->exploration().aggregateState().aggregate(ExplorationShelfKey::left).has_value();
        },
        timeoutMs));
    QTest::qWait(1000);
    screenshot(window, "1-chart-tab");
    DataChart& chart = page->controller()->exploration();
    ASSERT_TRUE(chart.chartSpecJSON());
    chart.setName("Sales/Region");

    // --- File › Export… by its key opens the chart's export sheet.
    QAction* exportAction = window->menuBar()->findChild<QAction*>(QStringLiteral("FileMenuExportFileMenuButton"));
    ASSERT_TRUE(exportAction);
    ASSERT_TRUE(processEventsUntil([&] { return exportAction->isEnabled(); }, 10000)) << "File › Export… on the chart tab";
    // The window's keys reach its menu while it is the active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    press(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ChartExportSheet* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            sheet = window->findChild<ChartExportSheet*>();
            return sheet && sheet->isVisible();
        },
        timeoutMs))
        << "the chart export sheet, not the frame's";
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(processEventsUntil(
        [&] { return sheet->stage()->hasRendered() && !sheet->optionsPanel()->thumbnailView()->image().isNull(); }, timeoutMs))
        << "the stage drew the chart and the thumbnail follows";
    EXPECT_FALSE(sheet->stage()->noticeOverlay() && sheet->stage()->noticeOverlay()->isVisible());
    screenshot(sheet, "2-export-sheet");

    // --- A4 Landscape from the preset picker, then 2x.
    click(sheet->optionsPanel()->presetButton());
    ChartExportPresetPopup* picker = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (picker = sheet->optionsPanel()->presetPopup()) && picker->isVisible(); }, 10000));
    QListView* categories = picker->categoryList();
    click(categories->viewport(), categories->visualRect(categories->model()->index(2, 0)).center());
    ASSERT_TRUE(processEventsUntil([&] { return picker->presetList()->model()->rowCount() == 4; }, 10000));
    screenshot(picker, "3-preset-picker");
    QListView* presets = picker->presetList();
    click(presets->viewport(), presets->visualRect(presets->model()->index(0, 0)).center());
    ASSERT_TRUE(processEventsUntil([&] { return sheet->optionsPanel()->settings().width == 842; }, 10000));
    EXPECT_EQ(sheet->optionsPanel()->settings().height, 595);
    press(picker, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !sheet->optionsPanel()->presetPopup(); }, 10000));
    click(static_cast<QWidget*>(sheet->optionsPanel()->scaleControl()->segment(1)));
    ASSERT_EQ(sheet->optionsPanel()->settings().scale, 2);
    press(sheet->stage()->scrollArea()->viewport(), Qt::Key_0, Qt::ControlModifier);
    QTest::qWait(1500);
    screenshot(sheet, "4-a4-landscape-2x");

    // --- Export: the save dialog proposes the chart's name; the PNG is written.
    click(sheet->optionsPanel()->exportButton());
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (dialog = sheet->saveDialog()) && dialog->isVisible(); }, timeoutMs));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Sales-Region.png"));
    screenshot(dialog, "5-save-dialog");
    const QString target = QDir(home.path()).filePath(QStringLiteral("Sales-Region.png"));
    QPointer<ChartExportSheet> guard(sheet);
    name->setText(target);
    press(name, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return !guard || !guard->isVisible(); }, timeoutMs)) << "a written export closes the sheet";
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QImageReader(target).format(), QByteArray("png"));
    const QImage written(target);
    EXPECT_EQ(written.size(), QSize(1684, 1190));
    EXPECT_EQ(chart.chartExportSettings()->width, 842) << "the settings stay with the chart";
    EXPECT_TRUE(document->isEdited());
    screenshot(window, "6-after-export");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
