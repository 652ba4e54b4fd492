// The status pill and the activity list as a person uses them: what they say
// for each state of the activity centre, the popup a click on the ring
// opens, and cancelling a task from it.

#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/ActivityCenterDetailView.h"
#include "VornTrevani/PipelineViews/StatusBar.h"
#include "VornTrevani/PipelineViews/ThinCircularProgressView.h"
#include "VornTrevani/PipelineViews/TransitionText.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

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

// The whole texts of the shown labels (a label cut at its tail keeps its
// whole text as its tooltip).
QStringList wholeLabelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (label->isVisibleTo(&widget) && !label->text().isEmpty())
            texts.append(label->toolTip().isEmpty() ? label->text() : label->toolTip());
    return texts;
}

// The shown labels whose text is wider than the room they were given: a
// label draws its text clipped there, mid-letter and without an ellipsis.
// (A text cut with an ellipsis may come out a fraction wider than the room
// it was cut for: elidedText measures the ellipsis apart from the letters.)
QStringList squeezedLabels(const QWidget& widget)
{
    QStringList squeezed;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        const bool cut = label->text().endsWith(QChar(0x2026));
        if (label->isVisibleTo(&widget) && !label->text().isEmpty()
            && !textFits(label->font(), label->text(), label->contentsRect().width() + (cut ? 1 : 0)))
            squeezed << QStringLiteral("%1 (in %2 px)").arg(label->text()).arg(label->contentsRect().width());
    }
    return squeezed;
}

std::shared_ptr<ActivityTask> runningTask(DocumentActivityCenterManager& centre, const std::string& title, bool cancellable)
{
    auto task = std::make_shared<ActivityTask>(title, 1, cancellable);
    centre.addTask(task);
    return task;
}

} // namespace

// What the pill shows, read from its painting once it has stopped moving.
QStringList shownTexts(StatusBar& bar)
{
    EXPECT_TRUE(processEventsUntil([&] { return !bar.isMoving(); }));
    return paintedTexts(bar);
}

TEST(StatusBar, SaysUpToDateWhenIdleAndNamesTheRunningWork)
{
    DocumentActivityCenterManager centre;
    StatusBar bar(centre);
    bar.show();
    EXPECT_EQ(bar.statusText(), "Up to date");
    EXPECT_EQ(shownTexts(bar), (QStringList {"Up to date", "-/-"}));
    EXPECT_FALSE(bar.ring()->isVisibleTo(&bar)) << "no ring, nothing to click";
    EXPECT_EQ(bar.width(), 370);
    EXPECT_GE(bar.width(), bar.sizeHint().width());

    const auto export1 = runningTask(centre, "Exporting | sales", true);
    EXPECT_EQ(bar.statusText(), "Exporting | sales");
    EXPECT_EQ(shownTexts(bar), QStringList {"Exporting | sales"}) << "no counter, no idle count";
    EXPECT_TRUE(bar.ring()->isVisibleTo(&bar));
    EXPECT_FALSE(bar.ring()->progress()) << "one task without steps: a spinning ring";
    EXPECT_TRUE(bar.ring()->isSpinning());
    EXPECT_EQ(bar.counterText(), "");

    const auto export2 = runningTask(centre, "Exporting | costs", true);
    // Two steps in all (one each): their count, and the number of tasks in the ring.
    EXPECT_EQ(shownTexts(bar), (QStringList {"Calculating", "0 / 2", "2"}));
    EXPECT_EQ(bar.ring()->taskCount(), 2);

    // A title longer than the room is cut at the tail; the pill keeps its width.
    export2->complete();
    centre.pruneFinishedTasks();
    const auto long1 = runningTask(centre, std::string(200, 'x'), false);
    export1->complete();
    centre.pruneFinishedTasks();
    const QStringList cut = shownTexts(bar);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut.front().endsWith(QChar(0x2026))) << cut.front().toStdString();
    EXPECT_EQ(bar.width(), 370);

    long1->complete();
    centre.pruneFinishedTasks();
    EXPECT_EQ(shownTexts(bar), (QStringList {"Up to date", "-/-"}));
    EXPECT_FALSE(bar.ring()->isVisibleTo(&bar));
}

// A new text comes down from the top edge as the old one leaves; the
// spinning ring grows in and shrinks out.
TEST(StatusBar, ItsTextsAndRingMoveInAndOut)
{
    DocumentActivityCenterManager centre;
    StatusBar bar(centre);
    bar.show();
    ASSERT_TRUE(processEventsUntil([&] { return !bar.isMoving(); }));

    const auto task = runningTask(centre, "Exporting | sales", true);
    ASSERT_TRUE(bar.isMoving());
    ASSERT_TRUE(processEventsUntil([&] {
        const QStringList texts = paintedTexts(bar);
        return texts.contains("Up to date") && texts.contains("Exporting | sales");
    })) << "both lines show while one replaces the other";
    EXPECT_LT(bar.ring()->appearance(), 1) << "the ring is still growing in";
    EXPECT_TRUE(processEventsUntil([&] { return !bar.isMoving(); }));
    EXPECT_EQ(bar.ring()->appearance(), 1);

    task->complete();
    centre.pruneFinishedTasks();
    EXPECT_TRUE(bar.ring()->isVisibleTo(&bar)) << "it shrinks out before it goes";
    EXPECT_TRUE(processEventsUntil([&] { return bar.ring()->appearance() < 1 && bar.ring()->appearance() > 0; }));
    EXPECT_EQ(shownTexts(bar), (QStringList {"Up to date", "-/-"}));
    EXPECT_FALSE(bar.ring()->isVisibleTo(&bar));
}

// The cluster is the control: a click on it opens the list and closes it
// again; a click on the text, or on an idle pill, does nothing.
TEST(StatusBar, AClickOnTheProgressClusterOpensTheList)
{
    DocumentActivityCenterManager centre;
    StatusBar bar(centre);
    bar.show();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.rect().center());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 15, bar.height() / 2));
    EXPECT_FALSE(bar.detailPopup()) << "idle, nothing to click";

    const auto task = runningTask(centre, "Downloading the model\u2026", true);
    ASSERT_TRUE(processEventsUntil([&] { return !bar.isMoving(); }));
    QWidget* text = bar.findChild<QWidget*>(QStringLiteral("statusText"));
    ASSERT_TRUE(text);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, text->geometry().center());
    EXPECT_FALSE(bar.detailPopup()) << "the text is not the control";
    QTest::mouseClick(bar.progressCluster(), Qt::LeftButton, {}, bar.progressCluster()->rect().center());
    ASSERT_TRUE(bar.detailPopup());
    EXPECT_TRUE(bar.detailPopup()->isVisible());
    EXPECT_TRUE(bar.detailPopup()->findChild<ActivityCenterDetailView*>());
    EXPECT_GE(bar.detailPopup()->geometry().top(), bar.mapToGlobal(QPoint(0, bar.height())).y()) << "below the pill";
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
    EXPECT_EQ(shownTexts(bar), (QStringList {"Updating Preview | sales", "3 / 7"}));
    // The next step moves the count on its spring.
    task->distributionsProgress()->setCompletedUnitCount(3);
    ASSERT_TRUE(processEventsUntil([&] { return bar.counterText() == "4 / 7"; }));
    EXPECT_TRUE(bar.isMoving());
    EXPECT_EQ(shownTexts(bar), (QStringList {"Updating Preview | sales", "4 / 7"}));
    ASSERT_TRUE(bar.ring()->progress());
    EXPECT_FALSE(bar.ring()->isSpinning());
    ASSERT_TRUE(processEventsUntil([&] { return std::abs(*bar.ring()->progress() - (0.05 + 0.70)) < 1e-9; }));
}

// Every count shows whole, whatever fonts the machine has: the counter keeps
// room for the count at its largest (of one to three digits), so its width
// stays as it counts and the title beside it does not move. Read from what
// it paints once each count has come in (its spring shortened, so that a
// hundred counts take no time).
TEST(StatusBar, ShowsEveryCountWholeAndKeepsItsWidthWhileCounting)
{
    for (const int columns : {4, 9, 97}) {
        SCOPED_TRACE(columns);
        DocumentActivityCenterManager centre;
        StatusBar bar(centre);
        bar.show();
        auto task = std::make_shared<PreviewActivityTask>("sales");
        task->distributionsProgress()->setTotalUnitCount(columns);
        task->chartsProgress()->setTotalUnitCount(1);
        centre.addTask(task);
        task->schemaProgress()->setCompletedUnitCount(1);
        task->previewProgress()->setCompletedUnitCount(1);
        auto* counter = bar.findChild<TransitionText*>(QStringLiteral("stepCounter"));
        ASSERT_NE(counter, nullptr);
        counter->setTiming(1, [](double) { return 1.0; });
        const int total = columns + 3;
        std::optional<int> width;
        for (int done = 0; done <= columns; ++done) {
            task->distributionsProgress()->setCompletedUnitCount(done);
            const QString count = QStringLiteral("%1 / %2").arg(done + 2).arg(total);
            ASSERT_TRUE(processEventsUntil([&] { return bar.counterText() == count && !counter->isMoving(); }));
            drainEvents();
            const QStringList painted = paintedTexts(*counter);
            EXPECT_TRUE(painted.contains(count)) << count.toStdString() << " painted as " << painted.join(", ").toStdString();
            for (const QString& text : painted)
                EXPECT_FALSE(text.endsWith(QChar(0x2026))) << text.toStdString() << " cut in " << counter->width() << " px";
            if (!width)
                width = counter->width();
            EXPECT_EQ(counter->width(), *width) << count.toStdString();
        }
        task->complete();
        centre.pruneFinishedTasks();
    }
}

// A transition text at its size hint shows its whole text in any font and
// size: the hint is the text's real advance rounded up, where the rounded
// integer advance is half a pixel short for about half of these.
TEST(TransitionText, ShowsItsWholeTextAtItsSizeHintInEverySizeOfTheFont)
{
    const QStringList texts {QStringLiteral("Up to date"), QStringLiteral("-/-"), QStringLiteral("Calculating"),
        QStringLiteral("3 / 7"), QStringLiteral("12 / 120"), QStringLiteral("Updating Preview | sales"),
        QStringLiteral("Exporting | costs")};
    QStringList cut;
    for (const QFont& base : {QApplication::font(), QFontDatabase::systemFont(QFontDatabase::FixedFont)}) {
        for (int pixels = 9; pixels <= 16; ++pixels) {
            QFont font = base;
            font.setPixelSize(pixels);
            for (const QString& text : texts) {
                TransitionText line(TransitionText::Motion::fade);
                line.setFont(font);
                line.setText(text);
                line.resize(line.sizeHint());
                const QStringList painted = paintedTexts(line);
                if (painted != QStringList {text})
                    cut << QStringLiteral("%1 at %2 px: %3 in %4 px")
                               .arg(text)
                               .arg(pixels)
                               .arg(painted.join(QStringLiteral(", ")))
                               .arg(line.width());
                EXPECT_TRUE(line.toolTip().isEmpty()) << "no tooltip for a text shown whole";
            }
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
}

// Too little room: the text is cut at its tail and the whole text is its
// tooltip; given the room again, the tooltip goes.
TEST(TransitionText, CutAtItsTailSaysTheWholeTextInItsToolTip)
{
    TransitionText line(TransitionText::Motion::fade);
    line.setText(QStringLiteral("Updating Preview | sales"));
    line.resize(line.sizeHint().width() / 2, line.sizeHint().height());
    const QStringList painted = paintedTexts(line);
    ASSERT_EQ(painted.size(), 1);
    EXPECT_TRUE(painted.front().endsWith(QChar(0x2026))) << painted.front().toStdString();
    EXPECT_EQ(line.toolTip(), "Updating Preview | sales");
    line.resize(line.sizeHint());
    EXPECT_EQ(paintedTexts(line), QStringList {"Updating Preview | sales"});
    EXPECT_EQ(line.toolTip(), "");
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
    drainEvents();
    EXPECT_TRUE(squeezedLabels(popup).isEmpty()) << squeezedLabels(popup).join(", ").toStdString();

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

// A profiling run of a frame with a long name: its title is cut with an
// ellipsis in the room its row leaves beside the disclosure, the count and
// the cancel button, never clipped mid-letter under them.
TEST(ActivityCenterDetailView, ALongTitleIsCutInTheRoomItsRowLeaves)
{
    DocumentActivityCenterManager centre;
    auto profiling = std::make_shared<ProfileActivityTask>("quarterly_sales_by_region_and_channel_2024_final");
    for (int i = 0; i < 12; ++i) {
        ProfileCase profileCase;
        profileCase.name = "Missing cells " + std::to_string(i);
        profiling->addSubtask(profileCase);
    }
    centre.addTask(profiling);
    ActivityCenterDetailView detail(centre);
    detail.show();
    drainEvents();
    EXPECT_EQ(detail.width(), 250);
    EXPECT_TRUE(squeezedLabels(detail).isEmpty()) << squeezedLabels(detail).join(", ").toStdString();
    const QStringList cut = paintedTexts(detail).filter(QStringLiteral("Profiling | "));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut.front().endsWith(QChar(0x2026))) << cut.front().toStdString();
    EXPECT_TRUE(wholeLabelTexts(detail).contains("Profiling | quarterly_sales_by_region_and_channel_2024_final"));
    EXPECT_TRUE(labelTexts(detail).contains("0 / 12"));
    profiling->progress()->cancel();
}

// The model's download: a bar and its percentage while it runs, a
// determinate ring in the pill; once it ended, what became of it.
TEST(ActivityCenterDetailView, TheModelDownloadShowsItsFractionAndHowItEnded)
{
    DocumentActivityCenterManager centre;
    StatusBar bar(centre);
    bar.show();
    auto download = std::make_shared<ModelDownloadActivityTask>();
    centre.addTask(download);
    download->setFraction(0.5);
    ASSERT_TRUE(processEventsUntil([&] { return bar.ring()->progress() && *bar.ring()->progress() == 0.5; }))
        << "a lone download fills a determinate ring";
    EXPECT_FALSE(bar.ring()->isSpinning());

    bar.toggleDetail();
    ASSERT_NE(bar.detailPopup(), nullptr);
    QWidget& popup = *bar.detailPopup();
    ASSERT_TRUE(processEventsUntil([&] { return popup.findChild<QProgressBar*>() != nullptr; }));
    const auto* progress = popup.findChild<QProgressBar*>();
    EXPECT_EQ(progress->value(), 500);
    EXPECT_TRUE(progress->isVisible());
    QStringList texts = wholeLabelTexts(popup);
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Downloading Intelligence Model\u2026"))) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains(QLocale().toString(50.0, 'f', 0) + QLocale().percent())) << texts.join(", ").toStdString();
    EXPECT_EQ(popup.findChildren<QToolButton*>(QStringLiteral("cancelButton")).size(), 1);

    download->setHasFailed(true);
    download->progress()->setCompletedUnitCount(ModelDownloadActivityTask::units);
    ASSERT_TRUE(processEventsUntil([&] { return wholeLabelTexts(popup).contains("Intelligence Model Download Failed"); }));
    drainEvents();
    EXPECT_TRUE(squeezedLabels(popup).isEmpty()) << squeezedLabels(popup).join(", ").toStdString();
    EXPECT_EQ(popup.findChild<QProgressBar*>(), nullptr) << "no bar once it ended";
    EXPECT_TRUE(popup.findChildren<QToolButton*>(QStringLiteral("cancelButton")).isEmpty());
    centre.pruneFinishedTasks();
}
