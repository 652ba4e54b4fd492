#pragma once
// What deserves the user's attention in a profile, derived from the column
// data: many or some missing cells, a constant column, a unique or a
// high-cardinality one, a numeric column with many zeros, an imbalanced
// one. Warnings (the first five kinds) sort before notices, then by column.
// Values.

#include "VornTrevani/Profile/ProfileColumnData.h"

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class ProfileAlertType { highMissing, constant, highCardinality, unique, zeros, imbalance, missing };

[[nodiscard]] std::string_view caseName(ProfileAlertType type);
[[nodiscard]] bool isWarning(ProfileAlertType type);
[[nodiscard]] QString title(ProfileAlertType type);
// The short text of a column card's badge.
[[nodiscard]] QString badge(ProfileAlertType type);
// Why the alert concerns this column ("12.5% of values are missing").
[[nodiscard]] QString message(ProfileAlertType type, const ProfileColumnData& column);

struct ProfileAlert {
    ProfileAlertType type = ProfileAlertType::missing;
    std::string columnName;
    int64_t columnIndex = 0;

    // "<kind>_<column>".
    [[nodiscard]] std::string id() const;
    friend bool operator==(const ProfileAlert&, const ProfileAlert&) = default;
    // Warnings first, then by column position; the kind breaks no tie.
    friend bool operator<(const ProfileAlert& a, const ProfileAlert& b);

    // The kinds that apply to one column, in derivation order.
    [[nodiscard]] static std::vector<ProfileAlertType> alertTypes(const ProfileColumnData& column);
    // Every alert of the columns in `columnOrder`, sorted (stable).
    [[nodiscard]] static std::vector<ProfileAlert> alerts(
        const std::map<std::string, ProfileColumnData>& columnData, const std::vector<std::string>& columnOrder);
};

} // namespace vorn
