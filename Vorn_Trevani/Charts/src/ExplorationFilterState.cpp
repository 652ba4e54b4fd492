/*
 * Keeps an ordered list of filter entries, pairing a column with its rules. Reads and edits of a
 * single column go through firstEntry, so the first entry with that name is the one that counts.
 * An entry may have no rules: its column is still listed by columns() but adds nothing to
 * allRules(). The JSON form keeps the order of the entries.
 */
#include "VornTrevani/Charts/ExplorationFilterState.h"

#include "VornCore/Foundation/Json.h"
#include <algorithm>

namespace vorn {

namespace {

// A template so that const and non-const callers each get a matching iterator. Compare it with
// end() before use.
template <class Entries>
auto firstEntry(Entries& entries, const std::string& column)
{
    return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.column == column; });
}

} // namespace

std::vector<std::string> ExplorationFilterState::columns() const
{
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const Entry& entry : entries)
        out.push_back(entry.column);
    return out;
}

std::vector<FilterRule> ExplorationFilterState::allRules() const
{
    std::vector<FilterRule> out;
    for (const Entry& entry : entries)
        out.insert(out.end(), entry.rules.begin(), entry.rules.end());
    return out;
}

std::vector<FilterRule> ExplorationFilterState::rules(const std::string& column) const
{
    const auto found = firstEntry(entries, column);
    return found == entries.end() ? std::vector<FilterRule> {} : found->rules;
}

// An existing entry keeps its place in the list; a new column goes to the end.
void ExplorationFilterState::setRules(std::vector<FilterRule> rules, const std::string& column)
{
    if (const auto found = firstEntry(entries, column); found != entries.end())
        found->rules = std::move(rules);
    else
        entries.push_back({column, std::move(rules)});
}

// The entry itself stays, so columns() still reports it. removeEntries is the call that drops the
// column.
void ExplorationFilterState::clearRules(const std::string& column)
{
    if (const auto found = firstEntry(entries, column); found != entries.end())
        found->rules.clear();
}

void ExplorationFilterState::removeEntries(const std::string& column)
{
    std::erase_if(entries, [&](const Entry& entry) { return entry.column == column; });
}

void ExplorationFilterState::addEntry(const std::string& column)
{
    // Adding a column twice does nothing the second time, and its existing rules survive.
    if (firstEntry(entries, column) == entries.end())
        entries.push_back({column, {}});
}

Json ExplorationFilterState::toJson() const
{
    Json list = Json::array();
    for (const Entry& entry : entries) {
        Json object = Json::object();
        object["column"] = entry.column;
        object["rules"] = vorn::toJson(entry.rules);
        list.push_back(std::move(object));
    }
    Json out = Json::object();
    out["entries"] = std::move(list);
    return out;
}

ExplorationFilterState ExplorationFilterState::fromJson(const Json& value)
{
    json::requireObject(value, "a filter state");
    ExplorationFilterState state;
    const Json* list = json::optionalMember(value, "entries");
    if (!list)
        return state;
    json::requireArray(*list, "\"entries\"");
    for (const Json& stored : *list) {
        json::requireObject(stored, "a filter entry");
        Entry entry;
        entry.column = json::string(stored, "column");
        entry.rules = filterRulesFromJson(json::member(stored, "rules"));
        // Entries are appended as read, without merging repeated columns.
        state.entries.push_back(std::move(entry));
    }
    return state;
}

} // namespace vorn
