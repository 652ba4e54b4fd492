/*
 * Translates between the exploration's shelves and the types of the layout query, in both
 * directions. On the way out, the layout's columns are listed, described by kind and distinct
 * count, and packed into slots. On the way back, resolvedAggregateParts merges the answer with the
 * user's pins and bindings into maps keyed by the shelf's raw name. No state is kept, so each
 * result depends on the arguments alone.
 */
#include "VornTrevani/Exploration/ShelfResolution.h"

namespace vorn {

using chart::AdvisorAggregateFunction;

std::optional<AdvisorAggregateFunction> advisorFunction(AggregationType type)
{
    switch (type) {
    case AggregationType::Average: return AdvisorAggregateFunction::mean;
    case AggregationType::Sum: return AdvisorAggregateFunction::sum;
    case AggregationType::Median: return AdvisorAggregateFunction::median;
    case AggregationType::Count: return AdvisorAggregateFunction::count;
    case AggregationType::CountDistinct: return AdvisorAggregateFunction::countDistinct;
    case AggregationType::Max: return AdvisorAggregateFunction::max;
    case AggregationType::Min: return AdvisorAggregateFunction::min;
    // A type such as Variance has no counterpart, so a pin on it leaves the slot's userAggregate
    // without a value. resolvedAggregateParts brings the pin back if the answer aggregates that
    // shelf.
    default: return std::nullopt;
    }
}

AggregationType aggregationType(AdvisorAggregateFunction function)
{
    switch (function) {
    case AdvisorAggregateFunction::sum: return AggregationType::Sum;
    case AdvisorAggregateFunction::mean: return AggregationType::Average;
    case AdvisorAggregateFunction::count: return AggregationType::Count;
    case AdvisorAggregateFunction::countDistinct: return AggregationType::CountDistinct;
    case AdvisorAggregateFunction::min: return AggregationType::Min;
    case AdvisorAggregateFunction::max: return AggregationType::Max;
    case AdvisorAggregateFunction::median: return AggregationType::Median;
    }
    // Reached only by a value outside the listed enumerators.
    return AggregationType::Sum;
}

ShelfColumnStatistics shelfColumnStatistics(const CastableType& type, std::optional<int64_t> distinctCount)
{
    ShelfColumnStatistics out;
    out.distinctCount = distinctCount;
    // Dates are tested first, so a type that answered yes to both tests would be temporal.
    if (type.isDate()) {
        out.kind = chart::DataKind::temporal;
    } else if (type.isNumeric()) {
        out.kind = chart::DataKind::numeric;
        // Any numeric type other than Decimal is marked as integer.
        out.isInteger = type.id != CastableTypeId::Decimal;
    } else {
        out.kind = chart::DataKind::categorical;
    }
    return out;
}

// May name a column twice, for example one bound to bottom that is also an explicit group;
// collectShelfColumnStatistics skips the repeat.
std::vector<std::string> shelfStatisticsColumns(const ShelfLayout& layout)
{
    std::vector<std::string> out;
    for (const auto& [shelf, binding] : layout.primaryBindings())
        out.push_back(binding.column);
    out.insert(out.end(), layout.explicitGroupColumns.begin(), layout.explicitGroupColumns.end());
    return out;
}

// Makes one slot for each bound axis shelf, in the fixed order bottom, top, left, right. A column
// without statistics gets no slot, since its kind would be unknown.
chart::ResolveShelvesQuery buildResolveShelvesQuery(std::optional<int64_t> rowCount,
    const ShelfStatisticsMap& statistics, const ShelfLayout& layout, bool sourceColumnsMissing)
{
    static constexpr std::array<std::pair<ExplorationShelfKey, chart::ShelfKey>, 4> axes {{
        {ExplorationShelfKey::bottom, chart::ShelfKey::bottom},
        {ExplorationShelfKey::top, chart::ShelfKey::top},
        {ExplorationShelfKey::left, chart::ShelfKey::left},
        {ExplorationShelfKey::right, chart::ShelfKey::right},
    }};
    chart::ResolveShelvesQuery query;
    for (const auto& [shelf, key] : axes) {
        const auto binding = layout.binding(shelf);
        if (!binding)
            continue;
        const auto facts = statistics.find(binding->column);
        if (facts == statistics.end())
            continue;
        chart::ShelfSlot slot;
        slot.shelf = key;
        slot.column = binding->column;
        slot.origin = binding->origin;
        if (const auto pinned = layout.pinnedAggregates.find(std::string(rawValue(shelf)));
            pinned != layout.pinnedAggregates.end())
            slot.userAggregate = advisorFunction(pinned->second);
        slot.kind = facts->second.kind;
        slot.distinctCount = facts->second.distinctCount;
        slot.isInteger = facts->second.isInteger;
        query.shelfSlots.push_back(std::move(slot));
    }
    // Left unset, not set to an empty list, when the user chose no groups.
    if (!layout.explicitGroupColumns.empty())
        query.explicitGroupColumns = layout.explicitGroupColumns;
    query.rowCount = rowCount;
    // Both conditions must hold: missing source columns switch the mode off in the query, while
    // the layout keeps its own setting.
    query.biMode = layout.isBIModeEnabled && !sourceColumnsMissing;
    return query;
}

// Sets nothing but the reason. With no aggregates in the answer, resolvedAggregateParts takes its
// source columns from the bindings alone.
chart::ResolvedLayout fallbackResolvedLayout()
{
    chart::ResolvedLayout out;
    out.reason = "resolver unavailable \u2014 raw layout";
    return out;
}

// Grouping columns must be collected first, as the row count below uses the first of them.
// Aggregates without a shelf are skipped.
AggregateParts resolvedAggregateParts(const std::vector<chart::ResolvedGrouping>& grouping,
    const std::vector<chart::ResolvedAggregate>& aggregates, const std::map<std::string, ShelfBinding>& bound,
    const std::map<std::string, AggregationType>& pinned)
{
    AggregateParts out;
    for (const chart::ResolvedGrouping& group : grouping)
        out.groupingColumns.push_back(group.column);
    for (const chart::ResolvedAggregate& aggregate : aggregates) {
        if (!aggregate.shelf)
            continue;
        const std::string shelf(chart::rawValue(*aggregate.shelf));
        // A "*" counts rows and names no column, so the first grouping column serves as its
        // source. Grouped by "city", a "*" on left becomes Count with source "city"; without
        // grouping it is skipped.
        if (aggregate.column == "*") {
            if (out.groupingColumns.empty())
                continue;
            out.shelfAggregates[shelf] = AggregationType::Count;
            out.measureSourceColumns[shelf] = out.groupingColumns.front();
            continue;
        }
        const auto userChoice = pinned.find(shelf);
        // The user's pin beats the function in the answer, but only for shelves the answer
        // aggregates.
        out.shelfAggregates[shelf] = userChoice != pinned.end() ? userChoice->second : aggregationType(aggregate.function);
        out.measureSourceColumns[shelf] = aggregate.column;
    }
    // try_emplace leaves existing entries alone, so a binding fills in only the shelves that got
    // no column from an aggregate.
    for (const auto& [shelf, binding] : bound)
        out.measureSourceColumns.try_emplace(shelf, binding.column);
    return out;
}

} // namespace vorn
