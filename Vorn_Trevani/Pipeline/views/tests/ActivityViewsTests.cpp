// The status pill and the activity list as a person uses them: what they say
// for each state of the activity centre, the popup a click on the ring
// opens, and cancelling a task from it.

#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/ActivityCenterDetailView.h"
#include "VornTrevani/PipelineViews/StatusBar.h"
#include "VornTrevani/PipelineViews/ThinCircularProgressView.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

QStringList labelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (label->isVisibleTo(&widget) && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

std::shared_ptr<ActivityTask> runningTask(DocumentActivityCenterManager& centre, const std::string& title, bool cancellable)
{
    auto task = std::make_shared<ActivityTask>(title, 1, cancellable);
    centre.addTask(task);
    return task;
}

} // namespace

TEST(StatusBar, SaysUpToDateWhenIdleAndNamesTheRunningWork)
{
    DocumentActivityCenterManager centre;
    StatusBar bar(centre);
    bar.show();
    EXPECT_EQ(bar.statusText(), "Up to date");
    EXPECT_TRUE(labelTexts(bar).contains("-/-"));
    EXPECT_FALSE(bar.ring()->isVisibleTo(&bar)) << "no ring, nothing to click";

    const auto export1 = runningTask(centre, "Exporting | sales", true);
    EXPECT_EQ(bar.statusText(), "Exporting | sales");
    EXPECT_TRUE(bar.ring()->isVisibleTo(&bar));
    EXPECT_FALSE(bar.ring()->progress()) << "one task without steps: a spinning ring";
    EXPECT_TRUE(bar.ring()->isSpinning());
    EXPECT_EQ(bar.counterText(), "");

    const auto export2 = runningTask(centre, "Exporting | costs", true);
    EXPECT_EQ(bar.statusText(), "Calculating");
    EXPECT_EQ(bar.ring()->taskCount(), 2);

    export1->complete();
    export2->complete();
    centre.pruneFinishedTasks();
    EXPECT_EQ(bar.statusText(), "Up to date");
}

// The pill is one control: a click on its text opens the list as a click on
// its ring does, and closes it again.
TEST(StatusBar, AClickAnywhereOnThePillOpensTheList)
{
    DocumentActivityCenterManager centre;
    StatusBar bar(centre);
    bar.show();
    const auto task = runningTask(centre, "Downloading the model\u2026", true);
    QLabel* text = bar.findChild<QLabel*>(QStringLiteral("statusText"));
    ASSERT_TRUE(text);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, text->geometry().center());
    ASSERT_TRUE(bar.detailPopup());
    EXPECT_TRUE(bar.detailPopup()->isVisible());
    EXPECT_TRUE(bar.detailPopup()->findChild<ActivityCenterDetailView*>());
    bar.toggleDetail();
    EXPECT_TRUE(processEventsUntil([&] { return !bar.detailPopup(); }));

    // Read and keyed as a person meets them; Escape closes the list.
    EXPECT_EQ(controlsWithoutHumanNames({&bar}), QStringList());
    bar.toggleDetail();
    ASSERT_TRUE(bar.detailPopup());
    EXPECT_EQ(controlsWithoutHumanNames({bar.detailPopup()}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(bar.detailPopup()), QStringList());
    EXPECT_EQ(escapeLeavesOpen(bar.detailPopup()), QString());
    EXPECT_TRUE(processEventsUntil([&] { return !bar.detailPopup(); }));
    task->complete();
    centre.pruneFinishedTasks();
}

TEST(StatusBar, CountsTheStepsOfAFrameComputationWithADeterminateRing)
{
    DocumentActivityCenterManager centre;
    StatusBar bar(centre);
    bar.show();
    auto task = std::make_shared<PreviewActivityTask>("sales");
    task->distributionsProgress()->setTotalUnitCount(3);
    task->chartsProgress()->setTotalUnitCount(2);
    centre.addTask(task);
    task->schemaProgress()->setCompletedUnitCount(1);
    task->distributionsProgress()->setCompletedUnitCount(2);
    ASSERT_TRUE(processEventsUntil([&] { return bar.counterText() == "3 / 7"; }));
    ASSERT_TRUE(bar.ring()->progress());
    EXPECT_FALSE(bar.ring()->isSpinning());
    EXPECT_NEAR(*bar.ring()->progress(), 0.05 + 70.0 * 2 / 3 / 100, 1e-9);
}

TEST(ActivityCenterDetailView, ListsTasksWithTheirStagesAndCancelsFromItsButton)
{
    DocumentActivityCenterManager centre;
    StatusBar bar(centre);
    bar.show();
    auto preview = std::make_shared<PreviewActivityTask>("sales");
    preview->schemaProgress()->setCompletedUnitCount(1);
    preview->distributionsProgress()->setTotalUnitCount(12);
    preview->distributionsProgress()->setCompletedUnitCount(5);
    centre.addTask(preview);
    const auto exporting = runningTask(centre, "Exporting | sales", true);
    const auto checkpoint = std::make_shared<CheckpointActivityTask>("sales");
    centre.addTask(checkpoint);

    QWidget* ring = bar.findChild<QWidget*>(QStringLiteral("progressCluster"));
    ASSERT_NE(ring, nullptr);
    QTest::mouseClick(ring, Qt::LeftButton);
    ASSERT_NE(bar.detailPopup(), nullptr);
    QWidget& popup = *bar.detailPopup();
    const QStringList texts = labelTexts(popup);
    for (const char* expected : {"Updating Preview | sales", "Schema", "Preview Records", "Value Counts",
             "Distribution Charts", "5 / 12", "Exporting | sales", "Optimizing \"sales\"..."})
        EXPECT_TRUE(texts.contains(expected)) << expected << " in " << texts.join(", ").toStdString();

    const auto cancels = popup.findChildren<QToolButton*>(QStringLiteral("cancelButton"));
    ASSERT_EQ(cancels.size(), 1) << "only the cancellable export offers a cancel";
    cancels.front()->click();
    EXPECT_EQ(exporting->status(), ActivityTask::Status::cancelled);
    ASSERT_TRUE(processEventsUntil([&] { return popup.findChild<QWidget*>(QStringLiteral("xmark.circle.fill")) != nullptr; }));

    if (const QByteArray folder = qgetenv("VORN_ACTIVITY_SCREENSHOT"); !folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        processEventsFor(100);
        EXPECT_TRUE(bar.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("status-bar.png")));
        EXPECT_TRUE(popup.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("activity-detail.png")));
    }

    preview->complete();
    exporting->complete();
    checkpoint->complete();
    centre.pruneFinishedTasks();
    ASSERT_TRUE(processEventsUntil([&] { return labelTexts(popup).contains("No active tasks"); }));
}
