// What a shelf's pill offers: the aggregations by the column's type, the
// tags of the popups' items, the series layouts by the first mark's kind and
// the columns a series takes; and the type badges every column shows.

#include "VornTrevani/Controls/SystemColors.h"
#include "VornTrevani/Controls/ColumnTypeSymbol.h"
#include "VornTrevani/Exploration/ShelfZoneChoices.h"

#include <gtest/gtest.h>

using namespace vorn;
using chart::MarkKind;
using chart::SeriesLayout;

// The short list is compared whole, as a vector, so its order counts as well as its members; the
// full list is checked by its size and its two ends.
TEST(ShelfZoneChoices, ANumberTakesEveryAggregationAnythingElseTheSevenThatCount)
{
    const auto numeric = allowedAggregations(CastableType(CastableTypeId::Decimal));
    // An assertion that stops the test, because front() and back() on an empty vector are
    // undefined. Fifteen entries also match the tags 0 to 14 used in the next test.
    ASSERT_EQ(numeric.size(), 15u);
    EXPECT_EQ(numeric.front(), AggregationType::Average);
    EXPECT_EQ(numeric.back(), AggregationType::LastValue);
    const std::vector<AggregationType> counting {AggregationType::Count, AggregationType::CountDistinct,
        AggregationType::Max, AggregationType::Min, AggregationType::Mode, AggregationType::FirstValue,
        AggregationType::LastValue};
    // The empty optional is a column whose type is not known: it gets the same seven as text,
    // dates and booleans, not the full list.
    for (const auto& type : {std::optional<CastableType>(CastableType(CastableTypeId::String)),
             std::optional<CastableType>(CastableType(CastableTypeId::Date)),
             std::optional<CastableType>(CastableType(CastableTypeId::Bool)), std::optional<CastableType>()}) {
        // The type is asked for its name only when there is one; dereferencing the empty optional
        // would be undefined.
        SCOPED_TRACE(type ? type->stringTypeRepresentation() : std::string("unknown"));
        EXPECT_EQ(allowedAggregations(type), counting);
    }
}

TEST(ShelfZoneChoices, TagsAreCasePositionsAndRawValues)
{
    EXPECT_EQ(aggregationTag(AggregationType::Average), 0);
    EXPECT_EQ(aggregationTag(AggregationType::Sum), 2);
    EXPECT_EQ(aggregationTag(AggregationType::LastValue), 14);
    EXPECT_EQ(aggregationForTag(0), AggregationType::Average) << "position 0 is an aggregation, not Raw";
    EXPECT_EQ(aggregationForTag(8), AggregationType::Count);
    // Both sides of the range 0 to 14 must give no aggregation: 15 is the first tag past
    // LastValue, and rawChoiceTag must not fall on a real position.
    for (int outside : {rawChoiceTag, 15, 99})
        EXPECT_EQ(aggregationForTag(outside), std::nullopt) << outside;
    // Unlike aggregationForTag, this returns a plain value, so none answers both for Raw and for a
    // tag past the end: second is 7, so 8 already gives none.
    EXPECT_EQ(granularityForTag(rawChoiceTag), DateGroupGranularity::none);
    EXPECT_EQ(granularityForTag(2), DateGroupGranularity::month);
    EXPECT_EQ(granularityForTag(7), DateGroupGranularity::second);
    EXPECT_EQ(granularityForTag(8), DateGroupGranularity::none);
}

TEST(ShelfZoneChoices, SeriesLayoutsFollowTheFirstMark)
{
    EXPECT_EQ(seriesLayoutOptions(MarkKind::bar),
        (std::vector<SeriesLayoutOption> {{"Grouped", SeriesLayout::grouped}, {"Stacked", SeriesLayout::stacked}}));
    // The first choice differs by mark: areas store split under "Overlaid", where bars store
    // grouped under "Grouped".
    EXPECT_EQ(seriesLayoutOptions(MarkKind::area),
        (std::vector<SeriesLayoutOption> {{"Overlaid", SeriesLayout::split}, {"Stacked", SeriesLayout::stacked}}));
    for (const auto kind : {std::optional<MarkKind>(MarkKind::line), std::optional<MarkKind>(MarkKind::point),
             std::optional<MarkKind>()})
        EXPECT_TRUE(seriesLayoutOptions(kind).empty());

    struct Case {
        std::optional<MarkKind> kind;
        SeriesLayout stored;
        SeriesLayout shown;
    };
    // A stored layout that the mark offers is shown unchanged; one it does not offer gives way to
    // the mark's first option, so split on a bar shows as grouped and grouped on an area as split.
    // A line offers no options, so its stored value passes through.
    for (const Case& c : {Case {MarkKind::bar, SeriesLayout::split, SeriesLayout::grouped},
             Case {MarkKind::bar, SeriesLayout::stacked, SeriesLayout::stacked},
             Case {MarkKind::area, SeriesLayout::grouped, SeriesLayout::split},
             Case {MarkKind::area, SeriesLayout::stacked, SeriesLayout::stacked},
             Case {MarkKind::line, SeriesLayout::grouped, SeriesLayout::grouped}})
        EXPECT_EQ(shownSeriesLayout(c.kind, c.stored), c.shown);
}

TEST(ShelfZoneChoices, OnlyAColumnThatIsNoNumberOrTimeSplitsSeries)
{
    EXPECT_TRUE(isSeriesEligible(CastableType(CastableTypeId::String)));
    EXPECT_TRUE(isSeriesEligible(CastableType(CastableTypeId::Bool)));
    EXPECT_TRUE(isSeriesEligible(std::nullopt)) << "an unknown type may split";
    // Date is refused here together with the numbers, although for aggregations it sides with
    // text. The two rules therefore cannot share one numeric check.
    for (const CastableTypeId id : {CastableTypeId::Integer, CastableTypeId::Double, CastableTypeId::Decimal,
             CastableTypeId::Date, CastableTypeId::TimestampTZ, CastableTypeId::Time})
        EXPECT_FALSE(isSeriesEligible(CastableType(id))) << static_cast<int>(id);
}

TEST(ColumnTypeSymbol, EveryTypeIdHasItsBadge)
{
    // Walking the whole id list means an id added to it is tested too: if no branch names or
    // classifies it, the last one expects the list.bullet badge.
    for (const CastableTypeId id : allCastableTypeIds) {
        const ColumnTypeSymbol badge = explorationColumnTypeSymbol(id);
        SCOPED_TRACE(static_cast<int>(id));
        const CastableType type(id);
        // The order of the branches matters. Float, Double and Decimal are picked out before
        // isNumeric(), which leaves textformat.123 to the other numeric ids, and Time and TimeTZ
        // come before isDate(), so they expect the timer whatever isDate() says of them.
        if (id == CastableTypeId::Invalid)
            EXPECT_EQ(badge, (ColumnTypeSymbol {"questionmark.circle", systemColors::gray}));
        else if (id == CastableTypeId::Bool)
            EXPECT_EQ(badge, (ColumnTypeSymbol {"checkmark.circle", systemColors::purple}));
        else if (id == CastableTypeId::Float || id == CastableTypeId::Double || id == CastableTypeId::Decimal)
            EXPECT_EQ(badge, (ColumnTypeSymbol {"number", systemColors::indigo}));
        else if (type.isNumeric())
            EXPECT_EQ(badge, (ColumnTypeSymbol {"textformat.123", systemColors::indigo}));
        else if (id == CastableTypeId::String)
            EXPECT_EQ(badge, (ColumnTypeSymbol {"textformat", systemColors::cyan}));
        else if (id == CastableTypeId::Time || id == CastableTypeId::TimeTZ)
            EXPECT_EQ(badge, (ColumnTypeSymbol {"timer", systemColors::teal}));
        else if (type.isDate())
            EXPECT_EQ(badge, (ColumnTypeSymbol {"calendar", systemColors::teal}));
        else
            EXPECT_EQ(badge, (ColumnTypeSymbol {"list.bullet", systemColors::indigo}));
    }
}
