// The "Optimizing Dataset" card over a frame page of a real document window:
// the frame computed by the engine from a generated file, a checkpoint listed
// in the document's activity centre. The picture is written to
// $VORN_SCREENSHOT_DIR when set (a temporary folder otherwise) for a person
// to look at.

#include "PipelineTestSupport.h"
#include "TabsTestSupport.h"

#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/PipelineViews/ActivityNotificationOverlay.h"
#include "VornTrevani/PipelineViews/ActivityNotificationView.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"

#include <QDir>
#include <QMainWindow>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::processEventsUntil;

std::unique_ptr<Document> tabbedPipelineDocument(test::RecordingEnvironment& environment)
{
    DocumentServices services = environment.services();
    services.makeFrameController = DataFrameController::maker();
    DocumentFeatures features = test::pipelineFeatures();
    features.managers.push_back(DocumentTabBarAdapter::managerType());
    return std::make_unique<Document>(services, std::move(features));
}

TEST(ActivityCardWindow, AFramePageShowsTheOptimizingCardWhileTheDocumentsFirstTaskIsACheckpoint)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    test::RecordingEnvironment environment;
    const auto document = tabbedPipelineDocument(environment);
    const QString path = test::writeTestFile(folder, "sales.csv", test::generatedCsv(200));
    auto frame = DataFrame::make(document.get(),
        FlowDataFrame::make(Uuid::random(), "sales", AnyFlowSource(LocalFlowSource(FileUrl(path.toStdString())))),
        QRectF(0, 0, 400, 300));
    document->itemsManager()->addItem({frame}, false);

    DocumentWindowController controller(*document);
    controller.window()->resize(1100, 700);
    controller.showWindow();
    tabBarManager(*document)->openTab(DocumentTabBarItem::frame(*frame), false);
    ActivityNotificationOverlay* overlay = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        overlay = controller.window()->findChild<ActivityNotificationOverlay*>();
        return overlay && frame->state()->shape.has_value();
    }, 30000));
    ASSERT_TRUE(test::waitForComputation(*frame));
    DocumentActivityCenterManager& centre = *activityCenterManager(*document);
    ASSERT_TRUE(processEventsUntil([&] { return centre.tasks().empty(); }, 30000)) << "the first checkpoint ran";
    // On a loaded machine the first checkpoint may outlast the registration
    // delay and show its card; the card then fades out.
    EXPECT_TRUE(processEventsUntil([&] { return !overlay->isVisible(); }, 5000));

    // A checkpoint that outlasts the registration delay, as on a large file.
    auto checkpoint = std::make_shared<CheckpointActivityTask>(frame->name());
    centre.addTask(checkpoint);
    ASSERT_TRUE(overlay->showsCard());
    overlay->transition().setCurrentTime(overlay->transition().totalDuration());
    ASSERT_TRUE(overlay->card()->isVisible());
    const QWidget* body = overlay->parentWidget();
    const QPoint cardCentre = overlay->card()->mapTo(body, overlay->card()->rect().center());
    EXPECT_NEAR(cardCentre.x(), body->width() / 2, 1);
    EXPECT_NEAR(cardCentre.y(), body->height() / 2 - 100, 1);

    test::processEventsFor(50);
    const QString out = qEnvironmentVariable("VORN_SCREENSHOT_DIR", folder.path());
    QDir().mkpath(out);
    const QImage picture = controller.window()->grab().toImage();
    EXPECT_GT(test::distinctColours(picture), 8);
    EXPECT_TRUE(picture.save(QDir(out).filePath("optimizing-dataset-card.png")));

    checkpoint->complete();
    centre.pruneFinishedTasks();
    // On a slow machine one of the document's own checkpoints may still be
    // listed first; the card goes once it ends.
    ASSERT_TRUE(processEventsUntil([&] { return !overlay->showsCard(); }, 5000));
    overlay->transition().setCurrentTime(overlay->transition().totalDuration());
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
} // namespace vorn
