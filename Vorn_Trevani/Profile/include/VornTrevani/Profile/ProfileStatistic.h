#pragma once
// The three frame-wide figures of a profile (missing cells, duplicate rows,
// rows entirely NULL), each a count and its share of the whole (0…1). Values.

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn {

enum class ProfileStatistic { missingCells, duplicateRows, nullRows };

inline constexpr ProfileStatistic allProfileStatistics[] = {
    ProfileStatistic::missingCells, ProfileStatistic::duplicateRows, ProfileStatistic::nullRows};

[[nodiscard]] std::string_view rawValue(ProfileStatistic statistic);
[[nodiscard]] std::optional<ProfileStatistic> profileStatisticFromRawValue(std::string_view raw);
[[nodiscard]] QString title(ProfileStatistic statistic);

struct ProfileStatisticValue {
    ProfileStatistic statistic = ProfileStatistic::missingCells;
    std::optional<int64_t> count;
    std::optional<double> fraction;

    friend bool operator==(const ProfileStatisticValue&, const ProfileStatisticValue&) = default;
};

// "1,234  (12.5%)" in the current locale; the em dash when the count or the
// fraction is absent.
[[nodiscard]] QString valueText(const ProfileStatisticValue& value);
// A share as a percentage with exactly one fraction digit ("12.5%").
[[nodiscard]] QString percentText(double fraction);

} // namespace vorn
