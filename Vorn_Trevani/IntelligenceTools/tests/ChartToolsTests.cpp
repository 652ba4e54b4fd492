// The chart tools against a recording chart target: the texts the model
// reads (mutations, errors, the reading tools' outputs), the JSON values as
// the model wrote them, the edit list handed to the chart page, the
// encoding operations' decoding and refusals, the new element's
// properties, and the undo names each tool hands on.

#include "VornTrevani/IntelligenceTools/ChartTools.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;

namespace {

// Stands in for the open chart: it keeps the arguments of the latest call and answers with a
// canned mutation or snapshot. Tests read what a tool handed on from these fields, and what the
// model would see from the tool's reply.
struct RecordingChartTarget final : IntelligenceChartTarget {
    // Counts refused calls too, so an unchanged number proves that a tool stopped before the
    // chart.
    int calls = 0;
    std::string lastEdits;
    std::string lastItemId;
    int64_t lastRevision = -1;
    std::string lastActionName;
    std::optional<IntelligenceChartEncodingChange> lastChange;
    std::optional<std::string> lastText;
    std::optional<std::string> lastProperties;
    // Once set, every later call on the target throws it until the test clears it.
    std::optional<AssistantChartRefusal> refusal;
    // The same answer goes back whatever the edit, so replies show revision 7 and "set t.text"
    // even when another property was set.
    IntelligenceChartMutation mutation {"C1", 7, {IntelligenceChartMutationBody::Kind::changes, "set t.text"}, {}};
    IntelligenceChartSnapshot snapshot {"C1", 0, "chart items=1"};

    // The methods that record arguments do so before coming here, so these can be read even when
    // the call is refused.
    void answer()
    {
        ++calls;
        if (refusal)
            throw IntelligenceChartTargetError(*refusal);
    }
    IntelligenceChartSnapshot intelligenceChartOutline(const IntelligenceToolContext&) override
    {
        answer();
        return snapshot;
    }
    std::string intelligenceChartDetail(const std::string& itemId, const IntelligenceToolContext&) override
    {
        lastItemId = itemId;
        answer();
        return "{\"id\": \"" + itemId + "\"}";
    }
    IntelligenceChartMutation applyIntelligenceChartEdits(const std::string& editsJSON, int64_t expectedRevision,
        const std::string& actionName, const IntelligenceToolContext&) override
    {
        lastEdits = editsJSON;
        lastRevision = expectedRevision;
        lastActionName = actionName;
        answer();
        return mutation;
    }
    IntelligenceChartMutation applyIntelligenceChartEncodingChange(const IntelligenceChartEncodingChange& change,
        int64_t expectedRevision, const std::string& actionName, const IntelligenceToolContext&) override
    {
        lastChange = change;
        lastRevision = expectedRevision;
        lastActionName = actionName;
        answer();
        return mutation;
    }
    IntelligenceChartMutation addIntelligenceChartItem(const std::string& kind, const std::optional<std::string>& text,
        const std::optional<std::string>& propertiesJSON, int64_t expectedRevision, const std::string& actionName,
        const IntelligenceToolContext&) override
    {
        // A new element comes with no id to keep, so lastItemId holds its kind here.
        lastItemId = kind;
        lastText = text;
        lastProperties = propertiesJSON;
        lastRevision = expectedRevision;
        lastActionName = actionName;
        answer();
        return mutation;
    }
    // Takes no action name, so lastActionName keeps the value of an earlier call.
    IntelligenceChartMutation removeIntelligenceChartItem(const std::string& itemId, int64_t expectedRevision,
        const IntelligenceToolContext&) override
    {
        lastItemId = itemId;
        lastRevision = expectedRevision;
        answer();
        return mutation;
    }
};

// Answers any arguments with one fixed chart, so the reply can be compared whole; only the undo
// name is recorded.
struct FixedCreation final : IntelligenceChartCreationTarget {
    std::string lastActionName;
    IntelligenceChartCreation createChart(const CreateChartArguments&, const std::string& actionName,
        const IntelligenceToolContext&) override
    {
        lastActionName = actionName;
        return {"5F0C1D2E-0000-4000-8000-000000000001", "Sales Chart", "Sales"};
    }
};

class ChartToolsTest : public ::testing::Test {
protected:
    // Both targets are declared before the toolbox, which is built from them. The fixture keeps
    // its own pointers, so a test can inspect the very objects the tools call.
    std::shared_ptr<RecordingChartTarget> target = std::make_shared<RecordingChartTarget>();
    std::shared_ptr<FixedCreation> creation = std::make_shared<FixedCreation>();
    IntelligenceToolbox toolbox {makeChartTools(creation, target)};

    // Goes through the toolbox by tool name, as a model's call does, so bad arguments and refusals
    // come back as "Error: " text instead of exceptions.
    std::string call(const std::string& tool, const std::string& arguments)
    {
        return toolbox.call({"call-1", tool, arguments}, {}).message.content.value_or("");
    }
};

} // namespace

TEST(IntelligenceChartMutation, TextHasFourLinesBeforeTheBodyAndListsWarningsByItem)
{
    // The label follows the kind of body: "outline:" here, "changed:" for the list of changes
    // below. Without warnings the label is the fourth line.
    IntelligenceChartMutation plain {"ABC", 3, {IntelligenceChartMutationBody::Kind::outline, "chart items=2\n- bar \"m\""}, {}};
    EXPECT_EQ(intelligenceChartMutationText(plain),
        "Applied chart change.\nchartId: ABC\nrevision: 3\noutline:\nchart items=2\n- bar \"m\"");

    // Warnings come between the revision and the body. An item id is printed as it stands,
    // trailing space included, and a warning without one is put down to [chart].
    IntelligenceChartMutation warned {"ABC", 12, {IntelligenceChartMutationBody::Kind::changes, ""},
        {{"unknownItem", std::string("t-1 "), "no item"}, {"clipped", std::nullopt, "the title is cut"}}};
    EXPECT_EQ(intelligenceChartMutationText(warned),
        "Applied chart change.\nchartId: ABC\nrevision: 12\nwarnings:\n- unknownItem [t-1 ]: no item\n"
        "- clipped [chart]: the title is cut\nchanged:\n")
        << "an empty body leaves its label and one line feed";
}

TEST(IntelligenceChartTargetError, MessagesAndHintsAreTheModelsInstructions)
{
    struct Case {
        IntelligenceChartTargetError error;
        std::string text;
    };
    // Each text is the message after "Error: ", a line feed, then a hint that tells the model its
    // next step. An empty rejection message still gets both lines.
    const std::vector<Case> cases = {
        {IntelligenceChartTargetError::stale(3, 5),
            "Error: The chart was changed outside this conversation after you read it (read at revision 3, now revision 5).\n"
            "Call get_chart again, then retry the edit against its new revision."},
        {IntelligenceChartTargetError::itemUnavailable("Bar 1"),
            "Error: The chart has no readable item named \"Bar 1\".\nCall get_chart and use an exact itemId from its outline."},
        {IntelligenceChartTargetError::rejected(""),
            "Error: \nCompare the edit with the chart outline and tool schema, then retry."},
        {IntelligenceChartTargetError::unavailable(),
            "Error: No chart is open to read or edit.\nOpen a chart first \u2014 create_chart builds one from a dataset \u2014 "
            "then read it with get_chart. Don't retry this call unchanged."},
        {IntelligenceChartTargetError::notReady(),
            "Error: The chart is still loading.\nCall get_chart again; the chart was there, its renderer just had not "
            "finished loading."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(intelligenceErrorText(c.error), c.text);
}

// A value keeps its JSON type on the way through: 1 and 1.0 stay distinct, the string "3" does not
// become a number, and object keys keep their order. Spacing is dropped, and 2^64 - 1, too big for
// a signed 64-bit integer, leaves as the double 1.8446744073709552e+19.
TEST(ApplyChartEditsTool, ValuesGoOnAsTheModelWroteThem)
{
    struct Case {
        const char* value;
        const char* sent;
    };
    const std::vector<Case> cases = {
        {"1", "1"},
        {"1.0", "1.0"},
        {"\"3\"", "\"3\""},
        {"null", "null"},
        {"[1, \"a\", true]", "[1,\"a\",true]"},
        {"{\"b\": [true], \"a\": null}", "{\"b\":[true],\"a\":null}"},
        // Past the signed range is no integer.
        {"18446744073709551615", "1.8446744073709552e+19"},
        {"[18446744073709551615]", "[1.8446744073709552e+19]"},
    };
    for (const Case& c : cases) {
        // The value is spliced in as raw text so that the parser sees the exact spelling of the
        // case.
        const auto arguments = ApplyChartEditsTool::Arguments::decode(IntelligenceArguments(Json::parse(
            std::string(R"({"expectedRevision": 1, "edits": [{"itemId": "t", "property": "p", "value": )") + c.value
            + "}]}")));
        EXPECT_EQ(ApplyChartEditsTool::editsJSON(arguments.edits), std::string(R"([{"itemId":"t","set":{"p":)") + c.sent + "}}]")
            << c.value;
    }
}

// A property path is split at its dots into nested objects, so label.placement.anchor ends up
// three levels deep. Empty parts are skipped: "..a..b." gives a holding b, while "..." or ""
// leaves set empty, yet the edit is still sent.
TEST(ApplyChartEditsTool, EditListNestsPathsAndSendsChartLevelPropertiesToTheChart)
{
    using Edit = ApplyChartEditsTool::Edit;
    struct Case {
        std::vector<Edit> edits;
        std::string json;
    };
    const Json four = Json::array({1, 2, 3, 4.5});
    // background and margin belong to the chart, so the item id the model gave is replaced by
    // "chart". Two edits of one property are not merged; both go on in the order given. A quote
    // inside an id is escaped, so the id stays one string.
    const std::vector<Case> cases = {
        {{{"axis-x", "background", Json("#fff")}},
            R"([{"itemId":"chart","set":{"background":"#fff"}}])"},
        {{{"bar", "margin", four}}, R"([{"itemId":"chart","set":{"margin":[1,2,3,4.5]}}])"},
        {{{"t", "..a..b.", Json(true)}}, R"([{"itemId":"t","set":{"a":{"b":true}}}])"},
        {{{"t", "...", Json(1)}, {"t", "", Json(1)}},
            R"([{"itemId":"t","set":{}},{"itemId":"t","set":{}}])"},
        {{{"m", "label.placement.anchor", Json("top")}},
            R"([{"itemId":"m","set":{"label":{"placement":{"anchor":"top"}}}}])"},
        {{{"m", "fill", Json("#f00")}, {"m", "fill", Json("#0f0")}},
            R"([{"itemId":"m","set":{"fill":"#f00"}},{"itemId":"m","set":{"fill":"#0f0"}}])"},
        {{{"t\"];alert(1)//", "text", Json("</script>")}},
            R"([{"itemId":"t\"];alert(1)//","set":{"text":"</script>"}}])"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyChartEditsTool::editsJSON(c.edits), c.json);
}

TEST_F(ChartToolsTest, ApplyChartEditsRefusesAnEmptyBatchAndNamesItsUndoStep)
{
    EXPECT_EQ(call("apply_chart_edits", R"({"expectedRevision": 4, "edits": []})"),
        "Error: edits must contain at least one chart edit.\nCompare the edit with the chart outline and tool schema, then "
        "retry.");
    EXPECT_EQ(target->calls, 0) << "the chart is not touched";

    // No reason is given, so the undo step falls back to "Edit Chart"; the unknown member "extra"
    // is ignored.
    const std::string text = call("apply_chart_edits",
        R"({"expectedRevision": 4, "edits": [{"itemId": "t", "property": "font.size", "value": 14, "extra": 1}]})");
    EXPECT_EQ(text, "Applied chart change.\nchartId: C1\nrevision: 7\nchanged:\nset t.text");
    EXPECT_EQ(target->lastEdits, R"([{"itemId":"t","set":{"font":{"size":14}}}])");
    EXPECT_EQ(target->lastRevision, 4);
    EXPECT_EQ(target->lastActionName, "Edit Chart");
    (void)call("apply_chart_edits",
        R"({"expectedRevision": 4, "reason": "", "edits": [{"itemId": "t", "property": "text", "value": null}]})");
    // An empty reason counts as given and replaces the fallback name.
    EXPECT_EQ(target->lastActionName, "");
    // An explicit null is a value and is sent on, unlike a missing value, which is refused in the
    // loop below.
    EXPECT_EQ(target->lastEdits, R"([{"itemId":"t","set":{"text":null}}])");

    // Two edits have reached the chart by now, so the count is compared with this figure and not
    // with 0.
    const int before = target->calls;
    for (const char* broken : {R"({"edits": []})", R"({"expectedRevision": 1.0, "edits": []})",
             R"({"expectedRevision": 1, "edits": [{"itemId": "t", "property": "x"}]})",
             R"({"expectedRevision": 1, "edits": "all"})"})
        EXPECT_EQ(call("apply_chart_edits", broken).rfind("Error: ", 0), 0u) << broken;
    EXPECT_EQ(target->calls, before) << "arguments that do not decode reach no chart";

    // These arguments are valid, so the call reaches the target, which throws; the toolbox turns
    // that into text with both revisions.
    target->refusal = AssistantChartRefusal::stale(4, 9);
    EXPECT_EQ(call("apply_chart_edits", R"({"expectedRevision": 4, "edits": [{"itemId": "t", "property": "text", "value": "x"}]})"),
        "Error: The chart was changed outside this conversation after you read it (read at revision 4, now revision 9).\n"
        "Call get_chart again, then retry the edit against its new revision.");
}

TEST_F(ChartToolsTest, ReadingToolsShowTheRevisionAndPassTheItemIdAsSent)
{
    // Revision 0 is printed like any other; the model needs the number as expectedRevision for its
    // next edit.
    EXPECT_EQ(call("get_chart", R"({"reason": "Looking"})"), "## Focused chart \u00b7 revision 0\nchart items=1");
    EXPECT_EQ(call("get_chart_item", R"({"itemId": " Bar 1"})"), "{\"id\": \" Bar 1\"}");
    EXPECT_EQ(target->lastItemId, " Bar 1");
    target->refusal = AssistantChartRefusal::itemUnavailable(" Bar 1");
    EXPECT_EQ(call("get_chart_item", R"({"itemId": " Bar 1"})"),
        "Error: The chart has no readable item named \" Bar 1\".\nCall get_chart and use an exact itemId from its outline.");
    EXPECT_EQ(call("get_chart_item", R"({"itemId": 3})").rfind("Error: ", 0), 0u);
}

TEST(SetChartEncodingTool, OperationsBecomeChangesOrNameTheMissingField)
{
    using Change = IntelligenceChartEncodingChange;
    auto change = [](const char* json) {
        const Json parsed = Json::parse(json);
        return SetChartEncodingTool::Arguments::decode(IntelligenceArguments(parsed)).operation.encodingChange();
    };
    // Catches only the refusals meant for the model; an exception of another type passes through
    // and fails the test.
    auto refusal = [&](const char* json) -> std::string {
        try {
            (void)change(json);
        } catch (const IntelligenceChartTargetError& error) {
            return error.message();
        }
        // Reached when nothing was thrown; the word matches no expected text, so a case accepted
        // by mistake shows up as a mismatch.
        return "accepted";
    };
    struct Refused {
        const char* json;
        const char* text;
    };
    // An empty shelf or colour list counts as missing, and kinds are case-sensitive. For setFilter
    // the values are asked for before the operator. The JSON name is "operator", so a "comparison"
    // member does not fill it.
    const std::vector<Refused> refused = {
        {R"({"expectedRevision":1,"operation":{"kind":"bindAxis","shelf":"","column":"x"}})",
            "operation.shelf is required for bindAxis."},
        {R"({"expectedRevision":1,"operation":{"kind":"bindAxis","column":"x"}})", "operation.shelf is required for bindAxis."},
        {R"({"expectedRevision":1,"operation":{"kind":"bindaxis","shelf":"left","column":"x"}})",
            "Unknown chart encoding operation \"bindaxis\"."},
        {R"({"expectedRevision":1,"operation":{"kind":"setColorPalette"}})",
            "operation.colors is required for setColorPalette."},
        {R"({"expectedRevision":1,"operation":{"kind":"setColorPalette","colors":[],"markId":"m"}})",
            "operation.colors is required for setColorPalette."},
        {R"({"expectedRevision":1,"operation":{"kind":"setFilter"}})", "operation.values is required for setFilter."},
        {R"({"expectedRevision":1,"operation":{"kind":"setFilter","values":["a"],"column":"c","comparison":"equals"}})",
            "operation.operator is required for setFilter."},
        {R"({"expectedRevision":1,"operation":{"kind":"setGranularity","column":"d"}})",
            "operation.granularity is required for setGranularity."},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(refusal(r.json), r.text) << r.json;

    Change pin;
    pin.kind = Change::Kind::setAggregate;
    pin.shelf = "left";
    EXPECT_EQ(change(R"({"expectedRevision":1,"operation":{"kind":"setAggregate","shelf":"left"}})"), pin)
        << "no aggregation clears the pin";
    // setGrouping is accepted with no other field, in contrast to the kinds in the table above.
    Change grouping;
    grouping.kind = Change::Kind::setGrouping;
    EXPECT_EQ(change(R"({"expectedRevision":1,"operation":{"kind":"setGrouping"}})"), grouping);
    Change clear;
    clear.kind = Change::Kind::clearSeries;
    // The needless shelf and the unknown member cause no refusal; the result equals a change with
    // only its kind set.
    EXPECT_EQ(change(R"({"expectedRevision":1,"operation":{"kind":"clearSeries","shelf":"x","junk":[1]}})"), clear);
    Change filter;
    filter.kind = Change::Kind::setFilter;
    filter.column = "region";
    // The JSON's operator arrives in the comparison field, and the empty string stays among the
    // values instead of being dropped as blank.
    filter.comparison = "is_in";
    filter.values = {"East", ""};
    EXPECT_EQ(change(R"({"expectedRevision":1,"operation":{"kind":"setFilter","column":"region","operator":"is_in","values":["East",""]}})"),
        filter);
    Change shelf;
    shelf.kind = Change::Kind::bindAxis;
    shelf.shelf = "filter";
    shelf.column = "x";
    EXPECT_EQ(change(R"({"expectedRevision":1,"operation":{"kind":"bindAxis","shelf":"filter","column":"x"}})"), shelf)
        << "names outside the schema are the exploration's to refuse";
}

TEST_F(ChartToolsTest, SetChartEncodingNamesItsUndoStepAndRefusesBeforeTheChart)
{
    (void)call("set_chart_encoding", R"({"expectedRevision": 2, "operation": {"kind": "setChartType", "chartType": "line"}})");
    ASSERT_TRUE(target->lastChange);
    // The chart type travels in the change's general name field.
    EXPECT_EQ(target->lastChange->name, "line");
    EXPECT_EQ(target->lastActionName, "Change Chart Encoding");
    (void)call("set_chart_encoding", R"({"expectedRevision": 2, "reason": "", "operation": {"kind": "clearSeries"}})");
    EXPECT_EQ(target->lastActionName, "");
    const int before = target->calls;
    EXPECT_EQ(call("set_chart_encoding", R"({"expectedRevision": 2, "operation": {"kind": "Bogus"}})"),
        "Error: Unknown chart encoding operation \"Bogus\".\nCompare the edit with the chart outline and tool schema, then "
        "retry.");
    EXPECT_EQ(target->calls, before);
}

// Properties carry what goes beyond kind and text, with keys in alphabetical order. When there is
// nothing to carry the result is nullopt, not an empty object.
TEST(AddChartItemTool, PropertiesCarryAnchorsAndAnAnnotationsLabel)
{
    auto properties = [](const char* json) {
        const Json parsed = Json::parse(json);
        return AddChartItemTool::Arguments::decode(IntelligenceArguments(parsed)).propertiesJSON();
    };
    EXPECT_EQ(properties(R"({"expectedRevision":0,"kind":"text","text":"Peak"})"), std::nullopt);
    // An annotation line also carries its text as the label; a plain text element does not, as its
    // text is a separate argument.
    EXPECT_EQ(properties(R"({"expectedRevision":0,"kind":"annotationLine","text":"Peak","axis":"x","value":"2020-02-19"})"),
        std::optional<std::string>(R"({"axis":"x","label":"Peak","value":"2020-02-19"})"));
    // A position may be a pair of numbers or, as in the next case, a named place; an axis such as
    // "q" is passed on as it is.
    EXPECT_EQ(properties(R"({"expectedRevision":0,"kind":"legend","axis":"q","position":[40,20]})"),
        std::optional<std::string>(R"({"axis":"q","position":[40,20]})"));
    // A null value is left out here, whereas apply_chart_edits sends a null on.
    EXPECT_EQ(properties(R"({"expectedRevision":0,"kind":"text","position":"bottomRight","value":null})"),
        std::optional<std::string>(R"({"position":"bottomRight"})"));
}

TEST_F(ChartToolsTest, AddRemoveAndCreateHandOnTheirArguments)
{
    (void)call("add_chart_item", R"({"expectedRevision": 3, "kind": "annotationLine", "text": "Peak", "value": 5})");
    // The text is handed on twice: as its own argument and as the label in the properties.
    EXPECT_EQ(target->lastText, std::optional<std::string>("Peak"));
    EXPECT_EQ(target->lastProperties, std::optional<std::string>(R"({"label":"Peak","value":5})"));
    EXPECT_EQ(target->lastActionName, "Add Chart Element");
    (void)call("remove_chart_item", R"({"expectedRevision": 6, "itemId": "text-1", "reason": "Tidying"})");
    // The reason goes no further than the tool: the target's remove method has no parameter for an
    // undo name.
    EXPECT_EQ(target->lastItemId, "text-1");
    EXPECT_EQ(target->lastRevision, 6);

    EXPECT_EQ(call("create_chart", R"({"dataset": "Sales", "horizontalAxis": "month", "verticalAxis": "revenue"})"),
        "Opened the chart with those axes bound.\nchartId: 5F0C1D2E-0000-4000-8000-000000000001\nname: Sales Chart\n"
        "dataset: Sales");
    EXPECT_EQ(creation->lastActionName, "Create Chart");
    // Both axes are needed: without verticalAxis the call is refused instead of opening a chart
    // with one axis bound.
    EXPECT_EQ(call("create_chart", R"({"dataset": "Sales", "horizontalAxis": "month"})").rfind("Error: ", 0), 0u);
}

// Pins the schema the model sees: the number of edit variants, and the size and chosen entries of
// some of their path lists. Adding, removing or moving a path there means updating these numbers;
// index 42 counts from 0.
TEST(ChartToolSchemas, EditVariantsListTheirPropertyPathsInOrder)
{
    const Json schema = Json::parse(ApplyChartEditsTool::schema().jsonText());
    const Json& variants = schema["properties"]["edits"]["items"]["anyOf"];
    ASSERT_EQ(variants.size(), 25u);
    auto paths = [&](size_t index) { return variants[index]["properties"]["property"]["enum"]; };
    EXPECT_EQ(paths(0).size(), 13u);
    EXPECT_EQ(paths(0).back(), "endLine.visible");
    EXPECT_EQ(paths(1).size(), 55u);
    EXPECT_EQ(paths(1)[42], "value");
    EXPECT_EQ(paths(1).back(), "endLine.opacity");
    EXPECT_EQ(paths(2).size(), 7u);
    EXPECT_EQ(paths(3).size(), 15u);
    EXPECT_EQ(paths(3).back(), "endLine.stroke");
    EXPECT_EQ(variants[23]["properties"]["value"]["type"], "null");

    const Json encoding = Json::parse(SetChartEncodingTool::schema().jsonText());
    EXPECT_EQ(encoding["properties"]["operation"]["anyOf"].size(), 15u);
    // The schema demands a reason, yet the decoder accepts calls without one, as the encoding
    // tests above show.
    EXPECT_EQ(encoding["required"], Json::parse(R"(["expectedRevision","operation","reason"])"));
}
