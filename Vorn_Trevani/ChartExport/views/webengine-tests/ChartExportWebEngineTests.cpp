// The export sheet with the real chart page in WebEngine (offscreen): the
// stage draws the chart, Export writes PNG and TIFF (clear where nothing is
// drawn when the background stays transparent, the chart's own background
// left out) and JPEG that read back at 2560 × 1440 whatever the stage's
// zoom, the thumbnail follows, a name of another format is refused, and a
// chart whose specification does not read says so.

#include "PipelineTestSupport.h"

#include "VornTrevani/ChartExport/ChartExportOptions.h"
#include "VornTrevani/ChartExportViews/ChartExportOptionsPanel.h"
#include "VornTrevani/ChartExportViews/ChartExportSheet.h"
#include "VornTrevani/ChartExportViews/ChartExportStage.h"
#include "VornTrevani/ChartExportViews/ChartExportThumbnailView.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vorn {
namespace {

using namespace vorn::test;

// Runs one export sheet per test over a chart built from a specification text, with a fixture that
// owns the document, a temporary folder and the settings file. The page draws and the files are
// written while the event loop runs, so each step is followed by a wait on a signal or on widget
// state. Tests that export first wait for the chart to be drawn, then choose the options, then
// call exportTo, whose outcome shows as either the exported signal or a failure alert.
std::string completeChartText()
{
    std::ifstream file(VORN_COMPLETE_CHART);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Members are destroyed in reverse order: the settings go first and write back their pending
// values while the temporary folder still exists. Sheets are locals of the tests, so they are gone
// before the document and settings they were given.
struct ChartExportInWebEngine : ::testing::Test {
    PipelineDocument pipeline;
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // An INI file in the temporary folder keeps the user's own settings out of the tests. Each
        // test gets a fresh fixture, so nothing stored by one test reaches the next.
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    }

    // The text is stored without being checked here, which lets a test pass one that does not
    // parse. The returned pointer lets the test read the chart again after the sheet has worked on
    // it.
    std::shared_ptr<DataChart> chart(std::optional<std::string> spec)
    {
        auto made = DataChart::make(pipeline.document.get(), "Sales/Q1");
        made->setChartSpecJSON(std::move(spec));
        pipeline.document->setItems({made});
        return made;
    }

    // Changes the panel's own options through a reference, so the open sheet sees them at once.
    // The unit in `wanted` is not passed on; the callers all give points.
    static void choose(ChartExportSheet& sheet, ChartExportSettings wanted)
    {
        ChartExportOptions& options = sheet.optionsPanel()->options();
        options.applySize(wanted.width, wanted.height);
        options.setFormat(wanted.format);
        options.setScale(wanted.scale);
        options.setTransparent(wanted.isTransparent);
    }
};

TEST_F(ChartExportInWebEngine, ExportsEachFormatAtItsPixelSizeWhateverTheStageShows)
{
    // The chart's own background is opaque white: a transparent export
    // leaves it out.
    auto exploration = chart(completeChartText());
    ChartExportSheet sheet(*pipeline.document, exploration, nullptr, settings.get());
    // Created before show() so that a drawing finished early is still counted.
    QSignalSpy rendered(sheet.stage(), &ChartExportStage::chartRendered);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rendered.count() > 0; }, 60000)) << "the stage never drew the chart";
    EXPECT_FALSE(sheet.stage()->noticeOverlay()->notice());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet.optionsPanel()->thumbnailView()->image().isNull(); }, 20000))
        << "the thumbnail follows the drawn chart";
    // A new size gives a new thumbnail, of the paper's shape.
    sheet.optionsPanel()->options().applySize(842, 595);
    // Polls for the shape because the old thumbnail stays until the new one arrives: 842 / 595 is
    // about 1.415, while a 1280 × 720 paper gives 1.778. The tolerance of 0.02 absorbs rounding to
    // whole pixels.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The null check comes first, as a null image has height 0 and would be divided by.
            const QImage& thumbnail = sheet.optionsPanel()->thumbnailView()->image();
            return !thumbnail.isNull() && std::abs(double(thumbnail.width()) / thumbnail.height() - 842.0 / 595) < 0.02;
        },
        20000))
        << "thumbnail " << sheet.optionsPanel()->thumbnailView()->image().width() << " x "
        << sheet.optionsPanel()->thumbnailView()->image().height();
    // The stage shows the paper at some magnification; exports never follow it.
    sheet.stage()->zoom(ChartExportStage::ZoomCommand::zoomIn);
    // At a magnification of exactly 1 the size checks below could not tell an export that follows
    // the stage from one that does not.
    EXPECT_NE(sheet.stage()->magnification(), 1.0);

    // cornerClear is kept apart from transparent because JPEG has no alpha channel: its case asks
    // for transparency and still expects an opaque corner.
    struct Case {
        ChartExportFormat format;
        bool transparent;
        const char* file;
        bool cornerClear;
    };
    // The cases share one sheet and run in order; the check of the kept format after the loop
    // relies on the last one being a TIFF.
    for (const Case& c : {Case{ChartExportFormat::png, true, "chart.png", true}, Case{ChartExportFormat::jpeg, true, "chart.jpeg", false},
             Case{ChartExportFormat::tiff, true, "clear.tiff", true}, Case{ChartExportFormat::png, false, "opaque.png", false},
             Case{ChartExportFormat::tiff, false, "chart.tiff", false}}) {
        // 1280 × 720 at scale 2 gives the 2560 × 1440 pixels expected below.
        choose(sheet, {1280, 720, ChartExportUnit::points, c.format, 2, c.transparent});
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        QSignalSpy exported(&sheet, &ChartExportSheet::exported);
        // Shown again on each pass, so that a case starts with a visible sheet whatever the
        // previous export did to it.
        sheet.show();
        sheet.exportTo(path);
        // Either outcome ends the wait, so a failed export is reported at once instead of after 30
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return exported.count() == 1 || sheet.failureAlert(); }, 30000)) << c.file;
        ASSERT_FALSE(sheet.failureAlert()) << c.file;
        QImage image(path);
        ASSERT_FALSE(image.isNull()) << c.file;
        EXPECT_EQ(image.size(), QSize(2560, 1440)) << c.file;
        // The expected format is the text after the dot ("chart.jpeg" gives "jpeg"), so the file
        // names must use the reader's own spelling, not "jpg" or "tif".
        EXPECT_EQ(QImageReader(path).format(), QByteArray(c.file).mid(QByteArray(c.file).indexOf('.') + 1)) << c.file;
        EXPECT_EQ(image.pixelColor(1, 1).alpha() == 0, c.cornerClear) << c.file;
        // Something of the chart is drawn, in colour.
        int coloured = 0;
        // Every eighth pixel both ways gives 320 × 180 = 57,600 samples, of which more than 100
        // must be coloured.
        for (int y = 0; y < image.height(); y += 8)
            for (int x = 0; x < image.width(); x += 8) {
                const QColor p = image.pixelColor(x, y);
                // White, black and grey have equal channels and do not count; the margin of 30
                // also ignores slight JPEG tints. A pixel of 70, 130, 180 counts, since red and
                // green differ by 60.
                if (p.alpha() > 0 && (std::abs(p.red() - p.green()) > 30 || std::abs(p.blue() - p.green()) > 30))
                    ++coloured;
            }
        EXPECT_GT(coloured, 100) << c.file;
        if (qEnvironmentVariableIsSet("VORN_SCREENSHOTS"))
            image.save(qEnvironmentVariable("VORN_SCREENSHOTS") + QStringLiteral("/chart-export-") + QString::fromLatin1(c.file) + QStringLiteral(".png"));
    }
    EXPECT_EQ(exploration->chartExportSettings()->format, ChartExportFormat::tiff) << "kept with the chart";

    // A paper of a fractional width at 1×: halves round away from zero.
    choose(sheet, {100.5, 60, ChartExportUnit::points, ChartExportFormat::png, 1, false});
    const QString small = folder.filePath(QStringLiteral("small.png"));
    QSignalSpy exported(&sheet, &ChartExportSheet::exported);
    sheet.show();
    sheet.exportTo(small);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exported.count() == 1 || sheet.failureAlert(); }, 30000));
    // 100.5 rounds to 101; truncating or rounding halves to even would give 100.
    EXPECT_EQ(QImage(small).size(), QSize(101, 60));
}

TEST_F(ChartExportInWebEngine, AFailedWriteShowsTheAlertAndLeavesTheSheetOpen)
{
    auto exploration = chart(completeChartText());
    ChartExportSheet sheet(*pipeline.document, exploration, nullptr, settings.get());
    QSignalSpy rendered(sheet.stage(), &ChartExportStage::chartRendered);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rendered.count() > 0; }, 60000));
    choose(sheet, {400, 300, ChartExportUnit::points, ChartExportFormat::png, 1, false});
    // The extension matches the chosen PNG, so the missing folders are what makes this export
    // fail.
    sheet.exportTo(folder.filePath(QStringLiteral("no/such/folder/chart.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.failureAlert() != nullptr; }, 30000));
    EXPECT_EQ(sheet.failureAlert()->text(), QStringLiteral("Export failed"));
    EXPECT_FALSE(sheet.failureAlert()->informativeText().isEmpty());
    EXPECT_TRUE(sheet.isVisible());
    sheet.failureAlert()->close();
}

// A name whose extension says another format is refused before anything
// is written.
TEST_F(ChartExportInWebEngine, ANameOfAnotherFormatIsRefusedWithItsReason)
{
    auto exploration = chart(completeChartText());
    ChartExportSheet sheet(*pipeline.document, exploration, nullptr, settings.get());
    QSignalSpy rendered(sheet.stage(), &ChartExportStage::chartRendered);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rendered.count() > 0; }, 60000));
    choose(sheet, {400, 300, ChartExportUnit::points, ChartExportFormat::jpeg, 1, false});
    const QString path = folder.filePath(QStringLiteral("chart.tiff"));
    sheet.exportTo(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.failureAlert() != nullptr; }, 30000));
    EXPECT_TRUE(sheet.failureAlert()->informativeText().contains(QStringLiteral(".jpeg")))
        << sheet.failureAlert()->informativeText().toStdString();
    // No file at the path shows that the refusal came before the target was created.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(sheet.isVisible());
    sheet.failureAlert()->close();
}

TEST_F(ChartExportInWebEngine, AnUnreadableSpecificationSaysSoOnTheStage)
{
    auto exploration = chart(std::string("{ this is not a chart"));
    ChartExportSheet sheet(*pipeline.document, exploration, nullptr, settings.get());
    sheet.show();
    // Waits for the notice instead of a drawing, since this text is not valid JSON.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.stage()->noticeOverlay()->notice().has_value(); }, 20000));
    EXPECT_EQ(sheet.stage()->noticeOverlay()->notice()->kind, ExplorationDataNotice::Kind::unreadableChart);
    EXPECT_EQ(*exploration->chartSpecJSON(), "{ this is not a chart") << "the text is kept";
}

TEST_F(ChartExportInWebEngine, ZoomsWithItsKeysWithinThePagesRangeAndFitsThePaper)
{
    auto exploration = chart(completeChartText());
    ChartExportSheet sheet(*pipeline.document, exploration, nullptr, settings.get());
    sheet.show();
    ChartExportStage& stage = *sheet.stage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage.hasRendered(); }, 20000));
    // Lets pending events run before the magnification is taken as the baseline for the checks
    // below.
    QTest::qWait(50);
    const double fitted = stage.magnification();
    EXPECT_LT(fitted, 1.0) << "1280 × 720 and a 60-point border fit the stage";
    // toSize() rounds each side to the nearest whole pixel; at 0.6 the paper would be 768 × 432.
    EXPECT_EQ(stage.paper()->size(), (QSizeF(1280, 720) * fitted).toSize());
    stage.setFocus();
    QTest::keyClick(&stage, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(stage.magnification(), fitted * 1.25);
    QTest::keyClick(&stage, Qt::Key_Minus, Qt::ControlModifier);
    // 0.8 is the inverse of 1.25, so one step in and one step out return to the fitted size.
    EXPECT_DOUBLE_EQ(stage.magnification(), fitted * 1.25 * 0.8);
    stage.setMagnification(3.5);
    stage.zoom(ChartExportStage::ZoomCommand::zoomIn);
    // 3.5 × 1.25 would be 4.375, so the step stops at the upper limit of 4.
    EXPECT_EQ(stage.magnification(), 4.0);
    stage.setMagnification(0.26);
    stage.zoom(ChartExportStage::ZoomCommand::zoomOut);
    // 0.26 × 0.8 would be 0.208, so the step stops at the lower limit of 0.25.
    EXPECT_EQ(stage.magnification(), 0.25);
    QTest::keyClick(&stage, Qt::Key_0, Qt::ControlModifier);
    // Ctrl+0 returns to the fitted magnification, not to 1.
    EXPECT_DOUBLE_EQ(stage.magnification(), fitted);
    sheet.optionsPanel()->options().setUnit(ChartExportUnit::centimeters);
    EXPECT_EQ(stage.displayUnit(), ChartExportUnit::centimeters);
}

} // namespace
} // namespace vorn

namespace {

// Sizes and units are read and written in an English locale whatever the
// machine's own.
class EnglishLocale final : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// The initializer registers the environment before main runs, and GoogleTest calls its SetUp
// before the first test. GoogleTest owns and deletes the object, so it must not be deleted here.
const auto* const englishLocale = ::testing::AddGlobalTestEnvironment(new EnglishLocale);

} // namespace
