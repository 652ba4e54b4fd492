// request_column_description without a session to ask through, and with
// arguments the model got wrong: the model reads why, nothing waits.

#include "VornTrevani/IntelligenceTools/DescriptionRequestTool.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DescriptionRequestTool, WithoutAPresenterOrWithBadArgumentsTheModelReadsWhy)
{
    const AnyIntelligenceTool tool = eraseIntelligenceTool(RequestDescriptionTool{});
    EXPECT_EQ(tool.effects, IntelligenceToolEffects::editsDocument);
    EXPECT_FALSE(tool.endsRun);
    const auto unavailable = IntelligenceToolbox::run({"1", tool.name, R"({"dataset": "D", "column": "c", "message": "Why?"})"}, tool, {});
    EXPECT_TRUE(unavailable.isFailure);
    EXPECT_NE(unavailable.message.content->find("There is no way to ask the user right now."), std::string::npos);
    EXPECT_NE(unavailable.message.content->find("Proceed with your best assumption"), std::string::npos);

    const auto missing = IntelligenceToolbox::run({"2", tool.name, R"({"dataset": "D", "column": "c"})"}, tool, {});
    EXPECT_TRUE(missing.isFailure);
    EXPECT_NE(missing.message.content->find("message"), std::string::npos);
}

} // namespace
} // namespace vorn
