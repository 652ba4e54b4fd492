// The advisory tools over a real document's advisory centre: the open list,
// one column's details, a description the model writes (one undo), and the
// error advisories no tool may resolve.

#include "VornTrevani/IntelligenceTools/AdvisoryTools.h"
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include "PipelineTestSupport.h"
#include "ToolCallTestSupport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornTrevani/Dictionary/FrameDictionaries.h>
#include <VornTrevani/Dictionary/FrameDictionary.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>


namespace vorn {
namespace {

// Each test gets its own document with a three-row People frame, which the tools reach through one
// store.
class AdvisoryTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        people = fixture.addQueryFrame("SELECT unnest([1, 2, 3]) AS id, unnest(['Ann', 'Bo', 'Cy']) AS name", "People");
        ASSERT_TRUE(test::settleFrame(fixture, *people));
        // Advisories arrive through the event loop after the frame settles, so the tests wait for
        // the first one instead of finding an empty list.
        ASSERT_TRUE(test::processEventsUntil([&] { return !fixture.advisories().advisories().empty(); }, 10000));
        // Clearing the history after the frame is added leaves the test's own change as the only
        // thing an undo can reach.
        fixture.document->undoManager().removeAllActions();
    }
    void TearDown() override
    {
        // The order matters: pending events may still start work, the frame and the pool then
        // finish it, and the last drain delivers what they posted while the document still exists.
        test::processEventsFor(300);
        test::waitForComputation(*people);
        backgroundPool().waitForDone(30000);
        test::drainEvents();
    }
    std::string call(const AnyIntelligenceTool& tool, const std::string& arguments)
    {
        return test::callOnAWorker(tool, arguments);
    }
    // Gives nullopt alike for a frame with no dictionary, a column with no entry and an entry with
    // no description. The text is copied out while the dictionary is still held.
    std::optional<std::string> description(const std::string& column)
    {
        const auto dictionary = readFrameDictionary(*people);
        const DescriptionEntry* entry = dictionary ? dictionary->entry(column) : nullptr;
        return entry ? entry->description : std::nullopt;
    }

    // Declared before the store, whose initialiser takes a raw pointer to this document; members
    // are destroyed in reverse, so the fixture's store pointer goes first.
    test::PipelineDocument fixture;
    std::shared_ptr<DocumentIntelligenceDataStore> store = std::make_shared<DocumentIntelligenceDataStore>(fixture.document.get());
    std::shared_ptr<DataFrame> people;
};

TEST_F(AdvisoryTools, ListsTheOpenAdvisoriesAndTheirDetails)
{
    const std::string list = call(eraseIntelligenceTool(GetAdvisoriesTool{.store = store}), R"j({"dataset":"People"})j");
    EXPECT_EQ(list.rfind("| Dataset | Column | Type | Title | Resolvable |", 0), 0u) << list;
    EXPECT_NE(list.find("| People |  | missing_descriptions |"), std::string::npos) << list;
    const auto details = eraseIntelligenceTool(GetAdvisoryDetailsTool{.store = store});
    // With no advisoryType in the call, the message says "any" in its place.
    EXPECT_EQ(call(details, R"j({"dataset":"People","column":"Name"})j"),
        "Error: No \"any\" advisory on column \"Name\".\nThat column has no open advisories. Call get_advisories for the current list.");
}

TEST_F(AdvisoryTools, AColumnsDetailsListEveryAffectedValueWithItsCount)
{
    // Three values and two counts list two; sixty of each list sixty.
    const auto finding = [&](size_t values, size_t counts) {
        // Value 0 is NULL and the rest are v1, v2 and so on, each count being 2, so the expected
        // text follows from the two sizes alone.
        cvorn::CAdvisory found;
        found.column_name = "name";
        found.type = int32_t(AdvisoryType::warningTrailingCharacters);
        found.category = 1;
        for (size_t i = 0; i < values; ++i)
            found.values.push_back(i == 0 ? cvorn::CAnyDBValue::fromNull() : cvorn::CAnyDBValue("v" + std::to_string(i)));
        found.counts.assign(counts, 2);
        return *Advisory::fromCAdvisory(people->id(), "People", FlowSourceType::local, found);
    };
    for (const auto& [values, counts, listed] : {std::tuple<size_t, size_t, std::string>{3, 2, "NULL (2), v1 (2)"},
             {60, 60, "v59 (2)"}}) {
        // Replaces the list on each pass, which is why the table below has exactly one row both
        // times.
        fixture.advisories().setAdvisories({finding(values, counts)});
        const IntelligenceTable table = store->advisoryDetails("People", "name");
        ASSERT_EQ(table.rows.size(), 1u);
        const std::string& affected = table.rows.front().at(3);
        // Compares only the end of the cell; the min keeps the start index from wrapping when the
        // cell is shorter than the expected text.
        EXPECT_EQ(affected.substr(affected.size() - std::min(affected.size(), listed.size())), listed) << affected;
        // Each listed value carries one bracketed count, so the brackets count the values: min(3,
        // 2) is 2, which drops v2, and min(60, 60) is 60, which shows that a long list is not cut.
        EXPECT_EQ(std::count(affected.begin(), affected.end(), '('), std::ptrdiff_t(std::min(values, counts))) << affected;
    }
}

TEST_F(AdvisoryTools, ADescriptionTheModelWritesIsStoredAndUndoneByOneUndo)
{
    const auto resolve = eraseIntelligenceTool(ResolveColumnAdvisoryTool{.store = store});
    EXPECT_EQ(call(resolve, R"j({"dataset":"People","column":"name","advisoryType":"missing_descriptions"})j"),
        "Error: Resolving a missing_descriptions advisory needs the description text.\nCall again with a description "
        "argument: one clear sentence about what the column contains.");
    EXPECT_EQ(call(resolve, R"j({"dataset":"People","column":"nope","advisoryType":"missing_descriptions","description":"x"})j")
                  .rfind("Error: No column named \"nope\".", 0),
        0u);
    EXPECT_EQ(call(resolve, R"j({"dataset":"People","column":"name","advisoryType":"missing_descriptions","description":"The person's first name."})j"),
        "Described \"name\" in People.");
    EXPECT_EQ(description("name"), "The person's first name.");
    // SetUp cleared the history, so this one undo can only revert the description.
    fixture.document->undoManager().undo();
    EXPECT_EQ(description("name"), std::nullopt);
    EXPECT_EQ(call(resolve, R"j({"dataset":"People","column":"name","advisoryType":"trailing_characters"})j"),
        "Error: No \"trailing_characters\" advisory on column \"name\".\nThat column has no open advisories. Call "
        "get_advisories for the current list.");
}

TEST_F(AdvisoryTools, AnErrorAdvisoryIsNotResolvedByATool)
{
    auto broken = fixture.addQueryFrame("SELECT nope FROM range(3)", "Broken");
    ASSERT_TRUE(test::processEventsUntil([&] { return !fixture.errorAdvisories().empty(); }, 30000));
    const Advisory error = fixture.errorAdvisories().front();
    // The failing query may surface as either kind of error, so the key follows the advisory that
    // arrived.
    const std::string key = error.type() == AdvisoryType::errorCompute ? "compute_error" : "filter_error";
    const auto resolve = eraseIntelligenceTool(ResolveColumnAdvisoryTool{.store = store});
    EXPECT_EQ(call(resolve, R"j({"dataset":"Broken","column":")j" + error.columnName() + R"j(","advisoryType":")j" + key + "\"}"),
        "Error: Advisories of type \"" + key + "\" cannot be resolved by a tool.\nError advisories are fixed by correcting the "
        "underlying query or file, not by resolving.");
    // TearDown waits for the People frame only, so this frame's computation has to finish here.
    test::processEventsFor(300);
    test::waitForComputation(*broken);
}

} // namespace
} // namespace vorn
