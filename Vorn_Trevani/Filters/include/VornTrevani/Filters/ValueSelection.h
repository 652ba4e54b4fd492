#pragma once
// Which values of a column's value list are ticked: exactly the listed ones
// (include), all but the listed ones (exclude), all, or none. A NULL is a
// value like any other (an absent entry); membership is the cell value's
// equality. The listed set never grows to every value: ticking the last
// value of an include list makes it `all`, unticking the last one of an
// exclude list makes it `none`.
//
// A value.

#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct ValueSelection {
    enum class Kind { include, exclude, all, none };
    Kind kind = Kind::all;
    std::vector<OptionalDatabaseValue> values;

    [[nodiscard]] bool isTicked(const OptionalDatabaseValue& value) const;
    // `available`: the number of values that can be ticked now (the listed
    // values after the search plus the custom values).
    void setTicked(const OptionalDatabaseValue& value, bool ticked, int64_t available);

    friend bool operator==(const ValueSelection&, const ValueSelection&) = default;
};

// A stored rule as a selection: IS_NOT_IN → exclude, IS_IN → include (none
// when empty), anything else (or no rule) all.
[[nodiscard]] ValueSelection valueSelectionOf(const std::optional<FilterRule>& rule);
// The selection's rule on `column`; with `excluding` the selection is
// turned inside out ("Exclude selected"):
//
//   selection   not excluding        excluding
//   include     IS_IN list           IS_NOT_IN list
//   exclude     IS_NOT_IN list       IS_IN list
//   all         no rule              IS_IN [] (keeps no row)
//   none        IS_IN []             no rule
[[nodiscard]] std::optional<FilterRule> valueSelectionRule(
    const std::string& column, const ValueSelection& selection, bool excluding = false);

} // namespace vorn
