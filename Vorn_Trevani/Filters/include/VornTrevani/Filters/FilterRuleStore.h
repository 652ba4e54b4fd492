#pragma once
// Where a filter panel reads and writes the one rule of its column, and
// where it gets the column's values. The panel never filters data itself:
// the store changes the owner's filter state and whoever observes that state
// recomputes.
//
// Main thread only; every call is synchronous.

#include <VornCore/Filters/FilterRule.h>

#include <memory>
#include <optional>
#include <string>

namespace vorn {

class DistributionReader;

class FilterRuleStore {
public:
    virtual ~FilterRuleStore() = default;

    // The first stored rule of the column.
    [[nodiscard]] virtual std::optional<FilterRule> rule(const std::string& column) const = 0;
    // Every rule of the column is removed, then `rule` (when given) is
    // appended; the other columns' rules keep their order.
    virtual void setRule(const std::optional<FilterRule>& rule, const std::string& column) = 0;
    virtual void clearRule(const std::string& column) = 0;
    // A new reader over the column's value counts (its search is the panel's
    // own); none while the frame has no counts of the column.
    [[nodiscard]] virtual std::shared_ptr<DistributionReader> reader(const std::string& column) const = 0;
};

} // namespace vorn
