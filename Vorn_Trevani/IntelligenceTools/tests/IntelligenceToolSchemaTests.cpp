// The schema text the model reads, the Markdown of result tables, and the
// tool messages of the toolbox's calls.

#include "VornTrevani/IntelligenceTools/IntelligenceToolbox.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Kind = IntelligenceToolSchema::Kind;
using Field = IntelligenceToolSchema::Field;

struct SchemaCase {
    const char* label;
    IntelligenceToolSchema schema;
    const char* text;
};

class SchemaText : public ::testing::TestWithParam<SchemaCase> { };

TEST_P(SchemaText, IsWrittenWithSortedKeysAndEscapedSlashes)
{
    // The text itself is compared, not parsed JSON, because key order and the escaping of slashes
    // are what is being fixed here and parsing would hide both.
    EXPECT_EQ(GetParam().schema.jsonText(), GetParam().text);
}

// Property names and the required list are sorted, so reason and dataset come out as dataset,
// reason, but the values of an enumeration keep their given order, b before a. Empty descriptions
// and an empty required list are still written, and a nested object carries its own
// additionalProperties and required. Non-ASCII text such as é stays unescaped.
INSTANTIATE_TEST_SUITE_P(Cases, SchemaText,
    ::testing::Values(
        SchemaCase{"empty", {}, R"({"additionalProperties":false,"properties":{},"required":[],"type":"object"})"},
        SchemaCase{"one", {{{"dataset", Kind::string(), "Name/ID", true}}},
            R"({"additionalProperties":false,"properties":{"dataset":{"description":"Name\/ID","type":"string"}},"required":["dataset"],"type":"object"})"},
        SchemaCase{"sortedRequired", {{{"reason", Kind::string(), "r", true}, {"dataset", Kind::string(), "d", true}}},
            R"({"additionalProperties":false,"properties":{"dataset":{"description":"d","type":"string"},"reason":{"description":"r","type":"string"}},"required":["dataset","reason"],"type":"object"})"},
        SchemaCase{"anyOf", {{{"v", Kind::anyOf({Kind::string(), Kind::null()}), "S \"q\"", false}}},
            R"({"additionalProperties":false,"properties":{"v":{"anyOf":[{"type":"string"},{"type":"null"}],"description":"S \"q\""}},"required":[],"type":"object"})"},
        SchemaCase{"kinds",
            {{{"e", Kind::enumeration({"b", "a"}), "é", false}, {"n", Kind::nonEmptyArray(Kind::integer()), "", false},
                {"s", Kind::stringArray(), "", false},
                {"o", Kind::object({{"x", Kind::boolean(), "", true}}), "", false}}},
            R"({"additionalProperties":false,"properties":{"e":{"description":"é","enum":["b","a"],"type":"string"},"n":{"description":"","items":{"type":"integer"},"minItems":1,"type":"array"},"o":{"additionalProperties":false,"description":"","properties":{"x":{"description":"","type":"boolean"}},"required":["x"],"type":"object"},"s":{"description":"","items":{"type":"string"},"type":"array"}},"required":[],"type":"object"})"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// The table is filled in the order caption, column titles, rows, number of rows skipped before
// this page, and total row count, which is nullopt when unknown.
struct TableCase {
    const char* label;
    IntelligenceTable table;
    std::string markdown;
};

class TableMarkdown : public ::testing::TestWithParam<TableCase> { };

TEST_P(TableMarkdown, RendersCaptionRowsAndFooter)
{
    EXPECT_EQ(GetParam().table.markdown(), GetParam().markdown);
}

std::vector<std::vector<std::string>> numberedRows(int count)
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({std::to_string(i)});
    return rows;
}

// The expected text for numberedRows of the same count. Each line break comes before its row, so
// the text ends without one and a footer can be appended directly.
std::string numberedLines(int count)
{
    std::string text = "| n |\n| --- |";
    for (int i = 0; i < count; ++i)
        text += "\n| " + std::to_string(i) + " |";
    return text;
}

// The footer depends on the total: 50 rows of 50 need none, 50 of 120 give "rows 1-50", counted
// from 1, and a page that skips 200 of 120 rows says so instead of giving a range. An unknown
// total gives no footer. In a cell, a line break becomes a space and a pipe is escaped, since
// either would break the table. A cell of 200 characters stays whole, while one of 201 is cut to
// 200 plus an ellipsis.
INSTANTIATE_TEST_SUITE_P(Cases, TableMarkdown,
    ::testing::Values(TableCase{"captionNoRows", {"C", {"a"}, {}, 0, std::nullopt}, "C\n\nNo rows."},
        TableCase{"wholeResult", {std::nullopt, {"n"}, numberedRows(50), 0, 50}, numberedLines(50)},
        TableCase{"firstPage", {std::nullopt, {"n"}, numberedRows(50), 0, 120}, numberedLines(50) + "\n\nShowing rows 1-50 of 120."},
        TableCase{"pastTheEnd", {std::nullopt, {"n"}, {}, 200, 120}, "No rows.\n\n0 of 120 rows."},
        TableCase{"cleanedCell", {std::nullopt, {"v"}, {{"a\n|b"}}, 0, std::nullopt}, "| v |\n| --- |\n| a \\|b |"},
        TableCase{"longCell", {std::nullopt, {"v"}, {{std::string(201, 'x')}, {std::string(200, 'y')}}, 0, std::nullopt},
            "| v |\n| --- |\n| " + std::string(200, 'x') + "\u2026 |\n| " + std::string(200, 'y') + " |"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(TableMarkdown, ShowsAtMostFiftyColumnsAndSaysHowManyItLeftOut)
{
    IntelligenceTable table;
    for (int i = 0; i < 60; ++i)
        table.columnTitles.push_back("c" + std::to_string(i));
    // The titles serve as the only row too, so finding no c50 below shows that the header and the
    // cells are both cut.
    table.rows.push_back(table.columnTitles);
    const std::string text = table.markdown();
    EXPECT_NE(text.find("c49"), std::string::npos);
    EXPECT_EQ(text.find("c50"), std::string::npos);
    EXPECT_NE(text.find("Showing the first 50 of 60 columns"), std::string::npos);
}

TEST(ToolOutput, ContextTextHasItsTitleAsAHeading)
{
    EXPECT_EQ(IntelligenceToolOutput::context({"i", "k", "", "body", IntelligenceDetailLevel::full}).modelText(), "body");
    EXPECT_EQ(IntelligenceToolOutput::context({"i", "k", "T", "body", IntelligenceDetailLevel::full}).modelText(), "## T\nbody");
    // Sections are joined with a blank line, and the empty one is dropped without leaving a gap.
    // The context item follows the sections under its own heading.
    EXPECT_EQ(composeSystemText({{"a", "first"}, {"b", ""}, {"c", "second"}}, {{"x", "k", "T", "b", {}}}), "first\n\nsecond\n\n## T\nb");
    // A skill that cannot be found gives an empty result, not an exception.
    EXPECT_TRUE(IntelligenceSkill::load({"missing"}, "/nonexistent").empty());
}

// A tool that echoes its one argument, or fails as told.
struct EchoTool {
    std::string name = "echo";
    std::string summary = "Echoes.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    // Every success of this tool ends the run, which lets the call tests show that a failure does
    // not.
    bool endsRun = true;
    std::optional<std::string> hint;

    struct Arguments {
        std::string text;
        // The run never reads it; it is there so that decoding can fail on a value of the wrong
        // type.
        std::optional<int64_t> count;
        static Arguments decode(const IntelligenceArguments& json) { return {json.requiredString("text"), json.optionalInteger("count")}; }
    };
    static IntelligenceToolSchema schema() { return {{{"text", Kind::string(), "t", true}, {"count", Kind::integer(), "c", false}}}; }

    // An error that carries a message for the model and, if set, a hint on how to go on. An empty
    // hint is not the same as none: it still adds the line break, as the emptyHint case shows.
    struct Failure final : IntelligenceRecoverableError {
        std::optional<std::string> hint;
        std::string message() const override { return "it failed"; }
        std::optional<std::string> recoveryHint() const override { return hint; }
    };

    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext&) const
    {
        if (arguments.text == "fail") {
            Failure failure;
            failure.hint = hint;
            throw failure;
        }
        // An ordinary exception, without a hint: the model gets its what() text after "Error: "
        // and nothing more.
        if (arguments.text == "throw")
            throw std::runtime_error("plain failure");
        return IntelligenceToolOutput::text(arguments.text);
    }
};

struct CallCase {
    const char* label;
    std::string name;
    std::string arguments;
    std::string message;
    bool isFailure;
};

class ToolboxCall : public ::testing::TestWithParam<CallCase> { };

TEST_P(ToolboxCall, AnswersEveryCallWithOneToolMessage)
{
    EchoTool echo;
    // Only the "fail" text makes use of this, so the other cases are not affected by it.
    echo.hint = "";
    const IntelligenceToolbox toolbox({eraseIntelligenceTool(echo)});
    // The call must return a result for unknown tools, bad arguments and exceptions alike; nothing
    // may be thrown out of it, or the call id would stay unanswered.
    const IntelligenceToolCallResult result = toolbox.call({"id1", GetParam().name, GetParam().arguments}, {});
    EXPECT_EQ(result.message.content.value_or(""), GetParam().message);
    EXPECT_EQ(result.message.toolCallId.value_or(""), "id1");
    EXPECT_EQ(result.message.role, IntelligenceRole::tool());
    EXPECT_EQ(result.isFailure, GetParam().isFailure);
    EXPECT_EQ(result.endsRun, !GetParam().isFailure) << "a failed ending tool does not end the run";
}

// Starts with the line break that separates message and hint. It follows every error found while
// reading the arguments, but not an unknown tool's name or an error thrown by the tool.
const std::string invalidHint = "\nCompare your arguments against the tool's parameter schema and call it again.";

// An empty argument string is read as an object without keys, so the error names the missing key.
// 1.0 is not accepted as an integer. Brackets 40 deep exceed the 32 levels. The long case has 300
// * 1024 = 307200 letters plus 11 bytes of JSON around them, which makes the 307211 in its
// message, against a limit of 256 KiB.
INSTANTIATE_TEST_SUITE_P(Cases, ToolboxCall,
    ::testing::Values(CallCase{"ok", "echo", R"({"text":"hi"})", "hi", false},
        CallCase{"unknown", "nope", "{}", "Error: unknown tool \"nope\".", true},
        CallCase{"missing", "echo", "", "Error: Invalid arguments: No value associated with key \"text\"." + invalidHint, true},
        CallCase{"notInteger", "echo", R"({"text":"a","count":1.0})", "Error: Invalid arguments: Expected an integer for key \"count\"." + invalidHint, true},
        CallCase{"markup", "echo", R"({"text":"<tool_call>"})",
            "Error: The arguments contained raw tool-call markup (<tool_call>), so this call did not arrive intact.\nCall the "
            "tool again. Emit the arguments as one plain JSON object with every required field, and no markup of any kind "
            "inside the values.",
            true},
        CallCase{"markupOrder", "echo", "{\"text\":\"<\uFF5Ctool\u2581call\u2581begin\uFF5C>\"}",
            "Error: The arguments contained raw tool-call markup (<\uFF5C), so this call did not arrive intact.\nCall the "
            "tool again. Emit the arguments as one plain JSON object with every required field, and no markup of any kind "
            "inside the values.",
            true},
        CallCase{"emptyHint", "echo", R"({"text":"fail"})", "Error: it failed\n", true},
        CallCase{"plainError", "echo", R"({"text":"throw"})", "Error: plain failure", true},
        CallCase{"tooDeep", "echo", std::string(40, '[') + std::string(40, ']'),
            "Error: Invalid arguments: The arguments are nested deeper than 32 levels." + invalidHint, true},
        CallCase{"tooLong", "echo", "{\"text\":\"" + std::string(300 * 1024, 'a') + "\"}",
            "Error: Invalid arguments: The arguments are 307211 bytes long; at most 262144 are read." + invalidHint, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(Toolbox, DefinitionsCarryEachToolsSchemaText)
{
    const IntelligenceToolbox toolbox({eraseIntelligenceTool(EchoTool{})});
    ASSERT_EQ(toolbox.definitions().size(), 1u);
    EXPECT_EQ(toolbox.definitions()[0].name, "echo");
    EXPECT_EQ(toolbox.definitions()[0].description, "Echoes.");
    // The definition carries the same text that jsonText writes, so the schema cases above also
    // hold for what the toolbox hands out.
    EXPECT_EQ(toolbox.definitions()[0].parametersSchema, EchoTool::schema().jsonText());
}

TEST(Toolbox, CutsAToolMessageThatWouldFloodTheConversation)
{
    // The last character takes two bytes in UTF-8, so the text is 102 bytes long and a cut at 101
    // would split it. The cut moves back to 100, and the note starts on a new line. The note comes
    // on top of the limit, so the result may be longer than 101 bytes.
    const std::string text = capToolMessage(std::string(100, 'a') + "\u00e9", 101);
    EXPECT_EQ(text.substr(0, 101), std::string(100, 'a') + "\n") << "not inside a character";
    EXPECT_NE(text.find("[Cut:"), std::string::npos);
}

} // namespace
} // namespace vorn
