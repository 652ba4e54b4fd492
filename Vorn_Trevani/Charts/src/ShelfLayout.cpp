/*
 * Holds the columns placed on each shelf together with pinned aggregates, grouping columns and
 * date granularities, and saves and loads them as JSON. A shelf maps to a list of bindings under
 * its raw name, and the first in the list is the primary one that binding() and primaryBindings()
 * return. Loading accepts two shapes for the bindings and passes shelf keys through
 * migrateLegacyShelfKeys, so that later lookups by raw name can find them.
 */
#include "VornTrevani/Charts/ShelfLayout.h"

#include <ChartSpec/Codec/JsonCodec.h>

namespace vorn {

namespace {

Json bindingToJson(const ShelfBinding& binding)
{
    Json out = Json::object();
    out["column"] = binding.column;
    out["origin"] = std::string(chart::rawValue(binding.origin));
    return out;
}

ShelfBinding bindingFromJson(const Json& value)
{
    json::requireObject(value, "a shelf binding");
    ShelfBinding binding;
    binding.column = json::string(value, "column");
    binding.origin = chart::decodeValue<ItemOrigin>(json::member(value, "origin"), "\"origin\"");
    return binding;
}

// A single shelf that does not hold an array fails the whole read, which is how fromJson notices
// the older form. Keys are returned as stored, before migration.
std::map<std::string, std::vector<ShelfBinding>> bindingListsFromJson(const Json& value)
{
    json::requireObject(value, "\"bindings\"");
    std::map<std::string, std::vector<ShelfBinding>> out;
    for (const auto& [shelf, list] : value.items()) {
        json::requireArray(list, "a shelf's bindings");
        std::vector<ShelfBinding> bindings;
        for (const Json& binding : list)
            bindings.push_back(bindingFromJson(binding));
        out.emplace(shelf, std::move(bindings));
    }
    return out;
}

// The older form: shelf → one binding object.
std::map<std::string, std::vector<ShelfBinding>> singleBindingsFromJson(const Json& value)
{
    json::requireObject(value, "\"bindings\"");
    std::map<std::string, std::vector<ShelfBinding>> out;
    // Wraps the one binding in a list so that fromJson handles a single shape from here on.
    for (const auto& [shelf, binding] : value.items())
        out.emplace(shelf, std::vector<ShelfBinding> {bindingFromJson(binding)});
    return out;
}

} // namespace

// Older names are translated, current ones are returned unchanged and others give no value: "x1"
// becomes "bottom", "left" stays "left", and "z1" yields nothing.
std::optional<std::string> migratedShelfKey(const std::string& key)
{
    if (key == "x1")
        return "bottom";
    if (key == "x2")
        return "top";
    if (key == "y1")
        return "left";
    if (key == "y2")
        return "right";
    if (explorationShelfKeyFromRawValue(key))
        return key;
    return std::nullopt;
}

std::optional<ShelfBinding> ShelfLayout::binding(ExplorationShelfKey shelf) const
{
    const auto found = bindingLists.find(std::string(rawValue(shelf)));
    // An empty list counts as unbound, and the check also keeps front() from being called on it.
    if (found == bindingLists.end() || found->second.empty())
        return std::nullopt;
    return found->second.front();
}

void ShelfLayout::setBinding(const std::optional<std::string>& column, ItemOrigin origin, ExplorationShelfKey shelf)
{
    const std::string key(rawValue(shelf));
    if (column) {
        // Replaces the whole list, so further bindings on this shelf are lost. A pinned aggregate
        // stays in place when the column changes.
        bindingLists[key] = {ShelfBinding {*column, origin}};
        return;
    }
    // Clearing a shelf also drops its pinned aggregate, which would otherwise apply to the next
    // column placed there.
    bindingLists.erase(key);
    pinnedAggregates.erase(key);
}

// Passing no value removes the pin. Whether the shelf has a column is not checked.
void ShelfLayout::setPinnedAggregate(std::optional<AggregationType> aggregate, ExplorationShelfKey shelf)
{
    const std::string key(rawValue(shelf));
    if (aggregate)
        pinnedAggregates[key] = *aggregate;
    else
        pinnedAggregates.erase(key);
}

// Bottom is preferred over top, and left over right. For horizontal, a layout with just top bound
// gives top, while both or neither bound gives bottom, so the result does not prove that the shelf
// has a binding.
ExplorationShelfKey ShelfLayout::firstBoundShelf(bool horizontal) const
{
    const ExplorationShelfKey first = horizontal ? ExplorationShelfKey::bottom : ExplorationShelfKey::left;
    const ExplorationShelfKey second = horizontal ? ExplorationShelfKey::top : ExplorationShelfKey::right;
    if (binding(first))
        return first;
    if (binding(second))
        return second;
    return first;
}

std::map<std::string, ShelfBinding> ShelfLayout::primaryBindings() const
{
    std::map<std::string, ShelfBinding> out;
    for (const auto& [shelf, list] : bindingLists) {
        // Shelves with an empty list are left out, so a shelf in the result does have a binding.
        if (!list.empty())
            out.emplace(shelf, list.front());
    }
    return out;
}

// Builds one-element lists; primaryBindings() on a layout holding them returns the same map.
std::map<std::string, std::vector<ShelfBinding>> ShelfLayout::bindingListsFromSingles(
    const std::map<std::string, ShelfBinding>& singles)
{
    std::map<std::string, std::vector<ShelfBinding>> out;
    for (const auto& [shelf, binding] : singles)
        out.emplace(shelf, std::vector<ShelfBinding> {binding});
    return out;
}

Json ShelfLayout::toJson() const
{
    Json out = Json::object();
    Json bindings = Json::object();
    // Bindings are written in the list form even when a shelf has just one.
    for (const auto& [shelf, list] : bindingLists) {
        Json array = Json::array();
        for (const ShelfBinding& binding : list)
            array.push_back(bindingToJson(binding));
        bindings[shelf] = std::move(array);
    }
    out["bindings"] = std::move(bindings);
    Json pinned = Json::object();
    for (const auto& [shelf, aggregate] : pinnedAggregates)
        pinned[shelf] = vorn::toJson(aggregate);
    out["pinnedAggregates"] = std::move(pinned);
    out["explicitGroupColumns"] = explicitGroupColumns;
    Json grains = Json::object();
    for (const auto& [column, granularity] : granularities)
        grains[column] = vorn::toJson(granularity);
    out["granularities"] = std::move(grains);
    out["isBIModeEnabled"] = isBIModeEnabled;
    if (seriesColumn)
        out["seriesColumn"] = *seriesColumn;
    out["seriesLayout"] = std::string(chart::rawValue(seriesLayout));
    return out;
}

// Missing members keep their defaults, while an error in the other sections is passed on to the
// caller.
ShelfLayout ShelfLayout::fromJson(const Json& value)
{
    json::requireObject(value, "a shelf layout");
    ShelfLayout layout;
    if (const Json* bindings = json::optionalMember(value, "bindings")) {
        // Lists first; anything that does not read (or reads as nothing) is
        // tried as the older single-binding form, whose errors stand.
        std::map<std::string, std::vector<ShelfBinding>> lists;
        try {
            // Failure on one shelf leaves nothing from this attempt, so the two forms are not
            // mixed within one object.
            lists = bindingListsFromJson(*bindings);
        } catch (const DecodingError&) {
            lists.clear();
        }
        // An empty bindings object also passes through here and simply stays empty.
        if (lists.empty())
            lists = singleBindingsFromJson(*bindings);
        layout.bindingLists = migrateLegacyShelfKeys(lists);
    }
    if (const Json* pinned = json::optionalMember(value, "pinnedAggregates")) {
        json::requireObject(*pinned, "\"pinnedAggregates\"");
        // Read under the stored keys first, because migration works on the finished map.
        std::map<std::string, AggregationType> read;
        for (const auto& [shelf, aggregate] : pinned->items())
            read.emplace(shelf, aggregationTypeFromJson(aggregate));
        layout.pinnedAggregates = migrateLegacyShelfKeys(read);
    }
    if (json::optionalMember(value, "explicitGroupColumns"))
        layout.explicitGroupColumns = json::stringList(value, "explicitGroupColumns");
    if (const Json* grains = json::optionalMember(value, "granularities")) {
        json::requireObject(*grains, "\"granularities\"");
        for (const auto& [column, granularity] : grains->items())
            layout.granularities.emplace(column, dateGroupGranularityFromJson(granularity));
    }
    // Layouts saved without this member load with the mode on.
    layout.isBIModeEnabled = json::optionalBoolean(value, "isBIModeEnabled").value_or(true);
    layout.seriesColumn = json::optionalString(value, "seriesColumn");
    // Without this member the layout keeps the default that ShelfLayout starts with.
    if (const Json* series = json::optionalMember(value, "seriesLayout"))
        layout.seriesLayout = chart::decodeValue<SeriesLayout>(*series, "\"seriesLayout\"");
    return layout;
}

} // namespace vorn
