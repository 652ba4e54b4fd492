// The chart warning pill's count, visibility and popover: equal lists
// change nothing, any other list or a suppression change closes the
// popover, and the count stays current while suppressed.

#include "VornTrevani/IntelligencePanel/ChartWarningPillState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorn {
namespace {

struct Warning {
    std::string code;
    std::optional<std::string> itemId;
    std::string message;
    friend bool operator==(const Warning&, const Warning&) = default;
};
using Pill = ChartWarningPillState<Warning>;
using Effects = Pill::Effects;

const Warning a{"bad-item", "i1", "Item 1 cannot be drawn."};
const Warning b{"formula", std::nullopt, "A formula was refused."};

TEST(ChartWarningPillState, ListsAndSuppressionDecideTitleVisibilityAndThePopover)
{
    Pill pill;
    EXPECT_TRUE(pill.isHidden());
    EXPECT_EQ(pill.update({}), Effects{}); // an empty list over none: nothing

    struct Step {
        std::function<Effects(Pill&)> act;
        Effects expected;
        bool openPopoverBefore = false;
    };
    const auto update = [](std::vector<Warning> list) { return [list](Pill& p) { return p.update(list); }; };
    const auto suppress = [](bool value) { return [value](Pill& p) { return p.setSuppressed(value); }; };
    const Warning aWithoutItem{"bad-item", std::nullopt, "Item 1 cannot be drawn."};
    const Warning aReworded{"bad-item", "i1", "Item 1 is gone."};
    const std::vector<Step> steps = {
        {update({a, b}), {QStringLiteral("2"), false, false}},
        {update({Warning(a), Warning(b)}), {}, true},               // equal, built anew: the popover stays open
        {update({b, a}), {QStringLiteral("2"), true, false}, false}, // another order is a change
        {update({aWithoutItem, a}), {QStringLiteral("2"), false, false}},
        {update({aReworded, a}), {QStringLiteral("2"), true, false}, true},
        {suppress(true), {std::nullopt, true, true}, true},
        {update({a}), {QStringLiteral("1"), false, true}}, // suppressed: counted, still hidden
        {suppress(true), {}, true},                        // its own value: nothing, popover stays
        {suppress(false), {std::nullopt, true, false}},
        {update({}), {QStringLiteral("0"), false, true}},
        {suppress(true), {std::nullopt, false, true}},
        {suppress(false), {std::nullopt, false, true}}, // no warnings: stays hidden
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const bool wasOpen = pill.isPopoverOpen();
        if (steps[i].openPopoverBefore && !wasOpen)
            pill.popoverOpened();
        const Effects effects = steps[i].act(pill);
        EXPECT_EQ(effects.title, steps[i].expected.title) << "step " << i;
        EXPECT_EQ(effects.closePopover, steps[i].expected.closePopover) << "step " << i;
        EXPECT_EQ(effects.hidden, steps[i].expected.hidden) << "step " << i;
    }
    EXPECT_EQ(pill.title(), "0");
}

} // namespace
} // namespace vorn
