// The image assets a chart's specification names.

#include "VornTrevani/Charts/DataChart.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Checks which image asset ids are read out of a specification's text, with spec wrapping a list
// of items into the object that holds them.
std::string spec(const std::string& items)
{
    return std::string(R"({"items":)") + items + "}";
}

} // namespace

TEST(DocumentIntegrity, ImageAssetIdsComeOnlyFromWellFormedSpecifications)
{
    // The stray 3 spoils the whole specification, so even the valid "a" before it is lost. In the
    // last case "Image" does not match the type, the image without an id is skipped, and the
    // repeated "a" is kept.
    const std::pair<std::optional<std::string>, std::vector<std::string>> cases[] = {
        {std::nullopt, {}},
        {std::string("not json"), {}},
        {std::string("[1]"), {}},
        {spec(R"([{"type":"image","assetId":"a"},3])"), {}},
        {spec(R"([{"type":"image","assetId":"a"},{"type":"Image","assetId":"b"},{"type":"image"},{"type":"image","assetId":"a"}])"), {"a", "a"}},
    };
    for (const auto& [text, ids] : cases) {
        SCOPED_TRACE(text.value_or("none"));
        EXPECT_EQ(chartImageAssetIds(text), ids);
    }
}
