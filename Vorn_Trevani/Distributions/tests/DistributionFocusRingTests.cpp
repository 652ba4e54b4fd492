#include "VornTrevani/Distributions/DistributionFocusRing.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DistributionFocusRing, AMenuRingsItsFramesNamedColumnsAndAMalformedShowChangesNothing)
{
    const Uuid frame = Uuid::random();
    const Uuid other = Uuid::random();
    const auto show = [](QVariantMap payload) {
        return Notification{NotificationNames::showDistributionItemFocusRing(), nullptr, std::move(payload)};
    };
    const QVariantMap both = distributionFocusRingPayload(frame, {"city", "unit"});
    EXPECT_EQ(distributionFocusRingShown(show(both), frame, "city"), true);
    EXPECT_EQ(distributionFocusRingShown(show(both), frame, "unit"), true);
    EXPECT_EQ(distributionFocusRingShown(show(both), frame, "price"), false) << "a column the menu doesn't act on";
    EXPECT_EQ(distributionFocusRingShown(show(both), other, "city"), false) << "a card of another frame";

    const QString id = QString::fromStdString(frame.toString());
    EXPECT_EQ(distributionFocusRingShown(show({{"dataFrameId", id}}), frame, "city"), std::nullopt) << "no columns";
    EXPECT_EQ(distributionFocusRingShown(show({{"columns", QStringList{"city"}}}), frame, "city"), std::nullopt);
    EXPECT_EQ(distributionFocusRingShown(show({{"dataFrameId", id}, {"columns", 3}}), frame, "city"), std::nullopt);
    EXPECT_EQ(distributionFocusRingShown(show({{"dataFrameId", QStringLiteral("not an id")},
                                             {"columns", QStringList{"city"}}}), frame, "city"),
        std::nullopt);
    EXPECT_EQ(distributionFocusRingShown(show({{"dataFrameId", id}, {"columns", QVariantList{QStringLiteral("city")}}}),
                  frame, "city"),
        true) << "a list of texts is a list of names";

    const Notification hide{NotificationNames::hideDistributionItemFocusRing(), nullptr, {}};
    EXPECT_EQ(distributionFocusRingShown(hide, frame, "city"), false);
    const Notification unrelated{NotificationNames::selectedCellDeselected(), nullptr, both};
    EXPECT_EQ(distributionFocusRingShown(unrelated, frame, "city"), std::nullopt);
}

} // namespace
} // namespace vorn
