#pragma once
// The filters of an exploration: one entry per column on its Filter shelf,
// in the order the columns were added, each with the rules that apply to
// it. An entry without rules is a pill waiting for its condition and
// filters nothing. Stored in the chart's record under "filterState".
//
// Columns are compared by exact name. The edits never add a second entry
// for a column; a file may hold one, in which case lookups see the first
// and removal removes all.
//
// Plain values; any thread.

#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Foundation/JsonFwd.h>

#include <string>
#include <vector>

namespace vorn {

struct ExplorationFilterState {
    struct Entry {
        std::string column;
        std::vector<FilterRule> rules;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    std::vector<Entry> entries;

    friend bool operator==(const ExplorationFilterState&, const ExplorationFilterState&) = default;

    [[nodiscard]] static ExplorationFilterState empty() { return {}; }

    // Every entry's column, duplicates kept.
    [[nodiscard]] std::vector<std::string> columns() const;
    // The rules of all entries in order: the exploration's active filter.
    [[nodiscard]] std::vector<FilterRule> allRules() const;
    // The first entry's rules; none without an entry.
    [[nodiscard]] std::vector<FilterRule> rules(const std::string& column) const;
    // Replaces the first entry's rules, or appends a new entry.
    void setRules(std::vector<FilterRule> rules, const std::string& column);
    // Empties the first entry's rules; the column stays on the shelf.
    void clearRules(const std::string& column);
    void removeEntries(const std::string& column);
    // Appends the column without rules unless it has an entry.
    void addEntry(const std::string& column);

    // {"entries":[{"column","rules"}]}
    [[nodiscard]] Json toJson() const;
    // "entries" may be missing or null. Throws DecodingError for an entry
    // without "column" or "rules" or with a value of the wrong type.
    static ExplorationFilterState fromJson(const Json& value);
};

} // namespace vorn
