#pragma once
// Short display texts of numbers in the user's locale (grouping and decimal
// separators follow it): counts, bounds and values in chart headers, the
// frame and import footers, the export sheets and option popovers, so a
// count reads one way wherever it is shown. Counts are grouped in every
// locale, the POSIX one too. `locale` is an ICU locale name; empty means the
// process's default locale (ICU's, which ignores the application's chosen
// QLocale: views pass `QLocale().name()`). Non-finite numbers read "NaN",
// "∞" and "-∞". Safe on any thread.

#include <QString>

#include <cstdint>
#include <string>

namespace vorn {

// At most 3 fraction digits, no trailing zeros: 3.14159 → "3.142", 1234567 → "1,234,567".
[[nodiscard]] QString formatDecimal(double value, const std::string& locale = {});
// At most 1 fraction digit, scaled to K, M or B from a thousand on:
// 1500 → "1.5K", 2500000000 → "2.5B"; 999.95 → "1,000"; negatives unscaled.
[[nodiscard]] QString formatAbbreviatedCount(double value, const std::string& locale = {});
// At most `digits` significant digits (the integer digits always, at most 3
// fraction digits), grouped: a value beside its neighbours, in little room.
// From 10^digits on, scaled to M or B with as many digits. With 6:
// 2512.346 → "2,512.35", 96699.51 → "96,699.5", 95123456.7 → "95.123M",
// -2487.25 → "-2,487.25".
[[nodiscard]] QString formatSignificant(double value, int digits, const std::string& locale = {});
// The application's chosen locale (QLocale's default) as an ICU name, what
// views pass as `locale` so a count reads as the rest of the window does.
[[nodiscard]] std::string applicationLocaleName();
// A whole number with the locale's grouping: 1234567 → "1,234,567".
[[nodiscard]] QString formatGroupedInteger(int64_t value, const std::string& locale = {});
[[nodiscard]] QString formatGroupedInteger(uint64_t value, const std::string& locale = {});

} // namespace vorn
