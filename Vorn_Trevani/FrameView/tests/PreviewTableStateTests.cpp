/*
 * Round-trips the table's saved state through JSON, and samples members of the full and the empty
 * feature sets.
 */
#include "VornTrevani/FrameView/PreviewTableFeature.h"
#include "VornCore/Foundation/Json.h"
#include "VornTrevani/FrameView/PreviewTableState.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(PreviewTableState, RoundTripsAndRequiresEveryKey)
{
    PreviewTableState state {{120, 80.5}, IndexSet {1, 2}, IndexSet {7}};
    const Json json = state.toJson();
    EXPECT_EQ(PreviewTableState::fromJson(json), state);

    for (const char* key : {"columnWidths", "selectedColumns", "selectedRows"}) {
        // Every pass erases one key from a fresh copy, so a throw can only come from that key's
        // absence.
        Json missing = json;
        missing.erase(key);
        EXPECT_THROW((void)PreviewTableState::fromJson(missing), DecodingError) << key;
    }
    // Unknown keys are ignored on reading: the state with "other" added still decodes equal to the
    // original.
    Json extra = json;
    extra["other"] = 1;
    EXPECT_EQ(PreviewTableState::fromJson(extra), state);
}

TEST(PreviewTableFeature, AllFeaturesHoldEveryMember)
{
    const auto all = PreviewTableFeature::allFeatures();
    for (int64_t member : {PreviewTableFeature::moveColumns, PreviewTableFeature::columnTransforms, PreviewTableFeature::editCellValues})
        EXPECT_TRUE(all.contains(member));
    EXPECT_FALSE(PreviewTableFeature::none().contains(PreviewTableFeature::renameColumns));
}

} // namespace
} // namespace vorn
