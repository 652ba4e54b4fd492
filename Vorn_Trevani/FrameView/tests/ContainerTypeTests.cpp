/*
 * Checks that each listed container type survives the trip to its name and back, and that the
 * match is exact: names in another case, such as "canvas" or "TAB", and an empty string give no
 * type.
 */
#include "VornTrevani/FrameView/ContainerType.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(ContainerType, RawValuesReadBackExactlyAndNothingElseDoes)
{
    for (ContainerType type : { ContainerType::Canvas, ContainerType::Tab, ContainerType::ChangeHistoryDetail,
             ContainerType::TimelineEdit })
        EXPECT_EQ(containerTypeFromRawValue(containerTypeName(type)), type);
    EXPECT_EQ(containerTypeName(ContainerType::ChangeHistoryDetail), QStringLiteral("ChangeHistoryDetail"));
    EXPECT_FALSE(containerTypeFromRawValue(QStringLiteral("canvas")));
    EXPECT_FALSE(containerTypeFromRawValue(QStringLiteral("TAB")));
    EXPECT_FALSE(containerTypeFromRawValue(QString()));
}

} // namespace
} // namespace vorn
