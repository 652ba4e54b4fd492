/*
 * Turns the aggregates and grouping columns chosen on the shelves into a group-by transform, and
 * works out which column name stands for each bound column in the grouped result. groupByTransform
 * and requestColumns both start from isActive() and effectiveGroupingColumns(), so a change to
 * either of those shifts the data and the names looked up in it together. Shelves are keyed by
 * their raw names in the stored maps, which is why lookups go through rawValue. The JSON pair
 * saves and restores the state, and the free functions at the end supply binding order, titles and
 * a conversion to ShelfLayout.
 */
#include "VornTrevani/Charts/ExplorationAggregateState.h"

#include "VornCore/Foundation/Json.h"
#include <algorithm>
#include <set>

namespace vorn {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// The series column joins the grouping last, unless it is empty or already listed. With
// groupingColumns {"region"}, a series of "year" gives {"region", "year"}, while a series of
// "region" leaves {"region"}.
std::vector<std::string> ExplorationAggregateState::effectiveGroupingColumns() const
{
    std::vector<std::string> out = groupingColumns;
    if (seriesColumn && !seriesColumn->empty() && !contains(out, *seriesColumn))
        out.push_back(*seriesColumn);
    return out;
}

bool ExplorationAggregateState::isActive() const
{
    // Both halves are needed: aggregates with nothing to group by leave the state inactive. A
    // series column alone is enough for the grouping half.
    return !shelfAggregates.empty() && !effectiveGroupingColumns().empty();
}

std::optional<AggregationType> ExplorationAggregateState::aggregate(ExplorationShelfKey shelf) const
{
    const auto found = shelfAggregates.find(std::string(rawValue(shelf)));
    if (found == shelfAggregates.end())
        return std::nullopt;
    return found->second;
}

// The fallback is normally the column bound to the shelf; a stored source replaces it.
std::string ExplorationAggregateState::measureSourceColumn(ExplorationShelfKey shelf, const std::string& fallback) const
{
    const auto found = measureSourceColumns.find(std::string(rawValue(shelf)));
    return found == measureSourceColumns.end() ? fallback : found->second;
}

DateGroupGranularity ExplorationAggregateState::granularity(const std::string& column) const
{
    const auto found = groupingGranularities.find(column);
    // A column without an entry reads the same as one stored with none.
    return found == groupingGranularities.end() ? DateGroupGranularity::none : found->second;
}

// Returns null when there is nothing to aggregate, so callers must test the result before using
// it.
std::shared_ptr<GroupByTransform> ExplorationAggregateState::groupByTransform(const ShelfColumns& shelfColumns) const
{
    if (!isActive())
        return nullptr;
    std::vector<GroupByAggregateItem> items;
    for (const auto& [key, aggregation] : shelfAggregates) {
        const auto shelf = explorationShelfKeyFromRawValue(key);
        // A stored key that names no shelf is skipped, and the other aggregates still go through.
        if (!shelf)
            continue;
        std::optional<std::string> column;
        // The stored measure source wins over the column bound to the shelf. A shelf with neither
        // has nothing to aggregate and is dropped.
        if (const auto source = measureSourceColumns.find(key); source != measureSourceColumns.end())
            column = source->second;
        else if (const auto bound = shelfColumns.find(*shelf); bound != shelfColumns.end())
            column = bound->second;
        if (!column)
            continue;
        // Two shelves with one measure read one result column.
        GroupByAggregateItem item(*column, aggregation);
        if (std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(std::move(item));
    }
    // The state can be active and still end up here, for example when its sole aggregate sits on a
    // shelf with no source and no bound column.
    if (items.empty())
        return nullptr;
    const std::vector<std::string> grouping = effectiveGroupingColumns();
    std::vector<DateGroupGranularity> granularities;
    // Runs parallel to grouping: entry i is the granularity of grouping[i], with none as the
    // filler, so the two lists must keep the same length and order.
    granularities.reserve(grouping.size());
    for (const std::string& column : grouping)
        granularities.push_back(granularity(column));
    return std::make_shared<GroupByTransform>(grouping, std::move(items), std::move(granularities));
}

// Pairs an original column name with the name to look it up by. While the state is active that
// second name may be an aggregate or a date group instead of the column itself.
std::vector<RequestColumn> ExplorationAggregateState::requestColumns(const ShelfColumns& shelfColumns,
    const std::vector<std::string>& chartFields) const
{
    std::vector<RequestColumn> out;
    std::set<std::string> added;
    // The first call for an original name wins and later ones are ignored, so the order of the
    // calls below decides which lookup name a column gets when it appears twice.
    const auto addColumn = [&](const std::string& original, std::string lookup) {
        if (added.insert(original).second)
            out.push_back({original, std::move(lookup)});
    };
    const auto bindings = orderedShelfBindings(shelfColumns);
    // Without grouping the names pass through unchanged, shelf columns first and then the chart's
    // own fields. chartFields is read in this branch alone.
    if (!isActive()) {
        for (const auto& [shelf, column] : bindings)
            addColumn(column, column);
        for (const std::string& field : chartFields)
            addColumn(field, field);
        return out;
    }
    const std::vector<std::string> grouping = effectiveGroupingColumns();
    for (const auto& [shelf, column] : bindings) {
        // An aggregate on the shelf takes precedence over grouping by the same column. With Sum on
        // a shelf bound to "price" and a measure source of "cost", the entry is {"price",
        // "SUM(cost)"}: the original stays the bound column.
        if (const auto aggregation = aggregate(shelf))
            addColumn(column, aggregatedColumnName(*aggregation, measureSourceColumn(shelf, column)));
        else if (contains(grouping, column))
            addColumn(column, outputColumnName(granularity(column), column));
        else
            addColumn(column, column);
    }
    // Picks up grouping columns that sit on no shelf, such as a series column. Those added above
    // are ignored by addColumn.
    for (const std::string& column : grouping)
        addColumn(column, outputColumnName(granularity(column), column));
    return out;
}

Json ExplorationAggregateState::toJson() const
{
    Json out = Json::object();
    out["groupingColumns"] = groupingColumns;
    Json aggregates = Json::object();
    // The vorn:: qualifier is required: inside this member, a plain toJson would find the member
    // itself and hide the free overloads.
    for (const auto& [shelf, aggregation] : shelfAggregates)
        aggregates[shelf] = vorn::toJson(aggregation);
    out["shelfAggregates"] = std::move(aggregates);
    Json grains = Json::object();
    for (const auto& [column, granularity] : groupingGranularities)
        grains[column] = vorn::toJson(granularity);
    out["groupingGranularities"] = std::move(grains);
    out["isBIModeEnabled"] = isBIModeEnabled;
    Json sources = Json::object();
    for (const auto& [shelf, column] : measureSourceColumns)
        sources[shelf] = column;
    out["measureSourceColumns"] = std::move(sources);
    // An unset series column is left out of the object rather than written as null.
    if (seriesColumn)
        out["seriesColumn"] = *seriesColumn;
    return out;
}

// Members that are missing keep their defaults, so a partial object still loads.
ExplorationAggregateState ExplorationAggregateState::fromJson(const Json& value)
{
    json::requireObject(value, "an aggregate state");
    ExplorationAggregateState state;
    if (json::optionalMember(value, "groupingColumns"))
        state.groupingColumns = json::stringList(value, "groupingColumns");
    if (const Json* aggregates = json::optionalMember(value, "shelfAggregates")) {
        json::requireObject(*aggregates, "\"shelfAggregates\"");
        // Entries are read under their stored keys and then handed over as one map for key
        // migration. Without that step, an entry under an older key would not be found by lookups
        // that use rawValue(shelf).
        std::map<std::string, AggregationType> read;
        for (const auto& [shelf, aggregation] : aggregates->items())
            read.emplace(shelf, aggregationTypeFromJson(aggregation));
        state.shelfAggregates = migrateLegacyShelfKeys(read);
    }
    if (const Json* grains = json::optionalMember(value, "groupingGranularities")) {
        json::requireObject(*grains, "\"groupingGranularities\"");
        for (const auto& [column, granularity] : grains->items())
            state.groupingGranularities.emplace(column, dateGroupGranularityFromJson(granularity));
    }
    // A state saved without this member counts as having the mode on.
    state.isBIModeEnabled = json::optionalBoolean(value, "isBIModeEnabled").value_or(true);
    if (const Json* sources = json::optionalMember(value, "measureSourceColumns")) {
        json::requireObject(*sources, "\"measureSourceColumns\"");
        std::map<std::string, std::string> read;
        for (const auto& [shelf, column] : sources->items())
            read.emplace(shelf, json::asString(column, "a measure source column"));
        state.measureSourceColumns = migrateLegacyShelfKeys(read);
    }
    state.seriesColumn = json::optionalString(value, "seriesColumn");
    return state;
}

// Axis shelves come first, in the order of axisShelves, followed by the remaining shelves.
// requestColumns depends on this order when one column is bound twice.
std::vector<std::pair<ExplorationShelfKey, std::string>> orderedShelfBindings(const ShelfColumns& shelfColumns)
{
    std::vector<std::pair<ExplorationShelfKey, std::string>> out;
    for (const ExplorationShelfKey shelf : axisShelves) {
        if (const auto found = shelfColumns.find(shelf); found != shelfColumns.end())
            out.emplace_back(shelf, found->second);
    }
    std::vector<std::pair<ExplorationShelfKey, std::string>> rest;
    for (const auto& [shelf, column] : shelfColumns) {
        if (std::find(axisShelves.begin(), axisShelves.end(), shelf) == axisShelves.end())
            rest.emplace_back(shelf, column);
    }
    // Puts the remaining shelves in ShelfKeyRawOrder, whatever order ShelfColumns iterates in.
    std::sort(rest.begin(), rest.end(),
        [](const auto& a, const auto& b) { return ShelfKeyRawOrder {}(a.first, b.first); });
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// These strings are also the prefix in aggregatedColumnName, so editing one changes the column
// names being looked up as well as the text.
std::string_view shelfTitle(AggregationType type)
{
    // With no default case, the compiler can warn when a new aggregation type has no title here.
    switch (type) {
    case AggregationType::Average: return "AVG";
    case AggregationType::GeoAverage: return "GEO_AVG";
    case AggregationType::Sum: return "SUM";
    case AggregationType::Median: return "MEDIAN";
    case AggregationType::Product: return "PRODUCT";
    case AggregationType::StdDev: return "STD_DEV";
    case AggregationType::StdDevPop: return "STD_DEV_POP";
    case AggregationType::Variance: return "VARIANCE";
    case AggregationType::Count: return "COUNT";
    case AggregationType::CountDistinct: return "COUNT_DISTINCT";
    case AggregationType::Max: return "MAX";
    case AggregationType::Min: return "MIN";
    case AggregationType::Mode: return "MODE";
    case AggregationType::FirstValue: return "FIRST";
    case AggregationType::LastValue: return "LAST";
    }
    return {};
}

// Three types are spelled differently here; the rest fall back to shelfTitle. Column names are not
// built from these strings.
std::string_view menuTitle(AggregationType type)
{
    switch (type) {
    case AggregationType::StdDev: return "STDDEV";
    case AggregationType::StdDevPop: return "STDDEV_POP";
    case AggregationType::Variance: return "VAR";
    default: return shelfTitle(type);
    }
}

// Average over "price" gives "AVG(price)".
std::string aggregatedColumnName(AggregationType type, const std::string& column)
{
    return std::string(shelfTitle(type)) + "(" + column + ")";
}

// bindingLists stays empty in the result, since the state does not hold the columns bound to
// shelves.
ShelfLayout shelfLayoutFromAggregateState(const ExplorationAggregateState& state)
{
    ShelfLayout layout;
    layout.pinnedAggregates = state.shelfAggregates;
    layout.explicitGroupColumns = state.groupingColumns;
    // A layout never stores none: it means no entry.
    for (const auto& [column, granularity] : state.groupingGranularities) {
        if (granularity != DateGroupGranularity::none)
            layout.granularities.emplace(column, granularity);
    }
    layout.isBIModeEnabled = state.isBIModeEnabled;
    return layout;
}

} // namespace vorn
