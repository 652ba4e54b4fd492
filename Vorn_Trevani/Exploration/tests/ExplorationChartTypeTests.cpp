/*
 * Checks how an automatic chart type is resolved from the kinds of the x and y columns, and how
 * chart types turn into raw strings and back. A table of cases runs through one parameterized
 * test, which asks for the type and for the orientation in two separate calls with the same column
 * kinds. A second test walks the list of chart types and then probes the string parser with exact,
 * wrongly capitalised and empty input.
 */
#include "VornTrevani/Exploration/ExplorationChartType.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

using chart::DataKind;
using Type = ExplorationChartType;

struct ChartTypeCase {
    const char* name;
    Type type;
    ColumnKind x;
    ColumnKind y;
    Type expected;
    // Follows from the column kinds alone, as the requested type is not passed in. Numeric x with
    // categorical y gives true, the swapped pair gives false.
    bool transposed;
};

class ChartTypeLookups : public testing::TestWithParam<ChartTypeCase> {};

TEST_P(ChartTypeLookups, ChooseATypeAndAnOrientationFromTheColumnKinds)
{
    const ChartTypeCase& c = GetParam();
    EXPECT_EQ(automaticChartType(c.type, c.x, c.y), c.expected);
    EXPECT_EQ(isTransposedLayout(c.x, c.y), c.transposed);
}

// An absent column is an empty optional. A temporal y without x still resolves to a transposed
// line, while two absent columns fall back to an upright bar.
constexpr ColumnKind none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(Cases, ChartTypeLookups,
    testing::Values(ChartTypeCase {"numericNumeric", Type::automatic, DataKind::numeric, DataKind::numeric, Type::scatter, false},
        ChartTypeCase {"categoricalCategorical", Type::automatic, DataKind::categorical, DataKind::categorical, Type::cell, false},
        ChartTypeCase {"temporalX", Type::automatic, DataKind::temporal, DataKind::numeric, Type::line, false},
        ChartTypeCase {"temporalXAlone", Type::automatic, DataKind::temporal, none, Type::line, false},
        ChartTypeCase {"temporalYAlone", Type::automatic, none, DataKind::temporal, Type::line, true},
        ChartTypeCase {"horizontalBars", Type::automatic, DataKind::numeric, DataKind::categorical, Type::bar, true},
        ChartTypeCase {"verticalBars", Type::automatic, DataKind::categorical, DataKind::numeric, Type::bar, false},
        ChartTypeCase {"numericAgainstTime", Type::automatic, DataKind::numeric, DataKind::temporal, Type::line, true},
        ChartTypeCase {"empty", Type::automatic, none, none, Type::bar, false},
        ChartTypeCase {"explicitAreaStays", Type::area, DataKind::numeric, DataKind::numeric, Type::area, false},
        ChartTypeCase {"explicitBarStays", Type::bar, DataKind::temporal, DataKind::temporal, Type::bar, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ExplorationChartType, RawValuesReadBackExactly)
{
    for (const Type type : allExplorationChartTypes)
        EXPECT_EQ(explorationChartTypeFromRawValue(rawValue(type)), type);
    EXPECT_EQ(explorationChartTypeFromRawValue("scatter"), Type::scatter);
    // Matching is case-sensitive, and an unknown string gives no value instead of falling back to
    // automatic.
    EXPECT_EQ(explorationChartTypeFromRawValue("Bar"), std::nullopt);
    EXPECT_EQ(explorationChartTypeFromRawValue(""), std::nullopt);
    // Pins the order of the list too: a type added before automatic or after cell fails here.
    EXPECT_EQ(allExplorationChartTypes.front(), Type::automatic);
    EXPECT_EQ(allExplorationChartTypes.back(), Type::cell);
}

} // namespace
} // namespace vorn
