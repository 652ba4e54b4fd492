/*
 * Checks how chart interactions, interaction phases and row values are read from JSON and written
 * back. The interaction tests parse text, decode it to a ChartInteraction and compare that with a
 * value built in code, or reach one kind's fields through as. Broken documents go through a
 * parameterised suite that compares the described error, which pins both the path and the wording.
 * The row value test covers the choice between text and number and the treatment of absent
 * members.
 */
#include "ChartSpec/Interactions/ChartInteraction.h"
#include "ChartSpec/Interactions/InteractionPhase.h"
#include "ChartSpec/Interactions/RowValue.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// Parsing comes before decoding, so a test that wants a decoding error must still pass well-formed
// JSON.
ChartInteraction interaction(std::string_view text) { return decodeChartInteraction(Json::parse(text)); }

TEST(ChartInteraction, MissingKeysTakeEachKindsDefaults)
{
    EXPECT_EQ(interaction(R"({"type":"range","id":"r"})"), ChartInteraction(RangeInteraction {"r"}));
    // Comparing the dumped text makes the key order part of the check. Defaults and nulls are
    // written out although the value was built from its id alone.
    EXPECT_EQ(encodeChartInteraction(RangeInteraction {"r"}).dump(),
        R"({"type":"range","id":"r","orientation":"x","dragThresholdPx":3,"haptics":{"snap":"none","threshold":"none","commit":"none"},"binEdges":null,"suppressPeerChrome":false,"selectionFill":null,"dimOpacity":0.3,"edgeStroke":null,"edgeStrokeWidth":1})");
    EXPECT_EQ(interaction(R"({"type":"pointHover","id":"h"})"), ChartInteraction(PointHoverInteraction {"h"}));
    // The 16 is spelled out, so this check does not lean on the struct's own default.
    EXPECT_EQ(interaction(R"({"type":"pointSelect","id":"p"})"), ChartInteraction(PointSelectInteraction {"p", 16}));
    // A null indicatorColor reads the same as a missing one.
    EXPECT_EQ(interaction(R"({"type":"rectSelect","id":"b","indicatorColor":null})"),
        ChartInteraction(RectSelectInteraction {"b", 3, HapticConfig::none()}));
    // The colour has no "a" member and must come out opaque, with alpha 1.
    const ChartInteraction colored = interaction(R"({"type":"pointHover","id":"h","indicatorColor":{"r":1,"g":0,"b":0}})");
    const auto* hover = colored.as<PointHoverInteraction>();
    // Ends the test on a null pointer, because the next line dereferences it.
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->indicatorColor, Color::srgb(1, 0, 0, 1));
    // A partly filled haptics object keeps what it gives, and the missing threshold and commit
    // fall back to none.
    const ChartInteraction snapping = interaction(R"({"type":"range","id":"r","haptics":{"snap":"alignment"}})");
    const auto* range = snapping.as<RangeInteraction>();
    EXPECT_EQ(range->haptics, (HapticConfig {HapticPattern::alignment, HapticPattern::none, HapticPattern::none}));
}

struct RefusedCase {
    const char* json;
    const char* error;
};

class ChartInteractionRefusal : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(ChartInteractionRefusal, FailsAtTheBadKey)
{
    // GetParam is static in the fixture, so the lambda can call it without a capture.
    EXPECT_EQ(describe(decodingErrorOf([] { (void)interaction(GetParam().json); })), GetParam().error);
}

// A missing key is reported at the object that lacks it: nothing stands after "at" for the root,
// and "hoverChrome" for its missing binFill. A null or bad value is reported at the key itself, as
// in "haptics.snap".
INSTANTIATE_TEST_SUITE_P(Documents, ChartInteractionRefusal,
    ::testing::Values(RefusedCase {R"({"type":"range"})", R"(keyNotFound at : No value associated with key "id".)"},
        RefusedCase {R"({"type":"range","id":null})", R"(valueNotFound at id: Expected a value for key "id" but found null.)"},
        RefusedCase {R"({"type":"pointHover","id":"h","mode":"X"})",
            "dataCorrupted at mode: Cannot initialize PointHoverMode from invalid String value X"},
        RefusedCase {R"({"type":"range","id":"r","haptics":{"snap":"tap"}})",
            "dataCorrupted at haptics.snap: Cannot initialize HapticPattern from invalid String value tap"},
        RefusedCase {R"({"type":"Range","id":"r"})", R"(dataCorrupted at type: Unknown interaction type "Range")"},
        RefusedCase {R"({"type":"hover","id":"r"})", R"(dataCorrupted at type: Unknown interaction type "hover")"},
        RefusedCase {R"({"id":"r"})", R"(keyNotFound at : No value associated with key "type".)"},
        RefusedCase {R"({"type":"pointHover","id":"h","hoverChrome":{"binEdges":[],"ruleColor":{"r":0,"g":0,"b":0}}})",
            R"(keyNotFound at hoverChrome: No value associated with key "binFill".)"}));

TEST(ChartInteraction, HoverChromeDefaultsAndRoundTrips)
{
    const ChartInteraction binned = interaction(
        R"({"type":"pointHover","id":"h","hoverChrome":{"binEdges":[1,2],"binFill":{"r":0,"g":0,"b":1},"ruleColor":{"r":0,"g":0,"b":0}}})");
    const auto* hover = binned.as<PointHoverInteraction>();
    ASSERT_TRUE(hover->hoverChrome);
    // Neither ruleWidth nor showRules is in the document, so both values are defaults.
    EXPECT_EQ(hover->hoverChrome->ruleWidth, 1);
    EXPECT_TRUE(hover->hoverChrome->showRules);
    const ChartInteraction again = decodeChartInteraction(encodeChartInteraction(*hover));
    EXPECT_EQ(again, ChartInteraction(*hover));
    EXPECT_EQ(again.id(), "h");
    EXPECT_EQ(again.tag(), "pointHover");
}

TEST(InteractionPhase, RawTextsMatchExactly)
{
    EXPECT_EQ(fromRawValue<InteractionPhase>("drag"), InteractionPhase::drag);
    EXPECT_EQ(fromRawValue<InteractionPhase>("cleared"), InteractionPhase::cleared);
    // Matching neither trims spaces nor ignores case, and an empty text gives no phase.
    for (const char* other : {"", "Drag", " commit", "commit "})
        EXPECT_EQ(fromRawValue<InteractionPhase>(other), std::nullopt) << other;
    EXPECT_EQ(rawValue(InteractionPhase::commit), "commit");
    EXPECT_EQ(decoded<InteractionPhase>(R"("drag")"), InteractionPhase::drag);
}

TEST(RowValue, PrefersTheTextAndLeavesAbsentMembersOut)
{
    // The kind plays no part in the choice: a numeric row with a text yields the text, and the
    // categorical row below without one yields 2.0.
    EXPECT_EQ(RowValue({"c", DataKind::numeric, 2.0, "two"}).value(), (std::variant<double, std::string> {std::string("two")}));
    EXPECT_EQ(RowValue({"c", DataKind::categorical, 2.0, std::nullopt}).value(), (std::variant<double, std::string> {2.0}));
    // An empty text still counts as present and wins over the number.
    EXPECT_EQ(RowValue({"c", DataKind::numeric, 2.0, ""}).value(), (std::variant<double, std::string> {std::string()}));
    EXPECT_EQ(RowValue({"c", DataKind::temporal, std::nullopt, std::nullopt}).value(), std::nullopt);
    EXPECT_EQ(encoded(RowValue {"c", DataKind::temporal, std::nullopt, std::nullopt}), R"({"column":"c","kind":"temporal"})");
    EXPECT_EQ(encoded(RowValue {"c", DataKind::numeric, 1.5, "x"}), R"({"column":"c","kind":"numeric","number":1.5,"string":"x"})");
    // A null number reads as absent, although the writer leaves the key out instead of writing
    // null.
    EXPECT_EQ(decoded<RowValue>(R"({"column":"c","kind":"numeric","number":null})"), (RowValue {"c", DataKind::numeric, std::nullopt, std::nullopt}));
}

} // namespace
