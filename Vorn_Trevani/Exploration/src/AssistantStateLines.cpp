/*
 * Describes a chart's shelves, grouping, series and filters as plain text lines.
 * assistantStateLines gathers them from the other functions, each of which reads only the state
 * passed in. The shelf, grouping and series functions answer none when they have nothing to tell,
 * and such a line is left out.
 */
#include "VornTrevani/Exploration/AssistantStateLines.h"

namespace vorn {

std::string assistantComparisonName(ComparisonOperator comparison)
{
    switch (comparison) {
    case ComparisonOperator::EQUALS:
        return "equals";
    case ComparisonOperator::NOT_EQUALS:
        return "not_equals";
    case ComparisonOperator::LESS_THAN:
        return "less_than";
    case ComparisonOperator::LESS_THAN_OR_EQUALS:
        return "less_than_or_equals";
    case ComparisonOperator::GREATER_THAN:
        return "greater_than";
    case ComparisonOperator::GREATER_THAN_OR_EQUALS:
        return "greater_than_or_equals";
    case ComparisonOperator::IS_IN:
        return "is_in";
    case ComparisonOperator::IS_NOT_IN:
        return "is_not_in";
    case ComparisonOperator::BETWEEN:
        return "between";
    case ComparisonOperator::NOT_BETWEEN:
        return "not_between";
    }
    // The switch has no default, so an operator missing from the cases above ends here and reads
    // as equals.
    return "equals";
}

std::optional<std::string> assistantShelfLine(const ShelfLayout& layout, ExplorationShelfKey shelf,
    const ExplorationAggregateState& aggregates)
{
    const std::string name(rawValue(shelf));
    const auto list = layout.bindingLists.find(name);
    if (list == layout.bindingLists.end() || list->second.empty())
        return std::nullopt;
    // Only the first binding of the shelf is described; the check above guarantees there is one.
    const std::string& column = list->second.front().column;
    const auto aggregate = aggregates.shelfAggregates.find(name);
    if (aggregate == aggregates.shelfAggregates.end())
        return "- " + name + ": " + column + " (no aggregate \xE2\x80\x94 raw values)";
    // The aggregate itself comes from the aggregate state; the layout only tells whether it was
    // pinned.
    const bool pinned = layout.pinnedAggregates.count(name) > 0;
    return "- " + name + ": " + column + " (aggregate: " + std::string(rawValue(aggregate->second)) + ", "
        + (pinned ? "pinned" : "chosen automatically") + ")";
}

std::optional<std::string> assistantGroupingLine(const ShelfLayout& layout, const ExplorationAggregateState& aggregates)
{
    // Explicit group columns replace the state's grouping columns entirely; the two lists are not
    // merged. Granularities come from the aggregate state in either case.
    const std::vector<std::string>& columns
        = layout.explicitGroupColumns.empty() ? aggregates.groupingColumns : layout.explicitGroupColumns;
    if (columns.empty())
        return std::nullopt;
    std::string line = "- grouping: ";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i)
            line += ", ";
        line += columns[i];
        const auto granularity = aggregates.groupingGranularities.find(columns[i]);
        if (granularity != aggregates.groupingGranularities.end() && granularity->second != DateGroupGranularity::none)
            line += " (granularity: " + std::string(label(granularity->second)) + ")";
    }
    return line;
}

std::optional<std::string> assistantSeriesLine(const ShelfLayout& layout)
{
    if (!layout.seriesColumn)
        return std::nullopt;
    // Any layout other than stacked or grouped reads as split.
    const char* name = layout.seriesLayout == SeriesLayout::stacked ? "stacked"
        : layout.seriesLayout == SeriesLayout::grouped             ? "grouped"
                                                                   : "split";
    return "- series: " + *layout.seriesColumn + " (layout: " + name + ")";
}

std::string assistantFilterLine(const ExplorationFilterState::Entry& entry)
{
    // An entry without rules still gets a line, so the column remains visible in the description.
    if (entry.rules.empty())
        return "- " + entry.column + ": no rules set, filtering nothing";
    std::string line = "- " + entry.column + ": ";
    for (size_t r = 0; r < entry.rules.size(); ++r) {
        const FilterRule& rule = entry.rules[r];
        if (r)
            line += " AND ";
        line += assistantComparisonName(rule.comparisonOperator);
        std::string values;
        for (size_t v = 0; v < rule.values.size(); ++v) {
            if (v)
                values += ", ";
            // An absent value is written as NULL: one EQUALS rule with such a value on region
            // gives "- region: equals NULL".
            values += rule.values[v] ? rule.values[v]->toString() : std::string("NULL");
        }
        // A rule without values ends after its operator name, with no trailing space.
        if (!values.empty())
            line += " " + values;
    }
    return line;
}

std::vector<std::string> assistantStateLines(const ShelfLayout& layout, const ExplorationAggregateState& aggregates,
    const ExplorationFilterState& filters)
{
    std::vector<std::string> shelves;
    // The list fixes the order of the lines: bottom, top, left, right, then grouping and series.
    for (const ExplorationShelfKey key :
        {ExplorationShelfKey::bottom, ExplorationShelfKey::top, ExplorationShelfKey::left, ExplorationShelfKey::right})
        if (auto line = assistantShelfLine(layout, key, aggregates))
            shelves.push_back(std::move(*line));
    if (auto line = assistantGroupingLine(layout, aggregates))
        shelves.push_back(std::move(*line));
    if (auto line = assistantSeriesLine(layout))
        shelves.push_back(std::move(*line));
    // Each heading appears only with lines below it, so empty shelves and filters give an empty
    // result.
    std::vector<std::string> lines;
    if (!shelves.empty()) {
        lines.push_back("shelves:");
        lines.insert(lines.end(), shelves.begin(), shelves.end());
    }
    if (!filters.entries.empty()) {
        lines.push_back("chart filters (these narrow the chart's rows, not the dataset):");
        for (const auto& entry : filters.entries)
            lines.push_back(assistantFilterLine(entry));
    }
    return lines;
}

} // namespace vorn
