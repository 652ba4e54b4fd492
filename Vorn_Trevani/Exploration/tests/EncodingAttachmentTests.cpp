// Attaching a column to a mark's encoding channel: the question put to the
// chart page (kind, grain, categories), the channels offered from its answer
// and their order, the chart with a binding in its mark or a channel cleared,
// and the attributes listed for the pills.

#include "ExplorationMarkTestSupport.h"
#include "VornTrevani/Exploration/EncodingAttachment.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::test;

namespace {

// The animation is set so that a later test can see an encoding edit take it away.
Chart chartOf(std::vector<ChartItem> items)
{
    Chart chart;
    chart.items = std::move(items);
    chart.animation = ChartAnimation {};
    return chart;
}

CastableType typeOf(CastableTypeId id) { return CastableType(id); }

// region: 12 values, a: 4, b: 30, solo: 1; price numeric; day a date.
std::optional<CastableType> sourceType(const std::string& column)
{
    if (column == "price" || column == "a" || column == "b")
        return typeOf(CastableTypeId::Double);
    if (column == "day")
        return typeOf(CastableTypeId::Date);
    if (column == "region" || column == "solo")
        return typeOf(CastableTypeId::String);
    return std::nullopt;
}

// Columns outside the map, such as price and day, have no count, which is a different answer from
// a count of zero.
std::optional<int64_t> distinctCounts(const std::string& column)
{
    const std::map<std::string, int64_t> counts {{"region", 12}, {"a", 4}, {"b", 30}, {"solo", 1}};
    const auto found = counts.find(column);
    return found == counts.end() ? std::nullopt : std::optional<int64_t>(found->second);
}

// The scale is ordinalColor whatever the channel. That does not matter here, as the tests look at
// which channels are offered, in what order, and whether the plan is handed on unchanged.
EncodingCapability encoding(EncodingChannel channel)
{
    return {EncodingCapability::Encoding {{channel, EncodingScale::ordinalColor, true, std::nullopt}}};
}

EncodingCapability unsupported()
{
    return {EncodingCapability::Unsupported {{EncodingUnsupportedReason::Case::kindUnsupported, 0}}};
}

} // namespace

TEST(EncodingAttachment, TheQuestionDescribesTheColumnOnItsMark)
{
    struct Case {
        const char* name;
        const char* markId;
        const char* column;
        // May be null, as in the noCountsNumeric case, when no distinct counts can be had at all.
        DistinctCountOf counts;
        DataKind kind;
        EncodingGrain grain;
        std::optional<int64_t> categories;
    };
    // The grain says whether one mark can stand for several values of the column. On a bar the
    // count is held against that of its key: 12 regions over 4 bars means many, while a, with 4,
    // means one. A line spans its rows, so it is many unless the column has a single value, as
    // solo has. Points and cells take one. The category count is passed on for categorical columns
    // alone: a has a count of 4, but being numeric it reports none.
    const Case cases[] = {
        // A bar's x has 4 values, the column 12: several per bar.
        {"categoricalOnBar", "bar", "region", distinctCounts, DataKind::categorical, EncodingGrain::manyValuesPerMark, 12},
        {"categoricalOnPoint", "point", "region", distinctCounts, DataKind::categorical, EncodingGrain::oneValuePerMark, 12},
        {"singleValueOnLine", "line", "solo", distinctCounts, DataKind::categorical, EncodingGrain::oneValuePerMark, 1},
        {"manyValuesOnLine", "line", "region", distinctCounts, DataKind::categorical, EncodingGrain::manyValuesPerMark, 12},
        // A bar keyed by a column with more values than the attached one.
        {"fewerThanTheBarsKey", "bar", "a", distinctCounts, DataKind::numeric, EncodingGrain::oneValuePerMark, std::nullopt},
        {"cellHasTwoKeys", "cell", "region", distinctCounts, DataKind::categorical, EncodingGrain::oneValuePerMark, 12},
        // A dynamic frame has no counts: one value, no categories.
        {"noCountsNumeric", "bar", "price", nullptr, DataKind::numeric, EncodingGrain::oneValuePerMark, std::nullopt},
        {"temporal", "point", "day", distinctCounts, DataKind::temporal, EncodingGrain::oneValuePerMark, std::nullopt},
    };
    const Chart chart = chartOf(everyMark());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto question = encodingCapabilityQuery(chart, c.markId, c.column, sourceType, c.counts);
        // The checks below dereference the question, so the test must stop here if there is none.
        ASSERT_TRUE(question);
        EXPECT_EQ(question->candidate.columnName, c.column);
        EXPECT_EQ(question->candidate.kind, c.kind);
        EXPECT_EQ(question->candidate.grain, c.grain);
        EXPECT_EQ(question->candidate.categoryCount, c.categories);
        // The candidate is held twice, beside the query and inside it, and the two must agree.
        EXPECT_EQ(question->query.candidate, question->candidate);
        // The query is about the candidate, so its own column fields stay empty.
        EXPECT_FALSE(question->query.columnName);
        EXPECT_FALSE(question->query.columns);
    }
    EXPECT_EQ(encodingCapabilityQuery(chart, "point", "region", sourceType, distinctCounts)->query.markKind,
        MarkKind::point);
    // Over aggregated rows a bar is one group's row: one value of the column.
    EXPECT_EQ(encodingCapabilityQuery(chart, "bar", "region", sourceType, distinctCounts, true)->candidate.grain,
        EncodingGrain::oneValuePerMark);
    // Aggregation changes the answer for a bar but not for a line, which still runs through
    // several groups.
    EXPECT_EQ(encodingCapabilityQuery(chart, "line", "region", sourceType, distinctCounts, true)->candidate.grain,
        EncodingGrain::manyValuesPerMark) << "a line still spans its series";
    // The source type lookup gives nothing for this column, and without a type no question can be
    // put.
    EXPECT_FALSE(encodingCapabilityQuery(chart, "bar", "unknown", sourceType, distinctCounts)) << "not in the source";
    EXPECT_FALSE(encodingCapabilityQuery(chart, "nothing", "region", sourceType, distinctCounts)) << "no such mark";
    // A copy, so the shared chart keeps its items. The axis goes to the front to show that the
    // search for the first encodable mark passes over it and still finds the bar.
    Chart withAxis = chart;
    withAxis.items.insert(withAxis.items.begin(), AxisItem("x-axis", AxisEdge::bottom, ScaleType::band));
    EXPECT_FALSE(encodingCapabilityQuery(withAxis, "x-axis", "region", sourceType, distinctCounts)) << "no data mark";
    EXPECT_EQ(firstEncodableMark(withAxis), (EncodingDropTarget {"bar", MarkKind::bar}));
    EXPECT_FALSE(firstEncodableMark(chartOf({AxisItem("x-axis", AxisEdge::bottom, ScaleType::band)})));
}

TEST(EncodingAttachment, ChannelsAreOfferedColourFirstAndShapeLast)
{
    struct Case {
        const char* name;
        EncodingCapabilities answer;
        std::vector<EncodingChannel> offered;
    };
    using C = EncodingChannel;
    // The answers are listed out of order on purpose of the check: size before colour must come
    // back as colour, size, and the four channels as colour, size, label, shape. Channels that are
    // unsupported, or that first need a series or an aggregation, are left out rather than offered
    // as disabled.
    const Case cases[] = {
        {"sizeAndColour", {{C::size, encoding(C::size)}, {C::color, encoding(C::color)}}, {C::color, C::size}},
        {"withShapeAndLabel",
            {{C::shape, encoding(C::shape)}, {C::label, encoding(C::label)}, {C::size, encoding(C::size)},
                {C::color, encoding(C::color)}},
            {C::color, C::size, C::label, C::shape}},
        {"onlyOpacity", {{C::opacity, encoding(C::opacity)}, {C::color, unsupported()}}, {C::opacity}},
        {"nothingUsable",
            {{C::color, {EncodingCapability::RequiresSeries {{}}}}, {C::size, {EncodingCapability::RequiresAggregation {}}}},
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EncodingChannel> offered;
        for (const EncodingChannelOption& option : encodingOptions(c.answer)) {
            offered.push_back(option.channel);
            EXPECT_EQ(option.plan, encodingPlan(c.answer, option.channel));
            EXPECT_FALSE(option.disabledReason);
        }
        // Compares the whole list, so a wrong order, a missing channel and an extra one all fail.
        EXPECT_EQ(offered, c.offered);
    }
    EXPECT_EQ(displayName(EncodingChannel::opacity), QStringLiteral("Opacity"));
}

TEST(EncodingAttachment, ABindingGoesIntoItsMarkInTheThemesColoursAndComesOutAgain)
{
    ChartTheme theme = defaultTheme();
    // Three colours against the two greys of the page's scale below, so the test can tell a
    // replaced range from one cut to the old length.
    theme.palette.categorical = {Color::srgb(1, 0, 0), Color::srgb(0, 1, 0), Color::srgb(0, 0, 1)};
    theme.palette.shapes = {PointShape::square, PointShape::diamond};
    const ColorScaleSpec pageScale(ColorScaleKind::ordinal, {Color::srgb(0.5, 0.5, 0.5), Color::srgb(0.2, 0.2, 0.2)});
    const auto themed = bindingApplyingTheme(
        {ResolvedEncodingBinding::Fill {ColorBinding::field("region", pageScale)}}, theme);
    const auto& fill = std::get<ResolvedEncodingBinding::Fill>(themed.channel).binding;
    // The range becomes the theme's full palette, and the field stays bound.
    EXPECT_EQ(std::get<ColorBinding::Field>(fill.binding).scale.range, theme.palette.categorical);

    const auto shapes = bindingApplyingTheme(
        {ResolvedEncodingBinding::Shape {ShapeBinding::field("region", {"a", "b", "c"}, {PointShape::circle})}}, theme);
    // Shapes are dealt one per category and start over when the theme runs out: a square, b
    // diamond, c square again. The circle the page chose is gone.
    EXPECT_EQ(std::get<ShapeBinding::Field>(std::get<ResolvedEncodingBinding::Shape>(shapes.channel).binding.binding).range,
        (std::vector<PointShape> {PointShape::square, PointShape::diamond, PointShape::square}));

    Chart chart = chartOf(everyMark());
    chart.items.push_back(AxisItem("x-axis", AxisEdge::bottom, ScaleType::band));
    // The edit returns a new chart and leaves its input alone, which is what lets the loop below
    // compare the two item by item.
    const Chart encoded = chartApplyingEncoding(chart, "bar", themed);
    EXPECT_FALSE(encoded.animation) << "an encoding edit is not animated";
    EXPECT_EQ(*as<BarMark>(encoded.items[0]).fill.fieldName(), "region");
    // Starts at 1 because item 0 is the bar that was changed.
    for (size_t i = 1; i < chart.items.size(); ++i)
        EXPECT_EQ(encoded.items[i], chart.items[i]) << "only the mark of that id changes";

    ExplorationAggregateState aggregate;
    EXPECT_EQ(encodingAttributes(encoded, aggregate),
        (std::vector<ExplorationEncodingAttribute> {{"bar", EncodingChannel::color, "region"}}));
    // The same fill on region now counts as the colour of the series, so it must drop out of the
    // list although the chart has not changed.
    aggregate.seriesColumn = "region";
    EXPECT_TRUE(encodingAttributes(encoded, aggregate).empty()) << "the series colour is no attribute";

    // Clearing does not bring back the fill the bar had before the edit; it sets the theme's
    // default mark colour as a constant.
    const Chart cleared = chartClearingEncoding(encoded, "bar", EncodingChannel::color, theme);
    EXPECT_EQ(as<BarMark>(cleared.items[0]).fill, ColorBinding::constant(theme.palette.defaultMark));
    EXPECT_TRUE(encodingAttributes(cleared, {}).empty());
    EXPECT_EQ(chartClearingEncoding(encoded, "missing", EncodingChannel::color, theme).items, encoded.items)
        << "a mark that went leaves every item as it was";
}

// Each category keeps its colour however the rows come in later (BI mode off,
// filtered, sorted): the ordinal scale names the categories it was dealt to.
TEST(EncodingAttachment, AnOrdinalColourKeepsTheCategoriesItWasDealtTo)
{
    // Two colours for three categories: the domain must name all three even though the colours are
    // fewer.
    const std::vector<Color> colours {Color::srgb(1, 0, 0), Color::srgb(0, 0, 1)};
    const std::vector<std::string> categories {"west", "east", "north"};
    // In the order the categories were given, not sorted, since a category's place in the domain
    // decides its colour.
    const std::vector<LiteralValue> dealt {LiteralValue::string("west"), LiteralValue::string("east"),
        LiteralValue::string("north")};
    const std::vector<LiteralValue> own {LiteralValue::string("south")};
    const auto fill = [&](ColorScaleKind kind, std::optional<std::vector<LiteralValue>> domain) {
        return ResolvedEncodingBinding {ResolvedEncodingBinding::Fill {
            ColorBinding::field("region", ColorScaleSpec(kind, colours, std::move(domain)))}};
    };
    // Reads the domain from a fill or a stroke bound to a field. Any other binding would make
    // std::get throw, which is why the constant and the marker size are checked apart from the
    // table.
    const auto domainOf = [](const ResolvedEncodingBinding& binding) {
        const ColorBinding& colour = std::holds_alternative<ResolvedEncodingBinding::Fill>(binding.channel)
            ? std::get<ResolvedEncodingBinding::Fill>(binding.channel).binding
            : std::get<ResolvedEncodingBinding::Stroke>(binding.channel).binding;
        return std::get<ColorBinding::Field>(colour.binding).scale.domain;
    };
    struct Case {
        const char* name;
        ResolvedEncodingBinding binding;
        std::vector<std::string> categories;
        std::optional<std::vector<LiteralValue>> domain;
    };
    // Only an ordinal scale without a domain receives one. A domain already there is kept even
    // though south is not among the categories, a sequential scale is left as it is, and an empty
    // category list leaves the domain unset instead of making it an empty list.
    const Case cases[] = {
        {"fill", fill(ColorScaleKind::ordinal, std::nullopt), categories, dealt},
        {"stroke",
            {ResolvedEncodingBinding::Stroke {
                ColorBinding::field("region", ColorScaleSpec(ColorScaleKind::ordinal, colours))}},
            categories, dealt},
        {"ownDomainKept", fill(ColorScaleKind::ordinal, own), categories, own},
        {"continuousLeft", fill(ColorScaleKind::sequential, std::nullopt), categories, std::nullopt},
        {"noCategories", fill(ColorScaleKind::ordinal, std::nullopt), {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(domainOf(bindingWithCategoryDomain(c.binding, c.categories)), c.domain) << c.name;

    const ResolvedEncodingBinding constant {ResolvedEncodingBinding::Fill {ColorBinding::constant(colours[0])}};
    // With no field there is no scale to hold a domain, so the binding comes back equal to what
    // went in.
    EXPECT_EQ(bindingWithCategoryDomain(constant, categories), constant);
    const ResolvedEncodingBinding size {ResolvedEncodingBinding::MarkerSize {NumberBinding::constant(4)}};
    EXPECT_EQ(bindingWithCategoryDomain(size, categories), size);
}

TEST(EncodingAttachment, AttributesFollowItemAndChannelOrderWithDuplicates)
{
    // The x and y fields are set as well, yet a and b do not appear in the expected list:
    // positions are not encoding attributes.
    BarMark bar("bar", field("b"));
    bar.x = field("a");
    bar.fill = ColorBinding::field("Region", ColorScaleSpec(ColorScaleKind::ordinal, {Color::srgb(1, 0, 0), Color::srgb(0, 0, 1)}));
    bar.label = markLabelWithText(std::nullopt, TextBinding::field("Sales"));
    BarMark second("bar-2", field("b"));
    second.x = field("a");
    second.fill = bar.fill;
    // Items come first and channels second, so both entries of bar precede bar-2. Region is listed
    // once per mark, because each entry belongs to its mark and merging them would lose the
    // second.
    EXPECT_EQ(encodingAttributes(chartOf({bar, second}), {}),
        (std::vector<ExplorationEncodingAttribute> {{"bar", EncodingChannel::color, "Region"},
            {"bar", EncodingChannel::label, "Sales"}, {"bar-2", EncodingChannel::color, "Region"}}));
}
