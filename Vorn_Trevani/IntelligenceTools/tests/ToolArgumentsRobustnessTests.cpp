// Model output is outside input: every tool, given arguments of every wrong
// shape, answers with one tool message and changes nothing; no text makes
// a tool crash or run with half-read arguments.

#include "VornTrevani/IntelligenceTools/AdvisoryTools.h"
#include "VornTrevani/IntelligenceTools/AskUserTool.h"
#include "VornTrevani/IntelligenceTools/CombiningTools.h"
#include "VornTrevani/IntelligenceTools/DatasetTools.h"
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/HistoryTools.h"

#include "PipelineTestSupport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <gtest/gtest.h>

#include <VornCore/Foundation/Json.h>

#include <thread>

namespace vorn {
namespace {

// Crosses each tool with each argument text on one shared document, then checks at the end that
// the frame has no transform and the undo stack is empty. A single call that slipped through would
// show up there.
TEST(ToolArguments, EveryToolAnswersEveryMalformedCallWithAToolMessage)
{
    test::PipelineDocument fixture;
    auto frame = fixture.addQueryFrame("SELECT 1 AS id, 'a' AS name", "Data");
    ASSERT_TRUE(test::settleFrame(fixture, *frame));
    // Adding the frame may leave undo entries; clearing them makes the canUndo() check at the end
    // speak for the tool calls alone.
    fixture.document->undoManager().removeAllActions();
    auto store = std::make_shared<DocumentIntelligenceDataStore>(fixture.document.get());
    const std::vector<AnyIntelligenceTool> tools = {eraseIntelligenceTool(ListDatasetsTool{.store = store}),
        eraseIntelligenceTool(GetDatasetSchemaTool{.store = store}), eraseIntelligenceTool(RunQueryTool{.store = store}),
        eraseIntelligenceTool(GetValueCountsTool{.store = store}), eraseIntelligenceTool(RunQueryWithUserPreviewTool{.store = store}),
        eraseIntelligenceTool(AddCustomColumnTool{.store = store}), eraseIntelligenceTool(AddTransformTool{.store = store}),
        eraseIntelligenceTool(GetDatasetHistoryTool{.store = store}), eraseIntelligenceTool(GetHistoryPreviewTool{.store = store}),
        eraseIntelligenceTool(RollbackToStepTool{.store = store}), eraseIntelligenceTool(DeleteTransformTool{.store = store}),
        eraseIntelligenceTool(GetAdvisoriesTool{.store = store}), eraseIntelligenceTool(GetAdvisoryDetailsTool{.store = store}),
        eraseIntelligenceTool(ResolveColumnAdvisoryTool{.store = store}), eraseIntelligenceTool(AskUserTool{}),
        eraseIntelligenceTool(JoinDatasetsTool{.store = store}), eraseIntelligenceTool(UnionDatasetsTool{.store = store}),
        eraseIntelligenceTool(ApplyQueryToDatasetTool{.store = store}), eraseIntelligenceTool(SummaryTool{}),
        eraseIntelligenceTool(ShrugTool{})};
    // The texts go from input that is not a JSON object to objects with a wrong type or value
    // inside. 9223372036854775808 is one more than a signed 64-bit integer holds, 1e400 is beyond
    // a double, \xff\xfe is not valid UTF-8, and (a+)+$ is a pattern that can make a backtracking
    // matcher take exponential time.
    const std::vector<std::string> arguments = {"", "null", "[]", "\"text\"", "42", "{", "{}}", "{\"dataset\":1}",
        "{\"dataset\":null,\"sql\":[]}", "{\"dataset\":\"Data\",\"step\":9223372036854775808}", "{\"dataset\":\"Data\",\"step\":-1}",
        "{\"dataset\":\"Data\",\"step\":1e400}", "{\"dataset\":\"Data\",\"offset\":1.5}", "{\"dataset\":\"\\u0000\"}",
        std::string("{\"dataset\":\"\xff\xfe\"}"), "{\"dataset\":\"Data\",\"column\":\"name\",\"pattern\":\"(a+)+$\"}",
        "{\"dataset\":\"Data\",\"operation\":\"filter_rows\",\"rules\":[{\"column\":\"id\",\"operator\":\"equals\",\"values\":[1]}]}",
        "{\"dataset\":\"Data\",\"operation\":\"filter_rows\",\"rules\":[{}]}", "{\"dataset\":\"Data\",\"operation\":\"filter_rows\",\"rules\":{}}",
        "{\"dataset\":\"Data\",\"name\":\"x\",\"expression\":\"\"}", "{\"sql\":\"\",\"whereClause\":\"\"}",
        "{\"left\":\"Data\",\"right\":7}", std::string(40, '{') + std::string(40, '}')};

    size_t calls = 0;
    for (const AnyIntelligenceTool& tool : tools)
        for (const std::string& text : arguments) {
            IntelligenceToolCallResult result;
            std::atomic<bool> done = false;
            // The tool runs off the main thread because it hands document work to the main event
            // loop; calling it here directly would block the loop it waits for.
            std::thread worker([&] {
                // An exception that leaves a thread's function ends the process, so it is turned
                // into a text that the check below can report with the tool and arguments.
                try {
                    result = IntelligenceToolbox::run({"call", tool.name, text}, tool, {});
                } catch (...) {
                    result.message.content = "threw";
                }
                done = true;
            });
            ASSERT_TRUE(test::processEventsUntil([&] { return done.load(); }, 60000)) << tool.name << " " << text;
            // After the join the worker no longer touches result, so it can be read without a
            // lock.
            worker.join();
            ++calls;
            // An assertion rather than an expectation, because the next line dereferences the
            // optional.
            ASSERT_TRUE(result.message.content.has_value()) << tool.name << " " << text;
            EXPECT_NE(*result.message.content, "threw") << tool.name << " " << text;
            // The id of the call comes back unchanged, which is what ties an answer to its call in
            // the conversation.
            EXPECT_EQ(result.message.toolCallId, "call");
        }
    // Proves that the loops ran in full: 20 tools with 23 texts make 460 calls.
    EXPECT_EQ(calls, tools.size() * arguments.size());
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty()) << "no malformed call changed the dataset";
    EXPECT_FALSE(fixture.document->undoManager().canUndo());
    // Pending events and background work are finished while the frame and the document still
    // exist; both are destroyed when the test returns.
    test::processEventsFor(300);
    test::waitForComputation(*frame);
    backgroundPool().waitForDone(30000);
    test::drainEvents();
}

// The step label is read by the session from the raw arguments, and a tool
// decodes it like every other argument: of the wrong type, the call is
// refused with the argument named.
TEST(ToolArguments, AReasonOfTheWrongTypeIsRefusedByEveryDatasetTool)
{
    // Builds an object from the tool's required arguments plus a numeric reason, such as
    // {"dataset":"D","reason":5}, and compares the full message. The required arguments are there
    // so that a missing one can't be the error reported. A decode that succeeds gives false, and
    // an exception of another type leaves the lambda and fails the test.
    const auto refuses = [](auto decode, const char* required) {
        const std::string text = std::string("{") + required + "\"reason\":5}";
        try {
            (void)decode(IntelligenceArguments(Json::parse(text)));
        } catch (const IntelligenceToolCallError& error) {
            return error.message() == "Invalid arguments: Expected a string for key \"reason\".";
        }
        return false;
    };
    // Each prefix ends in a comma because the reason is appended straight after it.
    const char* dataset = "\"dataset\":\"D\",";
    const char* column = "\"dataset\":\"D\",\"column\":\"c\",";
    const char* step = "\"dataset\":\"D\",\"step\":1,";
    // With an empty prefix the text is {"reason":5}, still valid JSON.
    EXPECT_TRUE(refuses(&GetAdvisoriesTool::Arguments::decode, ""));
    EXPECT_TRUE(refuses(&GetAdvisoryDetailsTool::Arguments::decode, column));
    EXPECT_TRUE(refuses(&ResolveColumnAdvisoryTool::Arguments::decode, "\"dataset\":\"D\",\"column\":\"c\",\"advisoryType\":\"x\","));
    EXPECT_TRUE(refuses(&GetDatasetHistoryTool::Arguments::decode, dataset));
    EXPECT_TRUE(refuses(&GetHistoryPreviewTool::Arguments::decode, step));
    EXPECT_TRUE(refuses(&RunQueryAtHistoryPointTool::Arguments::decode, "\"dataset\":\"D\",\"step\":1,\"sql\":\"s\","));
    EXPECT_TRUE(refuses(&AddCustomColumnTool::Arguments::decode, "\"dataset\":\"D\",\"name\":\"n\",\"expression\":\"1\","));
    EXPECT_TRUE(refuses(&SearchDatasetTool::Arguments::decode, "\"dataset\":\"D\",\"query\":\"q\","));
}

} // namespace
} // namespace vorn
