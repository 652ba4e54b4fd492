// The chart export's road through the whole application on a virtual X
// display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a CSV opens,
// Visualize › New Chart draws SUM(price) by region, File › Export…
// (Ctrl+Shift+E) on the chart tab opens the export sheet with the chart on
// its paper; A4 Landscape is chosen from the preset picker and the scale
// set to 2x; Export proposes the chart's name, the save dialog writes the
// PNG, the sheet closes, and the file reads back at 1684 × 1190 pixels with
// the settings kept in the chart; JPEG and TIFF follow through the Format
// pop-up and the save dialog, and the thumbnail dragged with the real
// pointer into a folder's window leaves the file there. Screens are saved to
// VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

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
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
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
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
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

// A folder's window as a file manager shows it: files dropped on it are
// copied in.
class FolderDropWindow final : public QWidget {
public:
    explicit FolderDropWindow(QString folder)
        : m_folder(std::move(folder))
    {
        setWindowTitle(QStringLiteral("Folder"));
        setAcceptDrops(true);
        auto* label = new QLabel(QStringLiteral("Drop files here"), this);
        label->setGeometry(10, 10, 300, 30);
    }
    [[nodiscard]] bool droppedImage() const { return m_droppedImage; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        m_droppedImage = event->mimeData()->hasFormat(QStringLiteral("image/png"));
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile())
                QFile::copy(url.toLocalFile(), QDir(m_folder).filePath(QFileInfo(url.toLocalFile()).fileName()));
        event->acceptProposedAction();
    }

private:
    QString m_folder;
    bool m_droppedImage = false;
};

class ChartExportRoad : public ChartRoadFixture {
protected:
    ChartExportRoad()
        : ChartRoadFixture(QStringLiteral("chart-export-road"), 400, true)
    {
    }

    // File › Export… by its key, until the sheet shows its drawn chart.
    ChartExportSheet* openExportSheet()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
        press(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        ChartExportSheet* sheet = nullptr;
        EXPECT_TRUE(processEventsUntil(
            [&] {
                sheet = window->findChild<ChartExportSheet*>();
                return sheet && sheet->isVisible() && sheet->stage()->hasRendered()
                    && !sheet->optionsPanel()->thumbnailView()->image().isNull();
            },
            timeoutMs))
            << "the export sheet with its chart";
        return sheet;
    }
};

TEST_F(ChartExportRoad, FileExportOnAChartTabWritesThePngAtItsSize)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));

    // --- A chart tab: New Chart, region on X, price on Y.
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    activateColumn(QStringLiteral("region"));
    ASSERT_TRUE(processEventsUntil([&] { return page->controller()->chartCommit().liveChart() && !page->controller()->loading().isLoading(); },
        timeoutMs));
    activateColumn(QStringLiteral("price"));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return !page->controller()->loading().isLoading() && page->chartView()->core().publishedArrowPayload()
                && page->controller()->exploration().aggregateState().aggregate(ExplorationShelfKey::left).has_value();
        },
        timeoutMs));
    QTest::qWait(1000);
    shoot("1-chart-tab");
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
    shoot("2-export-sheet", sheet);

    // --- A4 Landscape from the preset picker, then 2x.
    click(sheet->optionsPanel()->presetButton());
    ChartExportPresetPopup* picker = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (picker = sheet->optionsPanel()->presetPopup()) && picker->isVisible(); }, 10000));
    QListView* categories = picker->categoryList();
    click(categories->viewport(), categories->visualRect(categories->model()->index(2, 0)).center());
    ASSERT_TRUE(processEventsUntil([&] { return picker->presetList()->model()->rowCount() == 4; }, 10000));
    shoot("3-preset-picker", picker);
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
    shoot("4-a4-landscape-2x", sheet);

    // --- Export: the save dialog proposes the chart's name; the PNG is written.
    click(sheet->optionsPanel()->exportButton());
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (dialog = sheet->saveDialog()) && dialog->isVisible(); }, timeoutMs));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Sales-Region.png"));
    shoot("5-save-dialog", dialog);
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
    shoot("6-after-export");

    // --- JPEG and TIFF, chosen with the Format pop-up's keys, each through
    // the save dialog.
    struct FormatCase {
        ChartExportFormat format;
        const char* fileName;
        const char* readerFormat;
    };
    for (const FormatCase& c : {FormatCase{ChartExportFormat::jpeg, "Sales-Region.jpeg", "jpeg"},
             FormatCase{ChartExportFormat::tiff, "Sales-Region.tiff", "tiff"}}) {
        ASSERT_NO_FATAL_FAILURE(sheet = openExportSheet());
        QComboBox* format = sheet->optionsPanel()->formatPopUp();
        format->setFocus();
        press(format, Qt::Key_Down);
        ASSERT_EQ(sheet->optionsPanel()->settings().format, c.format) << c.fileName;
        click(sheet->optionsPanel()->exportButton());
        ASSERT_TRUE(processEventsUntil([&] { return (dialog = sheet->saveDialog()) && dialog->isVisible(); }, timeoutMs));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.fileName)) << "the name follows the format";
        const QString exported = QDir(home.path()).filePath(QString::fromLatin1(c.fileName));
        QPointer<ChartExportSheet> open(sheet);
        field->setText(exported);
        press(field, Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] { return !open || !open->isVisible(); }, timeoutMs)) << c.fileName;
        EXPECT_EQ(QImageReader(exported).format(), QByteArray(c.readerFormat)) << c.fileName;
        EXPECT_EQ(QImage(exported).size(), QSize(1684, 1190)) << c.fileName;
    }

    // --- The thumbnail dragged with the real pointer into a folder: a window
    // that takes dropped files as a file manager's folder does.
    ASSERT_NO_FATAL_FAILURE(sheet = openExportSheet());
    QTemporaryDir folder;
    FolderDropWindow folderWindow(folder.path());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A corner of the screen the sheet leaves free.
    QRect place(screen.left() + 20, screen.bottom() - 240, 320, 220);
    for (const QPoint corner : {screen.bottomLeft(), screen.bottomRight(), screen.topRight(), screen.topLeft()}) {
        QRect candidate(QPoint(), QSize(320, 220));
        candidate.moveCenter(corner);
        candidate = candidate.translated(corner.x() > screen.center().x() ? -180 : 180, corner.y() > screen.center().y() ? -130 : 130);
        if (!candidate.intersects(sheet->frameGeometry())) {
            place = candidate;
            break;
        }
    }
    folderWindow.setGeometry(place);
    folderWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&folderWindow));
    folderWindow.raise();
    ChartExportThumbnailView* thumbnail = sheet->optionsPanel()->thumbnailView();
    ASSERT_TRUE(processEventsUntil([&] { return !thumbnail->image().isNull(); }, timeoutMs));
    shoot("7-before-thumbnail-drag");
    const QPoint dragFrom = thumbnail->mapToGlobal(thumbnail->rect().center());
    const QPoint dragTo = folderWindow.mapToGlobal(folderWindow.rect().center());
    // The drag begins once the full-size picture is ready: the button stays
    // down meanwhile.
    QStringList pointer {QStringLiteral("mousemove"), QString::number(dragFrom.x()), QString::number(dragFrom.y()),
        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("4")};
    for (int step = 1; step <= 8; ++step) {
        const QPoint waypoint = dragFrom + (dragTo - dragFrom) * step / 8;
        pointer << QStringLiteral("mousemove") << QString::number(waypoint.x()) << QString::number(waypoint.y())
                << QStringLiteral("sleep") << QStringLiteral("0.15");
    }
    pointer << QStringLiteral("sleep") << QStringLiteral("0.4") << QStringLiteral("mouseup") << QStringLiteral("1");
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"), pointer)) << "xdotool moves the real pointer";
    const QString dropped = QDir(folder.path()).filePath(QStringLiteral("Sales-Region.tiff"));
    ASSERT_TRUE(processEventsUntil([&] { return QFileInfo::exists(dropped); }, timeoutMs))
        << "the dragged thumbnail left no file in the folder";
    EXPECT_EQ(QImageReader(dropped).format(), QByteArray("tiff")) << "the file in the chosen format";
    EXPECT_EQ(QImage(dropped).size(), QSize(1684, 1190)) << "at the export's size";
    EXPECT_TRUE(folderWindow.droppedImage()) << "a picture offered beside the file";
    // The stage's page was laid out for the full-size picture; it settles back.
    QTest::qWait(1500);
    shoot("8-thumbnail-dropped");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
