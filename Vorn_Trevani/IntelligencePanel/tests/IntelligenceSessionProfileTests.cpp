// The profiles' toolboxes (order, what a missing document or frame leaves),
// their limits, and the system text: the skills from our resources, the
// user-language block and the focused frame's block (a name with an
// apostrophe, the 150-column cap, changes counted through joined sources).

#include "VornTrevani/IntelligencePanel/IntelligenceSessionProfile.h"

#include <VornTrevani/Dictionary/FrameDictionary.h>
#include <VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h>

#include "PipelineTestSupport.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Profiles = IntelligenceSessionProfiles;

// Keeps the toolbox's own order, so comparing the result with a list checks the order as well as
// the content.
std::vector<std::string> toolNames(const IntelligenceToolbox& toolbox)
{
    std::vector<std::string> names;
    for (const AnyIntelligenceTool& tool : toolbox.tools)
        names.push_back(tool.name);
    return names;
}

// Each test gets a fresh document, and as a member it outlives the stores and frames a test body
// holds.
class SessionProfiles : public ::testing::Test {
protected:
    // For the tests that expect row counts or column types in the block, which need a frame that
    // has finished loading. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value; a failure here is reported but the test goes on.
    std::shared_ptr<DataFrame> settledFrame(const std::string& query, const std::string& name)
    {
        auto frame = fixture.addQueryFrame(query, name);
        EXPECT_TRUE(test::settleFrame(fixture, *frame));
        return frame;
    }
    test::PipelineDocument fixture;
};

TEST_F(SessionProfiles, ToolboxesHoldTheProfilesToolsInOrderAndOnlyWhatTheirDocumentAllows)
{
    auto store = std::make_shared<DocumentIntelligenceDataStore>(fixture.document.get());
    const std::vector<std::string> generic = {"list_datasets", "get_dataset_schema", "run_query", "get_value_counts",
        "search_dataset", "run_query_with_user_preview", "get_advisories", "get_advisory_details_for_column",
        "resolve_column_advisory", "get_dataset_history", "get_dataset_preview_at_point_in_history", "run_query_at_history_point",
        "add_custom_column", "add_transform", "rollback_to_step", "delete_transform", "join_datasets", "union_datasets",
        "apply_query_to_dataset", "create_chart", "get_chart", "get_chart_item", "apply_chart_edits", "set_chart_encoding",
        "add_chart_item", "remove_chart_item", "ask_user", "request_column_description", "present_summary"};
    // The generic profile needs no focused frame: with none given it still gets its full list.
    const auto full = Profiles::toolbox(IntelligenceSessionProfile::generic, store, std::nullopt, {});
    EXPECT_EQ(toolNames(*full), generic);
    // The tool's name goes into the failure text, as the loop would otherwise not say which tool
    // broke the rule.
    for (const AnyIntelligenceTool& tool : full->tools)
        EXPECT_EQ(tool.endsRun, tool.name == "present_summary") << tool.name;

    // Without a store, the two tools that touch no dataset remain. request_column_description goes
    // too, although it also puts a question to the user.
    const auto withoutDocument = Profiles::toolbox(IntelligenceSessionProfile::generic, nullptr, std::nullopt, {});
    EXPECT_EQ(toolNames(*withoutDocument), (std::vector<std::string>{"ask_user", "present_summary"}));

    // The quick filter's preview tool ends the run, while the same tool under the generic profile
    // does not. The flag therefore depends on the profile, not on the tool's name alone.
    const auto quick = Profiles::toolbox(IntelligenceSessionProfile::lightningFilter, store, std::string("ID"), {});
    EXPECT_EQ(toolNames(*quick), (std::vector<std::string>{"get_value_counts", "run_query_with_user_preview", "shrug"}));
    EXPECT_FALSE(quick->tools[0].endsRun);
    EXPECT_TRUE(quick->tools[1].endsRun);
    EXPECT_TRUE(quick->tools[2].endsRun);
    // This profile needs both a store and a focused frame; when either is absent the toolbox is
    // empty, not shortened.
    EXPECT_TRUE(Profiles::toolbox(IntelligenceSessionProfile::lightningFilter, store, std::nullopt, {})->tools.empty());
    EXPECT_TRUE(Profiles::toolbox(IntelligenceSessionProfile::lightningFilter, nullptr, std::string("ID"), {})->tools.empty());
}

TEST(SessionProfileLimits, EachProfileHasItsTurnsTokensTemperatureAndEndingRule)
{
    const auto generic = Profiles::configuration(IntelligenceSessionProfile::generic, "g");
    EXPECT_EQ(generic.systemText, "g");
    EXPECT_EQ(generic.maxTurns, 50);
    EXPECT_EQ(generic.maxTokens, 8192);
    EXPECT_DOUBLE_EQ(generic.temperature, 0.2);
    EXPECT_EQ(generic.reasoning, true);
    EXPECT_TRUE(generic.requiresEndingTool);
    const auto quick = Profiles::configuration(IntelligenceSessionProfile::lightningFilter, "q");
    EXPECT_EQ(quick.maxTurns, 4);
    EXPECT_EQ(quick.maxTokens, 1024);
    EXPECT_DOUBLE_EQ(quick.temperature, 0.1);
    EXPECT_EQ(quick.reasoning, false);
    // The quick profile has tools that end the run but does not insist on one, unlike the generic
    // profile.
    EXPECT_FALSE(quick.requiresEndingTool);
    EXPECT_EQ(quick.toolChoice, IntelligenceToolChoice::automatic);
}

TEST(SessionProfileSkills, OurSkillResourcesLoadByNameAndMissingOnesAreLeftOut)
{
    const auto skills = IntelligenceSkill::load(Profiles::skillNames(IntelligenceSessionProfile::generic), intelligenceSkillsFolder);
    // ASSERT stops the test here, because front, back and the index below would be undefined on a
    // list that is too short.
    ASSERT_EQ(skills.size(), 5u);
    EXPECT_EQ(skills.front().name, "who-are-you");
    EXPECT_EQ(skills.back().name, "query-writing");
    const auto quick = IntelligenceSkill::load(Profiles::skillNames(IntelligenceSessionProfile::lightningFilter), intelligenceSkillsFolder);
    ASSERT_EQ(quick.size(), 2u);
    EXPECT_EQ(quick.front().name, "lightning-filter");

    const std::string text = Profiles::systemText(skills, nullptr);
    // A search backwards from position 0 can only match at the start, so this checks that the text
    // opens with the first two skills, in load order, with a blank line between them.
    EXPECT_EQ(text.rfind(skills.front().markdown + "\n\n" + skills[1].markdown, 0), 0u);
    EXPECT_NE(text.find("\n\n# User language\nMatch the language"), std::string::npos);
    // Without any skill the text opens with the blank line and the language block.
    EXPECT_EQ(Profiles::systemText(IntelligenceSkill::load({"no-such-skill"}, intelligenceSkillsFolder), nullptr),
        "\n\n" + Profiles::userLanguageBlock());
}

TEST_F(SessionProfiles, TheFocusedBlockNamesTheFrameItsRowsChangesAndColumns)
{
    const auto frame = settledFrame("SELECT 1 AS id, 'a' AS kind", "Sales");
    const std::string block = Profiles::focusedDatasetBlock(*frame);
    // Compares the whole block, so a changed line break or a newline at the end fails too. Both
    // columns are listed by type name, and a frame without transforms counts 0 changes and gets
    // the "untouched" wording.
    EXPECT_EQ(block,
        "# Focused dataset\n"
        "\"Sales\" \u2014 refer to it by name in tools, and as frame_reference('Sales') in SQL.\n"
        "Rows: 1\n"
        "Changes since the raw source: 0 \u2014 this is the untouched source data.\n"
        "\n"
        "Columns:\n"
        "- \"id\": INTEGER\n"
        "- \"kind\": STRING");
    const std::string text = Profiles::systemText({}, frame.get());
    // Fixes the order of the parts: the language block first, then the focused frame, with a blank
    // line between. With no skills the text still opens with a blank line.
    EXPECT_EQ(text, "\n\n" + Profiles::userLanguageBlock() + "\n\n" + block);

    // Descriptions: the frame's as a line of its own, a column's after a dash.
    FrameDictionary dictionary;
    dictionary.setDescription(DescriptionEntryType::frame(), "Orders of the shop.", DescriptionSource::user);
    dictionary.setDescription(DescriptionEntryType::column("id"), "The order number", DescriptionSource::user);
    // The descriptions reach the block through the JSON stored on the frame. "kind" is given none,
    // so its line must stay without a dash.
    frame->frameDictionary = dictionary.toJson();
    const std::string described = Profiles::focusedDatasetBlock(*frame);
    EXPECT_NE(described.find("untouched source data.\nOrders of the shop.\n\nColumns:\n- \"id\": INTEGER \u2014 The order number\n- \"kind\": STRING"),
        std::string::npos)
        << described;

    // An apostrophe would end the quoted reference: the id stands in.
    const auto quoted = settledFrame("SELECT 1 AS id", "Bob's sales");
    // Only the SQL reference changes; the name in double quotes keeps its apostrophe.
    EXPECT_NE(Profiles::focusedDatasetBlock(*quoted).find("\"Bob's sales\" \u2014 refer to it by name in tools, and as frame_reference('"
                  + quoted->id().toString() + "') in SQL."),
        std::string::npos);
}

TEST_F(SessionProfiles, TheBlockListsAtMost150ColumnsAndSaysHowManyMore)
{
    // Names each column after its position, so the test can tell which ones were cut: a count of 2
    // gives "SELECT 1 AS c1, 2 AS c2".
    const auto columnsQuery = [](int count) {
        std::string query = "SELECT ";
        for (int i = 1; i <= count; ++i)
            query += (i > 1 ? ", " : "") + std::to_string(i) + " AS c" + std::to_string(i);
        return query;
    };
    const auto wide = settledFrame(columnsQuery(151), "Wide");
    const std::string block = Profiles::focusedDatasetBlock(*wide);
    // 151 columns less the 150 listed leaves 1. Matching from c150 straight to the ellipsis shows
    // that nothing is listed between them.
    EXPECT_NE(block.find("- \"c150\": INTEGER\n\u2026 and 1 more columns."), std::string::npos);
    EXPECT_EQ(block.find("\"c151\""), std::string::npos);
    // The remainder line must close the block, with nothing after it.
    EXPECT_EQ(block.substr(block.size() - std::string("more columns.").size()), "more columns.");

    // The boundary itself: exactly 150 columns are all listed, and no remainder line appears.
    const auto exact = settledFrame(columnsQuery(150), "Exact");
    const std::string all = Profiles::focusedDatasetBlock(*exact);
    EXPECT_NE(all.find("- \"c150\": INTEGER"), std::string::npos);
    EXPECT_EQ(all.find("more columns"), std::string::npos);
}

TEST_F(SessionProfiles, ChangesCountThroughJoinedSourcesEachFrameOnce)
{
    // The transforms exist only to be counted. They name c0, c1 and so on, which the sources here
    // do not have, and these frames are not settled before the block is built.
    const auto steps = [](int count) {
        std::vector<AnyTransform> transforms;
        for (int i = 0; i < count; ++i)
            transforms.emplace_back(DeleteColumnsTransform({"c" + std::to_string(i)}));
        return transforms;
    };
    const auto left = FlowDataFrame::make(Uuid::random(), "left", AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1 AS a", {}, {})));
    left->setTransforms(steps(2));
    const auto right = FlowDataFrame::make(Uuid::random(), "right", AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1 AS a", {}, {})));
    right->setTransforms(steps(3));
    const auto joined = fixture.addFrame(FlowDataFrame::make(Uuid::random(), "Joined",
        AnyFlowSource(JoinFlowSource(left, right, {}, FrameJoinType::inner))));
    // The joined frame has no transforms of its own, so the total is 0 + 2 + 3 = 5, and the
    // wording says that some lie inside its sources.
    EXPECT_NE(Profiles::focusedDatasetBlock(*joined).find("Changes since the raw source: 5, including inside joined or queried sources. "
                                                         "get_dataset_history has the details."),
        std::string::npos);

    // The same frame object is on both sides of the join, so its 2 changes must not add up to 4.
    // The comma in the expected text shows that the longer wording about sources follows.
    const auto twice = fixture.addFrame(FlowDataFrame::make(Uuid::random(), "Twice",
        AnyFlowSource(JoinFlowSource(left, left, {}, FrameJoinType::inner))));
    EXPECT_NE(Profiles::focusedDatasetBlock(*twice).find("Changes since the raw source: 2,"), std::string::npos);
}

} // namespace
} // namespace vorn
