/*
 * Converts chart types to and from their text form and derives a type and an orientation from the
 * kinds of the x and y columns.
 */
#include "VornTrevani/Exploration/ExplorationChartType.h"

namespace vorn {

std::string_view rawValue(ExplorationChartType type)
{
    switch (type) {
    case ExplorationChartType::automatic: return "automatic";
    case ExplorationChartType::bar: return "bar";
    case ExplorationChartType::line: return "line";
    case ExplorationChartType::area: return "area";
    case ExplorationChartType::scatter: return "scatter";
    case ExplorationChartType::cell: return "cell";
    }
    return {};
}

// Searches through rawValue, so both directions share one table. The match is exact: "Bar" gives
// nullopt.
std::optional<ExplorationChartType> explorationChartTypeFromRawValue(std::string_view text)
{
    for (const ExplorationChartType type : allExplorationChartTypes) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}

// An explicit type is returned as it is. For automatic, a temporal column on either axis wins, so
// date with category is a line; numeric with categorical falls through to bar.
ExplorationChartType automaticChartType(ExplorationChartType type, ColumnKind x, ColumnKind y)
{
    using chart::DataKind;
    if (type != ExplorationChartType::automatic)
        return type;
    if (x == DataKind::temporal || y == DataKind::temporal)
        return ExplorationChartType::line;
    if (x == DataKind::numeric && y == DataKind::numeric)
        return ExplorationChartType::scatter;
    if (x == DataKind::categorical && y == DataKind::categorical)
        return ExplorationChartType::cell;
    return ExplorationChartType::bar;
}

// The x column is asked first, so equal kinds aren't transposed. Numeric x against categorical y
// gives true, as does any x that isn't temporal against temporal y.
bool isTransposedLayout(ColumnKind x, ColumnKind y)
{
    using chart::DataKind;
    if (x == DataKind::temporal)
        return false;
    if (y == DataKind::temporal)
        return true;
    if (x == DataKind::categorical)
        return false;
    return y == DataKind::categorical;
}

} // namespace vorn
