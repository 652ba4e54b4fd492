// The error alert of a document window as a user works it: the buttons of a
// frame's computation error, and "Retry" recomputing the frame against the
// real engine.

#include "PipelineTestSupport.h"

#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Pipeline/FramePipeline.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/Window/DocumentWindowHost.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Export/ExportEngine.h>
#include <VornCore/Export/LocalExportConfig.h>
#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::processEventsUntil;

// A host whose answers change nothing, enough for a window controller to run without an
// application behind it. Closing is always allowed, so no test waits on a question about closing.
class QuietHost : public DocumentWindowHost {
public:
    void closeWelcomeWindow() override {}
    void removeWindows(const Uuid&) override {}
    void updateMenus() override {}
    bool windowShouldClose(Document&) override { return true; }
    void addLocalFileSources(Document&, const QStringList&) override {}
};

// The pipeline support's features with the tab bar's manager type added at the end of its list,
// because these tests put a real window over the document.
DocumentFeatures windowPipelineFeatures()
{
    DocumentFeatures features = test::pipelineFeatures();
    features.managers.push_back(DocumentTabBarAdapter::managerType());
    return features;
}

// Matches on the advisory type alone, not on a frame, so the answer speaks for the whole document.
// A test that means one particular frame must keep other frames free of compute errors.
bool hasComputeError(const DocumentAdvisoryCenterManager& advisories)
{
    return std::any_of(advisories.advisories().begin(), advisories.advisories().end(),
        [](const Advisory& advisory) { return advisory.type() == AdvisoryType::errorCompute; });
}

// Joins a document, a host and a window controller. The controller holds on to the other two, so
// it is declared last: members are destroyed in reverse order, and it goes first.
class ErrorSheetsTest : public testing::Test {
protected:
    // The frames are computed by their own pipeline (no controllers).
    test::PipelineDocument fixture{false, windowPipelineFeatures()};
    QuietHost host;
    DocumentWindowController controller{*fixture.document, &host};

    // Puts an error request on the document's sheets manager, then runs events until a message box
    // is open on the controller's window. The condition assigns the box it finds, so the pointer
    // is set once the wait succeeds; a timeout gives null, which callers must assert on before
    // using the box. Show the window first, as the tests here do.
    QMessageBox* raise(const DataFrame& frame, ErrorSource source, const std::string& message)
    {
        SheetErrorItem item;
        item.dataFrameId = frame.id();
        item.error.message = message;
        item.source = source;
        fixture.document->sheetsManager()->request(item);
        QMessageBox* alert = nullptr;
        return processEventsUntil([&] { return (alert = test::openDialog<QMessageBox>(controller.window())); })
            ? alert
            : nullptr;
    }
};

} // namespace

TEST_F(ErrorSheetsTest, RetryOnAFramesErrorRecomputesTheFrameAndClearsTheError)
{
    controller.showWindow();
    // The path is named before any file exists there, so the first computation fails for a real
    // reason and leaves a real advisory to clear.
    const auto frame = fixture.addFileFrame(fixture.folder.filePath("orders.csv"), "orders");
    FramePipeline::computeFrame(*frame);
    ASSERT_TRUE(test::waitForComputation(*frame));
    ASSERT_TRUE(hasComputeError(fixture.advisories())) << "the file is missing";

    // The file has to be in place before Retry is clicked, or the second computation would fail
    // like the first. Its 15 rows are the count checked at the end.
    fixture.writeFile("orders.csv", test::generatedCsv(15));
    QMessageBox* alert = raise(*frame, ErrorSource::computeFrame, "IO Error: No files found");
    ASSERT_NE(alert, nullptr);
    // The lists are compared in order, so a button that moves fails this as surely as one that is
    // renamed.
    EXPECT_EQ(test::buttonTitles(alert, true),
        (QStringList{QStringLiteral("Retry"), QStringLiteral("Rollback Change"), QStringLiteral("Cancel")}));
    // A picture for people to look at, in $VORN_SCREENSHOT_DIR when set.
    if (const QString folder = qEnvironmentVariable("VORN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        const QImage picture = alert->grab().toImage();
        // A blank picture would have one colour or a few; drawn text, icon and buttons bring it
        // above 8.
        EXPECT_GT(test::distinctColours(picture), 8) << "the alert is blank";
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("frame-error-sheet.png"))));
    }
    ASSERT_TRUE(test::clickButton(alert, QStringLiteral("Retry")));

    EXPECT_FALSE(fixture.document->sheetsManager()->openRequest<SheetErrorItem>());
    ASSERT_TRUE(processEventsUntil([&] { return !test::openDialog<QMessageBox>(controller.window()); }));
    // The shape is filled by a successful computation, so its arrival shows that Retry reached the
    // engine. Waiting for the computation afterwards lets it finish before the advisories are
    // read.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value(); }, 30000));
    ASSERT_TRUE(test::waitForComputation(*frame));
    EXPECT_EQ(frame->state()->shape->nRows, 15u);
    EXPECT_FALSE(hasComputeError(fixture.advisories())) << "the success clears the frame's error";
}

TEST_F(ErrorSheetsTest, CancelOnlyClosesTheAlertAndTheFrameKeepsItsState)
{
    controller.showWindow();
    // The file is readable but the frame is never computed here, so a preview task or a schema
    // found at the end could come from nothing but the alert.
    const auto frame = fixture.addFileFrame(fixture.writeFile("orders.csv", test::generatedCsv(5)), "orders");
    QMessageBox* alert = raise(*frame, ErrorSource::computeFrame, "Binder Error");
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(test::clickButton(alert, QStringLiteral("Cancel")));
    EXPECT_FALSE(fixture.document->sheetsManager()->openRequest<SheetErrorItem>());
    // Gives a computation started by mistake time to show itself; checking straight after the
    // click could pass too early.
    test::processEventsFor(50);
    EXPECT_FALSE(frameRunner(*frame).activePreviewTask()) << "nothing was computed";
    EXPECT_FALSE(frame->state()->schema);
}

// An export the engine refuses in a line of DuckDB's (a 39-digit integer a
// Parquet file cannot hold: "Vorn: integer too wide in column 0: …", which
// was read under the title as if it were a sentence): the title says what
// to do, the sentence under it names the column and the value, DuckDB's
// line waits behind the details.
TEST_F(ErrorSheetsTest, AnEnginesRefusalReadsItsSentenceAndKeepsItsOwnLineInTheDetails)
{
    controller.showWindow();
    // The alert is raised for this ordinary frame while the refusal comes from another one, so the
    // column and value in the text must come from the error itself.
    const auto frame = fixture.addFileFrame(fixture.writeFile("orders.csv", test::generatedCsv(5)), "orders");
    const QString cache = fixture.folder.filePath(QStringLiteral("export-cache"));
    PreviewEngine engine(EngineCacheFolders::inside(cache.toStdString()));
    // The number is 2^127 - 1, the largest HUGEINT. It has 39 digits, one more than the 38 a
    // Parquet decimal can hold.
    const auto wide = FlowDataFrame::make(Uuid::random(), "wide",
        AnyFlowSource(UserProvidedQueryFlowSource("SELECT 170141183460469231731687303715884105727::HUGEINT AS big", {}, {})));
    std::optional<VornError> refusal;
    // The error is copied out of the handler so that the assertion and the alert can use it after
    // the catch block ends.
    try {
        ExportEngine(engine).exportFrame(*wide,
            LocalExportConfig(FileUrl(fixture.folder.filePath(QStringLiteral("wide.parquet")).toStdString()), ParquetExportOptions()),
            {});
    } catch (const VornError& error) {
        refusal = error;
    }
    ASSERT_TRUE(refusal) << "the export was not refused";
    SheetErrorItem item;
    item.dataFrameId = frame->id();
    item.source = ErrorSource::exportToFile;
    // The parts are matched by position, so code, domain, message and user info must stay in this
    // order. The helper raise() fills in a message alone, which is why the request is built by
    // hand here.
    item.error = {refusal->errorCode(), refusal->domain(), refusal->message(), refusal->userInfo()};
    fixture.document->sheetsManager()->request(item);
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (alert = test::openDialog<QMessageBox>(controller.window())); }));
    EXPECT_EQ(alert->text(), QStringLiteral("The column \"big\" holds an integer of more than 38 digits, which a Parquet "
                                            "file cannot hold: cast the column to VARCHAR before exporting it."));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("The column \"big\" holds the integer "
                                                       "170141183460469231731687303715884105727, which has more than the "
                                                       "38 digits a Parquet file holds."));
    // The engine's raw line must appear in the details and stay out of the sentence, so both sides
    // are checked.
    EXPECT_FALSE(alert->informativeText().contains(QStringLiteral("Vorn:")));
    EXPECT_TRUE(alert->detailedText().contains(QStringLiteral("integer too wide in column 0"))) << "DuckDB's line, behind the details";
    if (const QString folder = qEnvironmentVariable("VORN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        const QImage picture = alert->grab().toImage();
        EXPECT_GT(test::distinctColours(picture), 8) << "the alert is blank";
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("export-refusal-sheet.png"))));
    }
    ASSERT_TRUE(test::clickButton(alert, QStringLiteral("Cancel")));
}

} // namespace vorn
