/*
 * Checks the Chart model itself: which root keys its reader needs, what its writer puts out, and
 * how drawing order, referenced fields, equality and animation durations behave. Most reads go
 * through decoded<Chart>, which decodes without the migration, so the version in the text plays no
 * part in them. Failed reads and writes are checked by coding path, which has to lead to the exact
 * item and key.
 */
#include "ChartSpec/Chart/Chart.h"

#include "Chart/SampleCharts.h"
#include "ChartSpecTestSupport.h"

#include <cmath>

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

TEST(Chart, AnObjectWithOnlyItemsReadsAsAnEmptyChart)
{
    const Chart chart = decoded<Chart>(R"({"items":[]})");
    EXPECT_EQ(chart, Chart {});
    EXPECT_EQ(chart.data, DataTable::empty());
    // The writer leaves no root key out: defaults are written in full, and missing values such as
    // the background appear as null.
    EXPECT_EQ(chart.jsonString(),
        R"({"version":2,"coordinateSystem":"cartesian","margin":{"top":0,"right":0,"bottom":0,"left":0},"background":null,"data":{"columns":[]},"animation":null,"items":[],"interactions":[]})");
}

struct RootCase {
    const char* json;
    bool reads;
};

class ChartRootKeys : public ::testing::TestWithParam<RootCase> { };

TEST_P(ChartRootKeys, ItemsAreRequiredAndInteractionsMustBeAnArrayWhenPresent)
{
    if (GetParam().reads)
        EXPECT_NO_THROW((void)decoded<Chart>(GetParam().json)) << GetParam().json;
    else
        EXPECT_THROW((void)decoded<Chart>(GetParam().json), DecodingError) << GetParam().json;
}

// Null counts as absent for margin, background, data, animation and coordinateSystem, but not for
// items or interactions. An object that is present must be complete, so a margin with only "top"
// fails, as does an animation without "easing". A duration of 1.5 is refused because it is not a
// whole number.
INSTANTIATE_TEST_SUITE_P(Documents, ChartRootKeys,
    ::testing::Values(RootCase {R"({})", false}, RootCase {R"({"items":null})", false}, RootCase {R"({"items":{}})", false},
        RootCase {R"({"items":[],"interactions":null})", false}, RootCase {R"({"items":[],"interactions":{}})", false},
        RootCase {R"({"items":[],"version":"seven","margin":null,"background":null,"data":null,"animation":null,"coordinateSystem":null})", true},
        RootCase {R"({"items":[],"coordinateSystem":"polar"})", false},
        RootCase {R"({"items":[],"animation":{"durationMs":10}})", false},
        RootCase {R"({"items":[],"animation":{"durationMs":10,"easing":"bounce"}})", false},
        RootCase {R"({"items":[],"animation":{"durationMs":1.5,"easing":"linear"}})", false},
        RootCase {R"({"items":[],"margin":{"top":1}})", false}));

TEST(Chart, OneBadItemFailsTheWholeChartAtItsPath)
{
    // Only the middle item is wrong. The valid ones around it show that a bad item is not skipped
    // and that the path counts from zero, giving items[1].
    const DecodingError error = decodingErrorOf<Chart>(
        R"({"items":[{"type":"rule","id":"a","position":{"type":"absolute","x":0,"y":0}},{"type":"wedge","id":"b"},{"type":"rule","id":"c","position":{"type":"absolute","x":0,"y":0}}]})");
    EXPECT_EQ(describe(error), R"(dataCorrupted at items[1].type: Unknown ChartItem type "wedge")");
    EXPECT_EQ(describe(decodingErrorOf<Chart>(R"({"items":[],"interactions":[{"type":"hover","id":"h"}]})")),
        R"(dataCorrupted at interactions[0].type: Unknown interaction type "hover")");
}

TEST(Chart, DrawingOrderIsAStableSortByZIndex)
{
    Chart chart;
    RuleMark first("first", std::nullopt, std::nullopt);
    first.zIndex = 5;
    RuleMark second("second", std::nullopt, std::nullopt);
    second.zIndex = 1;
    RuleMark third("third", std::nullopt, std::nullopt);
    third.zIndex = 1;
    // With z-indexes 5, 1 and 1, second and third tie and must keep their stored order ahead of
    // first.
    chart.items = {first, second, third};
    std::vector<std::string> order;
    for (const ChartItem* item : chart.sortedItems())
        order.push_back(item->id());
    EXPECT_EQ(order, (std::vector<std::string> {"second", "third", "first"}));
    // Sorting is for drawing only; the written document keeps the stored order.
    const Json written = encodeValue(chart);
    EXPECT_EQ(written["items"][0]["id"], "first");
}

TEST(Chart, ReferencedFieldsAreDistinctInOrderOfFirstUse)
{
    Chart chart;
    BarMark bar("bar", ChannelBinding::field("b"));
    // Field a is set last but is expected first, because the collection visits x before the
    // binding given to the constructor. The second use of b, in the point mark, adds nothing.
    bar.x = ChannelBinding::field("a");
    chart.items.emplace_back(bar);
    chart.items.emplace_back(PointMark("point", ChannelBinding::field("b"), ChannelBinding::field("c")));
    EXPECT_EQ(chart.referencedFields(), (std::vector<std::string> {"a", "b", "c"}));

    // A constant binding names no field, so the fields come from the two series alone. The item
    // reports s twice; removing duplicates happens in the chart.
    BarMark series("s", ChannelBinding::value(1.0));
    series.series = {SeriesEncoding {"s", SeriesLayout::stacked, std::nullopt, 0.1}, SeriesEncoding {"s", SeriesLayout::grouped, std::nullopt, 0.1}};
    EXPECT_EQ(ChartItem(series).referencedFields(), (std::vector<std::string> {"s", "s"}));
    EXPECT_EQ(Chart {.items = {series}}.referencedFields(), (std::vector<std::string> {"s"}));
}

TEST(Chart, EqualityCoversItemsInteractionsAndTheirKinds)
{
    const Chart chart = completeChart();
    EXPECT_EQ(chart, Chart(chart));
    Chart withoutSelect = chart;
    withoutSelect.interactions.pop_back();
    EXPECT_NE(chart, withoutSelect);
    Chart otherBackground = chart;
    otherBackground.background = std::nullopt;
    EXPECT_NE(chart, otherBackground);

    // Both marks have the id "m", so the difference must come from their kinds.
    Chart bar {.items = {BarMark("m", ChannelBinding::field("y"))}};
    Chart line {.items = {LineMark("m", ChannelBinding::field("x"), ChannelBinding::field("y"))}};
    EXPECT_NE(bar, line);
    const ChartInteraction range = RangeInteraction {"i"};
    const ChartInteraction rect = RectSelectInteraction {"i"};
    EXPECT_NE(range, rect);
}

TEST(Chart, AnimationConstructorsRoundHalvesAwayFromZeroAndClampNegatives)
{
    using Easing = ChartAnimation::Easing;
    // 0.0025 seconds is 2.5 ms, which becomes 3; rounding halves to even would give 2.
    EXPECT_EQ(ChartAnimation::seconds(0.0025, Easing::linear).durationMs, 3);
    EXPECT_EQ(ChartAnimation::seconds(-1, Easing::linear).durationMs, 0);
    EXPECT_EQ(ChartAnimation::seconds(1.5, Easing::easeIn).durationMs, 1500);
    EXPECT_EQ(ChartAnimation::milliseconds(-5, Easing::linear).durationMs, 0);
    // The reader keeps a negative duration as stored; only the constructors clamp it to 0.
    EXPECT_EQ(decoded<ChartAnimation>(R"({"durationMs":-5,"easing":"easeOut"})").durationMs, -5);
    const Chart animated = Chart {}.withAnimation(ChartAnimation::milliseconds(100, Easing::easeOut));
    EXPECT_EQ(animated.animation, ChartAnimation::milliseconds(100, Easing::easeOut));
    // withAnimation returns a changed chart and leaves the one it is called on alone, so it also
    // works on a const chart.
    EXPECT_EQ(animated.withAnimation(std::nullopt), Chart {});
}

TEST(ChartAnimationDeathTest, ADurationThatDoesNotFitStopsTheProgram)
{
    EXPECT_DEATH((void)ChartAnimation::seconds(INFINITY, ChartAnimation::Easing::linear), "precondition failed");
    // 1e300 is finite, but its count of milliseconds fits no integer type, so it stops the program
    // just as infinity does.
    EXPECT_DEATH((void)ChartAnimation::seconds(1e300, ChartAnimation::Easing::linear), "precondition failed");
}

TEST(Chart, WritingFailsForANumberThatIsNotFinite)
{
    Chart chart;
    RuleMark rule("r", std::nullopt, std::nullopt);
    // JSON has no way to write NaN, so the writer throws and names the field that holds it.
    rule.strokeWidth = NAN;
    chart.items.emplace_back(rule);
    try {
        (void)chart.jsonString();
        ADD_FAILURE() << "written";
    } catch (const vorn::EncodingError& error) {
        EXPECT_EQ(describeCodingPath(error.codingPath()), "items[0].strokeWidth");
    }
}

TEST(Chart, TextThatIsNotUtf8WritesAnEmptyObject)
{
    Chart chart;
    // The byte 0xff cannot occur in UTF-8. Unlike NaN, such text does not throw: the whole
    // document is written as "{}".
    chart.items.emplace_back(RuleMark("\xff", std::nullopt, std::nullopt));
    EXPECT_EQ(chart.jsonString(), "{}");
}

TEST(Chart, TheVersionIsNotReadByThePlainReader)
{
    // Version 7 is ignored here, whereas Chart::fromMigratingJson refuses it.
    EXPECT_EQ(decoded<Chart>(R"({"version":7,"items":[]})"), Chart {});
    EXPECT_EQ(decoded<Chart>(R"({"version":true,"items":[]})"), Chart {});
}

} // namespace
