// The activity card as a person sees it (its lines, its cancel button, its
// colours in light and dark), the floating window that shows it above a
// widget, and the card a frame view lays over its table while a checkpoint
// runs. Animations are driven to their end by the tests.

#include "VornTrevani/ControlsViews/ActivityNotificationIconView.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/ActivityNotificationOverlay.h"
#include "VornTrevani/PipelineViews/ActivityNotificationView.h"
#include "VornTrevani/PipelineViews/ActivityNotificationWindowController.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace vorn;
namespace an = vorn::activityNotification;

namespace {

// An icon view that remembers what the card handed it.
class RecordingIconView final : public QWidget, public ActivityNotificationIconView {
public:
    // Kept in order with repeats, so a test can tell both that nothing was handed over and that
    // nothing was handed over twice.
    QStringList icons;
    void setIcon(const QString& symbol) override { icons.append(symbol); }
};

// Several tests compare against these exact texts and this symbol, so a change here has to be made
// there as well.
ActivityNotificationContent exporting(bool cancellable)
{
    return {"Exporting sales", "Writing 1,204 rows…", "bolt.fill", cancellable};
}

// Only the window and window text colours differ from the default palette, which is enough for the
// card to report dark mode.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    palette.setColor(QPalette::WindowText, Qt::white);
    return palette;
}

// A document with an activity centre (or, with `withCentre` false, without).
std::unique_ptr<Document> documentWithActivities(bool withCentre = true)
{
    DocumentFeatures features;
    if (withCentre)
        features.managers = {DocumentActivityCenterManager::managerType()};
    return std::make_unique<Document>(DocumentServices {}, std::move(features));
}

// Jumping to the total duration makes Qt stop the animation and emit finished within the call, so
// connected handlers have run on return. The window controller's fades delete themselves once
// stopped, so they must not be used afterwards. A failed ASSERT here leaves this helper, not the
// calling test.
void finish(QVariantAnimation& animation)
{
    ASSERT_EQ(animation.state(), QAbstractAnimation::Running);
    animation.setCurrentTime(animation.totalDuration());
}

// A point of the card's face away from its icon, lines and edge.
QRgb faceColour(ActivityNotificationView& card)
{
    return card.grab().toImage().pixel(card.width() - 6, card.height() - 8);
}

// A frame view's stand-in (800 × 600) with the overlay of a document's activity centre.
class FrameActivityOverlay : public ::testing::Test {
protected:
    FrameActivityOverlay()
    {
        host.resize(800, 600);
        overlay = new ActivityNotificationOverlay(*document, &host);
        host.show();
    }

    // The order of these members matters. The centre is taken from the document, so the document
    // comes first; the host comes later and is therefore destroyed earlier, taking the overlay
    // with it while the document still exists.
    const std::unique_ptr<Document> document = documentWithActivities();
    DocumentActivityCenterManager& centre = *activityCenterManager(*document);
    QWidget host;
    ActivityNotificationOverlay* overlay = nullptr;
};

// The parameter says whether the card is cancellable.
class CardLabels : public ::testing::TestWithParam<bool> { };

} // namespace

TEST_P(CardLabels, EndFortyPixelsBeforeTheRightEdgeWithOrWithoutACancelButton)
{
    const bool cancellable = GetParam();
    ActivityNotificationView card(exporting(cancellable), {}, new RecordingIconView);
    card.resize(an::panelWidth, an::cardHeight);
    card.show();
    EXPECT_EQ(card.cancelButton()->isVisibleTo(&card), cancellable);
    for (const QLabel* label : {card.titleLabel(), card.descriptionLabel()}) {
        EXPECT_EQ(label->geometry().x(), 56);
        // With a panel of 280 the labels run from 56 to 240, and the button from 248 to 268. The
        // same numbers are expected without a button, so its room stays reserved and the lines do
        // not move.
        EXPECT_EQ(label->geometry().x() + label->width(), an::panelWidth - 40);
    }
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The title ends just
    // before row 29 and the description starts at row 31, which leaves two free rows around the
    // middle of the 60-pixel card.
    EXPECT_EQ(card.titleLabel()->geometry().bottom() + 1, 30 - 1) << "the title sits on the middle line";
    EXPECT_EQ(card.descriptionLabel()->geometry().top(), 30 + 1);
    EXPECT_EQ(card.cancelButton()->geometry(), QRect(an::panelWidth - 32, 20, 20, 20));
    EXPECT_EQ(card.height(), 60);
}

INSTANTIATE_TEST_SUITE_P(Cancellable, CardLabels, ::testing::Bool(),
    [](const auto& param) { return param.param ? "Cancellable" : "NotCancellable"; });

TEST(ActivityCard, CutsLongTextsAtTheTailOnOneLineAndUpdatesOnlyTheLinesGiven)
{
    // 138 characters, far more than the 184 pixels of the title label can hold.
    const QString longTitle = QString("Exporting ") + QString("quarterly_sales_").repeated(8);
    ActivityNotificationView card({longTitle, "Writing rows", "bolt.fill", true}, {}, new RecordingIconView);
    card.resize(an::panelWidth, an::cardHeight);
    card.show();
    // Kept for a later comparison: updating the description alone must leave the cut title exactly
    // as it is.
    const QString shown = card.titleLabel()->text();
    EXPECT_TRUE(shown.startsWith("Exporting quarterly")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_FALSE(shown.contains('\n'));
    EXPECT_LE(card.titleLabel()->fontMetrics().horizontalAdvance(shown), card.titleLabel()->width());
    EXPECT_EQ(card.title(), longTitle) << "the card keeps the whole text";

    // A nullopt means "leave this line alone", which is different from passing an empty text.
    card.update(std::nullopt, QString("Writing 5,000 rows"));
    EXPECT_EQ(card.title(), longTitle);
    EXPECT_EQ(card.titleLabel()->text(), shown);
    EXPECT_EQ(card.descriptionLabel()->text(), "Writing 5,000 rows");

    card.update(QString("Exported"), std::nullopt);
    EXPECT_EQ(card.titleLabel()->text(), "Exported");
    EXPECT_EQ(card.descriptionLabel()->text(), "Writing 5,000 rows");
}

TEST(ActivityCard, TheCancelButtonRunsTheOwnersActionAndTheCardStays)
{
    int cancels = 0;
    ActivityNotificationView card(exporting(true), [&] { ++cancels; }, new RecordingIconView);
    card.resize(an::panelWidth, an::cardHeight);
    card.show();
    EXPECT_EQ(card.cancelButton()->accessibleName(), "Cancel");
    card.cancelButton()->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(card.isVisible()) << "the owner decides what follows";

    // Calling an empty std::function throws, so this click gets through only if the card looks for
    // an action first.
    ActivityNotificationView withoutAction(exporting(true), {}, new RecordingIconView);
    withoutAction.cancelButton()->click(); // nothing to run, nothing happens
}

TEST(ActivityCard, HandsItsImageOnlyToIconViewsThatTakeOne)
{
    // The card takes the icon into its own widget tree, so this pointer is good for as long as the
    // card lives.
    auto* icon = new RecordingIconView;
    ActivityNotificationView card(exporting(false), {}, icon);
    // The symbol in the content is handed over during construction, without a call to
    // setSystemSymbol.
    EXPECT_EQ(icon->icons, QStringList {"bolt.fill"});
    EXPECT_EQ(icon->parentWidget()->parentWidget(), &card) << "the icon sits in the card's icon square";

    card.setSystemSymbol("no.such.symbol");
    EXPECT_FALSE(card.image().has_value());
    EXPECT_EQ(icon->icons, QStringList {"bolt.fill"}) << "an unknown symbol leaves the icon as it is";

    card.setSystemSymbol("checkmark.circle.fill");
    EXPECT_EQ(card.image(), QString("checkmark.circle.fill"));
    EXPECT_EQ(icon->icons, (QStringList {"bolt.fill", "checkmark.circle.fill"}));

    // The same rule holds at construction: an unknown first symbol causes no setIcon call at all,
    // not one with an empty name.
    ActivityNotificationView unknownAtFirst({"Working", "", "no.such.symbol", false}, {}, new RecordingIconView);
    EXPECT_TRUE(static_cast<RecordingIconView*>(unknownAtFirst.iconView())->icons.isEmpty());

    // A plain widget as icon: the image is kept but cannot be shown.
    ActivityNotificationView plain(exporting(false), {}, new QWidget);
    plain.setSystemSymbol("checkmark.circle.fill");
    EXPECT_EQ(plain.image(), QString("checkmark.circle.fill"));
}

TEST(ActivityCard, RecoloursAtOnceWhenTheAppearanceTurnsDarkAndBack)
{
    // Red and yellow are there to be replaced: the checks expect the card's own grey or white as
    // the icon colour.
    auto* icon = new ScanningIconView("bolt.fill", Qt::red, Qt::yellow);
    ActivityNotificationView card(exporting(true), {}, icon);
    card.resize(an::panelWidth, an::cardHeight);
    card.show();
    EXPECT_FALSE(card.isDarkMode());
    EXPECT_EQ(faceColour(card), QColor(Qt::white).rgb());
    EXPECT_EQ(icon->iconColor(), QColor::fromRgbF(0.4, 0.4, 0.4));
    EXPECT_EQ(card.titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(card.descriptionLabel()->palette().color(QPalette::WindowText), QColor::fromRgbF(0.4, 0.4, 0.4));

    // No event loop runs between the palette change and the checks, so the card has to recolour
    // within setPalette itself.
    card.setPalette(darkPalette());
    EXPECT_TRUE(card.isDarkMode());
    EXPECT_EQ(faceColour(card), QColor::fromRgbF(0.18, 0.18, 0.18).rgb());
    EXPECT_EQ(icon->iconColor(), QColor(Qt::white));
    EXPECT_EQ(card.titleLabel()->palette().color(QPalette::WindowText), QColor::fromRgbF(1, 1, 1, 0.8));
    EXPECT_EQ(card.descriptionLabel()->palette().color(QPalette::WindowText), QColor::fromRgbF(0.6, 0.6, 0.6));

    // Going back relies on the default palette being light, which the first isDarkMode check has
    // confirmed.
    card.setPalette(QPalette());
    EXPECT_EQ(faceColour(card), QColor(Qt::white).rgb());
    EXPECT_EQ(icon->iconColor(), QColor::fromRgbF(0.4, 0.4, 0.4));
}

TEST(ActivityWindow, StandsAboveItsAnchorAndFadesIn)
{
    QWidget anchorWindow;
    anchorWindow.setGeometry(200, 300, 600, 400);
    auto* anchor = new QWidget(&anchorWindow);
    anchor->setGeometry(100, 250, 200, 30);
    anchorWindow.show();
    // The controller treats an invisible anchor as no anchor and would centre the window on the
    // screen, so the anchor must be visible first.
    ASSERT_TRUE(test::processEventsUntil([&] { return anchor->isVisible(); }));

    const auto controller = ActivityNotificationWindowController::show(exporting(true), {}, anchor, new RecordingIconView);
    QWidget* window = controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->size(), QSize(280, 60));
    // Read back from the widget rather than computed from the geometry above, because the window
    // system may place the anchor's window elsewhere.
    const QPoint anchorTopLeft = anchor->mapToGlobal(QPoint(0, 0));
    // Centred over the anchor: half its width of 200 less half the panel's 280 puts the window 40
    // to the left. The 70 is the card's 60 plus a gap of 10. An anchor at (300, 550) gives (260,
    // 480).
    EXPECT_EQ(window->pos(), QPoint(anchorTopLeft.x() + 100 - 140, anchorTopLeft.y() - 70));
    EXPECT_EQ(controller->notificationView()->width(), 280);

    // No events have been processed since show, so the fade is still at its start value.
    EXPECT_EQ(window->windowOpacity(), 0) << "it fades in";
    ASSERT_NE(controller->fade(), nullptr);
    // No animation was passed to show, so this checks the default duration.
    EXPECT_EQ(controller->fade()->duration(), 200);
    finish(*controller->fade());
    EXPECT_EQ(window->windowOpacity(), 1);

    // On a virtual display, a picture of the screen for people to look at.
    if (const QString folder = qEnvironmentVariable("VORN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        // Gives the window time to be painted before the screen is grabbed.
        test::processEventsFor(100);
        QDir().mkpath(folder);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath("activity-window.png")));
    }

    controller->update(QString("Exported sales"), std::nullopt);
    EXPECT_EQ(controller->notificationView()->titleLabel()->text(), "Exported sales");
    EXPECT_EQ(controller->notificationView()->descriptionText(), "Writing 1,204 rows…");
}

TEST(ActivityWindow, WithoutAShownAnchorIsCentredOnTheScreen)
{
    QWidget hiddenAnchor;
    // Both cases lead to an empty anchor rectangle. The cast gives the two entries of the list one
    // type; a bare nullptr would not compile here.
    for (QWidget* anchor : {static_cast<QWidget*>(nullptr), &hiddenAnchor}) {
        const auto controller = ActivityNotificationWindowController::show(exporting(false), {}, anchor, new RecordingIconView);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(controller->window()->geometry().center(), QRect(an::panelOrigin(std::nullopt, screen), QSize(280, 60)).center());
        EXPECT_EQ(controller->window()->pos(), an::panelOrigin(std::nullopt, screen));
    }
}

TEST(ActivityWindow, DismissFadesOutClosesAndThenRunsTheCompletion)
{
    auto controller = ActivityNotificationWindowController::show(exporting(true), {}, nullptr, new RecordingIconView);
    finish(*controller->fade());
    // Turns null when the closing deletes the window, which is why the later check accepts a
    // window that is gone as well as a hidden one.
    QPointer<QWidget> window = controller->window();
    int completions = 0;
    controller->dismiss(an::AnimationConfig::standard(), [&] {
        ++completions;
        EXPECT_EQ(controller->window(), nullptr) << "closed before the completion runs";
    });
    EXPECT_EQ(completions, 0) << "not before the fade-out";
    EXPECT_TRUE(window->isVisible());
    // This is the fade-out; dismiss has put a new animation in place of the finished fade-in.
    finish(*controller->fade());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(window && window->isVisible());
    controller->update(QString("ignored"), std::nullopt); // no card any more: nothing happens

    controller->dismiss(an::AnimationConfig::standard(), [&] { ++completions; });
    EXPECT_EQ(completions, 2) << "without a window the completion runs at once";
}

TEST(ActivityWindow, ACompletionStillRunsWhenTheControllerIsGoneBeforeTheFadeEnds)
{
    auto controller = ActivityNotificationWindowController::show(exporting(true), {}, nullptr, new RecordingIconView);
    bool completed = false;
    controller->dismiss(an::AnimationConfig {50, QEasingCurve::Linear}, [&] { completed = true; });
    // Taken before the reset, since the fade cannot be reached through the controller afterwards.
    // Being a QPointer, it would also show if the fade had died with the window.
    QPointer<QVariantAnimation> fade = controller->fade();
    controller.reset();
    ASSERT_TRUE(fade);
    // The fade now runs without a window: its value handler finds a null pointer and does nothing,
    // and its finished handler skips the closing and calls the completion.
    fade->setCurrentTime(fade->totalDuration());
    EXPECT_TRUE(completed);
}

TEST_F(FrameActivityOverlay, BringsTheOptimizingCardInWhileTheFirstTaskIsACheckpointAndTakesItOut)
{
    EXPECT_FALSE(overlay->isVisible());

    // Added ahead of the checkpoint on purpose: the overlay goes by the first task in the list.
    auto preview = std::make_shared<PreviewActivityTask>("sales");
    auto checkpoint = std::make_shared<CheckpointActivityTask>("sales");
    centre.addTask(preview);
    centre.addTask(checkpoint);
    EXPECT_FALSE(overlay->showsCard()) << "a computation listed first hides it";

    preview->complete();
    // Pruning takes the completed preview off the list, which makes the checkpoint the first task
    // and brings the card in.
    centre.pruneFinishedTasks();
    ASSERT_TRUE(overlay->showsCard());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->transition().state(), QAbstractAnimation::Running) << "it comes in with the spring";
    EXPECT_FALSE(overlay->card()->isVisible()) << "a picture of it moves meanwhile";
    // Sets a moment in mid-motion by hand, so the range checks below do not depend on how fast the
    // test runs.
    overlay->transition().setCurrentTime(150);
    EXPECT_GT(overlay->position(), 0.3);
    EXPECT_LT(overlay->position(), 1);
    EXPECT_GT(test::distinctColours(overlay->grab().toImage()), 2) << "the moving card is drawn";
    finish(overlay->transition());
    EXPECT_EQ(overlay->position(), 1);
    ASSERT_TRUE(overlay->card()->isVisible());
    EXPECT_EQ(overlay->card()->title(), "Optimizing Dataset");
    EXPECT_EQ(overlay->card()->descriptionText(), "Improving performance...");
    EXPECT_FALSE(overlay->card()->isCancellable());
    EXPECT_NE(qobject_cast<ScanningIconView*>(overlay->card()->iconView()), nullptr);
    EXPECT_EQ(overlay->card()->image(), QString("bolt.fill"));
    // The card is centred across the host, (800 - 260) / 2 = 270, while its middle lies 100 above
    // the host's: 170 + 30 = 200 against 300.
    EXPECT_EQ(overlay->mapTo(&host, overlay->card()->geometry().topLeft()), QPoint(270, 170));
    EXPECT_EQ(overlay->card()->width(), 260);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the table under it stays usable";

    host.resize(1000, 700);
    // The same rule at the new size: (1000 - 260) / 2 = 370, and 700 / 2 - 100 - 30 = 220.
    EXPECT_EQ(overlay->mapTo(&host, overlay->card()->geometry().topLeft()), QPoint(370, 220));

    checkpoint->complete();
    centre.pruneFinishedTasks();
    EXPECT_FALSE(overlay->showsCard());
    EXPECT_TRUE(overlay->isVisible()) << "it leaves the same way";
    finish(overlay->transition());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->position(), 0);
    EXPECT_EQ(overlay->card(), nullptr) << "no icon sweeps unseen";

    // The old card was dropped when the leaving motion ended, so this also checks that the overlay
    // can start over from nothing.
    centre.addTask(std::make_shared<CheckpointActivityTask>("sales"));
    ASSERT_NE(overlay->card(), nullptr) << "the next checkpoint brings a new card";
    finish(overlay->transition());
    EXPECT_TRUE(overlay->card()->isVisible());
}

TEST_F(FrameActivityOverlay, AReversalMidWayStartsFromWhereTheCardIs)
{
    auto checkpoint = std::make_shared<CheckpointActivityTask>("sales");
    centre.addTask(checkpoint);
    overlay->transition().setCurrentTime(100);
    const double reached = overlay->position();
    ASSERT_GT(reached, 0);
    // A cancelled task counts as finished for pruning just as a completed one does, so the card
    // turns back while it is still coming in.
    checkpoint->progress()->cancel();
    centre.pruneFinishedTasks();
    // One millisecond into the way back the card must still be about where it was. A motion
    // starting from the full position instead would miss the tolerance of 0.01 and be seen as a
    // jump.
    overlay->transition().setCurrentTime(1);
    EXPECT_NEAR(overlay->position(), reached, 0.01);
    finish(overlay->transition());
    EXPECT_FALSE(overlay->isVisible());
}

TEST(FrameActivityOverlayOpening, ShowsACheckpointAlreadyRunningWhenItOpensAndNothingWithoutACentre)
{
    const auto document = documentWithActivities();
    // Added before the overlay exists, so no signal can tell the overlay about it; it has to look
    // at the list while it is being built.
    activityCenterManager(*document)->addTask(std::make_shared<CheckpointActivityTask>("sales"));
    QWidget host;
    host.resize(800, 600);
    auto* overlay = new ActivityNotificationOverlay(*document, &host);
    EXPECT_TRUE(overlay->showsCard());

    const auto withoutCentre = documentWithActivities(false);
    auto* alone = new ActivityNotificationOverlay(*withoutCentre, &host);
    EXPECT_FALSE(alone->showsCard());
    // The host is never shown in this test, so isVisible would be false in any case; isVisibleTo
    // tells whether the overlay itself is hidden.
    EXPECT_FALSE(alone->isVisibleTo(&host));
}
