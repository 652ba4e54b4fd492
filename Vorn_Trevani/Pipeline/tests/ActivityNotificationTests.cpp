// What the activity card says over a frame view, where the floating card
// stands and the spring the overlay card moves with.

#include "VornTrevani/Pipeline/ActivityNotification.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
namespace an = vorn::activityNotification;

namespace {

// Checks the activity card's text, places and motion as plain values, with no window opened. Each
// overlay case builds a task list, frameOverlayContent turns it into optional content, and the
// case says whether content is expected. The place tests pass rectangles and sizes to panelOrigin
// and overlayCardRect, and the spring is sampled by passing times to springPosition, so no test
// waits for an animation.
struct OverlayCase {
    const char* name;
    // A function rather than a list, so the tasks are made inside the running test and not when
    // the cases are registered.
    std::function<std::vector<ActivityTaskPtr>()> tasks;
    bool showsCard;
};

void PrintTo(const OverlayCase& c, std::ostream* out)
{
    *out << c.name;
}

// Returning the base pointer lets std::vector {checkpoint(), preview()} deduce one element type;
// two different derived pointers would not.
ActivityTaskPtr checkpoint()
{
    return std::make_shared<CheckpointActivityTask>("sales");
}

ActivityTaskPtr preview()
{
    return std::make_shared<PreviewActivityTask>("sales");
}

class FrameOverlay : public ::testing::TestWithParam<OverlayCase> { };

} // namespace

TEST_P(FrameOverlay, ShowsTheOptimizingCardOnlyWhenTheFirstTaskIsACheckpoint)
{
    const auto content = an::frameOverlayContent(GetParam().tasks());
    // The two sides must agree before the text is compared, because the cases without a card have
    // no content to dereference.
    ASSERT_EQ(content.has_value(), GetParam().showsCard);
    if (content)
        EXPECT_EQ(*content,
            (ActivityNotificationContent {"Optimizing Dataset", "Improving performance...", "bolt.fill", false}));
}

INSTANTIATE_TEST_SUITE_P(Tasks, FrameOverlay,
    ::testing::Values(OverlayCase {"NoTasks", [] { return std::vector<ActivityTaskPtr> {}; }, false},
        OverlayCase {"CheckpointAlone", [] { return std::vector {checkpoint()}; }, true},
        OverlayCase {"CheckpointBeforeAPreview", [] { return std::vector {checkpoint(), preview()}; }, true},
        OverlayCase {"PreviewBeforeACheckpoint", [] { return std::vector {preview(), checkpoint()}; }, false},
        OverlayCase {"ExportBeforeACheckpoint",
            [] { return std::vector {std::make_shared<ActivityTask>("Export", 1, true), checkpoint()}; }, false},
        OverlayCase {"ProfilingRun", [] { return std::vector<ActivityTaskPtr> {std::make_shared<ProfileActivityTask>("sales")}; },
            false},
        OverlayCase {"FinishedCheckpointNotYetPruned",
            [] {
                // A completed checkpoint that is still first in the list keeps the card: the
                // choice goes by the task's kind and place, not by its status.
                auto task = checkpoint();
                task->complete();
                return std::vector {task};
            },
            true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FloatingCardPlace, StandsCentredTenPixelsAboveItsAnchor)
{
    // An anchor centred at x 700 whose top edge is at y 500.
    EXPECT_EQ(an::panelOrigin(QRect(600, 500, 200, 30), QRect(0, 0, 1600, 1000)), QPoint(560, 430));
    // An odd width: the centre lies between two pixels and is rounded (half away from zero).
    EXPECT_EQ(an::panelOrigin(QRect(0, 100, 41, 10), QRect(0, 0, 1600, 1000)), QPoint(-120, 30));
}

TEST(FloatingCardPlace, IsCentredOnTheScreenWithoutAnAnchorInAWindow)
{
    const QRect screen(1920, 0, 1600, 1000);
    // The screen starts at x 1920, so its left edge is added: (1600 - 280) / 2 = 660 across and
    // (1000 - 60) / 2 = 470 down for a card of 280 by 60.
    const QPoint centred(1920 + 660, 470);
    EXPECT_EQ(an::panelOrigin(std::nullopt, screen), centred);
    EXPECT_EQ(an::panelOrigin(QRect(), screen), centred) << "an anchor that is not shown has no rectangle";
}

TEST(FrameOverlayPlace, CentresTheCardAHundredPixelsAboveTheMiddle)
{
    // Across, (800 - 260) / 2 = 270; down, (600 - 60) / 2 - 100 = 170.
    EXPECT_EQ(an::overlayCardRect(QSize(800, 600)), QRect(270, 170, 260, 60));
    // A host too small for the card still gets it centred (its edges may lie outside).
    EXPECT_EQ(an::overlayCardRect(QSize(200, 100)), QRect(-30, -80, 260, 60));
}

TEST(OverlaySpring, RisesFromRestOvershootsSlightlyAndSettlesAtOne)
{
    EXPECT_EQ(an::springPosition(0), 0);
    // Times before the start count as rest, so a caller need not clamp them.
    EXPECT_EQ(an::springPosition(-1), 0);
    double highest = 0;
    // Millisecond steps are fine enough to meet the peak within the tolerance below.
    for (double t = 0; t < an::springSettleSeconds(); t += 0.001)
        highest = std::max(highest, an::springPosition(t));
    // A damping fraction of 0.8 overshoots by e^(-0.8π/0.6) ≈ 1.5 %.
    EXPECT_NEAR(highest, 1.0152, 0.0005);
    EXPECT_NEAR(an::springSettleSeconds(), 0.517, 0.001);
    EXPECT_NEAR(an::springPosition(an::springSettleSeconds() - 1e-6), 1, 0.001) << "no jump when it is treated as still";
    // Exactly 1, not merely near it, from the settling time on.
    EXPECT_EQ(an::springPosition(an::springSettleSeconds()), 1);
}

TEST(PanelFade, TakesAFifthOfASecondEasingInAndOut)
{
    const auto standard = an::AnimationConfig::standard();
    EXPECT_EQ(standard.durationMs, 200);
    EXPECT_DOUBLE_EQ(standard.easing.valueForProgress(0), 0);
    EXPECT_DOUBLE_EQ(standard.easing.valueForProgress(1), 1);
    EXPECT_NEAR(standard.easing.valueForProgress(0.5), 0.5, 1e-3) << "symmetric";
    EXPECT_LT(standard.easing.valueForProgress(0.1), 0.05) << "slow at the start";
    EXPECT_GT(standard.easing.valueForProgress(0.9), 0.95) << "slow at the end";
}
