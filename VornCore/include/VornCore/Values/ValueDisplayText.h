#pragma once
// One-line display texts of cell values and value lists, shared by every step
// description and filter-rule summary so they quote, escape and shorten values
// alike. Pure functions; none fails.

#include "VornCore/Values/AnyDatabaseValue.h"

#include <string>
#include <vector>

namespace vorn {

// A text value in single quotes with its characters escaped ('France');
// every other kind as its plain toString() (42, true, [1, 2]).
std::string summaryText(const AnyDatabaseValue& value);
// "NULL" for an absent value, else summaryText of the value.
std::string summaryText(const OptionalDatabaseValue& value);

// Escapes what would break a one-line display: \t \n \r \' \\, "|" as
// \u{7C}, and every other control, format or white-space character except
// the plain space as \u{HEX} (upper-case, no leading zeros). Not idempotent.
// Invalid UTF-8 shows as U+FFFD.
std::string escapedForValueDisplay(const std::string& text);

// How many items the lists of step descriptions and rule summaries show
// before they are cut short.
inline constexpr int summaryListLimit = 100;

// The items joined with ", "; beyond `limit` items, the first `limit` and
// ", … and N more (T total)".
std::string summaryList(int limit, const std::vector<std::string>& items);
// summaryList of the summaryText of each value. (Its own name: a braced list
// would fit both vectors.)
std::string summaryValueList(int limit, const std::vector<OptionalDatabaseValue>& values);

} // namespace vorn
