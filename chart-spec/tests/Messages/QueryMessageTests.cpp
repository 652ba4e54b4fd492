// The records of the chart page's queries: key order on writing, which keys
// are optional, and the reads that must fail as a whole.

#include "ChartSpec/Messages/ChartResolutionMessages.h"
#include "ChartSpec/Messages/EncodingMessages.h"
#include "ChartSpec/Messages/ShelfMessages.h"
#include "ChartSpecTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vorn::chart::testing {
namespace {

using Keys = std::vector<std::string>;

// The record is built inside a function, so the work is done when its test runs and not when the
// suite is registered.
struct WrittenCase {
    const char* name;
    std::function<Json()> write;
    Keys keys;
};

class WrittenKeys : public ::testing::TestWithParam<WrittenCase> { };

// Comparing the lists as vectors catches a wrong order, a missing key and an extra one. An
// optional that should have been left out therefore fails the test just as a misplaced key does.
TEST_P(WrittenKeys, AreTheDocumentedOnesInOrder) { EXPECT_EQ(keysOf(GetParam().write()), GetParam().keys); }

// An empty {} among the arguments stands for an unset optional or an empty list, and the expected
// keys tell them apart. Unset optionals such as fanOut disappear, while empty lists such as
// groupingColumns keep their key. This differs from chart items, which write null for unset
// members. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Messages, WrittenKeys,
    ::testing::Values(
        WrittenCase {"ColumnStatWithoutIsInteger",
            [] { return encodeValue(ColumnStat {"a", AdvisorShelfChannel::x, DataKind::numeric, 3, {}}); },
            {"name", "channel", "kind", "distinctCount"}},
        WrittenCase {"ClassifiedColumnRoleLast",
            [] {
                // With isInteger set, its key comes between distinctCount and role, so role stays
                // last whether or not the optional is there.
                return encodeValue(ClassifiedColumn {"a", AdvisorShelfChannel::y, DataKind::numeric, 3, true, AdvisorColumnRole::measure});
            },
            {"name", "channel", "kind", "distinctCount", "isInteger", "role"}},
        WrittenCase {"ShelfAggregateFuncLast",
            [] { return encodeValue(ShelfAggregate {"a", AdvisorShelfChannel::color, AdvisorAggregateFunction::mean}); },
            {"column", "channel", "func"}},
        WrittenCase {"AdviceWithoutFanOut", [] { return encodeValue(AggregationAdvice {true, {}, {}, "why", {}}); },
            {"shouldAggregate", "groupingColumns", "shelfAggregates", "reason"}},
        WrittenCase {"AdviceQueryGroupKeyLast", [] { return encodeValue(AggregationAdviceQuery {5, {}, 7}); },
            {"rowCount", "columns", "groupKeyDistinctCount"}},
        WrittenCase {"SlotRequiredOnly",
            [] { return encodeValue(ShelfSlot {ShelfKey::left, "a", ItemOrigin::user, {}, DataKind::numeric, {}, {}}); },
            {"shelf", "column", "origin", "kind"}},
        WrittenCase {"SlotComplete",
            [] {
                // isInteger is set to false and must still be written. Whether the optional holds
                // a value decides, not whether that value is true.
                return encodeValue(ShelfSlot {ShelfKey::left, "a", ItemOrigin::user, AdvisorAggregateFunction::sum,
                    DataKind::numeric, 4, false});
            },
            {"shelf", "column", "origin", "userAggregate", "kind", "distinctCount", "isInteger"}},
        WrittenCase {"ResolvedAggregateFunctionAfterSynthesized",
            [] {
                // The initializer names the function before origin and synthesized, but the JSON
                // puts it last and calls it func. The order of the C++ members is no guide to the
                // order of the keys.
                return encodeValue(ResolvedAggregate {ShelfKey::top, "a", AdvisorAggregateFunction::max, ItemOrigin::system, true});
            },
            {"shelf", "column", "origin", "synthesized", "func"}},
        WrittenCase {"ResolvedAggregateWithoutShelf",
            [] { return encodeValue(ResolvedAggregate {{}, "a", AdvisorAggregateFunction::max, ItemOrigin::system, false}); },
            {"column", "origin", "synthesized", "func"}},
        WrittenCase {"QueryFromCandidate",
            [] {
                // A query can describe its column in more than one way, and the factory chosen
                // decides which keys appear. This one writes the candidate and neither columnName
                // nor markGrain.
                return encodeValue(EncodingCapabilityQuery::ofCandidate(MarkKind::bar, EncodingChannel::color,
                    EncodingCandidate {"c", DataKind::categorical, EncodingGrain::oneValuePerMark, {}}));
            },
            {"markKind", "channel", "candidate"}},
        WrittenCase {"QueryFromColumnName",
            [] {
                // The final std::nullopt leaves no key behind, while the grain that was passed is
                // written as markGrain.
                return encodeValue(EncodingCapabilityQuery::ofColumn(MarkKind::point, EncodingChannel::size, "c",
                    MarkGrain {MarkGrain::Row {}}, std::nullopt));
            },
            {"markKind", "channel", "columnName", "markGrain"}},
        WrittenCase {"BindingQueryFromColumn",
            [] {
                // The plan and the options are both default values, yet their keys are written,
                // because here they are parts of the query and not unset optionals.
                return encodeValue(EncodingBindingQuery::ofColumn(MarkKind::bar, EncodingPlan {},
                    DataColumn::numeric("v", {1.0}), EncodingBindingOptions {}));
            },
            {"markKind", "plan", "column", "options"}},
        WrittenCase {"OptionsWithOnlyOpacity",
            [] { return encodeValue(EncodingBindingOptions {{}, {}, {}, ClosedRange {0.2, 1}}); }, {"opacityRange"}},
        WrittenCase {"ResolveQueryOptionsAlwaysWritten", [] { return encodeValue(ResolveChartQuery {Chart {}, {}}); },
            {"spec", "options"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Pairs a read that must throw with the text expected of its error. The text is given where path
// and message are pinned; elsewhere a row settles for the failure itself, so a reworded message
// won't break it.
struct FailingRead {
    const char* name;
    std::function<void()> read;
    std::string describedAs; // empty: any decoding error
};

class FailingReads : public ::testing::TestWithParam<FailingRead> { };

TEST_P(FailingReads, FailAsAWhole)
{
    const DecodingError error = decodingErrorOf(GetParam().read);
    if (!GetParam().describedAs.empty()) {
        EXPECT_EQ(describe(error), GetParam().describedAs);
    }
}

// Turns a JSON text into a read that can be run later. The text is captured by copy because the
// parameter is gone by the time the test calls the function. T can't be deduced from the arguments
// and must be named by the caller.
template <class T>
std::function<void()> reading(std::string text)
{
    return [text] { (void)decoded<T>(text); };
}

// One bad part fails the whole record: the second column's role "boss" also discards the valid
// first column. Names must match exactly, so avg, Sum and Row are refused, and fill is a property
// of a resolved binding but not a key of the capabilities map. Errors inside a nested object carry
// the full path, as in reason.type. A range needs two numbers in rising or equal order: [6,2]
// fails here, while [4,4] is read in a later test.
INSTANTIATE_TEST_SUITE_P(Messages, FailingReads,
    ::testing::Values(FailingRead {"FunctionUnderItsFieldName", reading<ShelfAggregate>(R"({"column":"a","function":"sum"})"), ""},
        FailingRead {"AvgIsNoFunction", reading<ShelfAggregate>(R"({"column":"a","func":"avg"})"), ""},
        FailingRead {"CapitalisedSum", reading<ShelfAggregate>(R"({"column":"a","func":"Sum"})"), ""},
        FailingRead {"ColumnStatWithoutDistinctCount",
            reading<ColumnStat>(R"({"name":"a","channel":"x","kind":"numeric"})"), ""},
        FailingRead {"FractionalDistinctCount",
            reading<ColumnStat>(R"({"name":"a","channel":"x","kind":"numeric","distinctCount":2.5})"), ""},
        FailingRead {"OneUnknownRoleRejectsTheResult",
            reading<ClassifyColumnsResult>(
                R"({"classifications":[{"name":"a","channel":"x","kind":"numeric","distinctCount":1,"role":"measure"},)"
                R"({"name":"b","channel":"x","kind":"numeric","distinctCount":1,"role":"boss"}]})"),
            ""},
        FailingRead {"BareArrayIsNoClassification", reading<ClassifyColumnsResult>("[]"), ""},
        FailingRead {"AdviceWithoutGroupingColumns",
            reading<AggregationAdvice>(R"({"shouldAggregate":true,"shelfAggregates":[],"reason":""})"), ""},
        FailingRead {"LayoutWithoutDiagnostics",
            reading<ResolvedLayout>(R"({"grouping":[],"aggregates":[],"shouldAggregate":false,"reason":""})"), ""},
        FailingRead {"QueryWithoutBiMode", reading<ResolveShelvesQuery>(R"({"slots":[]})"), ""},
        FailingRead {"VerticalIsNoShelf",
            reading<ShelfSlot>(R"({"shelf":"vertical","column":"a","origin":"user","kind":"numeric"})"), ""},
        FailingRead {"KeysGrainWithoutKeys", reading<MarkGrain>(R"({"type":"keys"})"), ""},
        FailingRead {"CapitalisedGrain", reading<MarkGrain>(R"({"type":"Row"})"),
            "dataCorrupted at type: MarkGrain: invalid type \"Row\""},
        FailingRead {"BadNestedReason",
            reading<EncodingCapability>(R"({"type":"unsupported","reason":{"type":"tooMany"}})"),
            "dataCorrupted at reason.type: EncodingUnsupportedReason: invalid type \"tooMany\""},
        FailingRead {"BadCapabilityTag", reading<EncodingCapability>(R"({"type":"maybe"})"),
            "dataCorrupted at type: EncodingCapability: invalid type \"maybe\""},
        FailingRead {"BadCautionTag", reading<EncodingCaution>(R"({"type":"low","recommendedMaximum":2})"),
            "dataCorrupted at type: EncodingCaution: invalid type \"low\""},
        FailingRead {"PlanWithoutLegendRecommended", reading<EncodingPlan>(R"({"channel":"color","scale":"ordinalColor"})"), ""},
        FailingRead {"FillIsNoChannel",
            reading<EncodingCapabilities>(R"({"color":{"type":"requiresAggregation"},"fill":{"type":"requiresAggregation"}})"),
            ""},
        FailingRead {"FillWithoutColorBinding",
            reading<ResolvedEncodingBinding>(R"({"property":"fill","numberBinding":{"type":"constant","value":1}})"), ""},
        FailingRead {"CapitalisedProperty", reading<ResolvedEncodingBinding>(R"({"property":"Fill"})"),
            "dataCorrupted at property: ResolvedEncodingBinding: invalid property \"Fill\""},
        FailingRead {"OneElementRange", reading<EncodingBindingOptions>(R"({"markerSizeRange":[4]})"),
            "dataCorrupted at markerSizeRange: EncodingBindingOptions: markerSizeRange must be [min, max]"},
        FailingRead {"ReversedRange", reading<EncodingBindingOptions>(R"({"markerSizeRange":[6,2]})"),
            "dataCorrupted at markerSizeRange: EncodingBindingOptions: markerSizeRange must be [min, max]"},
        FailingRead {"ThreeElementRange", reading<EncodingBindingOptions>(R"({"opacityRange":[1,2,3]})"),
            "dataCorrupted at opacityRange: EncodingBindingOptions: opacityRange must be [min, max]"},
        FailingRead {"UnknownSeriesLayout", reading<ResolveChartSeriesIntent>(R"({"layout":"stacked-ish"})"), ""},
        FailingRead {"QueryWithoutSpec", reading<ResolveChartQuery>(R"({"options":{}})"), ""},
        FailingRead {"NumberTheme", reading<ResolveChartOptions>(R"({"theme":3})"), ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Checks that null and a missing key give an unset optional, and that an unset optional stays
// distinct from a set one that is empty or false.
TEST(QueryMessages, AbsentAndNullOptionalsReadAlikeAndRoundTrip)
{
    // The check asks whether the optional holds a value. A fanOut of 0 would count as present and
    // fail here.
    EXPECT_FALSE(decoded<AggregationAdvice>(R"({"shouldAggregate":false,"groupingColumns":[],"shelfAggregates":[],"reason":"r","fanOut":null})")
                     .fanOut);
    EXPECT_FALSE(decoded<ResolvedAggregate>(R"({"shelf":null,"column":"a","origin":"user","synthesized":false,"func":"count"})")
                     .shelf);
    // Null means no group columns were stated; the empty list below states that there are none.
    // The two compare unequal and must stay apart in writing too, so the first drops its key and
    // the second writes [].
    const auto absent = decoded<ResolveShelvesQuery>(R"({"slots":[],"explicitGroupColumns":null,"biMode":true})");
    const auto empty = decoded<ResolveShelvesQuery>(R"({"slots":[],"explicitGroupColumns":[],"biMode":true})");
    EXPECT_NE(absent, empty);
    EXPECT_EQ(encoded(empty), R"({"slots":[],"explicitGroupColumns":[],"biMode":true})");
    EXPECT_EQ(encoded(absent), R"({"slots":[],"biMode":true})");
    const ShelfSlot withoutInteger {ShelfKey::bottom, "a", ItemOrigin::user, {}, DataKind::numeric, {}, {}};
    ShelfSlot withFalse = withoutInteger;
    // An integer flag that is unknown is not the same as one known to be false. Code that tests
    // only the truth of the value would merge the two.
    withFalse.isInteger = false;
    EXPECT_NE(withoutInteger, withFalse);
    EXPECT_EQ(decoded<ShelfSlot>(R"({"shelf":"horizontalCenter","column":"a","origin":"system","kind":"temporal"})").shelf,
        ShelfKey::horizontalCenter);
    // Nothing in a layout is optional on writing: even a default one produces its five keys, with
    // empty lists and an empty reason.
    EXPECT_EQ(encoded(ResolvedLayout {}), R"({"grouping":[],"aggregates":[],"shouldAggregate":false,"diagnostics":[],"reason":""})");
}

TEST(QueryMessages, AdviceWithANonFiniteFanOutCannotBeWritten)
{
    // JSON has no NaN. Writing null in its place would read back as an absent fanOut, as shown in
    // the test above, so the writer throws and the loss can't pass unnoticed.
    EXPECT_THROW((void)encodeValue(AggregationAdvice {true, {}, {}, "", std::nan("")}), EncodingError);
    // The raw name is in camel case, and the key func fills the member called function.
    EXPECT_EQ(decoded<ShelfAggregate>(R"({"column":"a","func":"countDistinct"})").function,
        AdvisorAggregateFunction::countDistinct);
}

TEST(QueryMessages, EncodingCapabilitiesReadTheirTaggedCases)
{
    // An unknown member inside a case, here extra, is ignored. An unknown key of the map itself is
    // not, as the FillIsNoChannel row shows.
    const auto map = decoded<EncodingCapabilities>(
        R"({"color":{"type":"encoding","plan":{"channel":"color","scale":"ordinalColor","legendRecommended":true}},)"
        R"("size":{"type":"requiresAggregation","extra":1}})");
    // An assertion that stops the test, so that the lookup by at() below isn't tried on a map of
    // the wrong size.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<EncodingCapability::RequiresAggregation>(map.at(EncodingChannel::size).capability));
    EXPECT_TRUE(decoded<EncodingCapabilities>("{}").empty());

    // The limit 12 travels as maximum inside the reason, next to the reason's own type tag.
    // Reading the written text back must restore both levels.
    const EncodingCapability tooMany {EncodingCapability::Unsupported {EncodingUnsupportedReason::tooManyCategories(12)}};
    EXPECT_EQ(encoded(tooMany), R"({"type":"unsupported","reason":{"type":"tooManyCategories","maximum":12}})");
    EXPECT_EQ(decoded<EncodingCapability>(encoded(tooMany)), tooMany);

    // No layouts were given, and the key is still written with an empty list, so a reader can
    // count on finding it.
    const EncodingCapability series {EncodingCapability::RequiresSeries {}};
    EXPECT_EQ(encoded(series), R"({"type":"requiresSeries","availableLayouts":[]})");
    EXPECT_EQ(encoded(MarkGrain {MarkGrain::Row {}}), R"({"type":"row"})");
    // "undefined" is an ordinary name for a grain here, not a missing value. The null
    // categoryCount is what reads as unset.
    EXPECT_FALSE(decoded<EncodingCandidate>(
        R"({"columnName":"c","kind":"numeric","grain":"undefined","categoryCount":null})")
                     .categoryCount);
    // legendRecommended is required when a plan is read, so false has to be written out and can't
    // be dropped as a default.
    const auto plan = decoded<EncodingPlan>(R"({"channel":"size","scale":"linearNumber","legendRecommended":false})");
    EXPECT_EQ(encoded(plan), R"({"channel":"size","scale":"linearNumber","legendRecommended":false})");
}

TEST(QueryMessages, ResolvedBindingsKeyTheirPayloadByType)
{
    // The property decides which key is looked at. A colorBinding of 7 is no binding at all, but
    // it does no harm next to markerSize. The reverse case, fill with just a numberBinding, fails
    // in FailingReads.
    const auto size = decoded<ResolvedEncodingBinding>(
        R"({"property":"markerSize","numberBinding":{"type":"constant","value":4},"colorBinding":7})");
    EXPECT_TRUE(std::holds_alternative<ResolvedEncodingBinding::MarkerSize>(size.channel));
    const ResolvedEncodingBinding fill {ResolvedEncodingBinding::Fill {ColorBinding::constant(Color::srgb(1, 0, 0))}};
    const ResolvedEncodingBinding stroke {ResolvedEncodingBinding::Stroke {ColorBinding::constant(Color::srgb(1, 0, 0))}};
    // Both hold the same red, so the difference must come from the property. In JSON they share
    // the key colorBinding, which leaves the property key as the one thing that tells them apart.
    EXPECT_NE(fill, stroke);
    EXPECT_EQ(keysOf(encodeValue(stroke)), (Keys {"property", "colorBinding"}));
    EXPECT_EQ(decoded<ResolvedEncodingBinding>(encoded(fill)), fill);

    // Shows the three states side by side: a null palette is unset, an empty ramp is set but holds
    // nothing, and a range may have equal ends. Writing keeps the ramp and the marker range and
    // drops the two nulls.
    const auto options = decoded<EncodingBindingOptions>(
        R"({"categoricalPalette":null,"sequentialRamp":[],"markerSizeRange":[4,4],"opacityRange":null})");
    EXPECT_FALSE(options.categoricalPalette);
    // Stops the test if the ramp is unset, because dereferencing an empty optional on the next
    // line would be undefined.
    ASSERT_TRUE(options.sequentialRamp);
    EXPECT_TRUE(options.sequentialRamp->empty());
    EXPECT_EQ(options.markerSizeRange, (ClosedRange {4, 4}));
    EXPECT_EQ(encoded(options), R"({"sequentialRamp":[],"markerSizeRange":[4,4]})");
    const auto opaque = decoded<EncodingBindingOptions>(R"({"categoricalPalette":[{"r":1,"g":0,"b":0}]})");
    // A palette colour without an alpha is read as fully opaque.
    EXPECT_EQ(opaque.categoricalPalette->front().alpha, 1.0);
}

TEST(QueryMessages, ChartResolutionCarriesTheChartUnderSpec)
{
    const ResolveChartQuery bare {Chart {}, {}};
    const Json written = encodeValue(bare);
    // Options with nothing set are written as an empty object, not as null and not left out,
    // although the reader below also accepts a query without them.
    EXPECT_TRUE(written["options"].is_object() && written["options"].empty());
    EXPECT_EQ(written["spec"], encodeValue(Chart {}));
    EXPECT_EQ(decodeValue<ResolveChartQuery>(written), bare);
    // Works on a copy, so the written form stays whole. The missing key must read as the same
    // empty options.
    Json withoutOptions = written;
    withoutOptions.erase("options");
    EXPECT_EQ(decodeValue<ResolveChartQuery>(withoutOptions), bare);

    // Here an unset column is written as null, unlike the unset optionals in WrittenKeys, which
    // drop their key. Reading accepts the shorter form without the column too.
    EXPECT_EQ(encoded(ResolveChartSeriesIntent {{}, SeriesLayout::grouped}), R"({"column":null,"layout":"grouped"})");
    EXPECT_EQ(decoded<ResolveChartSeriesIntent>(R"({"layout":"grouped"})"), (ResolveChartSeriesIntent {{}, SeriesLayout::grouped}));
    const ResolveChartSeriesIntent stacked {"region", SeriesLayout::stacked};
    EXPECT_EQ(decoded<ResolveChartSeriesIntent>(encoded(stacked)), stacked);

    // The member is called chart but its key is spec. A result without a chart still writes the
    // key with null, and both null and a missing key read back as no chart.
    EXPECT_EQ(encoded(ResolveChartResult {}), R"({"spec":null})");
    EXPECT_FALSE(decoded<ResolveChartResult>("{}").chart);
    EXPECT_FALSE(decoded<ResolveChartResult>(R"({"spec":null})").chart);
}

} // namespace
} // namespace vorn::chart::testing
